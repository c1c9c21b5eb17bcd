/*
 * Turns a JSON text into a list of offer items, all or nothing: the first entry of the wrong shape
 * ends the read with no list and a text saying what was wrong. Names are matched without regard to
 * case, and an absent or null member leaves the item's default in place.
 */
#include "game/shop/OfferItem.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/JsonRecord.h"

namespace ashvale {
namespace {

const nlohmann::json* Member(const nlohmann::json& object, const std::string& name) {
  return FindMemberIgnoringCase(object, name);
}

// False means only a present value of the wrong kind or range; out is then untouched. For example,
// 3000000000 is refused because it exceeds 2147483647.
bool ReadInt(const nlohmann::json& object, const char* name, std::int32_t& out, std::string* problem) {
  const nlohmann::json* value = Member(object, name);
  if (!value || value->is_null()) return true;
  if (!value->is_number_integer() || value->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
      value->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
    if (problem) *problem = std::string("\"") + name + "\" is not a 32-bit integer";
    return false;
  }
  out = value->get<std::int32_t>();
  return true;
}

}  // namespace

std::optional<std::vector<OfferItem>> OfferItem::ListFromJson(const std::string& text, std::string* problem) {
  // With exceptions turned off, malformed text gives a discarded value, which is no array and so
  // meets the refusal below.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_array()) {
    if (problem) *problem = "the offer items are not a JSON array";
    return std::nullopt;
  }
  std::vector<OfferItem> items;
  for (const nlohmann::json& entry : document) {
    if (!entry.is_object()) {
      if (problem) *problem = "an offer item is not a JSON object";
      return std::nullopt;
    }
    OfferItem item;
    if (const nlohmann::json* id = Member(entry, "ItemId"); id && !id->is_null()) {
      if (!id->is_string()) {
        if (problem) *problem = "\"ItemId\" is not a text";
        return std::nullopt;
      }
      item.ItemId = id->get<std::string>();
    }
    if (!ReadInt(entry, "Type", item.Type, problem) || !ReadInt(entry, "Amount", item.Amount, problem))
      return std::nullopt;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace ashvale
