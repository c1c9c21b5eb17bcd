#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ashvale {

class SaveData_Assignment;
class SaveData_ExperimentState;

// What the assignment service is told about the player, read from the game through these readers.
// A reader may throw; an unset one reads as absent.
struct VireqAttributeSources {
  struct PurchaseMetrics {
    std::uint64_t lastPaidTimestamp = 0;  // Unix seconds of the latest purchase, 0 for none
    std::int32_t totalPurchases = 0;
    std::int32_t totalGemsPurchased = 0;
    std::int32_t totalGemsSpent = 0;
  };
  // Camp dragon power and camp score; none when the level data holds no "Level_Home".
  std::function<std::optional<std::int32_t>()> dragonPower;
  std::function<std::optional<std::int32_t>()> campScore;
  std::function<std::int32_t()> daysSinceLastSession;
  std::function<bool(int)> didPurchasePremiumLand;  // 1, 2 or 3
  std::function<std::int32_t()> gemCount;
  // None when the purchase metrics hold no data.
  std::function<std::optional<PurchaseMetrics>()> purchaseMetrics;
  std::string appVersion;
  std::string platform;
  std::string osVersion;
  std::function<std::int32_t()> userAge;  // days since the first session, 0 unknown
  std::function<bool()> isPayerUser;
  std::function<std::int32_t()> mostRecentSpend;  // days since the latest purchase, -1 none
  std::function<std::int32_t()> dollarsSpent;
  // The user service's id; unset when there is no user service.
  std::function<std::string()> userId;
};

class VireqAttributes {
 public:
  using Map = std::map<std::string, nlohmann::json>;

  // The manager's map, from the live values with the saved state's attributes as fallbacks, and the
  // saved experiments' variants as "request.custom.assignments.<full id>".
  static Map Build(const VireqAttributeSources& sources, const SaveData_ExperimentState& state);
  // The game part (the first ten keys); an exception is logged and ends the part.
  static void BuildGameAttributes(const VireqAttributeSources& sources, const SaveData_ExperimentState& state,
                                  Map& map);
  // The saved attribute under the key when the state holds it, else the default.
  static void TryAddAttributeFromState(Map& map, const SaveData_ExperimentState& state, const std::string& key,
                                       const nlohmann::json& defaultValue);
  // The adapter's shorter map, from live values only and the record's non-empty variants.
  static Map GetAttributes(const VireqAttributeSources& sources, const SaveData_Assignment& record);
  // "yyyy-MM-dd" of a UTC Unix second.
  static std::string Date(std::uint64_t unixSeconds);
};

}  // namespace ashvale
