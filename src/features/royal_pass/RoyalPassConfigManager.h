#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/royal_pass/RoyalPassData.h"

namespace ashvale {

class Logger;

// The current season's config: fetched from the experiment record, its asset bundles preloaded, a
// status the rest of the season watches, and the season's static data. A static facade over the
// state of the season in use (RoyalPassEvents). Main thread only.
class RoyalPassConfigManager {
 public:
  static void Init();
  // The fetch starts from the game's update notices (the "VireqUpdated" event) when the game raises
  // one; in this build the config's waiting routine asks instead.
  static void Subscribe();
  static void Unsubscribe();
  static void OnVireqUpdated();
  static void Enable();
  static void TryFetchConfig();
  static bool IsConfigNeeded();
  static bool IsConfigDisabled();
  static bool IsConfigLoading();
  static bool IsConfigLoaded();
  static RoyalPassConfigStatus Status();
  static void SetStatus(RoyalPassConfigStatus status);
  static void ClearConfig();
  static void RecordConfigKey(const std::string& seasonId);

  static std::optional<std::string> GetSeasonId();
  static std::optional<std::string> GetSeasonName();
  // Unix seconds; 0 (the epoch) without data.
  static std::int64_t GetSeasonStart();
  static std::int64_t GetSeasonEnd();
  static std::vector<SeasonQuestData> GetQuests();
  // The first quest of the id; false and an empty record without one.
  static bool TryGetQuestConfig(std::int32_t questId, SeasonQuestData& quest);
  // The quest itself, none without one (no copy).
  static const SeasonQuestData* FindQuest(std::int32_t questId);
  static std::optional<std::string> GetGoldIcon();
  static std::optional<std::string> GetFreeIcon();
  static std::optional<std::string> GetIntroTeaserImage();
  static std::optional<std::string> GetMainUiTeaserImage();
  static std::optional<std::string> GetMainUiBackgroundImage();
  static std::optional<std::string> GetActivateImage();
  static std::optional<std::string> GetPurchaseDragonImage();
  static std::optional<std::string> GetPurchaseTeaserImage();
  static std::int32_t GetBaseSpeedBoost();
  static std::int32_t GetBaseEnergyBoost();
  static std::int32_t GetBaseStorageBoost();
  static std::int32_t GetBaseBoost(SeasonQuestRewardType boostType);
  static std::int32_t GetDragonPowerThreshold();
  static std::int32_t GetDragonPowerTeaserThreshold();
  static std::int32_t GetDragonPowerIconThreshold();
  static SeasonPurchaseInfoData GetSeasonPurchaseInfo();
  // The id of the last quest of the chain; none without quests.
  static std::optional<std::int32_t> LastQuestId();

  // The quest's reward that applies now, on the free or the gold track.
  static SeasonQuestRewardData GetFreeReward(const SeasonQuestData& quest);
  static SeasonQuestRewardData GetRoyalReward(const SeasonQuestData& quest);

  static Logger& _log();

 private:
  static void FetchConfigAsync();
  static void OnFetchedConfig(std::optional<RoyalPassExperimentData> data);
  static void FetchAssetsAsync(std::shared_ptr<RoyalPassExperimentData> data);
  static void FinalizeConfig(RoyalPassConfigStatus status, std::shared_ptr<RoyalPassExperimentData> data);
  static void SendFeatureState(const RoyalPassExperimentData& data, const char* state);
};

}  // namespace ashvale
