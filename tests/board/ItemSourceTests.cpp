// Item sources: the factories' fixed type numbers and ids (they reach the save files and analytics),
// equality that ignores the merge flag, and a hash that agrees with it.

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "board/data/ItemSource.h"

namespace ashvale {
namespace {

using Type = ItemSource::SourceType;

// Pins each factory to a literal number instead of the enum's name, so that reordering or
// inserting a kind fails here before it changes the meaning of stored values. A new factory needs
// its own row.
TEST(ItemSourceTest, FactoriesGiveTheirKindAndIdOnlyWhereTheKindTakesOne) {
  struct Case {
    const char* name;
    ItemSource source;
    int type;
    // An absent id and an empty one are different values, so a kind without an id must give
    // nullopt and not an empty string.
    std::optional<std::string> id;
  };
  const std::vector<Case> cases = {
      {"Custom", ItemSource::Custom(ItemSource::CustomSourceCheat), 1, "cheat"},
      {"FromTimedBundle", ItemSource::FromTimedBundle("tb_1"), 2, "tb_1"},
      {"FromDailyChest", ItemSource::FromDailyChest(), 3, std::nullopt},
      {"FromRoyalPass", ItemSource::FromRoyalPass("s4"), 4, "s4"},
      {"FromLiveEvent", ItemSource::FromLiveEvent("ev"), 5, "ev"},
      {"FromHarvest", ItemSource::FromHarvest("Tree_3"), 6, "Tree_3"},
      {"FromRedeem", ItemSource::FromRedeem(), 7, std::nullopt},
      {"FromLevel", ItemSource::FromLevel("Level_2"), 8, "Level_2"},
      {"FromGoal", ItemSource::FromGoal("g"), 9, "g"},
      {"FromShop", ItemSource::FromShop(), 10, std::nullopt},
      {"FromVavu", ItemSource::FromVavu(), 11, std::nullopt},
      {"FromDupe", ItemSource::FromDupe(), 12, std::nullopt},
      {"FromLoot", ItemSource::FromLoot("Chest_1"), 13, "Chest_1"},
      {"FromCrm", ItemSource::FromCrm("offer"), 14, "offer"},
      {"FromBunnyMayhem", ItemSource::FromBunnyMayhem(), 15, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.source.Type), c.type);
    EXPECT_EQ(c.source.Id, c.id);
    // Merged starts out false for every factory; code that merges sets it afterwards, as the next
    // test does by hand.
    EXPECT_FALSE(c.source.Merged);
  }
  EXPECT_EQ(ToString(Type::BunnyMayhem), "BunnyMayhem");
  EXPECT_EQ(ToString(Type::Untracked), "Untracked");
}

TEST(ItemSourceTest, EqualityComparesKindAndIdButNotTheMergeFlag) {
  struct Case {
    const char* name;
    ItemSource a;
    ItemSource b;
    bool equal;
  };
  ItemSource merged = ItemSource::FromLoot("Nest");
  merged.Merged = true;
  // The rows separate the parts of equality: the same kind with different ids, the same id under
  // different kinds, a difference in Merged alone, and a missing id against an empty one.
  const std::vector<Case> cases = {
      {"shop and shop", ItemSource::FromShop(), ItemSource::FromShop(), true},
      {"two custom ids", ItemSource::Custom("cheat"), ItemSource::Custom("gacha"), false},
      {"level 5 and goal 5", ItemSource::FromLevel("5"), ItemSource::FromGoal("5"), false},
      {"differ only in Merged", merged, ItemSource::FromLoot("Nest"), true},
      {"default and Untracked", ItemSource(), ItemSource::Untracked, true},
      {"no id and an empty id", ItemSource(Type::Custom, std::nullopt), ItemSource::Custom(""), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
    // Asked the other way round and through Equals, so the operator and the method must agree and
    // the relation must be symmetric.
    EXPECT_EQ(c.b.Equals(c.a), c.equal);
    // Equal sources must share a hash or a hashed set would miss them. Unequal ones may collide,
    // so nothing is asked of them.
    if (c.equal) {
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
  }
}

TEST(ItemSourceTest, HashIsTheTypeTimes397MixedWithTheIdAndKeysSets) {
  // Shop is kind 10 and has no id: 10 x 397 = 3970. A missing id therefore adds nothing, and
  // Untracked without an id comes to 0.
  EXPECT_EQ(ItemSource::FromShop().GetHashCode(), 3970);
  EXPECT_EQ(ItemSource::Untracked.GetHashCode(), 0);
  EXPECT_NE(ItemSource::Custom("cheat").GetHashCode(), ItemSource::Custom("gacha").GetHashCode());
  // The same text hashes the same way in every run: saved and reported values stay comparable.
  EXPECT_EQ(ItemSource::Custom("cheat").GetHashCode(), ItemSource::Custom(std::string("che") + "at").GetHashCode());

  std::unordered_set<ItemSource> seen;
  seen.insert(ItemSource::FromShop());
  ItemSource mergedShop = ItemSource::FromShop();
  mergedShop.Merged = true;
  // The set finds the plain shop source already there, because neither the hash nor equality looks
  // at Merged. Counting the flag in one of the two would break this lookup.
  EXPECT_FALSE(seen.insert(mergedShop).second);
  // The id text "Shop" under the loot kind is no match for the shop kind, which has no id.
  EXPECT_TRUE(seen.insert(ItemSource::FromLoot("Shop")).second);
}

// These constants cannot be derived from their names: the streak's text says daily_login_bonus and
// the shrine's has capitals. Renaming a constant must leave its text alone.
TEST(ItemSourceTest, CustomIdsWhoseTextDiffersFromTheirNames) {
  EXPECT_EQ(ItemSource::CustomSourceDailyStreak, "daily_login_bonus");
  EXPECT_EQ(ItemSource::CustomSourceDragonMissionReward, "dragon_mission");
  EXPECT_EQ(ItemSource::CustomSourceDragonShrine, "Dragon_Shrine");
  const ItemAmountPair pair("Coin_1", 3);
  EXPECT_EQ(pair.ItemID, "Coin_1");
  EXPECT_EQ(pair.Count, 3);
  EXPECT_TRUE(ItemAmountPair().ItemID.empty());
}

}  // namespace
}  // namespace ashvale
