/*
 * Decides whether a season quest's reward is replaced by the realm's own version. A request passes
 * the feature check, then the experiment record, then the comparison of the unlock date with the
 * season start, and finally the lookup by quest, level and track. The first step that fails ends
 * it with false. The record is parsed again on each request that gets that far, so a changed
 * configuration takes effect without a reset.
 */
#include "features/arcadia/ArcadiaSeasonRewardsManager.h"

#include <chrono>
#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaSeasonRewardsManager::Services& InstalledServices() {
  return ContextSlot<ArcadiaSeasonRewardsManager::Services>::Current();
}

ArcadiaSeasonRewardsManager::Services Completed(ArcadiaSeasonRewardsManager::Services services) {
  if (!services.seasonStart) services.seasonStart = [] { return RoyalPassConfigManager::GetSeasonStart(); };
  return services;
}

// A function static, so the remembered text is shared by the whole process, unlike the services,
// which belong to a context.
std::string& ReportedError() {
  static std::string reported;
  return reported;
}

}  // namespace

const ArcadiaSeasonRewardsManager::Services& ArcadiaSeasonRewardsManager::GetServices() {
  Services& services = InstalledServices();
  if (!services.seasonStart) services = Completed(std::move(services));
  return services;
}

std::optional<ArcadiaSeasonRewardsExperimentData> ArcadiaSeasonRewardsManager::SeasonRewardsData() {
  const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
  if (!data || !data->SeasonRewardsData) return std::nullopt;
  std::string error;
  auto record = ArcadiaSeasonRewardsExperimentData::FromJson(*data->SeasonRewardsData, &error);
  // Requests repeat the parse, so an unchanged error would otherwise be logged each time. Just the
  // latest text is remembered: the errors A, A, B give two reports.
  if (!record && error != ReportedError()) {
    ReportedError() = error;
    const std::string message = "Arcadia: the season rewards of the experiment are unreadable: " + error;
    platform::EngineLog::LogError(message);
    ErrorReporting::RecordException("ArcadiaSeasonRewardsData", message);
  }
  return record;
}

bool ArcadiaSeasonRewardsManager::TryGetArcadiaSeasonReward(std::int32_t questId, std::int32_t beaconLevel,
                                                            bool isRoyal, SeasonQuestRewardData& reward) const {
  // Cleared before the checks, so that no early return leaves the caller with an old reward.
  reward = {};
  if (!ArcadiaUtils::IsArcadiaEnabledAndUnlocked()) return false;
  const auto data = SeasonRewardsData();
  if (!data) return false;
  // Without a season the start is 1970, which no unlock date precedes.
  const std::int64_t start = GetServices().seasonStart();
  if (!ArcadiaUtils::IsArcadiaUnlockedBefore(std::chrono::sys_seconds(std::chrono::seconds(start)))) return false;
  const auto found = data->GetReward(questId, beaconLevel, isRoyal);
  if (!found) return false;
  reward = *found;
  return true;
}

}  // namespace ashvale
