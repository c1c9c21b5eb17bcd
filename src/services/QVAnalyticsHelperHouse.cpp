// The dragon house's, the Vavu shop's, the boutique's and the locked chests' analytics events, and
// the feature-state event.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The two types for which the shop events add what was bought. The comparison is exact and
// case-sensitive.
bool IsPurchaseType(const std::string& type) { return type == "Purchase" || type == "FreeReward"; }

// nlohmann's ordered object keeps the members in the order they are written.
using OrderedJson = nlohmann::ordered_json;

// The compact JSON text of a value; none (a null value) when it cannot be written, which goes to
// the error reporter.
AnalyticsEventData::Value Serialized(const OrderedJson& value, const char* what) {
  try {
    // nlohmann's dump throws when a string is not valid UTF-8. The catch turns that into a report
    // naming the field and a missing value, so one bad text does not stop the rest of the event.
    return value.dump();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException("JsonSerializationException", error.what(), ErrorKeys{{"value", what}});
    return std::nullopt;
  }
}

}  // namespace

// An empty entry becomes null in its place, so the positions in the array still match those in the
// shop: entry, none, entry gives three elements with null in the middle. An empty list gives "[]".
std::string QVAnalyticsHelper::VavuShopEntriesJson(const std::vector<std::optional<VavuShopEntry>>& entries) {
  OrderedJson array = OrderedJson::array();
  for (const auto& entry : entries) {
    if (!entry) {
      array.push_back(nullptr);
      continue;
    }
    OrderedJson object = OrderedJson::object();
    object["ItemId"] = entry->ItemId;
    object["Price"] = entry->Price;
    object["Remaining"] = entry->Remaining;
    array.push_back(std::move(object));
  }
  // If writing fails, the result is the JSON text "null", because this method returns a plain
  // string and cannot pass on a missing value.
  return Serialized(array, "shop_items_info").value_or("null");
}

// Follows the same rules as VavuShopEntriesJson, with the currency as a fourth member of each
// object, since the items here carry their own currency.
std::string QVAnalyticsHelper::DragonHouseShopItemsJson(const std::vector<std::optional<DragonHouseShopItem>>& entries) {
  OrderedJson array = OrderedJson::array();
  for (const auto& entry : entries) {
    if (!entry) {
      array.push_back(nullptr);
      continue;
    }
    OrderedJson object = OrderedJson::object();
    object["ItemId"] = entry->ItemId;
    object["Price"] = entry->Price;
    object["Remaining"] = entry->Remaining;
    object["Currency"] = entry->Currency;
    array.push_back(std::move(object));
  }
  return Serialized(array, "shop_items_info").value_or("null");
}

// The shop contents are optional: without entries the shop_items_info key is left out, while an
// empty list is sent as "[]".
void QVAnalyticsHelper::SendVavuShopEvent(const std::string& type, const VavuShopEntries& entries,
                                          const std::optional<VavuShopEntry>& purchased) {
  AnalyticsEvent event{"vavu_shop", {{"type", type}}};
  if (entries) event.data.Set("shop_items_info", VavuShopEntriesJson(*entries));
  // Both conditions are needed. A purchased entry passed with another type is ignored, and a
  // purchase without an entry is sent without the item_bought and item_price keys.
  if (IsPurchaseType(type) && purchased) {
    event.data.Set("item_bought", purchased->ItemId);
    event.data.Set("item_price", std::to_string(purchased->Price));
  }
  Send(std::move(event));
}

// The caller chooses the event name, so several shops can share this builder. A purchase adds the
// currency next to the item and its price.
void QVAnalyticsHelper::SendDragonHouseShopEvent(const std::string& eventName, const std::string& type,
                                                 const DragonHouseShopItems& entries,
                                                 const std::optional<DragonHouseShopItem>& purchased) {
  AnalyticsEvent event{eventName, {{"type", type}}};
  if (entries) event.data.Set("shop_items_info", DragonHouseShopItemsJson(*entries));
  if (IsPurchaseType(type) && purchased) {
    event.data.Set("item_bought", purchased->ItemId);
    event.data.Set("item_price", std::to_string(purchased->Price));
    event.data.Set("currency", purchased->Currency);
  }
  Send(std::move(event));
}

// Sends one of two keys, never both. If itemList is present it goes out as a JSON array and
// itemsMerged is ignored; an empty list still counts as present and gives "[]".
void QVAnalyticsHelper::SendMoodPointsGain(const std::string& source,
                                           const std::optional<std::vector<std::string>>& itemList,
                                           const std::string& itemsMerged) {
  AnalyticsEvent event{"dh_mood_point_gain", {{"source", source}}};
  if (itemList) {
    // A list that cannot be written leaves item_list in the event without a value; the other
    // branch is not tried instead.
    event.data.Insert("item_list", Serialized(OrderedJson(*itemList), "item_list"));
  } else {
    event.data.Insert("items_merged", itemsMerged);
  }
  Send(std::move(event));
}

void QVAnalyticsHelper::SendMoodPointsChange(const std::string& source, const std::string& itemId,
                                             const std::string& previousRoom, const std::string& currentRoom) {
  Send(AnalyticsEvent{"dh_room_mood_point_change",
                      {{"source", source},
                       {"item_id", itemId},
                       {"previous_room", previousRoom},
                       {"current_room", currentRoom}}});
}

// The item and room ids may be absent; their keys are still part of the event, without a value.
void QVAnalyticsHelper::SendDragonHouseInventoryEvent(const std::string& step, const std::optional<std::string>& itemId,
                                                      const std::optional<std::string>& roomId,
                                                      std::int64_t totalStored, const ItemCountList& inventory) {
  OrderedJson counts = OrderedJson::object();
  // Assignment by name means that a repeated name keeps one member, with the last count. The
  // members stay in the order in which the names first appear.
  for (const auto& [name, count] : inventory) counts[name] = count;
  AnalyticsEventData::Value inventoryJson = Serialized(counts, "inventory_item_list");
  Send(AnalyticsEvent{"dh_inventory",
                      {{"type", step},
                       {"item_id", itemId},
                       {"room_id", roomId},
                       {"total_number_of_items_stored", std::to_string(totalStored)},
                       {"inventory_item_list", std::move(inventoryJson)}}});
}

// Sends two count maps and the tile numbers. The maps are written in the sorted order of std::map,
// and an empty one gives "{}".
void QVAnalyticsHelper::SendDragonHouseItemList(const std::map<std::string, std::int32_t>& items,
                                                const std::map<std::string, std::int32_t>& bubbles,
                                                std::int32_t openTiles, std::int32_t emptyTiles,
                                                std::int32_t healedTiles, std::int32_t deadTiles) {
  // Shared by both maps; the second argument is only the field name used in the error report if
  // writing fails.
  const auto counts = [](const std::map<std::string, std::int32_t>& map, const char* what) {
    OrderedJson object = OrderedJson::object();
    for (const auto& [name, count] : map) object[name] = count;
    return Serialized(object, what);
  };
  Send(AnalyticsEvent{"dh_item_list",
                      {{"payload", counts(items, "payload")},
                       {"bubble_list", counts(bubbles, "bubble_list")},
                       {"open_tiles", std::to_string(openTiles)},
                       {"empty_tiles", std::to_string(emptyTiles)},
                       {"occupied_tiles", std::to_string(openTiles - emptyTiles)},
                       {"healed_tiles", std::to_string(healedTiles)},
                       {"dead_tiles", std::to_string(deadTiles)}}});
}

// Builds two objects with the same keys, one with the placed items and one with the mood points,
// so that a reader can join them by zone. Both are keyed by the zone id as text, zone 3 becoming
// "3".
void QVAnalyticsHelper::SendDHRoomStateEvent(const std::vector<RoomState>& rooms) {
  OrderedJson states = OrderedJson::object();
  OrderedJson moods = OrderedJson::object();
  for (const RoomState& room : rooms) {
    // Created anew for each room, so a room without objects appears as an empty array and is not
    // missing from state_list.
    OrderedJson objects = OrderedJson::array();
    for (const RoomObjectData& object : room.objects)
      objects.push_back(OrderedJson{{"x", object.x}, {"y", object.y}, {"item_id", object.item_id}});
    const std::string zone = std::to_string(room.zoneId);
    // If two rooms share a zone id, the later one replaces the earlier in both objects, which
    // keeps the pair consistent.
    states[zone] = std::move(objects);
    moods[zone] = room.moodPoints;
  }
  Send(AnalyticsEvent{"dh_room_state",
                      {{"state_list", Serialized(states, "state_list")},
                       {"room_mood_point", Serialized(moods, "room_mood_point")}}});
}

// Level "a" with zone "b" gives "a_b", and without a zone just "a". A zone that is present but
// empty still adds the underscore.
std::string QVAnalyticsHelper::DragonHomesLevelZone(const std::string& levelId, const std::optional<std::string>& zone) {
  return zone ? levelId + "_" + *zone : levelId;
}

void QVAnalyticsHelper::SendBoutiqueEvent(const std::string& type,
                                          const std::vector<std::pair<std::string, std::int32_t>>& items) {
  // The ordered object keeps the offers in the order of the list passed in. An item named twice
  // appears once, at its first place, with the last cost.
  OrderedJson content = OrderedJson::object();
  for (const auto& [name, cost] : items) content[name] = cost;
  Send(AnalyticsEvent{"boutique", {{"type", type}, {"shop_content", Serialized(content, "shop_content")}}});
}

// The dropped items go out as a JSON array of their ids, "[]" if nothing dropped. The source id
// may be absent and is then sent without a value.
void QVAnalyticsHelper::SendLockedChestTapEvent(const std::vector<std::string>& droppedItems, bool hasRemainingLoot,
                                                const AnalyticsItemSource& source, const std::string& chestPrefabName) {
  AnalyticsEvent event{"tap_locked_chest",
                       {{"prefab_ids", Serialized(OrderedJson(droppedItems), "prefab_ids")},
                        {"has_remaining_loot", hasRemainingLoot ? "True" : "False"},
                        {"source_action", source.type},
                        {"source_item_id", source.id},
                        {"source_item_merged", source.merged ? "True" : "False"}}};
  // An empty prefab name means that there is no chest to name, so the key is left out and not sent
  // as an empty text.
  if (!chestPrefabName.empty()) event.data.Set("item_id", chestPrefabName);
  Send(std::move(event));
}

void QVAnalyticsHelper::SendFeatureStateEvent(const std::string& featureId, const std::string& state,
                                              const std::optional<std::string>& failReason) {
  AnalyticsEvent event{"feature_state", {{"feature_id", featureId}, {"state", state}}};
  // The reason is added only if there is one, so the presence of the key itself tells a failure
  // with a stated reason from the other states.
  if (failReason) event.data.Set("fail_reason", *failReason);
  Send(std::move(event));
}

}  // namespace ashvale
