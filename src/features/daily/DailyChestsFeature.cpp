/*
 * Connects the daily chests to the rest of the game through hooks and services, so that
 * QVDailyChestsManager needs no direct access to the game root. Install runs on a game context and
 * fills its hooks; nothing touches the manager until one of them is called. The attach hook then
 * gives the manager its services for a particular root and ties it to the saving and loading of
 * player data.
 */
#include "features/daily/DailyChestsFeature.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "assets/PrefabDB.h"
#include "core/ExcelTextDataObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVDate.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/daily/DailyChestDefinition.h"
#include "features/daily/DailyStreakFeature.h"
#include "features/daily/DailyStreakManager.h"
#include "features/daily/QVDailyChestsManager.h"
#include "features/daily/ui/QVDailyChestView.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/PopupFactory.h"
#include "game/experiments/QVExperimentState.h"
#include "game/PlayerFileSave.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Abort = GlobalsSceneUtils::AbortIfSceneChanges;

// Has no state of its own: it forwards to the manager's static functions, so one instance can
// serve for as long as it stays installed.
class DailyChestsPlayerDataHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override { QVDailyChestsManager::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { QVDailyChestsManager::OnLoad(record); }
};

// The lambdas keep the link rather than a root pointer and resolve it at each call, because they
// are stored in the manager and run much later.
QVDailyChestsServices ServicesOf(GameRootLink link) {
  QVDailyChestsServices s;
  s.now = [] { return QVDate::UtcNow(); };
  s.dailyStreakEnabled = [link] {
    const DailyStreakManager* streak = DailyStreakFeature::Of(link.Get());
    return streak != nullptr && streak->IsFeatureEnabled();
  };
  s.dragonPowerThreshold = [] {
    const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
    // Without camp experiment data the manager's default threshold applies. The data is read at
    // each call, so a change takes effect without a new install.
    return camp ? camp->DailyChestDPThreshold : QVDailyChestsManager::kDefaultDragonPowerThreshold;
  };
  // The player file alone, and only once the player data has loaded.
  s.savePlayerData = [link] { SavePlayerFileOnceLoaded(link.Get()); };
  s.funnel = [](const std::string& step) { QVAnalyticsHelper::SendBeaconFunnelEvent("daily_chest", step, 0, "", ""); };
  s.chestCollected = [](const std::string& id) {
    QVAnalyticsHelper::SendRewardChestEvent("loyalty", "collected", id, -1, -1);
  };
  s.showDragonPowerUnlockDialog = [] {
    PopupManager::Show(Component_NGUI_DragonPowerToUnlock::CreateDefinition(
                           ScriptLocalization::Get("Dialogs/Engagement_Event_Daily_Chest_Title"),
                           ScriptLocalization::Get("Script/Daily_Chests_Text_DP"), "",
                           [] { return QVDailyChestsManager::DragonPowerThreshold(); }),
                       PopupAdditionMode::STACK);
  };
  s.bannerCanShow = [link] { return !GamePlace(link.Get()).IsSimulationPaused() && InLevel_UIEventHandler::Exists(); };
  // Both waits are dropped when the scene changes, so a callback meant for the camp does not run
  // in a level; the manager cannot count on it being called.
  s.waitSeconds = [](float seconds, std::function<void()> then) {
    GlobalsSceneUtils::WaitThenDo(seconds, std::move(then), Abort::Yes);
  };
  s.waitUntil = [](std::function<bool()> condition, std::function<void()> then) {
    GlobalsSceneUtils::WaitThenDo(std::move(condition), std::move(then), Abort::Yes);
  };
  s.showCongratsBanner = [] {
    PopupFactory::ShowVictoryAnimation(ScriptLocalization::Get("Dialogs/Daily_Chests_UI_Congrats"), {});
  };
  return s;
}

}  // namespace

void DailyChestsFeature::RegisterTemplates(platform::Engine& engine) { QVDailyChestView::RegisterTemplate(engine); }

void DailyChestsFeature::Install(GameContext& context) {
  DailyChestsHooks& hooks = context.Features().dailyChests;
  hooks.loadDefinitions = [] {
    // The asset returned here is held by a temporary that lasts until the load returns. That is
    // enough, since the loader copies the chest ids and keeps no pointer into the sheet. A null
    // asset is reported there as missing.
    DailyChestDefinition::LoadDailyChestDefinitions(
        PrefabDB::GetAsset<ExcelTextDataObject>(DailyChestDefinition::k_DataResourceFileName).get());
  };
  hooks.tryClaim = [] { return QVDailyChestsManager::TryClaimChest(); };
  hooks.notificationState = [] {
    // The cast cuts off fractions: 59.9 s left is passed on as 59.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(QVDailyChestsManager::GetTimeUntilDailyChestUnlocked());
    return std::optional(DailyChestState{QVDailyChestsManager::IsUnlockedByDP(), QVDailyChestsManager::IsDailyChestUnlocked(),
                                         static_cast<std::int64_t>(left.count())});
  };
  // The chests hear of the camp's dragon power first; their unlock's celebration is handed to the daily
  // quest, which runs it after its own unlock (or at once without a quest).
  context.Features().dailyQuest.chestsPostUnlockAction = [](std::int32_t total) {
    return QVDailyChestsManager::OnDragonPowerChanged(total);
  };

  // Starts from the hooks already installed and changes one of them, so that those set by other
  // features survive the install below.
  LevelHooks level = LevelHooks::Installed();
  level.dailyRewardLevelFile = [] {
    // The flag is read each time a level file is asked for, not once at install.
    return QVDailyChestsManager::GetDailyRewardLevelFile(AshvaleAppConfig::RETENTION_CHESTS_ENABLED());
  };
  LevelHooks::Install(std::move(level));

  // Runs once a root exists, as the services need its link; the save hook is registered after the
  // manager has them.
  hooks.attach = [](GameRoot& root) {
    QVDailyChestsManager::Install(ServicesOf(root.Link()));
    PlayerDataHooks::Install(PlayerDataPart::DailyChests, std::make_shared<DailyChestsPlayerDataHook>());
  };
}

}  // namespace ashvale
