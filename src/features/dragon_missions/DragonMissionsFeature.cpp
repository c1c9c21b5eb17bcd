/*
 * Ties the dragon missions' manager and screens to the running game. Install only stores hooks;
 * when the create hook runs with a game root, it builds the manager from the functions
 * GameServices fills in, then points several game-wide lookups at that root's missions. Those
 * functions and lookups hold a link instead of the root itself and ask it on each call, so they
 * can answer with null, false or zero once the root is gone. RegisterTemplates is the separate
 * step that makes the screens known to the engine, and the mission complete screen is shown only
 * if its template is there.
 */
#include "features/dragon_missions/DragonMissionsFeature.h"

#include <memory>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/WeightedLootTableManager.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/dragon_missions/Component_UGUI_DragonMissionHudButton.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissionsInfo.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionComplete.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionPrep.h"
#include "features/dragon_missions/ui/DragonMissionRewardView.h"
#include "features/dragon_missions/ui/DragonMissionsDragonSlotView.h"
#include "features/dragon_missions/ui/DragonMissionsEnvironmentBackground.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapScene.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MasteryMeter.h"
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"
#include "features/dragonbook/DragonBook.h"
#include "game/CameraManager.h"
#include "game/DragonMissionsHooks.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/Game.h"
#include "game/PlayedBoard.h"
#include "game/GameData.h"
#include "game/GamePlacementServices.h"
#include "game/GameUIHooks.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/LevelUtils.h"
#include "game/PopupFactory.h"
#include "game/SaveData_Level.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/experiments/QVExperimentState.h"
#include "game/experiments/VireqManager.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// Null when no persistency service is registered. The locator is asked first so that GetDB is
// reached only with a service in place.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// A mission's reward orb on the camp's board: not a level reward, with its particles, at the
// screen centre.
DrawnObject* CreateRewardLootOrbOnBoard(const std::vector<SaveData_DrawnObject>& objects, const std::string& label) {
  // A null orb is passed on to the caller, which then sends the same objects to the bring-home
  // rewards.
  DrawnObject* orb = Level::CreateLevelLootOrb(objects, label, LootOrbSourceID::DragonMission);
  if (!orb) return nullptr;
  orb->CustomLootBundle().IsLevelReward = false;
  Level::AttachRewardOrbParticles(*orb);
  // Only x and y of the centre are used, so the orb's depth is not taken from the camera.
  const platform::Vector3 centre = GuiManager::GetScreenCenterInWorldSpace(CameraManager::Camera());
  orb->SetRootPosition(centre.x, centre.y);
  return orb;
}

// The orbs of a completed mission with the missions' record in one save set: in a home area the
// orbs go onto the board and the level's file joins the set; elsewhere (or when the board takes no
// orb) their objects go into the camp's bring-home rewards, whose file joins the set.
void GrantOrbsAndSave(GameRoot* game, const std::vector<std::vector<SaveData_DrawnObject>>& orbs,
                      const std::string& label, std::shared_ptr<const SaveData_DragonMissions> record) {
  // A null game ends up with no level and so with onBoard false, which sends the rewards down the
  // bring-home path instead of losing them.
  Level* level = game ? game->CurrentLevel() : nullptr;
  const LevelData* data = level ? level->Data() : nullptr;
  // The level must also be one that saves: an orb on a board that is not written to file would not
  // outlast the level.
  const bool onBoard = level && level->GetBoard() && Game::InAHomeArea() && data && data->Saves;
  std::vector<const DrawnObject*> madeOrbs;
  std::vector<SaveData_DrawnObject> homeBound;
  for (const std::vector<SaveData_DrawnObject>& objects : orbs) {
    // Decided for each orb on its own, so one call can put some orbs on the board and send the
    // objects of others home.
    DrawnObject* orb = onBoard ? CreateRewardLootOrbOnBoard(objects, label) : nullptr;
    if (!orb) {
      // Taken by value because the objects are const and the save processing works on the object
      // it is given. The orb itself is not kept here: two orbs of three objects each become six
      // loose objects.
      for (SaveData_DrawnObject object : objects) {
        GamePlacementServices::ProcessRewardObjectForSave(object);
        homeBound.push_back(std::move(object));
      }
      continue;
    }
    madeOrbs.push_back(orb);
  }
  // Comes after the orbs are made, so with saving off they still appear on the board while no file
  // is written.
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set;
  set.Add(SaveData_DragonMissions::ID, std::move(record));
  // madeOrbs has entries only if onBoard held, and onBoard requires a level, so level is not null
  // here.
  if (!madeOrbs.empty()) AddLevelFilesWithNewObjects(set, *level, madeOrbs);
  if (!homeBound.empty()) {
    const std::string file = QVSaveLoad::GetBringItemsFilename(std::string(Globals::k_homeLevelID));
    // Loads what is already waiting and adds to it. Starting from a fresh record each time would
    // overwrite rewards the player has not collected yet. A missing file or a record without a
    // list gets an empty one first.
    std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
    if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
    if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
    for (SaveData_DrawnObject& object : homeBound) bringHome->m_drawnObjectsData->push_back(std::move(object));
    platform::EngineLog::Log("DragonMissions: " + std::to_string(homeBound.size()) +
                             " rewards wait in the bring-home rewards of " + std::string(Globals::k_homeLevelID));
    set.Add(file, std::move(bringHome));
  }
  // The mission record and the rewards travel in one set, so that a mission is not stored as paid
  // out without its rewards, or the other way round. The save is not awaited, and its outcome is
  // not seen here.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

// Builds the functions through which the manager reaches the game. None of them captures root by
// reference: those that need it hold the link and test what it returns, and the board ones hold a
// copy of the PlayedBoard taken here, when the set is built.
DragonMissionsServices GameServices(GameRoot& root) {
  const GameRootLink link = root.Link();
  // The board the missions count and make their rewards on.
  const PlayedBoard board = root.Context().BoardInPlay();
  DragonMissionsServices services;
  // This function and the next have the shapes of SheetSource and DefinitionLookup, the two
  // sources DragonMissionsData::Import reads from.
  services.sheets = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    return PrefabDB::GetAsset<ExcelTextDataObject>(name);
  };
  services.definitions = [](const std::string& name) { return MatchObjectDefinition::Definitions[name]; };
  // Gives a pointer to the experiment state's own record, or null when it has none. It is not a
  // copy, so it is better asked for again than kept.
  services.experimentData = []() -> const DragonMissionsExperimentData* {
    const auto& record = QVExperimentState::Data().DragonMissionsExperimentData;
    return record ? &*record : nullptr;
  };
  // The second value tells a file that could not be read from one that does not exist; both may
  // come without a record.
  services.load = [] {
    const auto loaded = QVSaveLoad::TryLoad<SaveData_DragonMissions>(SaveData_DragonMissions::ID);
    return DragonMissionsLoad{loaded.record, loaded.unreadable.has_value()};
  };
  // Does nothing while saving is disabled. The player file joins only when the caller asks for it
  // and an accessor for that file exists; otherwise the missions' record is saved alone.
  services.save = [link](std::shared_ptr<const SaveData_DragonMissions> record, WithPlayerFile withPlayerFile) {
    if (QVSaveLoad::SAVE_DISABLED()) return;
    SaveSet set;
    set.Add(SaveData_DragonMissions::ID, std::move(record));
    // The wallet goes in the same save set as the mission it paid for.
    if (withPlayerFile == WithPlayerFile::Yes && QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile)) {
      // The player record is put together at this moment, so a caller must take the mission's cost
      // from the wallet before it calls save.
      GameRoot* game = link.Get();
      set.Add(QVSaveLoad::kPlayerDataFile,
              std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(game, Preferences())));
    }
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  services.ownedMonsters = [link]() -> OwnedMonsterManager* {
    GameRoot* game = link.Get();
    return game ? game->OwnedMonsters() : nullptr;
  };
  // Without a root or a current level the answer is null and the board's guid map is not
  // consulted.
  services.liveObject = [link, board](std::uint64_t guid) -> DrawnObject* {
    GameRoot* game = link.Get();
    if (!game || !game->CurrentLevel()) return nullptr;
    return board.Registries().TryGetFromGuidMap(guid);
  };
  services.inHomeCampArea = [] { return Game::InHomeCampArea(); };
  services.inAHomeArea = [] { return Game::InAHomeArea(); };
  services.tutorialOn = [] { return GameRoot::TutorialOn; };
  services.eventBus = [link]() -> SystemEventManager<SystemEventType>* {
    GameRoot* game = link.Get();
    return game ? &game->SystemEventManager() : nullptr;
  };
  services.nowSeconds = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
  // An absent manager or id gives empty text, so the caller has no null to handle.
  services.playerId = [link] {
    GameRoot* game = link.Get();
    ashvale::VireqManager* vireq = game ? game->VireqManager() : nullptr;
    return vireq && vireq->BXID() ? *vireq->BXID() : std::string();
  };
  services.campDragonPower = [board] { return DrawnObject::GetCampDragonPower(board.Context()); };
  // Null when no bundle service is registered, so a caller must be ready to do without one.
  services.bundles = []() -> IAssetBundleService* {
    return ServiceLocator::Instance().HasService<IAssetBundleService>() ? &QVServices::GetAssetBundleService()
                                                                        : nullptr;
  };
  // Points at the game's own breed list, so later changes to that list are seen without building
  // the services again.
  services.breeds = []() -> const std::vector<DragonBreed>* { return &GameData::breeds; };
  services.randomInt = [](std::int32_t min, std::int32_t max) { return Globals::RandomInt(min, max); };
  services.localize = [](const std::string& term) { return ScriptLocalization::Get(term); };
  // Reads the flag at each call; storing its value here would freeze it as it was when the
  // services were built.
  services.prepScreenVisible = [] { return Component_UGUI_ModalDragonMissions_MissionPrep::IsVisible; };
  // Turns an event name with a map of texts into the matching typed call. The name is compared
  // with one literal after another, so at most one call is sent and an unknown name sends nothing.
  // The keys have to match those the manager fills in: a misspelt key is not reported but arrives
  // as empty text or 0.
  services.analytics = [](const std::string& name, const std::map<std::string, std::string>& data) {
    const auto field = [&data](const char* key) {
      const auto found = data.find(key);
      return found == data.end() ? std::string() : found->second;
    };
    if (name == "dm_ftue") QVAnalyticsHelper::SendDMFtue(field("step"), field("type"));
    // An absent key or a text that does not start with a number gives 0, and reading stops at the
    // first character that does not fit: "12.7" gives 12.
    const auto number = [&field](const char* key) { return std::atoi(field(key).c_str()); };
    if (name == "dm_world_funnel")
      QVAnalyticsHelper::SendDMWorldFunnelEvent(field("step"), field("world"), number("required"), number("progress"));
    if (name == "dm_mastery_stats")
      QVAnalyticsHelper::SendDMMasteryStats(number("total_mastery"), field("island_mastery"));
    if (name == "dm_bonus_chest")
      QVAnalyticsHelper::SendDMBonusChest(field("mission_id"), field("mission_instance"), field("item_id"),
                                          number("quantity"), number("amount"), number("position"), number("free_loot"),
                                          number("paid_loot"), number("remaining_loot"));
    if (name == "dm_mission_reward")
      QVAnalyticsHelper::SendDMMissionReward(field("mission_id"), field("mission_instance"), field("type"),
                                             field("item_id"), number("quantity"));
    // Some keys differ from the fields they fill: "display_name" goes to missionName and "island"
    // to worldId.
    if (name == "dm_mission_funnel") {
      QVAnalyticsHelper::DMMissionFunnel funnel;
      funnel.step = field("step");
      funnel.missionId = field("mission_id");
      funnel.missionInstance = field("mission_instance");
      funnel.missionName = field("display_name");
      funnel.worldId = field("island");
      funnel.difficulty = field("difficulty");
      funnel.duration = number("duration");
      funnel.energyCost = number("energy_cost");
      funnel.charge = number("charge");
      funnel.chargeRequired = number("charge_required");
      funnel.chargeStatus = field("charge_status");
      funnel.totalBadges = number("total_badges");
      funnel.dragonsJson = field("dragons");
      funnel.stone1 = field("stone_1");
      funnel.stone2 = field("stone_2");
      funnel.stone3 = field("stone_3");
      // Both mastery values pass through number before the cast, so they arrive as whole values
      // despite the float type.
      funnel.masteryRequired = static_cast<float>(number("mastery_required"));
      funnel.masteryReached = static_cast<float>(number("mastery_reached"));
      funnel.startPrice = number("start_price");
      funnel.skipPrice = number("skip_price");
      funnel.freeLoot = number("free_loot");
      funnel.paidLoot = number("paid_loot");
      funnel.remainingLoot = number("remaining_loot");
      QVAnalyticsHelper::SendDMMissionFunnelEvent(funnel);
    }
    // The two flags are true only for the exact text "true"; an absent key or "True" counts as
    // false.
    if (name == "dm_dragon_funnel")
      QVAnalyticsHelper::SendDMDragonFunnel(field("type"), field("mission_id"), field("mission_instance"),
                                            field("item_id"), field("item_fid"), number("level"), number("cost"),
                                            number("d_power_contr"), field("autofill") == "true",
                                            number("total_required_dp"), field("sleeping") == "true",
                                            number("position"));
    if (name == "dm_boost")
      QVAnalyticsHelper::SendDMBoost(field("mission_id"), field("mission_instance"), field("boost_id"), field("step"),
                                     number("amount"), number("slot_number"));
  };
  // Makes save data, not a live object: what it returns can go into an orb or a file. The custom
  // source marks it as a mission reward.
  services.makeRewardObject = [board](const std::shared_ptr<MatchObjectDefinition>& definition) {
    return DrawnObject::Create_SaveData(board.Site(), definition,
                                        ItemSource::Custom(ItemSource::CustomSourceDragonMissionReward));
  };
  // The link may give null here; GrantOrbsAndSave takes that as having no board.
  services.grantOrbsAndSave = [link](const std::vector<std::vector<SaveData_DrawnObject>>& orbs,
                                     const std::string& label, std::shared_ptr<const SaveData_DragonMissions> record) {
    GrantOrbsAndSave(link.Get(), orbs, label, std::move(record));
  };
  services.canMakePurchase = [] { return GameUIHooks::CanMakePurchase(); };
  services.showNotEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(false); };
  services.showOneButtonDialog = [](const std::string& title, const std::string& body) {
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button_UGUI(title, body),
                       PopupAdditionMode::STACK);
  };
  services.completeScreenVisible = [] { return Component_UGUI_ModalDragonMissions_MissionComplete::IsVisible; };
  // Opens the screen only if the mission is still active and the engine has the template. The
  // manager is looked up at call time, since it does not exist yet when these services are built
  // for it.
  services.showMissionComplete = [link](const std::string& missionId, std::function<void()> onClosed) {
    DragonMissionsManager* missions = DragonMissionsFeature::Of(link.Get());
    const SaveData_DragonMissionInstance* instance = missions ? missions->GetActiveMission(missionId) : nullptr;
    platform::Engine* engine = platform::Engine::Current();
    if (!instance || !engine || !engine->HasTemplate(PopupFactory::kDragonMissionCompletePrefab)) {
      platform::EngineLog::Log("DragonMissions: the mission complete screen of " + missionId + " cannot open");
      // The callback runs even though no screen opened, so whatever the caller does after closing
      // still happens. It may be empty, and calling an empty std::function throws, hence the test.
      if (onClosed) onClosed();
      return;
    }
    PopupFactory::ShowDragonMissionsComplete(*instance, std::move(onClosed));
  };
  return services;
}

}  // namespace

// The cast is unchecked and relies on the root holding the manager type that the create hook in
// Install makes. A null root, or a root without a manager, gives null, so callers have to test the
// result.
DragonMissionsManager* DragonMissionsFeature::Of(GameRoot* root) {
  return root ? static_cast<DragonMissionsManager*>(root->DragonMissions()) : nullptr;
}

// Uses the UI services made by DragonMissionsUIServices; the other overload takes a set chosen by
// the caller.
void DragonMissionsFeature::RegisterTemplates(platform::Engine& engine) {
  RegisterTemplates(engine, DragonMissionsUIServices::Make());
}

// ui comes in by reference and may be a temporary of the overload above, so a registration that
// needs it after this call must keep its own copy.
void DragonMissionsFeature::RegisterTemplates(platform::Engine& engine, const DragonMissionsUI& ui) {
  RegisterDragonMissionsBeaconTemplates(engine);
  Component_UGUI_DragonMissionHudButton::RegisterTemplate(engine);
  // The widgets the missions' dialogs are made of.
  ModalDragonMissions_SuccessMeter::RegisterTemplate(engine);
  ModalDragonMissions_MasteryMeter::RegisterTemplate(engine);
  DragonMissions_MasteryBadgesWidget::RegisterTemplate(engine);
  DragonMissionsEnvironmentBackground::RegisterTemplates(engine);
  // The hub with its mission cards and running-mission cards.
  Component_UGUI_ModalDragonMissions::RegisterTemplate(engine, ui);
  Component_UGUI_ModalDragonMissionsInfo::RegisterTemplate(engine, ui);
  // The prep dialog's slots and dragon cards, the complete screen's reward tiles.
  DragonMissionsDragonSlotView::RegisterTemplate(engine);
  DragonMissionsDragonCard::RegisterTemplate(engine);
  DragonMissionsDragonForHireCard::RegisterTemplate(engine);
  DragonMissionRewardView::RegisterTemplate(engine, ui);
  DragonMissionRemainingLootView::RegisterTemplate(engine);
  Component_UGUI_ModalDragonMissions_MissionComplete::RegisterTemplate(engine, ui);
  // The missions' world map scene with its islands and HUD.
  DragonMissionsWorldMapScene::Install(engine, ui);
  Component_UGUI_ModalDragonMissions_MissionPrep::RegisterTemplate(engine, ui);
}

// Only stores functions in the context's hooks; no manager exists until create is called. Neither
// hook captures anything, so they do not depend on the context reference.
void DragonMissionsFeature::Install(GameContext& context) {
  DragonMissionsHooks& hooks = context.Features().dragonMissions;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<IDragonMissionsManager> {
    // The second argument lets the manager register itself as a beacon provider and get back the
    // function that undoes it.
    auto manager = std::make_unique<DragonMissionsManager>(
        GameServices(root), [](IBeaconDataProvider& provider) -> std::function<void()> {
          BeaconMissionManager::DataProvider().AddProvider(provider);
          // Holds the provider by reference, so it has to be run while the provider is still
          // alive; otherwise the beacon missions keep a provider that is gone.
          return [&provider] { BeaconMissionManager::DataProvider().RemoveProvider(provider); };
        });
    // The manager is handed over only at the end of this hook, so the root cannot be expected to
    // know it yet. That is a second reason for the functions below to look it up when called.
    const GameRootLink link = root.Link();
    // The hooks ask the root each time, so they answer "no missions" once the root is gone.
    DragonBook::IsDragonAvailable = [link](const std::string& guid) {
      const DragonMissionsManager* missions = Of(link.Get());
      // Here missing missions mean yes: with no manager, no dragon can be away on a mission. The
      // unlocked and enabled lookups further down answer no in the same case.
      return !missions || missions->IsDragonAvailable(guid);
    };
    // Finds a mission's dragon by guid among the owned monsters and exports its saved record. A
    // root, manager or dragon that cannot be found gives nullopt, so a mission may refer to a
    // dragon that is no longer owned.
    SaveData_DragonMissionInstance::SetDragonLookup([link](std::uint64_t guid) -> std::optional<QVSyncObject> {
      GameRoot* game = link.Get();
      const OwnedMonsterManager* owned = game ? game->OwnedMonsters() : nullptr;
      const SaveData_DrawnObject* record = owned ? owned->GetMonsterSaveDataWithGUID(guid) : nullptr;
      if (!record) return std::nullopt;
      return record->Export();
    });
    // The loot tables ask whether the missions are unlocked, while the attribute views below ask
    // whether they are enabled. These are separate questions to the manager and should not be
    // swapped.
    WeightedLootTableManager::Instance().Services.dragonMissionsUnlocked = [link] {
      const DragonMissionsManager* missions = Of(link.Get());
      return missions && missions->IsFeatureUnlocked();
    };
    DragonAttributeViewSet::InstallFeatureEnabled([link] {
      const DragonMissionsManager* missions = Of(link.Get());
      return missions && missions->IsFeatureEnabled();
    });
    // Counts the entries in the saved list of active missions, and gives 0 while there is no
    // manager or no save data.
    LevelUtils::ActiveDragonMissionCount = [link]() -> std::int32_t {
      const DragonMissionsManager* missions = Of(link.Get());
      return missions && missions->SaveData() ? static_cast<std::int32_t>(missions->SaveData()->ActiveMissions.size())
                                              : 0;
    };
    return manager;
  };
  // Set apart from create because it needs no root: the button's own code does the drawing.
  hooks.renderHudButton = [] { Component_UGUI_DragonMissionHudButton::RenderHUD(); };
}

}  // namespace ashvale
