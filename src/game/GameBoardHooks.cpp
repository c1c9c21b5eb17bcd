#include "game/GameBoardHooks.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardSite.h"
#include "board/Component_OnTapBehavior.h"
#include "board/Component_RenderQueue.h"
#include "board/CriticalMassRemoval.h"
#include "board/CustomCalls.h"
#include "board/DrawnObject.h"
#include "board/DrawnObjectManager.h"
#include "board/FXFactory.h"
#include "board/FXPool.h"
#include "board/FXServices.h"
#include "board/ObjectPlacement.h"
#include "board/ObjectTemplateComponents.h"
#include "board/ParticleManager.h"
#include "board/QVAlarmClockManager.h"
#include "board/data/MatchDataSettings.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneHooks.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "game/CameraManager.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/CurrencyStorageCalls.h"
#include "game/FlyByShopsHooks.h"
#include "game/GameBoardContext.h"
#include "game/GameCustomCallServices.h"
#include "game/GameFogServices.h"
#include "game/GameLevelBoardServices.h"
#include "game/GameMergeServices.h"
#include "game/GameMonsterServices.h"
#include "game/GamePlace.h"
#include "game/GamePlacementServices.h"
#include "game/GameTapServices.h"
#include "game/GameUIHooks.h"
#include "game/InputManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LiveEventHooks.h"
#include "game/MasterObjectMover.h"
#include "game/QVChallengeLevelController.h"
#include "game/WindLoot.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterManager.h"
#include "game/effects/FloatingText.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "game/PopupFactory.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "game/hud/InLevelInfoDialogs.h"
#include "game/offers/Modal_TimedBonus.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LocalizationRuntime.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// What the definition and recipe loaders read of the application settings: the definition and
// combo overrides, the locked-chest multiplier and the nest-drop variant.
MatchDataSettings GameMatchDataSettings() {
  MatchDataSettings settings;
  settings.matchObjectDefinitionOverride = [] {
    return AshvaleAppConfig::MATCH_OBJECT_DEFINITION_OVERRIDE().value_or(std::string());
  };
  settings.comboDataOverride = [] { return AshvaleAppConfig::COMBO_DATA_OVERRIDE().value_or(std::string()); };
  settings.lockedChestAppearanceMultiplier = [] { return AshvaleAppConfig::LOCKED_CHEST_APPEARANCE_MULTIPLIER(); };
  settings.nestDropTestVariant = [] { return static_cast<std::int32_t>(AshvaleAppConfig::NEST_DROP_TEST_VARIANT()); };
  settings.localizedText = [](std::string_view term) { return ScriptLocalization::Get(term); };
  // The English texts (analytics names of objects and chains) read the term table's English column
  // whatever language is shown; a term without an English text reads empty.
  settings.englishText = [](std::string_view term) {
    const std::string code = platform::LocalizationRuntime::CodeOfLanguage(platform::LocalizationRuntime::kEnglish);
    return TermTable::TryGetIn(term, code.empty() ? std::string_view("en") : std::string_view(code)).value_or(std::string());
  };
  // The term checks come with the localisation runtime: until then no short-name term is known
  // (definitions use their full names).
  return settings;
}

// The root the boards' shared context answers for (bound by Install).
const std::shared_ptr<GameRootLink>& BoundRoot() {
  static const std::shared_ptr<GameRootLink> root = std::make_shared<GameRootLink>();
  return root;
}

bool InLevel(const GameRootLink& root) {
  return root.Get() != nullptr && GameRoot::GameState() == GameStateID::InLevel;
}

}  // namespace

bool GameBoardHooks::IsScreenPosOverEventSystemUI(const platform::Vector2& screenPoint) {
  const platform::Engine* engine = platform::Engine::Current();
  platform::EventSystem* events = engine ? platform::EventSystem::Current(*engine) : nullptr;
  return events && events->IsOverEngineUI(screenPoint);
}

void GameBoardHooks::Install(GameRoot& root) {
  const GameRootLink link = root.Link();
  *BoundRoot() = link;
  MasterObjectMover::Instance().BindRoot(link);
  MasterObjectMover::Instance().BindBoard(root.Context().BoardInPlay());
  root.Context().Input().UseBoard(root.Context().BoardInPlay());
  WindLoot::Hooks().board = root.Context().BoardInPlay();
  Component_NGUI_BuildMenu::UseBoard(root.Context().BoardInPlay());
  // The menu's rows, the chalice dialog and the factory reach the root's managers while it lives.
  Component_NGUI_BuildMenu::UseLevels([link]() -> LevelDataManager* {
    GameRoot* game = link.Get();
    return game ? &game->Context().Levels() : nullptr;
  });
  Component_UGUI_ModalEnergyInfo::UseWallet([link]() -> Currencies* {
    GameRoot* game = link.Get();
    return game ? &game->Context().Wallet() : nullptr;
  });
  PopupFactory::UsePopups([link]() -> const PopupQueue* {
    GameRoot* game = link.Get();
    return game ? &game->Context().Popups() : nullptr;
  });
  GlobalsSceneHooks hooks;
  // Templates are created through the named-asset lookup (bundles first, then the engine's own).
  hooks.instantiatePrefab = [](std::string_view name, platform::Transform* parent, PrefabCacheUse cache) {
    return PrefabDB::Instantiate(name, parent, cache == PrefabCacheUse::Cached);
  };
  hooks.inLevelOrHome = [link] { return InLevel(link); };
  hooks.isScreenPosOverUgui = IsScreenPosOverEventSystemUI;
  // Interface particles start where the effects camera shows the element.
  hooks.uiParticleWorldPosition = [link](platform::GameObject& uiObject) {
    GameRoot* game = link.Get();
    return GuiManager::GetWorldPositionOfGUI(uiObject,
                                             game ? game->Context().Popups().GameHooks().UIEffectsCamera() : nullptr);
  };
  // Interface particles stick to the element they were made for.
  hooks.addFollowUITarget = [](platform::GameObject& follower, platform::GameObject& uiTarget) {
    if (auto* follow = follower.AddComponent<Component_FollowUITarget>()) follow->Init(follower, uiTarget, Context());
  };
  // Particles over a widget draw in front of it (or behind), following its draw call's queue.
  hooks.addRenderQueueModifier = [](platform::GameObject& obj, platform::Component& widget,
                                    RenderQueueModifierID mode) {
    auto* modifier = obj.GetComponent<Component_RenderQueueModifier>();
    if (!modifier) modifier = obj.AddComponent<Component_RenderQueueModifier>();
    modifier->Init(widget, mode);
  };
  GlobalsSceneUtils::InstallHooks(std::move(hooks));
  // The effects' floating texts are the interface's.
  FXServices& effects = FXServices::Installed();
  effects.createFloatingText = [](const FloatingTextRequest& request) -> FXPoolObject* {
    const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(request.templateName);
    return FloatingText::Create(request.text, TextTypeID::Text, prefab.get(), request.position, request.riseDistance,
                                request.randomHorizontalMovement, request.randomRotation, request.growToScale,
                                request.lifetime, request.randomiseHorizontalMovement);
  };
  effects.flyToUIElement = [](FXPoolObject& text, platform::GameObject& uiElement, float extraTravelTime) {
    if (auto* floating = dynamic_cast<FloatingText*>(&text)) floating->FlyToUIElement(uiElement, extraTravelTime, CameraManager::Camera());
  };
  InstallWalletServices(link);
  CurrencyStorageCalls::Bind();
  // The sheets' hooks and custom tap calls resolve through their closed tables; the homes' and the
  // enemy nexuses' own operations are bound over the table's defaults.
  CustomCalls::Bind();
  Component_OnTapBehavior::BindCustomTapCalls();
  InstallAlarmClockHooks(link);
  Component_MonsterHome::BindDestroyedCall();
  Enemy::RegisterNexusCalls();
  GameLevelBoardServices::InstallGoalLevelHooks(link);
  // The creatures' per-frame manager (delayed release of dragon bundles) and their part of the
  // player record.
  Context()->Registries().Manager().MonsterManagerUpdate = [] { MonsterManager::Instance().Update(); };
  QVChallengeLevelController::InstallGameHooks();
  Component_NGUI_BringHomeMenu::InstallGameHooks();
  // Effects that fly to the live event's bar find it on the level's HUD.
  FXServices::Installed().eventBar = []() -> platform::GameObject* {
    const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    return hud ? hud->EventProgressBar.Get() : nullptr;
  };
  // Effects aimed at the wishing well fly to the board's well.
  FXServices::Installed().wishingWell = [link]() -> platform::GameObject* {
    const auto& well = GameContext::FeaturesOf(link.Get()).wishingWell.wellObject;
    return well ? well() : nullptr;
  };
  // Wind loot holds still while the level does, and waits long in a camp whose dragons all sleep.
  WindLoot::Hooks().isSimulationPaused = [link] { return GamePlace(link.Get()).IsSimulationPaused(); };
  WindLoot::Hooks().inCampWithAllDragonsAsleep = [link] {
    return GamePlace(link.Get()).InAHomeArea() && Monster::AllMonstersAlseep(GameBoardContext::CurrentRegistries());
  };
}

void GameBoardHooks::InstallAlarmClockHooks(const GameRootLink& root) {
  AlarmClockHooks hooks;
  hooks.board = [] { return GameBoardContext::CurrentBoard(); };
  hooks.isEnabled = [] { return AshvaleAppConfig::ALARM_BONUSES_ENABLED(); };
  hooks.isInHome = [root] { return GamePlace(root.Get()).InAHomeArea(); };
  hooks.starCount = [root] {
    const LevelData* data = GamePlace(root.Get()).CurrentLevelData();
    return data ? static_cast<int>(data->GoalsCompleteInAllChains()) : 0;
  };
  // A purchase or a merge is saved with what it gave, through the game's save path.
  hooks.saveAfterChange = [root] { GameCustomCallServices::SaveNow(root.Get(), "an alarm-clock change"); };
  hooks.sendAlarmFunnelEvent = [](std::string_view type, std::string_view alarmId, std::string_view guid) {
    QVAnalyticsHelper::SendAlarmFunnelEvent(std::string(type), std::string(alarmId), std::string(guid));
  };
  hooks.showPurchaseSuccess = &Modal_TimedBonus::Event_PurchaseSuccess;
  AlarmClockHooks::Install(std::move(hooks));
  QVAlarmClockManager::InstallPlayerDataHook();
}

void GameBoardHooks::InstallWalletServices(const GameRootLink& root) {
  WalletServices wallet;
  // The one purchase switch, which the game installs with the UI hooks.
  wallet.canMakePurchase = [] { return GameUIHooks::CanMakePurchase(); };
  wallet.raiseSystemEvent = [root](SystemEventType type, BoxedValue data) {
    if (GameRoot* game = root.Get()) game->SystemEventManager().RaiseEvent(type, std::move(data));
  };
  // Coins and stone past the cap come back onto the board, dropped from the currency's bar.
  wallet.dropCurrencyRemainder = [](CurrencyID currency, std::int64_t amount) {
    const int remainder = static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
    return ObjectPlacement::HandleCurrencyRemainderCreation(GameBoardContext::CurrentSite(), currency, remainder) != nullptr;
  };
  Currencies::InstallServices(std::move(wallet));
}

std::shared_ptr<const BoardContext> GameBoardHooks::Context() {
  static const std::shared_ptr<const BoardContext> context = [] {
    auto filled = std::make_shared<BoardContext>();
    filled->dragAndDropDriver = &MasterObjectMover::Instance();
    // The board's questions about goals, the level and the interface answer from the game.
    const std::shared_ptr<const GameRootLink> root = BoundRoot();
    filled->services = std::make_shared<GameLevelBoardServices>(root);
    // Merges count into the level statistics and show their texts through the game.
    filled->merge = std::make_shared<GameMergeServices>(root);
    // What the dragons ask of the game, and the taps that send them.
    filled->creatures = std::make_shared<GameMonsterServices>(root);
    filled->taps = std::make_shared<GameTapServices>(root);
    // The fog's goals, sounds and tips answer from the game.
    filled->fog = std::make_shared<GameFogServices>(root);
    // Where given rewards go: onto the camp's board, else into the camp's bring-home rewards.
    filled->placement = std::make_shared<GamePlacementServices>(root);
    // What the custom tap, creation and destruction calls ask of the game.
    filled->customCalls = std::make_shared<GameCustomCallServices>(root);
    // The lists through which the game finds the live objects of its boards, one set for every level.
    filled->registries = BoardContext::NewRegistries();
    // The definitions the object sheet was loaded into (the table lives for the process).
    filled->definitions = std::shared_ptr<DefinitionTable>(std::shared_ptr<void>(), &MatchObjectDefinition::Definitions);
    // The settings and localisation the sheet definitions read; the data load hands this context to
    // the sheet loaders.
    auto data = std::make_shared<MatchDataContext>();
    data->settings = GameMatchDataSettings();
    // Where the player is and the player's merge preferences, from the game root.
    data->game.inAHomeArea = [root] { return GamePlace(root->Get()).InAHomeArea(); };
    data->game.inAnEventArea = [root] { return GamePlace(root->Get()).InAnEventArea(); };
    data->game.inADragonHouseArea = [root] { return GamePlace(root->Get()).InADragonHouseArea(); };
    data->game.inArcadiaLevel = [root] {
      const Level* level = GamePlace(root->Get()).CurrentLevel();
      return level && level->ID() == Board::k_arcadiaLevelId;
    };
    data->game.currentLevelIsALevel = [root] { return GamePlace(root->Get()).InAwayLevel(); };
    // An object's event points in the object's description (the live event's rules).
    data->game.eventActivateRewardValue = [root](const MatchObjectDefinition& definition) -> std::optional<std::int32_t> {
      const GameRoot* game = root->Get();
      if (!game || !game->LiveEvents().activateRewardValue) return std::nullopt;
      return game->LiveEvents().activateRewardValue(definition);
    };
    // A type's new discovery state is news on the game's system events (the shops hear of it).
    data->game.itemDiscovered = [root](MatchObjectDefinition&) {
      if (GameRoot* game = root->Get()) game->SystemEventManager().RaiseEvent(SystemEventType::ItemDiscovered);
    };
    // The fly-by costs: the experiment's factor, and for an egg whose gem price in the shop rises with
    // each purchase that price times the fly-by tuning's multiplier.
    data->game.flyByGemCostFactor = [root](FlyByGemCost cost) {
      GameRoot* game = root->Get();
      const IFlyByShopsManager* shops = game ? game->FlyByShops() : nullptr;
      return shops ? shops->GemCostFactor(cost) : 0.0;
    };
    data->game.flyByPermaIncreaseCost = [root](const MatchObjectDefinition& definition) -> std::optional<double> {
      GameRoot* game = root->Get();
      const IFlyByShopsManager* shops = game ? game->FlyByShops() : nullptr;
      if (!shops) return std::nullopt;
      std::shared_ptr<ShopMenu_ItemDefinition> found;
      for (const auto& [tag, list] : ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag())
        for (const auto& item : list)
          if (item && item->PrefabName() == definition.PrefabName) found = item;
      if (!found || !found->HasPermaCostIncrement() || found->CurrencyType != CurrencyID::Premium) return std::nullopt;
      return static_cast<double>(found->GetCurrentCost()) * shops->ShopCostMultiplierPermaIncreaseItems();
    };
    data->game.preferDragonMerge5 = [] { return GameRoot::PreferDragonMerge5; };
    data->game.campMergeRequiresOverlapToInitiate = [] { return GameRoot::CampMergeRequiresOverlapToInitiate; };
    data->game.campAllowChainReactions = [] { return GameRoot::CampAllowChainReactions; };
    // The live event's merge and loot overrides, while its level is played.
    data->outputs.mergeOverride = [root](std::string_view input) -> std::optional<std::string> {
      const GameRoot* game = root->Get();
      if (!game || !game->LiveEvents().mergeOverride) return std::nullopt;
      return game->LiveEvents().mergeOverride(input);
    };
    data->outputs.lootOverride = [root](std::string_view name) -> std::optional<std::string> {
      const GameRoot* game = root->Get();
      if (!game || !game->LiveEvents().lootOverride) return std::nullopt;
      return game->LiveEvents().lootOverride(name);
    };
    filled->data = std::move(data);
    // What the game asks of its board with no board object at hand goes through this context.
    GameBoardContext::Set(filled);
    return filled;
  }();
  return context;
}

void GameBoardHooks::Update() {
  Context()->Registries().Manager().Update();
}

void GameBoardHooks::LateUpdate() {
  if (InLevel(*BoundRoot())) MasterObjectMover::LateUpdate_PlayingState();
}

void GameBoardHooks::OnSceneChanged() {
  // The object lists hold the scene that was left; the new scene's objects register afresh.
  DrawnObject::SceneChangeCleanup(Context()->Registries());
  MasterObjectMover::Instance().SceneChangeCleanup();
  Monster::Monster_SceneChangeCleanup(Context()->Registries());
  Enemy::Enemy_SceneChangeCleanup();
  CriticalMassRemoval::SceneChangeCleanup();
  ParticleManager::SceneChangeCleanup();
}

void GameBoardHooks::OnSceneExit() {
  FXFactory::UnloadConfig();
  FXPool::Destroy();
  // The sound clips of the scene that is left are loaded again when the next one plays them.
  AudioManager::UnloadAllClips();
}

}  // namespace ashvale
