// The bring-home menu's offers drawn from a won level's rewards, its board and the chest room, with
// the shared generator seeded: which offers come, free or paid, and how the limits on picks and free
// offers, restricted categories and the victory chest's daily limit shape them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/Globals.h"
#include "game/hud/BringHomeOffers.h"

namespace ashvale {
namespace {

// Sets the name the expected lists compare and the take-home cost they see as the price. The
// default of 0 is why the coin and the flower appear with price 0.
std::shared_ptr<MatchObjectDefinition> Def(const std::string& name, std::int32_t takeHomeCost = 0) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = name;
  definition->TakeHomeCost = takeHomeCost;
  return definition;
}

// Every chance sure, so only the limits decide.
BringHomeOfferInput SureInput() {
  BringHomeOfferInput input;
  // Six picks leave room for the four offers the unchanged input gives, so picks limit the list
  // only where a case lowers this number.
  input.Allowed = 6;
  input.Level.FreeRewardEgg = Def("Egg", 30);
  input.Level.FreeCoin1 = Def("Coin");
  // A range with equal ends fixes the coin's count at 2, whatever the generator draws.
  input.Level.FreeCoin_CountRange = RangeI(2, 2);
  input.Level.FreeReward_Chance1 = Def("Flower");
  input.Level.FreeReward_Chance2 = Def("Stone");
  input.Level.EliteReward_Nest = Def("EliteNest", 50);
  input.Level.MaxFreeLoot = 6;
  input.Chances.BasicEggFree = 1.0f;
  input.Chances.BasicEggIfNotFree = 1.0f;
  input.Chances.EliteNest = 1.0f;
  input.Chances.CountRangePerNormalFreeItem = RangeI(1, 1);
  return input;
}

// The part of an offer the tests compare. The member order matters, since expected rows are
// written as plain lists: {"Egg", true, 1, 30} is free, count 1, price 30. The defaulted
// comparison lets whole vectors be checked at once, order included.
struct Shown {
  std::string name;
  bool free;
  int count;
  int price;
  bool operator==(const Shown&) const = default;
};

// An offer without a definition becomes "?", so it fails as a readable mismatch and not as a null
// dereference.
std::vector<Shown> Show(const std::vector<BringHomeOffer>& offers) {
  std::vector<Shown> shown;
  for (const BringHomeOffer& offer : offers)
    shown.push_back({offer.Definition ? offer.Definition->PrefabName : "?", offer.Free, offer.Count, offer.Price});
  return shown;
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Shown. A failure
// then reads "Egg free x1 @30".
void PrintTo(const Shown& s, std::ostream* os) { *os << s.name << (s.free ? " free" : " paid") << " x" << s.count << " @" << s.price; }

TEST(BringHomeOffers, TheLimitsOnPicksAndFreeOffersAndRestrictedCategoriesShapeTheOffers) {
  struct Case {
    const char* name;
    // A plain function pointer: the cases' lambdas convert to it because they capture nothing.
    void (*setUp)(BringHomeOfferInput&);
    std::vector<Shown> expected;
  };
  // A free offer keeps its definition's price: the free egg still shows 30, so Free and Price have
  // to be checked separately.
  const Case cases[] = {
      {"no pick allowed: no menu", [](BringHomeOfferInput& in) { in.Allowed = 0; }, {}},
      {"everything sure, g drawn 1",
       [](BringHomeOfferInput&) {},
       {{"Egg", true, 1, 30}, {"Coin", true, 2, 0}, {"Flower", true, 1, 0}, {"EliteNest", false, 1, 50}}},
      {"MaxFreeLoot 0: the egg is paid, no coin and no free reward",
       [](BringHomeOfferInput& in) { in.Level.MaxFreeLoot = 0; },
       {{"Egg", false, 1, 30}, {"EliteNest", false, 1, 50}}},
      {"MaxFreeLoot 0 leaves the nest chest and forced board objects",
       [](BringHomeOfferInput& in) {
         in.Level.MaxFreeLoot = 0;
         in.Level.EliteReward_Nest = nullptr;
         in.Chances.FreeNestChest = 1.0f;
         // The chest is named after the egg passed in, so "EggChest" in the result proves that the
         // lookup was asked for "Egg".
         in.chestOfEgg = [](std::string_view egg) -> BringHomeDefinition { return Def(std::string(egg) + "Chest"); };
         auto forced = Def("Monument");
         forced->ForceIntoTakeHomeList = true;
         in.BoardObjects.push_back({{}, forced, false});
       },
       {{"Egg", false, 1, 30}, {"EggChest", true, 1, 0}, {"Monument", true, 1, 0}}},
      {"a restricted egg is skipped but counts as a pick and a free offer",
       [](BringHomeOfferInput& in) {
         // With three picks, the egg and the coin count as two and no flower follows. The skipped
         // egg gives the same cut, which is how its counting shows. In the last case only the coin
         // counts, and the flower comes.
         in.Allowed = 3;
         in.Level.EliteReward_Nest = nullptr;
         in.restricted = [](const MatchObjectDefinition& d) { return d.PrefabName == "Egg"; };
       },
       {{"Coin", true, 2, 0}}},
      {"the same without the restriction",
       [](BringHomeOfferInput& in) {
         in.Allowed = 3;
         in.Level.EliteReward_Nest = nullptr;
       },
       {{"Egg", true, 1, 30}, {"Coin", true, 2, 0}}},
      {"no egg drawn: the counters stay at 0",
       [](BringHomeOfferInput& in) {
         in.Allowed = 3;
         in.Level.EliteReward_Nest = nullptr;
         // Both chances have to be 0: the second one alone could still bring the egg as a paid
         // offer.
         in.Chances.BasicEggFree = 0.0f;
         in.Chances.BasicEggIfNotFree = 0.0f;
       },
       {{"Coin", true, 2, 0}, {"Flower", true, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BringHomeOfferInput input = SureInput();
    c.setUp(input);
    // Seeding again before each build keeps a case independent of the draws made by the cases
    // before it.
    Globals::SeedRandom(3);
    EXPECT_EQ(Show(BuildBringHomeOffers(input)), c.expected);
  }
}

TEST(BringHomeOffers, TheVictoryChestIsCollectedIntoAFreeSlotOrSoldUnderTheDailyLimit) {
  // The take-home cost 5 differs from the tap cost 40 on purpose of the check: a sold chest priced
  // 40 shows that the tap cost is used.
  auto chest = Def("Chest_Victory_T1", 5);
  chest->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
  chest->TapBehavior->OnTapGemCost = 40;
  const auto roll = [chest]() -> BringHomeDefinition { return chest; };
  struct Case {
    const char* name;
    // The rows give, in order: victory chests on, timed chests in the level, the collected chest,
    // whether it was collected, today's count and the daily limit. So 2 of 50 still sells, 50 of
    // 50 does not, and a limit of 0 counts as unknown and offers nothing.
    BringHomeChestRoom room;
    bool offered;
    bool collected;
    int price;
  };
  const Case cases[] = {
      {"collected into a free slot", {true, true, chest, true, 0, 0}, true, true, 0},
      {"room full, limit not reached", {true, true, nullptr, false, 2, 50}, true, false, 40},
      {"room full, limit reached", {true, true, nullptr, false, 50, 50}, false, false, 0},
      {"room full, no limit known", {true, true, nullptr, false, 0, 0}, false, false, 0},
      {"a level without timed chests", {true, false, nullptr, false, 0, 50}, false, false, 0},
      {"victory chests off", {false, true, nullptr, false, 0, 50}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BringHomeOfferInput input = SureInput();
    // Flower and Stone stay configured, but no free reward comes with a single pick, so the list
    // holds the chest or nothing.
    input.Allowed = 1;
    input.Chances.BasicEggFree = 0.0f;
    input.Chances.BasicEggIfNotFree = 0.0f;
    input.Level.FreeCoin1 = nullptr;
    input.Level.EliteReward_Nest = nullptr;
    input.VictoryChest = ChooseVictoryChest(c.room, roll);
    const std::vector<BringHomeOffer> offers = BuildBringHomeOffers(input);
    // Fatal on a mismatch, because offers[0] is read below.
    ASSERT_EQ(offers.size(), c.offered ? 1u : 0u);
    if (!c.offered) continue;
    EXPECT_TRUE(offers[0].IsVictoryChest);
    EXPECT_EQ(offers[0].VictoryChestCollected, c.collected);
    EXPECT_EQ(offers[0].Price, c.price);
    EXPECT_EQ(offers[0].Paid(), c.price > 0);
  }
}

// Three picks, a free egg and a free coin and no nest: of ten board objects one is left, paid; a
// dragon among those removed joins it.
TEST(BringHomeOffers, TheBoardIsCutToThePicksLeftAndOneRemovedDragonComesBack) {
  // Which board object is kept depends on the draw, so the checks are written to hold for several
  // seeds and name no particular survivor.
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    BringHomeOfferInput input = SureInput();
    input.Allowed = 3;
    input.Level.EliteReward_Nest = nullptr;
    // The last member marks a dragon: Board_0 and Board_1 are dragons, the other eight are not.
    for (int i = 0; i < 10; ++i) input.BoardObjects.push_back({{}, Def("Board_" + std::to_string(i), 7), i < 2});
    Globals::SeedRandom(seed);
    const std::vector<BringHomeOffer> offers = BuildBringHomeOffers(input);
    ASSERT_GE(offers.size(), 3u);
    EXPECT_EQ(offers[0].Definition->PrefabName, "Egg");
    EXPECT_EQ(offers[1].Definition->PrefabName, "Coin");
    int board = 0;
    int dragons = 0;
    // The egg and the coin hold the first two places, so the board's objects start at index 2.
    for (std::size_t i = 2; i < offers.size(); ++i) {
      EXPECT_TRUE(offers[i].FromBoard);
      EXPECT_FALSE(offers[i].Free);
      EXPECT_EQ(offers[i].Price, 7);
      ++board;
      const std::string& name = offers[i].Definition->PrefabName;
      if (name == "Board_0" || name == "Board_1") ++dragons;
    }
    // One kept object, plus a dragon when one was removed (both dragons kept is impossible).
    EXPECT_TRUE(board == 1 || board == 2) << board;
    // At least one and not exactly one: the kept object may itself be a dragon beside the one that
    // came back.
    if (board == 2) EXPECT_GE(dragons, 1);
  }
}

}  // namespace
}  // namespace ashvale
