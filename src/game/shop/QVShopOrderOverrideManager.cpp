/*
 * Keeps the shop order overrides in memory and in the preference store, and flattens them into a
 * list of ids and a list of exact placements. Init comes first: it takes the store pointer and
 * reads what an earlier Add wrote. Add changes the sorted override data, stores it as JSON and
 * then has RecreateOrderOverrideList rebuild both lists. Those lists are derived data, cleared and
 * refilled whole, so a change belongs in the override data and not in them.
 */
#include "game/shop/QVShopOrderOverrideManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"
#include "core/JsonInteger.h"
#include "net/Logger.h"

namespace ashvale {

nlohmann::json QVShopOrderOverrideResponse::ToJson() const {
  nlohmann::json value = nlohmann::json::object();
  value["priorityIndex"] = priorityIndex;
  // An absent list is written as null, which FromJson reads back as absent, so absent and empty
  // stay different after a restart.
  value["orderIdList"] = orderIdList ? nlohmann::json(*orderIdList) : nlohmann::json();
  if (exactPlacementList) {
    nlohmann::json placements = nlohmann::json::array();
    for (const auto& placement : *exactPlacementList)
      placements.push_back({{"prefab", placement.prefab}, {"order", placement.order}});
    value["exactPlacementList"] = std::move(placements);
  } else {
    value["exactPlacementList"] = nullptr;
  }
  return value;
}

QVShopOrderOverrideResponse QVShopOrderOverrideResponse::FromJson(const nlohmann::json& value) {
  // A non-object throws std::invalid_argument, and a wrongly typed list or prefab throws the JSON
  // library's exception; Init catches both as std::exception. Missing or null members here keep
  // their defaults.
  if (!value.is_object()) throw std::invalid_argument("an order override is not a JSON object");
  QVShopOrderOverrideResponse response;
  if (const auto index = value.find("priorityIndex"); index != value.end() && !index->is_null())
    response.priorityIndex = ReadJsonInteger<int>(*index, "priorityIndex");
  if (const auto ids = value.find("orderIdList"); ids != value.end() && !ids->is_null())
    response.orderIdList = ids->get<std::vector<std::string>>();
  if (const auto list = value.find("exactPlacementList"); list != value.end() && !list->is_null()) {
    std::vector<QVShopOrderOverrideExactPlacement> placements;
    for (const auto& entry : list->get<std::vector<nlohmann::json>>()) {
      if (!entry.is_object()) throw std::invalid_argument("an exact placement is not a JSON object");
      int order = 0;
      if (const auto found = entry.find("order"); found != entry.end() && !found->is_null())
        order = ReadJsonInteger<int>(*found, "order");
      placements.push_back({entry.value("prefab", std::string()), order});
    }
    response.exactPlacementList = std::move(placements);
  }
  return response;
}

Logger& QVShopOrderOverrideManager::_log() {
  static Logger& logger = Logger::Factory::Create<QVShopOrderOverrideManager>();
  return logger;
}

void QVShopOrderOverrideManager::Init(IPersistencyService* preferences) {
  s_orderOverrideData.clear();
  s_orderOverrideList.clear();
  s_exactPlacementIds.reset();
  // Set before the early return, so that Add can store even when nothing was saved yet.
  s_preferences = preferences;
  if (!preferences || !preferences->HasKey(shopOverrideKey)) return;
  const std::string stored = preferences->GetString(shopOverrideKey, "");
  try {
    const nlohmann::json parsed = nlohmann::json::parse(stored);
    if (!parsed.is_array()) throw std::invalid_argument("the stored overrides are not a JSON array");
    // Read into a local first: if the third entry is bad, the first two are dropped with it and
    // s_orderOverrideData stays empty.
    std::vector<QVShopOrderOverrideResponse> overrides;
    for (const auto& entry : parsed) overrides.push_back(QVShopOrderOverrideResponse::FromJson(entry));
    s_orderOverrideData = std::move(overrides);
    RecreateOrderOverrideList();
  } catch (const std::exception& error) {
    preferences->Remove(shopOverrideKey);
    ErrorReporting::RecordLog(stored);
    ErrorReporting::RecordException(error, std::string("[QVShopOrder] The stored shop order overrides (") +
                                               shopOverrideKey + ") do not read and are dropped");
  }
}

void QVShopOrderOverrideManager::Add(const std::optional<QVShopOrderOverrideResponse>& orderOverride) {
  if (!orderOverride || !orderOverride->orderIdList) {
    _log().Info("[QVShopOrder] Trying to add Null Shop Order Override, ignoring");
    return;
  }
  // Add keeps one override per priority, so the first match is the only one. With 1 and 3 held,
  // adding 3 replaces the old 3, and adding 2 gives 1, 2, 3.
  const auto same = std::find_if(s_orderOverrideData.begin(), s_orderOverrideData.end(), [&](const auto& stored) {
    return stored.priorityIndex == orderOverride->priorityIndex;
  });
  if (same != s_orderOverrideData.end()) s_orderOverrideData.erase(same);
  s_orderOverrideData.push_back(*orderOverride);
  std::stable_sort(s_orderOverrideData.begin(), s_orderOverrideData.end(),
                   [](const auto& a, const auto& b) { return a.priorityIndex < b.priorityIndex; });
  _log().Info("[QVShopOrder] Added shop order override with PriorityIndex {0}", orderOverride->priorityIndex);
  if (s_preferences) {
    // The whole array is written in sorted order, because Init does not sort what it reads.
    nlohmann::json stored = nlohmann::json::array();
    for (const auto& entry : s_orderOverrideData) stored.push_back(entry.ToJson());
    s_preferences->SetString(shopOverrideKey, stored.dump(), PreferenceFlush::Later);
  }
  RecreateOrderOverrideList();
}

void QVShopOrderOverrideManager::RecreateOrderOverrideList() {
  s_orderOverrideList.clear();
  // From here on the placement list is present, even if it stays empty; Init's reset leaves it
  // absent when nothing was stored.
  s_exactPlacementIds.emplace();
  for (QVShopOrderOverrideResponse& entry : s_orderOverrideData) {
    // Ids are not checked for duplicates: one named by two overrides appears twice, first at the
    // place its lower priority value gives it.
    if (entry.orderIdList)
      s_orderOverrideList.insert(s_orderOverrideList.end(), entry.orderIdList->begin(), entry.orderIdList->end());
    if (!entry.exactPlacementList) continue;
    std::stable_sort(entry.exactPlacementList->begin(), entry.exactPlacementList->end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const auto& placement : *entry.exactPlacementList) {
      // The first placement of a prefab wins, so the lower priority value beats the higher and,
      // within one override, the lower order. If priority 1 places a prefab at 4 and 2 and
      // priority 5 places it at 0, it ends at 2.
      const bool placed = std::any_of(s_exactPlacementIds->begin(), s_exactPlacementIds->end(),
                                      [&](const auto& known) { return known.first == placement.prefab; });
      if (!placed) s_exactPlacementIds->emplace_back(placement.prefab, placement.order);
    }
  }
}

}  // namespace ashvale
