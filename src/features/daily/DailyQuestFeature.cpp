/*
 * Connects the daily quest's rules to the board, dialogs, saves and analytics. Install only sets a
 * factory; when that runs with a root, it builds the quest with its services, then installs the
 * player data hook and the screen services. The game talks to the quest through the
 * IDailyQuestManager adapter, while the hook, the ship, the widget and the dialog find the manager
 * again through the root on each use. Board work happens in the service functions: handOver flies
 * requested objects to the ship, and payOut drops the rewards and saves them.
 */
#include "features/daily/DailyQuestFeature.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "assets/PrefabDB.h"
#include "assets/audio/NamedSound.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/EventTimeSpanFormat.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVDate.h"
#include "economy/LootTable.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/daily/Component_DailyQuest_Ship.h"
#include "features/daily/Component_NGUI_DailyQuest_Progress.h"
#include "features/daily/DailyQuestManager.h"
#include "features/daily/Modal_DailyQuest_UGUI.h"
#include "game/DailyQuestHooks.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameCustomCallServices.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/LevelDataManager.h"
#include "game/PopupFactory.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Tweening.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Objects set off 0.5 s after the hand-over is asked for and fly for 1 s, so the last one lands
// about 1.5 s after the request.
constexpr float kHandOverDelaySeconds = 0.5f;
constexpr float kHandOverFlightSeconds = 1.0f;
constexpr float kUnlockBannerDelaySeconds = 1.0f;

ItemSource FromVavu() { return ItemSource{ItemSource::SourceType::Vavu, std::nullopt}; }

std::shared_ptr<MatchObjectDefinition> FindDefinition(const std::string& name) {
  const auto* found = MatchObjectDefinition::Definitions.Find(name);
  return found ? *found : nullptr;
}

// ContainsKey guards the index, since a definition may have no list. Handles that resolve to
// nothing are passed over, but a ship is not checked for being dead, unlike in LiveObjectsInCamp.
DrawnObject* FirstShip(const PlayedBoard& board) {
  const std::shared_ptr<MatchObjectDefinition> definition = FindDefinition(Component_DailyQuest_Ship::k_templateName);
  BoardRegistries& registries = board.Registries();
  if (!definition || !registries.drawnObjectLists.ContainsKey(definition)) return nullptr;
  for (const auto& handle : registries.drawnObjectLists[definition])
    if (DrawnObject* object = handle.Get()) return object;
  return nullptr;
}

// A rucksack of the template at the point, carrying `count` saved objects of the reward, gliding
// to a free cell (into a loot orb on a full board).
DrawnObject* DropRucksack(const PlayedBoard& board, const char* templateName, const std::string& rewardId,
                          std::int32_t count, const platform::Vector3& at) {
  const BoardSite site = board.Site();
  const std::shared_ptr<MatchObjectDefinition> reward = FindDefinition(rewardId);
  DrawnObject* rucksack = DrawnObject::Create(site, templateName, FromVavu());
  if (!rucksack || !reward) {
    platform::EngineLog::LogError(std::string("DailyQuest: the rucksack ") + templateName + " of " + rewardId +
                                  " cannot be made");
    return nullptr;
  }
  rucksack->SetRootPosition(at);
  // Clearing first leaves the rucksack with nothing but the reward, whatever its template put in
  // it.
  LootBundle& loot = rucksack->CustomLootBundle();
  loot.Clear();
  // A record that cannot be made is skipped, so `count` is the most the rucksack carries. A count
  // of zero or less leaves it empty.
  for (std::int32_t i = 0; i < count; ++i)
    if (std::optional<SaveData_DrawnObject> record = DrawnObject::Create_SaveData(site, reward, FromVavu()))
      loot.AddLoot(*record);
  // The caller gets the placement's result and not the rucksack, because the placement decides
  // what ends up on the board; that result is what payOut puts in the save.
  return ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*rucksack, CreatedThisFrame::Yes);
}

std::string Localise(const std::string& term) { return ScriptLocalization::Get(term); }

// The root's quest behind the game's view of it.
class GameDailyQuest final : public IDailyQuestManager {
 public:
  // A saved record resumes its quest; without one, the config's flag decides whether a fresh
  // manager is enabled. Both ways get the same services.
  GameDailyQuest(GameRoot& root, const SaveData_DailyQuest* record)
      : m_manager(record ? DailyQuestManager(Services(root.Link(), root.Context().BoardInPlay()), *record)
                         : DailyQuestManager(Services(root.Link(), root.Context().BoardInPlay()),
                                             AshvaleAppConfig::DAILY_QUEST_ENABLED())) {}

  // Gives DailyQuestFeature::Of the full manager, of which the interface shows the game only a
  // part.
  DailyQuestManager& Manager() { return m_manager; }

  void OnEnterCamp(bool forceSpawn) override { m_manager.OnEnterCamp(forceSpawn); }
  void OnCampLoaded(std::int32_t total, std::function<void()> postUnlock) override {
    m_manager.OnCampLoaded(total, std::move(postUnlock));
  }
  void OnDragonPowerChanged(std::int32_t total, std::function<void()> postUnlock) override {
    m_manager.OnDragonPowerChanged(total, std::move(postUnlock));
  }
  void OnTap() override { m_manager.OnTap(); }
  bool IsEnabled() const override { return m_manager.IsEnabled(); }
  bool HasQuest() const override { return m_manager.HasQuest(); }
  // Without a quest the answer is false, whatever the three indicators would say.
  bool NeedsAttention() const override {
    return m_manager.HasQuest() && (m_manager.ShouldShowNotLookedIndicator() || m_manager.ShouldShowCollectItemsButton() ||
                                    m_manager.ShouldShowCompleteQuestButton());
  }
  // No value means the quest is disabled, which a caller can tell apart from a refresh due in 0
  // seconds.
  std::optional<std::int64_t> SecondsUntilNextRefresh() const override {
    if (!m_manager.IsEnabled()) return std::nullopt;
    return m_manager.GetTimeUntilNextRefresh();
  }
  // Returns a copy of the id, so the caller's value survives the quest being closed or replaced.
  std::optional<std::string> RequestedItemId() const override {
    const auto& open = m_manager.quest().activeQuestInfo;
    return open ? std::optional<std::string>(open->requestedItemId) : std::nullopt;
  }

 private:
  // Static because it runs while m_manager is still being constructed, when no member may be used.
  // The functions hold copies of the link and the board, so none of them refers back to this
  // object.
  static DailyQuestServices Services(GameRootLink link, PlayedBoard board) {
    DailyQuestServices s;
    s.sheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    // A table that cannot be found gives an empty list, the same as a table without loot.
    s.lootDrops = [](const std::string& tableName) {
      const std::shared_ptr<LootTable> table = LootTable::GetLoot_CreateIfNecessary(tableName);
      return table ? table->GetAllLoots() : std::vector<std::string>{};
    };
    s.definitionExists = [](const std::string& name) { return FindDefinition(name) != nullptr; };
    s.utcNow = [] { return QVDate::ToUnixTime(QVDate::UtcNow()); };
    s.refreshHours = [] { return AshvaleAppConfig::VAVU_REFRESH_TIME(); };
    s.levelsWon = [] { return LevelDataManager::GetNumLevelsWon(); };
    // The service excludes its upper bound, so the last allowed value is passed on: a request for
    // (0, 5) becomes (0, 4). An empty range such as (3, 3) would become (3, 2), so maxExclusive
    // must be above min.
    s.randomInt = [](std::int32_t min, std::int32_t maxExclusive) { return Globals::RandomInt(min, maxExclusive - 1); };
    // Without camp experiment data, the threshold comes from a default-constructed record, so the
    // fallback lives in that type and not here.
    s.dpThreshold = [] {
      const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
      return camp ? camp->VavuDPThreshold : BasicCampExperimentData{}.VavuDPThreshold;
    };
    s.shipRegistered = [board] { return FirstShip(board) != nullptr; };
    // Counts through the same function that handOver picks its objects from, so dead objects are
    // left out of both.
    s.liveCountInCamp = [board](const std::string& name) {
      return static_cast<std::int32_t>(DailyQuestFeature::LiveObjectsInCamp(board, name).size());
    };
    s.spawnShip = [board] {
      DrawnObject* ship = DrawnObject::Create(board.Site(), Component_DailyQuest_Ship::k_templateName, ItemSource());
      if (!ship) {
        platform::EngineLog::LogError("DailyQuest: the ship cannot be made");
        return;
      }
      const auto& at = DailyQuestManager::k_VavuSpawnPoint;
      ship->SetRootPosition(at[0], at[1], at[2]);
      // A ship without this component still stands at the spawn point, just with no landing
      // animation.
      if (auto* component = ship->gameObject().GetComponent<Component_DailyQuest_Ship>()) component->SpawnAnimation();
      platform::EngineLog::Log("DailyQuest: the ship lands");
    };
    s.shopGenerate = [] { Component_NGUI_TimedShopMenu::GenerateItemsForSmartTimedShop(); };
    s.shopReload = [] { Component_NGUI_TimedShopMenu::OnEnterCamp(); };
    s.questEvent = [](const std::string& questId, const std::string& step) {
      QVAnalyticsHelper::SendDailyQuestEvent(questId, step);
    };
    s.beaconFunnel = [](const std::string& step) { QVAnalyticsHelper::SendBeaconFunnelEvent("vavu", step, 0, "", ""); };
    // Two waits in a row: first until the board exists, is not paused and has its UI handler, then
    // one more second. A scene change during either wait drops the banner, and postUnlock with it.
    s.showUnlockBanner = [](std::function<void()> postUnlock) {
      // Shared, so that both nested callbacks can be copied while referring to one postUnlock.
      auto action = std::make_shared<std::function<void()>>(std::move(postUnlock));
      (void)GlobalsSceneUtils::WaitThenDo(
          [] {
            // Fetched again at each check, since the board context may not exist yet when the wait
            // begins.
            const auto& context = GameBoardContext::Get();
            return context && !context->Services().IsSimulationPaused() && InLevel_UIEventHandler::Exists();
          },
          [action] {
            (void)GlobalsSceneUtils::WaitThenDo(
                kUnlockBannerDelaySeconds,
                [action] { PopupFactory::ShowVictoryAnimation(Localise("Dialogs/Vavu_Daily_UI_Congrats"), *action); },
                GlobalsSceneUtils::AbortIfSceneChanges::Yes);
          },
          GlobalsSceneUtils::AbortIfSceneChanges::Yes);
    };
    s.showQuestDialog = [] { PopupManager::Show(std::string(Modal_DailyQuest_UGUI::k_templateName), PopupAdditionMode::STACK); };
    // The threshold is passed as a function, so the dialog reads the value current when it asks; 0
    // stands for a quest that is gone.
    s.showLockedDialog = [link] {
      PopupManager::Show(Component_NGUI_DragonPowerToUnlock::CreateDefinition(
                             Localise("Dialogs/Daily_Quest _Giver_UI_TradeHeader"), Localise("Script/Vavu_Daily_Text_DP"),
                             Localise("Dialogs/Vavu_Daily_Text_Description"),
                             [link] {
                               DailyQuestManager* manager = DailyQuestFeature::Of(link.Get());
                               return manager ? manager->GetDPThreshold() : 0;
                             }),
                         PopupAdditionMode::STACK);
    };
    s.removeQuestDialogFromQueue = [] { PopupManager::RemoveFromQueue(std::string_view(Modal_DailyQuest_UGUI::k_templateName)); };
    // Takes the first `count` living objects and flies them to the ship. `arrived` runs once for
    // each object that lands, and `done` once after the last.
    s.handOver = [board](const std::string& templateName, std::int32_t count, std::function<void()> arrived,
                         std::function<void()> done) {
      // Handles instead of pointers, because the ship or an object may be destroyed during the
      // delay before the flight.
      const platform::Handle<DrawnObject> ship(FirstShip(board));
      std::vector<platform::Handle<DrawnObject>> objects;
      for (DrawnObject* object : DailyQuestFeature::LiveObjectsInCamp(board, templateName)) {
        // Tested before adding, so with five objects and a count of 3 the first three go, and a
        // count of 0 takes none.
        if (static_cast<std::int32_t>(objects.size()) >= count) break;
        objects.emplace_back(object);
      }
      (void)GlobalsSceneUtils::WaitThenDo(
          kHandOverDelaySeconds,
          [ship, objects, arrived = std::move(arrived), done = std::move(done)] {
            DrawnObject* target = ship.Get();
            if (!target) return;
            const platform::Vector3 centre = target->DrawnCenter();
            // Shared by the flights' callbacks as the number still in the air. With three objects
            // it rises to 3 and falls by one at each landing; the callback that brings it to 0
            // calls done.
            auto left = std::make_shared<std::int32_t>(0);
            for (const auto& handle : objects) {
              DrawnObject* object = handle.Get();
              // An object merged or destroyed since it was picked is left out and not counted, so
              // done does not wait for it.
              if (!object || object->Dead()) continue;
              ++*left;
              platform::Engine& engine = object->engine();
              // The trail hangs under the object's root and so moves with it; the template check
              // lets the flight go on without the effect.
              if (engine.HasTemplate("ItemTrailFX")) (void)engine.InstantiateTemplate("ItemTrailFX", &object->Root().transform());
              platform::Tweening::MoveTo(object->Root(), centre, kHandOverFlightSeconds)
                  ->SetEase(platform::Ease::InOutCubic)
                  .SetOnComplete([handle, centre, arrived, done, left] {
                    // The object may have vanished in flight, so its handle is resolved again. The
                    // landing is reported through arrived either way.
                    if (DrawnObject* landed = handle.Get()) landed->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
                    arrived();
                    (void)GlobalsSceneUtils::CreateFromPrefabAt("ItemHitFX", centre);
                    // Comes after arrived, so by the time done runs the last object has been
                    // reported too.
                    if (--*left == 0) done();
                  });
            }
            // With nothing in flight no callback would ever count down, so done is called here and
            // arrived not at all.
            if (*left == 0) done();
          },
          GlobalsSceneUtils::AbortIfSceneChanges::Yes);
    };
    // Drops the reward, then a bonus if one was won, then any egg bank items, and saves last so
    // that the record includes them all.
    s.payOut = [link, board](const DailyQuestPayout& payout) {
      DrawnObject* ship = FirstShip(board);
      // Rewards come out of the ship, or out of the middle of the screen when no ship is
      // registered.
      const platform::Vector3 at = ship ? ship->DrawnCenter() : GlobalsSceneUtils::GetScreenCenter_WorldSpace();
      // Collects what was really placed, for the save at the end. Results that came back null are
      // left out.
      std::vector<const DrawnObject*> made;
      if (DrawnObject* rucksack =
              DropRucksack(board, "QuestGiver_Rucksack", payout.rewardedItemId, payout.rewardItemCount, at))
        made.push_back(rucksack);
      if (payout.bonusWon)
        if (DrawnObject* bonus =
                DropRucksack(board, "QuestGiver_Rucksack_Bonus", payout.bonusItemId, payout.bonusItemCount, at))
          made.push_back(bonus);
      // Egg items are an extra on top of the quest's own payout: each one starts at the same point
      // as the rucksack and swoops to a free cell of its own.
      if (QVEggBankManager::IsFeatureActive()) {
        const BoardSite site = board.Site();
        for (const std::string& egg : QVEggBankItemDropManager::TrySpawnEggBankItems(
                 QVEggBankItemDropManager::Config::QVEggBankItemDropEvent::Vavu, board.Registries().TotalDragonPower))
          if (DrawnObject* dropped = DrawnObject::CreateAtPointAndSwoopToFreeCell(site, egg, {at.x, at.y}, FromVavu()))
            made.push_back(dropped);
      }
      platform::EngineLog::Log("DailyQuest: the rucksack of " + std::to_string(payout.rewardItemCount) + " " +
                               payout.rewardedItemId + " lands");
      // The closed quest and what it paid, in one save.
      GameCustomCallServices::SaveNow(link.Get(), "the daily quest's rewards", made);
    };
    s.saveCampAndPlayer = [link] { GameCustomCallServices::SaveNow(link.Get(), "the daily quest's hand-over"); };
    s.playSound = [](const std::string& sound) { NamedSound::Play(sound); };
    return s;
  }

  DailyQuestManager m_manager;
};

// The quest's record of the player data comes from the root's quest; before there is one, what
// was loaded is written back unchanged.
class DailyQuestPlayerDataHook final : public IPlayerDataHook {
 public:
  explicit DailyQuestPlayerDataHook(GameRootLink link) : m_link(std::move(link)), m_kept(PlayerDataPart::DailyQuest) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (DailyQuestManager* manager = DailyQuestFeature::Of(m_link.Get())) {
      record.m_dailyQuestData = manager->GetSaveDataObject().Export();
      return;
    }
    m_kept.OnSave(record);
  }
  // Loading only fills m_kept. The quest gets its saved state through the record given to its
  // constructor, not through this hook.
  void OnLoad(const SaveData_PlayerData& record) override { m_kept.OnLoad(record); }

 private:
  GameRootLink m_link;
  PassThroughPlayerDataHook m_kept;
};

// The ship, its widget and the dialog read the root's quest, on the board given.
void InstallScreenServices(const GameRootLink& link, const PlayedBoard& board) {
  // Copied into the ship's, the widget's and the dialog's services. It looks the quest up at each
  // call, so they get null once the root or its quest is gone.
  const auto manager = [link] { return DailyQuestFeature::Of(link.Get()); };
  Component_DailyQuest_Ship::Services ship;
  ship.manager = manager;
  ship.anyDialogShowing = [] { return PopupManager::AnyDialogShowing(); };
  ship.showQuestTip = [] {
    if (const auto& context = GameBoardContext::Get()) context->Services().ShowGameTip("Tip_QuestGiver");
  };
  // Also true while no ship is registered, so a ship that asks before its own registration counts
  // as the first. With two on the board, only the earlier in the list gets true.
  ship.isFirstRegisteredShip = [board](const DrawnObject& candidate) {
    const DrawnObject* first = FirstShip(board);
    return !first || first == &candidate;
  };
  Component_DailyQuest_Ship::InstallServices(std::move(ship));

  Component_NGUI_DailyQuest_Progress::Services widget;
  widget.questCompleted = [manager] {
    const DailyQuestManager* quest = manager();
    return quest && quest->IsCompleted();
  };
  // A missing quest shows as 0 items to give, the same as a camp without the requested item.
  widget.giveCount = [manager] {
    const DailyQuestManager* quest = manager();
    return quest ? quest->GetCountOfRequestedItemAvailableInCamp() : 0;
  };
  widget.giveNow = [manager] {
    if (DailyQuestManager* quest = manager()) quest->CollectAvailableItemsFromCamp();
  };
  widget.localise = Localise;
  widget.playSound = [](const std::string& sound) { NamedSound::Play(sound); };
  widget.createIcon = [board](const std::string& templateName, platform::GameObject& container) {
    return DrawnObject::CreateIcon_ForNGUI(board.Site(), templateName, container, false);
  };
  Component_NGUI_DailyQuest_Progress::InstallServices(std::move(widget));

  Modal_DailyQuest_UGUI::Services dialog;
  dialog.manager = manager;
  dialog.findDefinition = FindDefinition;
  dialog.localise = Localise;
  // The manager counts whole seconds, while the formatter wants a TimeSpan, hence the conversion.
  dialog.formatTime = [](std::int64_t seconds) {
    return EventTimeSpanFormat::FormatTimeSpan(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(seconds)));
  };
  Modal_DailyQuest_UGUI::InstallServices(std::move(dialog));
}

}  // namespace

// Null for a missing root, for a root without a quest, and for a quest of another implementation;
// callers must check.
DailyQuestManager* DailyQuestFeature::Of(GameRoot* root) {
  auto* quest = root ? dynamic_cast<GameDailyQuest*>(root->DailyQuest()) : nullptr;
  return quest ? &quest->Manager() : nullptr;
}

void DailyQuestFeature::RegisterTemplates(platform::Engine& engine) {
  Component_DailyQuest_Ship::RegisterTemplates(engine);
  Modal_DailyQuest_UGUI::RegisterTemplate(engine);
}

void DailyQuestFeature::Install(GameContext& context) {
  context.Features().dailyQuest.create = [](GameRoot& root,
                                            const SaveData_DailyQuest* record) -> std::unique_ptr<IDailyQuestManager> {
    // The root does not have the quest until this function returns it, so the hook and the screen
    // services are given the root's link and look the quest up later.
    auto quest = std::make_unique<GameDailyQuest>(root, record);
    PlayerDataHooks::Install(PlayerDataPart::DailyQuest, std::make_shared<DailyQuestPlayerDataHook>(root.Link()));
    InstallScreenServices(root.Link(), root.Context().BoardInPlay());
    platform::EngineLog::Log("DailyQuest: " + quest->Manager().quest().ToString());
    return quest;
  };
}

// Returns living objects in the registry's order. The pointers are for use at once; code that
// waits, as handOver does, must wrap them in handles first.
std::vector<DrawnObject*> DailyQuestFeature::LiveObjectsInCamp(const PlayedBoard& board,
                                                               const std::string& templateName) {
  std::vector<DrawnObject*> live;
  const std::shared_ptr<MatchObjectDefinition> definition = FindDefinition(templateName);
  BoardRegistries& registries = board.Registries();
  if (!definition || !registries.drawnObjectLists.ContainsKey(definition)) return live;
  for (const auto& handle : registries.drawnObjectLists[definition])
    if (DrawnObject* object = handle.Get(); object && !object->Dead()) live.push_back(object);
  return live;
}

}  // namespace ashvale
