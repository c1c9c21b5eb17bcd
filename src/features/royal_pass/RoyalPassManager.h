#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "features/royal_pass/RoyalPassEvents.h"
#include "game/eggbank/QVEggBankExperiment.h"

namespace ashvale {

class Logger;

// The season feature's front: brings it up during the game-data load, starts and ends seasons on
// time, unlocks it by camp dragon power, takes the gold pass, computes the boosts the game applies,
// sells the active quest's finish for gems and shows the season intro. A static facade over the
// season of the game context in use (RoyalPassEvents), else the process one; Setup wires the config,
// the progress and the season beacon to it. Main thread only.
class RoyalPassManager {
 public:
  static constexpr const char* EggContentDataFileName = "_Data_EggSeason";
  static constexpr std::array<std::int32_t, 7> _retryTimes = {7, 31, 59, 151, 359, 1021, 4093};
  static constexpr double _retryTryAgainLater = 27.0;
  static constexpr double kSeasonStartCheckSeconds = 5.111;
  static constexpr double kSeasonEndCheckSeconds = 5.333;

  using EggContentSource = std::function<QVEggBankExperiment::EggContentMap()>;

  // Installs the game's services and wires the season's parts together (once per state).
  static void Setup(RoyalPassServices services, SeasonBeaconServices beacon, EggContentSource eggContent = {});
  static bool IsSetUp();

  static RoyalPassListeners<const std::string&>& OnSeasonStarted() { return RoyalPassEvents::Get().OnSeasonStarted; }
  static RoyalPassListeners<const std::string&>& OnSeasonEnded() { return RoyalPassEvents::Get().OnSeasonEnded; }
  static RoyalPassListeners<>& OnPurchaseGoldPassSuccess() { return RoyalPassEvents::Get().OnPurchaseGoldPassSuccess; }
  static RoyalPassListeners<const std::string&>& OnPurchaseGoldPassFail() { return RoyalPassEvents::Get().OnPurchaseGoldPassFail; }
  static const QVEggBankExperiment::EggContentMap& DecisionEggContent();

  static void Init();
  static void ReloadFromSave();
  static void Sleep();
  static void OnConfigLoaded();
  static void DoStartSeason(const std::string& seasonId);
  static void DoEndSeason(const std::string& seasonId);
  static void DoMoveToSeason(const std::string& previous, const std::string& next);

  static bool IsFeatureAvailable();
  static bool IsFeatureUnlocked();
  static void SetFeatureUnlocked();
  static bool IsConfigLoaded();
  static std::optional<std::string> GetSeasonId();
  static bool IsSeasonStarted();
  static bool IsSeasonEnded();
  static bool IsQuestUnlocked(std::int32_t questId);
  static bool CanSeeSeasonIcon();
  static bool HasGoldPass();
  static bool IsGoldPassActive();
  static bool CanApplyBoosts();
  static std::int32_t GetBoostMultiplier(SeasonQuestRewardType boostType);
  // 1 + the multiplier / 100; cached until a claim, a config, the gold pass or a season's end.
  static float GetBoost(SeasonQuestRewardType boostType);
  static std::int32_t GetActiveQuestFastFinishCost();
  static std::int32_t CalculateDiscount(float progress, float maxDiscount, std::int32_t fullCost);
  static bool HasSeenIntro();

  static void SeeIntro();
  static bool TryUnlockFeature();
  static void TryShowSeasonIntro();
  static void TryShowFirstTimeArrow();
  static bool FastFinishActiveQuest();
  static void GoldPassPurchaseSuccess();
  static void GoldPassPurchaseFailed(const std::string& message);

  // The fetch schedule: starts once the game data has loaded, stops while the app is paused. Each
  // wait ends with a fetch when one is needed.
  static void WaitAndFetchSeasonConfig();
  static void StopWaitAndFetchSeasonConfig();
  static bool IsWaitAndFetchRunning();
  static std::int32_t RetryCount();

  static bool IsSeasonStartCheckRunning();
  static bool IsSeasonEndCheckRunning();
  static void DropBoostCache();
  // The "season_funnel" event of the step, with the failure's reason when there is one.
  static void SendFunnel(const std::string& step, const std::optional<std::string>& reason);

  static Logger& _log();

 private:
  static void ScheduleSeasonStartCheck();
  static void ScheduleSeasonEndCheck();
  static void StopSeasonChecks();
  static void CapCurrencies();
  static void RetryStep(double seconds);
};

}  // namespace ashvale
