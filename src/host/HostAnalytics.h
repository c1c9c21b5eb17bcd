#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/IAnalyticsAdapter.h"
#include "services/IAnalyticsGameProbe.h"

namespace ashvale::host {

// The host's analytics adapter: every event the analytics service hands on is written to the log as
// "Analytics: <name> <compact JSON, nulls kept>" (a "linked_id" or player-id "BXID" value as its
// MD5 digest, and the in-house user id inside any value as its digest: all are identities), and
// counted by name for the summary line.
class HostAnalyticsLog final : public IAnalyticsAdapter {
 public:
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) override;
  void DestroyAnalyticsData() override {}

  // "analytics events: <n> (<name> x<count>, ...)", the names in the order first sent.
  std::string SummaryText() const;
  int Total() const { return m_total; }

 private:
  std::vector<std::pair<std::string, int>> m_counts;
  int m_total = 0;
};

// The common fields' readings of the running game.
class HostAnalyticsProbe final : public IAnalyticsGameProbe {
 public:
  bool IsLoaded() const override;
  std::int32_t AppToBackgroundCount() const override;
  std::int32_t CampDragonPower() const override;
  std::int32_t CampStars() const override;
  std::int32_t TotalStars() const override;
  std::chrono::system_clock::time_point UtcNow() const override;
  std::int32_t CurrencyAmount(CurrencyID currency) const override;
  float BatteryLevel() const override;
  Reachability NetworkReachability() const override;
  std::int32_t SeasonBeaconLevel() const override;
  std::int32_t LiveEventBeaconLevel() const override;
  std::int32_t ActiveDragons() const override;
  std::optional<std::string> EventMainVariant() const override;
  std::optional<std::string> EventDataVariant() const override;
  Den PlayersDen() const override;
  std::optional<std::string> SeasonId() const override { return std::nullopt; }
  bool HasGoldPass() const override { return false; }
  std::int32_t ActiveSeasonQuest() const override { return 0; }
  Memory MemoryInUse() const override;
  std::optional<DragonHouse> LoadedDragonHouse() const override;
  bool DragonMissionsEnabled() const override;
  std::optional<std::int32_t> EventLevelPointsLeft() const override;
  std::optional<Arcadia> UnlockedArcadia() const override { return std::nullopt; }
  Scene CurrentScene() const override;
  Settings PlayerSettings() const override;
};

}  // namespace ashvale::host
