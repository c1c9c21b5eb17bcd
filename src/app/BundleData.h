#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

enum class BundleStatus : std::int32_t { DEACTIVE = 0, ACTIVE = 1, PURCHASED = 2, EXPIRED = 3 };
enum class BundlePurchaseType : std::int32_t { FREE = 0, GEM = 1, IAP = 2 };
enum class BundleEnableAction : std::int32_t { STATIC_ON_MAP = 0, FALL_FROM_SKY = 1 };
enum class BundleEnableRuleType : std::int32_t { CAMP_STARS = 0, MANUALLY_TRIGGERED = 1 };
// The kinds of items an offer bundle holds; COIN, STONE and GEM carry the numbers of the currencies
// Emblems, Stone and Premium.
enum class BundleItemType : std::int32_t { IN_GAME_ITEM = 0, COIN = 1, STONE = 2, GEM = 3, MONSTER = 4 };
enum class BundleType : std::int32_t { STARTER_BUNDLE = 0, ENABLE_BY_RULE = 1 };

struct BundleItem {
  BundleItem() = default;
  BundleItem(std::string id, BundleItemType type, std::int32_t amount)
      : BundleItemID(std::move(id)), Type(type), Amount(amount) {}
  std::string BundleItemID;
  BundleItemType Type = BundleItemType::IN_GAME_ITEM;
  std::int32_t Amount = 0;
};

struct BundleConfig {
  BundlePurchaseType PurchaseType = BundlePurchaseType::FREE;
  std::int32_t GemCost = 0;
  // The store pack that sells the bundle.
  std::string PremiumPackID;
  // The template of the chest object.
  std::string InGameItemID;
  // The countdown's length; -1 for a bundle without one.
  double ExpireSeconds = -1.0;
  // The bundle whose contents stand in once this one has expired.
  std::string ExpiredBundleId;
};

struct BundleEnableConfig {
  BundleEnableAction EnableAction = BundleEnableAction::STATIC_ON_MAP;
  BundleEnableRuleType EnableRuleType = BundleEnableRuleType::MANUALLY_TRIGGERED;
  // The game statistic watched and its value that enables the bundle.
  std::string StatKey;
  std::optional<std::int32_t> StatValue;
};

// One offer bundle: its id, texts, kind, price and countdown, enable rule and items.
struct BundleData {
  std::string ID;
  std::string NameLocKey;
  std::optional<std::string> DescriptionLocKey;
  BundleType Type = BundleType::STARTER_BUNDLE;
  BundleConfig Config;
  BundleEnableConfig EnableConfig;
  std::vector<BundleItem> BundleItems;

  void AddBundleItem(BundleItem item) { BundleItems.push_back(std::move(item)); }
};

}  // namespace ashvale
