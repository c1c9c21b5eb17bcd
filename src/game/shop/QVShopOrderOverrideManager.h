#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

class IPersistencyService;
class Logger;

// One template placed at an exact position (counted from 0) of a tabbed-shop list.
struct QVShopOrderOverrideExactPlacement {
  std::string prefab;
  std::int32_t order = 0;
};

// One order override of a live event or the royal pass: its priority (lower first, one per value),
// the ids (templates or shop tags) to pull to the front, most important first, and the exact
// placements.
struct QVShopOrderOverrideResponse {
  std::int32_t priorityIndex = 0;
  std::optional<std::vector<std::string>> orderIdList;
  std::optional<std::vector<QVShopOrderOverrideExactPlacement>> exactPlacementList;

  nlohmann::json ToJson() const;
  // Throws nlohmann::json::exception for a value that is not an override object.
  static QVShopOrderOverrideResponse FromJson(const nlohmann::json& value);
};

// The shop order overrides, ordered by priority and kept in the preferences under "SHOP_OVERRIDE" so
// they survive a restart, and the two lists the tabbed shop applies when it sorts: the ids to pull to
// the front, and templates at exact positions. Static; main thread only.
class QVShopOrderOverrideManager {
 public:
  static constexpr const char* shopOverrideKey = "SHOP_OVERRIDE";

  QVShopOrderOverrideManager() = delete;

  // Empties the overrides, then reads the stored ones; a stored text that is not a JSON array of
  // overrides is deleted and reported, and the game goes on without overrides.
  static void Init(IPersistencyService* preferences);
  // Replaces the override of the same priority (or appends), sorts, stores and derives the lists.
  // An absent override or one without ids is logged and ignored.
  static void Add(const std::optional<QVShopOrderOverrideResponse>& orderOverride);

  static const std::vector<QVShopOrderOverrideResponse>& GetOrderOverrideData() { return s_orderOverrideData; }
  static const std::vector<std::string>& GetOrderOverrideList() { return s_orderOverrideList; }
  // Template -> position, in the order the placements were added; none before any was derived.
  static const std::optional<std::vector<std::pair<std::string, std::int32_t>>>& GetExactPlacementList() {
    return s_exactPlacementIds;
  }

  static Logger& _log();

 private:
  static void RecreateOrderOverrideList();

  static inline IPersistencyService* s_preferences = nullptr;
  static inline std::vector<QVShopOrderOverrideResponse> s_orderOverrideData;
  static inline std::vector<std::string> s_orderOverrideList;
  static inline std::optional<std::vector<std::pair<std::string, std::int32_t>>> s_exactPlacementIds;
};

}  // namespace ashvale
