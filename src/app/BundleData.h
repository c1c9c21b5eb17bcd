#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ashvale {

// The kinds of items an offer bundle holds; COIN, STONE and GEM carry the numbers of the currencies
// Emblems, Stone and Premium.
enum class BundleItemType : std::int32_t { IN_GAME_ITEM = 0, COIN = 1, STONE = 2, GEM = 3, MONSTER = 4 };

struct BundleItem {
  std::string BundleItemID;
  BundleItemType Type = BundleItemType::IN_GAME_ITEM;
  std::int32_t Amount = 0;
};

// One offer bundle: its id and its items.
struct BundleData {
  std::string ID;
  std::vector<BundleItem> BundleItems;
};

}  // namespace ashvale
