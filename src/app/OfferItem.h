#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ashvale {

// What an offer item grants, by its number in the offer's JSON.
enum class OfferItemType : std::int32_t { IN_GAME_ITEM = 0, COIN = 1, STONE = 2, GEM = 3, MONSTER = 4 };

// One item of a personalised offer: what it is, its kind and how many. Its consumer decides by Type
// what each grants.
struct OfferItem {
  OfferItem() = default;
  OfferItem(std::string itemId, std::int32_t type, std::int32_t amount)
      : ItemId(std::move(itemId)), Type(type), Amount(amount) {}

  std::string ItemId;
  std::int32_t Type = 0;
  std::int32_t Amount = 0;

  // The items of an offer's JSON text: an array of objects with "ItemId", "Type" and "Amount", the
  // member names matched in any letter case. None (with the reason) for a text that is not such an
  // array.
  static std::optional<std::vector<OfferItem>> ListFromJson(const std::string& text, std::string* problem = nullptr);
};

}  // namespace ashvale
