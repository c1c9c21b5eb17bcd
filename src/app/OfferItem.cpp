/*
 * Turns the JSON text of a personalised offer into a list of items, all or nothing: the first bad
 * entry drops the items read before it and gives its reason through the optional problem text.
 */
#include "app/OfferItem.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/JsonInteger.h"
#include "core/JsonRecord.h"

namespace ashvale {
namespace {

const nlohmann::json* Member(const nlohmann::json& object, const std::string& name) {
  return FindMemberIgnoringCase(object, name);
}

// An absent or null member counts as success and leaves out as it was, so an item keeps its
// default of 0. False means that the member is present but does not convert to a 32-bit integer.
bool ReadInt(const nlohmann::json& object, const char* name, std::int32_t& out, std::string* problem) {
  const nlohmann::json* value = Member(object, name);
  if (!value || value->is_null()) return true;
  const std::optional<std::int32_t> number = JsonIntegerOf<std::int32_t>(*value);
  if (!number) {
    if (problem) *problem = std::string("\"") + name + "\" " + JsonIntegerFault<std::int32_t>(*value);
    return false;
  }
  out = *number;
  return true;
}

}  // namespace

std::optional<std::vector<OfferItem>> OfferItem::ListFromJson(const std::string& text, std::string* problem) {
  // Parsing without exceptions turns malformed text into a discarded value, which is no array and
  // so fails the check below.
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
