#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/AbstractAnalyticsAdapter.h"
#include "services/IAnalyticsGameProbe.h"

namespace ashvale::host {

// The host's analytics adapter: every event the analytics service hands on is written to the log as
// "Analytics: <name> <compact JSON, nulls kept>" (a "linked_id" or player-id "BXID" value as its
// MD5 digest, and the in-house user id inside any value as its digest: all are identities), and
// counted by name for the summary line. It is listed after the service's own adapters and is ready
// once started.
class HostAnalyticsLog final : public AbstractAnalyticsAdapter {
 public:
  static constexpr const char* ImplementationId = "HostLog";

  HostAnalyticsLog();

  void Start() override { m_isReady = true; }
  // Revenue is logged as "Analytics revenue: <amount in hundredths> <compact JSON>"; the log builds no
  // server revenue event of its own.
  std::any CreateServerRevenueEvent(int, const AnalyticsEventData&) override { return {}; }
  void TrackRevenue(int amount, const AnalyticsEventData& parameters) override;
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) override;
  void AddConfigFromContext(const std::string&, AnalyticsContextValue) override {}
  void RemoveConfigFromContext(const std::string&) override {}
  void DestroyAnalyticsData() override {}
  void Enable(bool) override {}
  std::string GetImplementationId() const override { return ImplementationId; }

  // "analytics events: <n> (<name> x<count>, ...)", the names in the order first sent.
  std::string SummaryText() const;
  int Total() const { return m_total; }

 private:
  bool AppendShownJson(std::string& line, const AnalyticsEventData& eventData) const;

  std::vector<std::pair<std::string, int>> m_counts;
  int m_total = 0;
  // Kept between events: the last line (its room reused), the user id and its digest.
  std::string m_line;
  std::string m_userId;
  std::string m_userDigest;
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
  // The saved arcane power and level while the realm is enabled and unlocked.
  std::optional<Arcadia> UnlockedArcadia() const override;
  Scene CurrentScene() const override;
  Settings PlayerSettings() const override;
  // The save layer: the database file, the sync manager's switch and the older binary save files.
  SaveFiles SaveFileState() const override;
  std::int32_t CampScore() const override;
  // The live-event events' readings; none of them creates a record.
  std::int32_t BeaconLevel(FeatureBeaconType type) const override;
  std::optional<std::int64_t> DenEventScore() const override;
  std::optional<std::optional<std::string>> WishingWellGoalId() const override;
  std::optional<WishingWellGoal> ActiveWishingWellGoal() const override;
  std::optional<LandHealth> BoardLandHealth() const override;
};

}  // namespace ashvale::host
