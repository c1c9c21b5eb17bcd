// Two game contexts side by side keep wallets and dragon houses of their own: what is credited,
// charged, timed or counted while one is in use stays in it, its services hear only its own
// changes, and the process wallet and house outside both are left as they were. The shops ask the
// game through the set of the context in use.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "economy/Currencies.h"
#include "economy/WalletTestSupport.h"
#include "game/GameContext.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// The house as a context's game sees it: in the house and not loading, with the totals the goals
// were told.
class HouseServices final : public DragonHouseServices {
 public:
  bool InADragonHouseArea() const override { return true; }
  void GoalsMoodPointsChanged(std::int32_t total) override { goals.push_back(total); }
  std::vector<std::int32_t> goals;
};

class GameContextState : public wallet_test::WalletFixture {
 protected:
  struct Side {
    std::unique_ptr<GameContext> context;
    std::vector<CurrencyID> changed;
    std::shared_ptr<HouseServices> house = std::make_shared<HouseServices>();
    std::vector<std::int32_t> heard;
  };

  void SetUp() override {
    WalletFixture::SetUp();
    for (Side& side : sides) {
      GameContext::Services services;
      services.wallet.raiseSystemEvent = [&side](SystemEventType type, BoxedValue data) {
        if (type == SystemEventType::CurrencyChanged && data.Is<CurrencyID>())
          side.changed.push_back(*data.As<CurrencyID>());
      };
      services.dragonHouse = side.house;
      side.context = std::make_unique<GameContext>(std::move(services));
      GameContext::Use use(*side.context);
      Currencies::Init();
    }
  }
  void TearDown() override {
    sides = {};
    WalletFixture::TearDown();
  }

  // The house outside both contexts, the test's own as the wallet outside them is.
  testing_support::OwnSlot<DragonHouseManager> outsideHouse;
  std::array<Side, 2> sides;
};

TEST_F(GameContextState, EachContextKeepsItsOwnWalletAndItsServicesHearOnlyItsChanges) {
  Hold(CurrencyID::Emblems, 11);
  {
    GameContext::Use use(*sides[0].context);
    EXPECT_EQ(Held(CurrencyID::Emblems), 0) << "a new context starts with an empty wallet";
    EXPECT_EQ(Currencies::Credit(CurrencyID::Emblems, 30), 0);
    EXPECT_EQ(Currencies::Credit(CurrencyID::Stone, 12), 0);
  }
  {
    GameContext::Use use(*sides[1].context);
    Currencies::SetNewGameData();
    EXPECT_EQ(Currencies::Credit(CurrencyID::Emblems, 4), 0);
    EXPECT_TRUE(Currencies::Charge(CurrencyID::Premium, 120).charged);
  }

  struct Case {
    const char* name;
    GameContext* context;  // none: the wallet in use outside the contexts (the fixture's own)
    Currencies::Amount emblems;
    Currencies::Amount stone;
    Currencies::Amount premium;
    bool chaliceTimed;
  };
  const Case cases[] = {
      {"first context", sides[0].context.get(), 30, 12, 0, false},
      // The new game's start amounts, then the credit and the charge.
      {"second context", sides[1].context.get(), 95 + 4, 30, Currencies::k_defaultInitialPremium - 120, true},
      {"wallet outside the contexts", nullptr, 11, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<GameContext::Use> use;
    if (c.context) use.emplace(*c.context);
    EXPECT_EQ(Held(CurrencyID::Emblems), c.emblems);
    EXPECT_EQ(Held(CurrencyID::Stone), c.stone);
    EXPECT_EQ(Held(CurrencyID::Premium), c.premium);
    EXPECT_EQ(Currencies::Current().NextEnergyTime.has_value(), c.chaliceTimed);
    EXPECT_EQ(Currencies::Current().SaveApplied, c.chaliceTimed);
  }

  EXPECT_EQ(sides[0].changed, (std::vector<CurrencyID>{CurrencyID::Emblems, CurrencyID::Stone}));
  EXPECT_FALSE(sides[1].changed.empty());
  EXPECT_TRUE(changed.empty()) << "the outside wallet's services heard a context's change";
}

TEST_F(GameContextState, EachContextKeepsItsOwnHouseItsListenersAndItsGoals) {
  for (int i = 0; i < 2; ++i) {
    Side& side = sides[i];
    GameContext::Use use(*side.context);
    DragonHouseManager::ListenForMoodPoints(
        [&side](std::int32_t, std::int32_t, std::int32_t total) { side.heard.push_back(total); });
    DragonHouseManager::ChangeMoodPoints(nullptr, i == 0 ? 7 : 3);
    DragonHouseManager::ChangeMoodPoints(nullptr, i == 0 ? -2 : 3);
    if (i == 1) DragonHouseManager::SetBeaconUnlocked();
  }

  {
    GameContext::Use use(*sides[0].context);
    EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 5);
    EXPECT_EQ(DragonHouseManager::MaximumMoodPoints(), 7);
    EXPECT_FALSE(DragonHouseManager::IsBeaconUnlocked());
  }
  {
    GameContext::Use use(*sides[1].context);
    EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 6);
    EXPECT_EQ(DragonHouseManager::MaximumMoodPoints(), 6);
    EXPECT_TRUE(DragonHouseManager::IsBeaconUnlocked());
  }
  EXPECT_EQ(DragonHouseManager::ActiveMoodPoints(), 0) << "the process house counted a context's points";
  EXPECT_FALSE(DragonHouseManager::IsBeaconUnlocked());

  EXPECT_EQ(sides[0].heard, (std::vector<std::int32_t>{7, 5}));
  EXPECT_EQ(sides[1].heard, (std::vector<std::int32_t>{3, 6}));
  EXPECT_EQ(sides[0].house->goals, (std::vector<std::int32_t>{7, 5}));
  EXPECT_EQ(sides[1].house->goals, (std::vector<std::int32_t>{3, 6}));
}

// Each context's stars unlock the catalogue's items while it is in use, and only its game hears of
// a gem pack bought then.
TEST(GameContextShop, TheCatalogueAndTheRecordsAskTheShopHooksOfTheContextInUse) {
  struct Side {
    std::int32_t stars;
    std::unique_ptr<GameContext> context;
    std::vector<SystemEventType> events;
  };
  std::array<Side, 2> sides{Side{12, nullptr, {}}, Side{4, nullptr, {}}};
  for (Side& side : sides) {
    GameContext::Services services;
    services.shop.totalStarsEarned = [&side] { return side.stars; };
    services.shop.raiseSystemEvent = [&side](SystemEventType type, BoxedValue) { side.events.push_back(type); };
    side.context = std::make_unique<GameContext>(std::move(services));
  }
  testing_support::OwnSlot<ShopSaveManager> records;
  ShopMenu_ItemDefinition item;
  item.SaveID = "chest";
  item.StarsToUnlock = 10;
  const char* packs[] = {"gems_small", "gems_large"};
  const std::int32_t unlockIn[] = {0, 6};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    GameContext::Use use(*sides[i].context);
    EXPECT_EQ(item.ReadyToUnlock(), i == 0);
    EXPECT_EQ(item.UnlockIn(), unlockIn[i]);
    auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
    pack->SaveID = packs[i];
    ShopSaveManager::HardCoinPurchaseMade(pack);
  }
  for (const Side& side : sides)
    EXPECT_EQ(side.events, (std::vector<SystemEventType>{SystemEventType::HardCoinPurchaseMade}));
}

// Features' managers as the contexts below hold them: the calls reach ContextSlot<T>::Current().
struct Tally {
  Tally() = default;
  explicit Tally(int start) : count(start) {}
  int count = 0;
};
struct Tokens {
  Tokens() = default;
  explicit Tokens(int start) : count(start) {}
  int count = 0;
};

// A feature that installs into a context already in use (as a root runs its features while it is
// built) is reached at once; a replacement is reached wherever the one it replaced was (never a
// manager already gone); a new kind added to a context while another's use is the latest waits for
// its context's next use; each use restores what was reached before it.
TEST(GameContextFeatures, AManagerAddedWhileItsContextIsInUseIsReachedAtOnceAndOnlyUntilTheUseEnds) {
  Tally& process = ContextSlot<Tally>::Current();
  process.count = -1;
  GameContext first{GameContext::Services{}};
  GameContext second{GameContext::Services{}};
  {
    GameContext::Use usingFirst(first);
    EXPECT_EQ(&ContextSlot<Tally>::Current(), &process) << "no tally in the context yet";
    Tally& added = first.AddFeature<Tally>(7);
    EXPECT_EQ(&ContextSlot<Tally>::Current(), &added);
    EXPECT_EQ(ContextSlot<Tally>::Current().count, 7);
    Tally& replacement = first.AddFeature<Tally>(9);
    EXPECT_EQ(&ContextSlot<Tally>::Current(), &replacement);
    EXPECT_EQ(first.Feature<Tally>(), &replacement);
    {
      // Another context in use meanwhile, without a tally of its own: the first's stays reached.
      GameContext::Use usingSecond(second);
      EXPECT_EQ(&ContextSlot<Tally>::Current(), &replacement);
      Tally& later = first.AddFeature<Tally>(11);
      EXPECT_EQ(&ContextSlot<Tally>::Current(), &later);
      Tokens& tokens = first.AddFeature<Tokens>(3);
      EXPECT_NE(&ContextSlot<Tokens>::Current(), &tokens) << "a new kind waits for the first's next use";
    }
  }
  EXPECT_EQ(&ContextSlot<Tally>::Current(), &process);
  EXPECT_EQ(process.count, -1);
  {
    GameContext::Use usingFirst(first);
    EXPECT_EQ(ContextSlot<Tally>::Current().count, 11);
    EXPECT_EQ(ContextSlot<Tokens>::Current().count, 3);
  }
  EXPECT_EQ(&ContextSlot<Tally>::Current(), &process);
}

// A root built while a test holds a manager of its own, before any process instance was made, is
// handed a process instance all the same (not the test's, and never none).
TEST(GameContextAdoption, ARootBuiltWhileATestOwnsTheManagerGetsAProcessInstanceOfItsOwn) {
  struct Counter {
    int count = 0;
  };
  testing_support::OwnSlot<Counter> owned;
  std::unique_ptr<Counter> process = ContextSlot<Counter>::TakeProcess();
  ASSERT_NE(process, nullptr);
  EXPECT_NE(process.get(), &*owned);
  EXPECT_EQ(&ContextSlot<Counter>::Current(), &*owned) << "the test's own stays in use";
  ContextSlot<Counter>::ReturnProcess(std::move(process));
}

// The goals count their possible stars in the level table their context hands them. When the root's
// context hands its instances back while the process has made a level table of its own meanwhile,
// the context's table is dropped: the goals going back to the process then count in the process
// table, never in the dropped one.
TEST(GameContextAdoption, GoalsHandedBackToTheProcessCountInTheProcessLevelTable) {
  std::unique_ptr<GameContext> root = GameContext::AdoptProcessManagers();
  EXPECT_EQ(&root->Goals().Levels(), &root->Levels()) << "the root's goals count in the root's table";
  LevelDataManager& madeMeanwhile = LevelDataManager::Current();
  ASSERT_NE(&madeMeanwhile, &root->Levels());
  root.reset();
  EXPECT_EQ(&GoalManager::Current().Levels(), &madeMeanwhile);
  ++GoalManager::Current().Levels().TotalLevelStarsPossible;
  EXPECT_EQ(madeMeanwhile.TotalLevelStarsPossible, 1);
  --madeMeanwhile.TotalLevelStarsPossible;
}

}  // namespace
}  // namespace ashvale
