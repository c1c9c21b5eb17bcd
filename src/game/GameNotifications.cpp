/*
 * Connects the notifications object to the running game. Make fills one table of services and one
 * of sources; the sources are callbacks, so game state is read when a reminder needs it and not
 * when the table is built. Sources that need the root hold a copy of its link and resolve it on
 * each call, and they answer with an empty optional when the root or the feature behind them is
 * not there. TryAskForPermission works apart from this: it gathers a context from the root and the
 * engine and leaves the decision to QVNotificationPermission.
 */
#include "game/GameNotifications.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "economy/Currencies.h"
#include "game/GameFeatureHooks.h"
#include "game/GameContext.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/LevelSaveFile.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_MonsterHome.h"
#include "core/QVDate.h"
#include "core/TimeStamp.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/experiments/QVExperimentState.h"
#include "game/notifications/QVNotificationPermission.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "services/MockPushNotificationService.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// An absent record, or one that is not a JSON object, gives the defaults without a word. A record
// whose fields do not convert makes get throw, which is caught here so that a bad experiment costs
// a warning and not the notifications.
NotificationExperimentData Experiment() {
  const auto& record = QVExperimentState::Data().NotificationExperimentData;
  if (!record || !record->is_object()) return {};
  try {
    return record->get<NotificationExperimentData>();
  } catch (const std::exception& error) {
    platform::EngineLog::LogWarning(std::string("[Notifications] The notification experiment does not read; its "
                                                "defaults hold: ") +
                                    error.what());
    return {};
  }
}

// Both the cap and the amount must be known before they are subtracted. An empty result means
// there is nothing to remind of: an unknown value, no running refill timer, or a full stock.
std::optional<ChaliceRefillState> Chalices() {
  if (!Currencies::CheckCurrencyCapContainsKey(CurrencyID::Energy) ||
      !Currencies::CheckCurrencyAmountContainsKey(CurrencyID::Energy))
    return std::nullopt;
  const std::optional<std::int64_t> left = Currencies::SecondsUntilNextEnergy();
  if (!left) return std::nullopt;
  // With a boosted cap of 7 and an amount of 5, 2 are missing. An amount at or above the cap gives
  // 0 or less and ends at the next test.
  const Currencies::Amount missing =
      Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy) - Currencies::GetCurrencyAmount(CurrencyID::Energy);
  if (missing < 1) return std::nullopt;
  return ChaliceRefillState{static_cast<int>(missing), *left, Currencies::k_energyEveryNSeconds()};
}

// The sleeping homes of the saved home camp, their appointments on the game's clock.
std::optional<std::vector<SleepingHomeState>> DragonHomes() {
  // This reads the saved file and not the live board, so changes since the last save do not show.
  // An empty optional means the file gave no record; an empty list means it was read and no home
  // qualified.
  const LevelSaveFile::ReadResult read = LevelSaveFile::Read(Level::k_homeLevelId);
  if (read.status != LevelSaveFile::ReadStatus::Ok || !read.record) return std::nullopt;
  // The appointments count on the device's UTC clock; the reminders on the game's.
  const std::int64_t shift =
      QVDate::CurrentUnixTimeInS_Synced() - static_cast<std::int64_t>(TimeStamp::GetUnixEpochSeconds());
  std::vector<SleepingHomeState> homes;
  for (const SaveData_DrawnObject& object : read.record->m_drawnObjectsData) {
    if (!object.m_monsterHomeComponent) continue;
    const SaveData_MonsterHome home(*object.m_monsterHomeComponent);
    const std::shared_ptr<const MatchObjectDefinition> definition = object.Definition();
    // A home is skipped unless it has a sleep appointment, a definition and both GUID lists. The
    // relaxers' list must exist, though only the sleepers are counted below.
    if (!home.m_existsSleepAppt || !definition || !home.m_sleeperGuids || !home.m_relaxerGuids) continue;
    // The shift is game time minus device time. With the device at 1000 and the game at 1060 it is
    // 60, so an appointment at 1500 becomes 1560.
    homes.push_back(SleepingHomeState{definition->FloatRegister2, static_cast<int>(home.m_sleeperGuids->size()),
                                      static_cast<std::int64_t>(home.m_sleepTimeAppointment.m_timestamp) + shift});
  }
  return homes;
}

std::optional<DragonHouseState> DragonHouse(const DragonHouseManager& house) {
  // The static members read below belong to the loaded house, so this test comes before them.
  if (!DragonHouseManager::IsLoaded()) return std::nullopt;
  DragonHouseState state;
  state.mayhemActive = DragonHouseManager::IsMayhemActive();
  // The two timers are asked for only while their condition holds; otherwise they are set to 0,
  // and the flag beside each tells whether its number means anything.
  state.mayhemSecondsRemaining = state.mayhemActive ? DragonHouseManager::GetMayhemSecondsRemaining() : 0;
  state.bunniesWaitingToRespawn = house.bunniesWaitingToRespawn;
  state.secondsUntilNextBunnySpawn =
      state.bunniesWaitingToRespawn ? DragonHouseManager::GetSecondsUntilNextDustBunnySpawn() : 0;
  return state;
}

}  // namespace

std::unique_ptr<QVNotifications> GameNotifications::Make(const GameRootLink& root) {
  QVNotificationsServices services;
  ServiceLocator& locator = ServiceLocator::Instance();
  // The address of the registered service is stored, so the service must outlive the notifications
  // object. When it is not registered the member keeps its default.
  if (locator.HasService<IPersistencyService>()) services.preferences = &QVServices::GetDB();
  if (locator.HasService<MockPushNotificationService>())
    services.push = &QVServices::GetPushNotificationService<MockPushNotificationService>();
  // A callable and not a stored bool, so the switch is read again each time it is asked.
  services.featureEnabled = [] { return AshvaleAppConfig::LOCAL_NOTIFICATIONS_ENABLED(); };
  // The constant starts with a dot, so a package "com.example.game" gives
  // "com.example.game.MainActivity".
  services.mainActivityClass = platform::AndroidBridge::Settings().packageName + k_mainActivity;

  NotificationSources sources;
  sources.experiment = &Experiment;
  sources.localise = [](const std::string& term) { return ScriptLocalization::Get(term); };
  sources.chalices = &Chalices;
  // The link is captured by value: the callback outlives this call, and the parameter is only a
  // reference.
  sources.dragonHouse = [root]() -> std::optional<DragonHouseState> {
    GameRoot* game = root.Get();
    return game ? DragonHouse(game->Context().DragonHouse()) : std::nullopt;
  };
  sources.dragonHomes = &DragonHomes;
  sources.dailyStreak = [root]() -> std::optional<DailyStreakState> {
    GameRoot* game = root.Get();
    IDailyStreakManager* streak = game ? game->DailyStreak() : nullptr;
    if (!streak || !streak->IsFeatureEnabled()) return std::nullopt;
    return streak->NotificationState();
  };
  sources.dragonMissions = [root]() -> std::optional<DragonMissionsState> {
    GameRoot* game = root.Get();
    IDragonMissionsManager* missions = game ? game->DragonMissions() : nullptr;
    return missions ? missions->NotificationState() : std::nullopt;
  };
  // Three answers are possible: unlocked, locked, and empty for not known. The last must not be
  // read as locked.
  sources.cloudIsleBeaconUnlocked = [root]() -> std::optional<bool> {
    GameRoot* game = root.Get();
    const ICloudIsleManager* isle = game ? game->CloudIsle() : nullptr;
    return isle ? isle->BeaconUnlockedForNotifications() : std::nullopt;
  };
  sources.seasonalOffers = [root]() -> std::optional<SeasonalOffersState> {
    GameRoot* game = root.Get();
    ISeasonalOffersManager* offers = game ? game->SeasonalOffers() : nullptr;
    return offers ? offers->NotificationState() : std::nullopt;
  };
  sources.grindingBeacon = [root]() -> std::optional<GrindingBeaconState> {
    GameRoot* game = root.Get();
    // With nullptr as the other branch the conditional yields a temporary, and the const reference
    // keeps it alive to the end of the lambda. An unset hook tests false, just as having no game
    // does.
    const auto& hook = game ? game->Context().Features().beacons.grindingBeaconNotificationState : nullptr;
    return hook ? hook() : std::nullopt;
  };
  sources.denChest = [root]() -> std::optional<DenChestState> {
    GameRoot* game = root.Get();
    const auto& hook = game ? game->Context().Features().denChest.notificationState : nullptr;
    return hook ? hook() : std::nullopt;
  };
  sources.dailyChest = [root]() -> std::optional<DailyChestState> {
    GameRoot* game = root.Get();
    const auto& hook = game ? game->Context().Features().dailyChests.notificationState : nullptr;
    return hook ? hook() : std::nullopt;
  };
  return std::make_unique<QVNotifications>(std::move(services), std::move(sources));
}

bool GameNotifications::TryAskForPermission(GameRoot* root, const std::string& trigger) {
  const std::optional<QVNotificationPermission::TriggerType> type = QVNotificationPermission::TriggerNamed(trigger);
  if (!type) {
    platform::EngineLog::LogWarning("[Notifications] No permission trigger is named " + trigger);
    return false;
  }
  QVNotificationPermission::Context context;
  QVNotifications* notifications = root ? root->Notifications() : nullptr;
  // The lambda holds a plain pointer, so it is valid only as long as the root's notifications
  // object. Without one, notifications count as off.
  context.localNotificationsOn = [notifications] { return notifications && notifications->isLocalNotificationsOn(); };
  // Without a root both prompts count as not yet shown.
  context.promptShown1 = root && root->NotificationPermissionPromptShown_1;
  context.promptShown2 = root && root->NotificationPermissionPromptShown_2;
  if (platform::Engine* engine = platform::Engine::Current()) context.preferences = &engine->preferences();
  return QVNotificationPermission::TryAskForPermission(*type, context);
}

}  // namespace ashvale
