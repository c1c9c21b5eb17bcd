// The dragon house's daily deals: the four slots drawn from the "dh" candidates (undiscovered and
// unknown items left out, the sale limit drawn with both ends), the refresh period on the clock
// (a clock set back waits), the slots' mood-point thresholds and the mystery unlock, and a purchase
// booked into the basket at an unchanged price.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "economy/LootTable.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "game/InputSessionTestSupport.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/TimedShopManager.h"
#include "net/SystemEventManager.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

using Tier = TimedShopPriceTier;
using Bus = SystemEventManager<SystemEventType>;

constexpr std::int64_t kStart = 1'900'000'000;  // past 2038 in 32 bits
constexpr std::int64_t kDay = 86400;
// Time in seconds that the code under test reads through FakeNow. SetClock is given a plain
// function pointer, which can capture nothing, so the value lives at namespace scope. SetUp puts
// it back to kStart so that a test which moved it does not affect the next.
std::int64_t s_now = kStart;
std::int64_t FakeNow() {
  return s_now;
}

// The game services the manager runs on here. The bus is mutable because EventBus is const yet
// hands out a pointer through which tests subscribe and process events. The saves counter is the
// only trace SavePlayerData leaves.
class DealServices : public DragonHouseServices {
 public:
  mutable Bus bus;
  int saves = 0;
  bool LevelExists(const std::string&) const override { return true; }
  Bus* EventBus() const override { return &bus; }
  void SavePlayerData() override { ++saves; }
};

// Builds the JSON of one candidate by plain concatenation. Nothing is escaped, so id, item, tier
// and tag must not contain quotes or backslashes. BaseCost 10 and CostIncrement 5 are fixed, and
// the purchase test relies on both.
std::string Deal(const char* id, const char* item, const char* tier, int min = 1, int max = 1, bool discovery = false,
                 const char* tag = "dh") {
  return std::string(R"({"TimedShopId": ")") + id + R"(", "LootOrPrefabId": ")" + item + R"(", "PriceTier": ")" + tier +
         R"(", "Weight": 1, "BaseCost": 10, "Currency": "Dust", "CostIncrement": 5, "SaleLimitRangeMin": )" +
         std::to_string(min) + R"(, "SaleLimitRangeMax": )" + std::to_string(max) + R"(, "Tag": ")" + tag +
         R"(", "RequiredDiscovery": )" + (discovery ? "true" : "false") + "}";
}

class DailyDealsTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    house = std::make_shared<DealServices>();
    ownHouse.emplace(house);
    for (const char* name : {"Lamp", "Rug", "Sofa", "Vase", "Hidden", "Other"}) Define(name);
    s_now = kStart;
    DragonHouseDailyDeals::SetClock(&FakeNow);
    // A fixed seed makes the random draws repeat from run to run.
    Globals::SeedRandom(7);
    // Each slot has exactly one candidate tagged "dh", so the tests can name the drawn item
    // whatever the random numbers are. Only d1 has a real sale range, 1 to 3; the others are fixed
    // at 1.
    Configure({Deal("d1", "Lamp", "One", 1, 3), Deal("d2", "Rug", "Two"), Deal("d3", "Sofa", "Three"),
               Deal("dx", "Vase", "Mystery"), Deal("camp", "Other", "One", 1, 1, false, "home")});
  }
  // The clock and the timed shop are static and outlive the fixture, so both are undone here. The
  // manager's slot goes before the base fixture is torn down, the reverse of the order in SetUp.
  void TearDown() override {
    DragonHouseDailyDeals::SetClock(nullptr);
    TimedShopManager::Clear();
    ownHouse.reset();
    InputSessionFixture::TearDown();
  }
  // Replaces the whole house configuration, so a test may call it again with its own deals. The
  // separator is empty while items is still empty, so two deals a and b give "a, b" with no
  // leading comma.
  void Configure(const std::vector<std::string>& deals, const std::string& thresholds = "[10, 20, 50, 100]") {
    std::string items;
    for (const std::string& deal : deals) items += (items.empty() ? "" : ", ") + deal;
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(
        R"({"Active": true, "DailyResetSeconds": 86400, "DailyDeals": {"MoodPointsUnlock": )" + thresholds +
        R"(, "Items": [)" + items +
        R"(]}, "GachaData": {"GachaTierMap": [{"GachaName": "Small", "PrefabName": "Box", "MinRewards": 1,
            "MaxRewards": 1, "Items": []}]}})"));
    // A fatal assertion leaves only this helper. On failure the registration below is skipped, but
    // the calling test carries on.
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    DragonHouseDailyDeals::RegisterTimedShopDefinitions(true);
  }
  // Returns a reference into the save data, not a copy. Tests book purchases or empty a slot
  // through it, and the code under test sees the change.
  static std::optional<SaveData_TimedShopEntry>& Slot(Tier tier) { return DragonHouseDailyDeals::SlotEntry(tier); }
  // Tells two failures apart: an empty string means the slot has no entry, "?" means there is an
  // entry without a prefab id.
  static std::string Item(Tier tier) {
    const auto& entry = Slot(tier);
    return entry ? entry->m_prefabId.value_or("?") : "";
  }
  // Counts the events of one type still waiting on the bus. Raising only queues them; they arrive
  // while the bus is processed, so subscribing after the action is early enough. The call also
  // drains the queue, and a second call does not count the same events again.
  int Raised(SystemEventType type) {
    int count = 0;
    const Bus::SystemEventListener counter = [&count](Bus::SystemEvent) { ++count; };
    house->bus.Subscribe(type, counter);
    for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
    // The listener refers to the local count, so it has to leave the bus before this function
    // returns.
    house->bus.Unsubscribe(type, counter);
    return count;
  }

  std::shared_ptr<DealServices> house;
  // Optional so that the slot can be taken after the base SetUp and given up before the base
  // TearDown, rather than living as long as the fixture.
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
};

TEST_F(DailyDealsTest, FirstCheckDrawsEverySlotFromItsHouseCandidatesAndSaves) {
  // Both marks stand for a player who has already looked at earlier offers. New offers must clear
  // them, or d2 would still count as seen.
  DragonHouseManager::SaveData().SeenDailyDeals = true;
  DragonHouseManager::SaveData().PlayerSeenShopItems.Add("d2");
  ASSERT_TRUE(DragonHouseDailyDeals::ShouldRefresh());
  DragonHouseDailyDeals::CheckRefreshItems();
  EXPECT_EQ(Item(Tier::One), "Lamp");  // the camp's "home" offer of slot One is not a house deal
  EXPECT_EQ(Item(Tier::Two), "Rug");
  EXPECT_EQ(Item(Tier::Three), "Sofa");
  EXPECT_EQ(Item(Tier::Mystery), "Vase");
  EXPECT_EQ(Slot(Tier::Two)->m_timedShopId, "d2");
  EXPECT_EQ(Slot(Tier::Two)->m_timesPurchased, 0);
  EXPECT_EQ(DragonHouseManager::SaveData().DailyDeals.LastRefreshTime, kStart);
  EXPECT_FALSE(DragonHouseManager::SaveData().SeenDailyDeals);
  EXPECT_FALSE(DragonHouseManager::SaveData().PlayerSeenShopItems.Contains("d2"));
  // Asks for at least one save and leaves open how often a draw saves.
  EXPECT_GE(house->saves, 1);
  EXPECT_EQ(Raised(SystemEventType::DragonHouseDailyDealsUpdated), 1);
  EXPECT_FALSE(DragonHouseDailyDeals::ShouldRefresh());
}

TEST_F(DailyDealsTest, TheOffersAreRedrawnOnceThePeriodHasPassedAndAClockSetBackWaits) {
  struct Case {
    const char* name;
    std::int64_t later;
    bool redrawn;
  };
  // The period must be exceeded, not just reached: after 86400 seconds the offers stay, after
  // 86401 they are redrawn. With a clock set back the elapsed time is negative, so it stays below
  // the period.
  const Case cases[] = {
      {"an hour later", 3600, false},
      {"exactly a period later", kDay, false},
      {"a day and a second later", kDay + 1, true},
      {"a clock set back an hour", -3600, false},
      {"a clock set back a year", -365 * kDay, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the previous case's offers and refresh time, so the first check below draws anew and
    // stamps kStart.
    DragonHouseManager::SaveData().DailyDeals = SaveData_DragonHouse_DailyDeals();
    s_now = kStart;
    DragonHouseDailyDeals::CheckRefreshItems();
    // Marks the drawn offers so that a redraw shows.
    Slot(Tier::Two)->m_timesPurchased = 1;
    s_now = kStart + c.later;
    DragonHouseDailyDeals::CheckRefreshItems();
    EXPECT_EQ(Slot(Tier::Two)->m_timesPurchased, c.redrawn ? 0 : 1);
    EXPECT_EQ(DragonHouseManager::SaveData().DailyDeals.LastRefreshTime, c.redrawn ? s_now : kStart);
    // Without a redraw the rest counts from the old stamp: 82800 seconds after an hour, 0 after
    // exactly a period, and 90000 with the clock an hour back, which is more than a full period. A
    // redraw starts again at 86400.
    EXPECT_EQ(DragonHouseDailyDeals::GetTimeRemaining(), c.redrawn ? kDay : kStart + kDay - s_now);
  }
}

TEST_F(DailyDealsTest, SlotsUnlockByMoodPointsAndTheMysteryOnceThePaidOnesAreGone) {
  DragonHouseDailyDeals::CheckRefreshItems();
  // With thresholds 10, 20, 50 and 100 for the slots in order, 35 points reach the first two only.
  DragonHouseManager::SetActiveMoodPoints(35);
  EXPECT_TRUE(DragonHouseDailyDeals::IsItemUnlocked(Tier::One));
  EXPECT_TRUE(DragonHouseDailyDeals::IsItemUnlocked(Tier::Two));
  EXPECT_FALSE(DragonHouseDailyDeals::IsItemUnlocked(Tier::Three));
  EXPECT_FALSE(DragonHouseDailyDeals::IsItemUnlocked(Tier::Mystery));
  EXPECT_EQ(DragonHouseDailyDeals::GetMoodPointsUnlockThreshold(Tier::Three), 50);

  // This is a different question from IsItemUnlocked for the mystery slot. It looks at whether the
  // three paid slots are sold out and not at mood points: it turns true below while the points are
  // still 35, short of 100.
  EXPECT_FALSE(DragonHouseDailyDeals::IsMysteryItemUnlocked());
  // Sold out means the purchases have reached the entry's own limit. That limit was drawn from 1
  // to 3, so it is read here and not assumed.
  Slot(Tier::One)->m_timesPurchased = Slot(Tier::One)->m_saleLimit;
  Slot(Tier::Two).reset();  // an absent slot counts as sold out
  EXPECT_FALSE(DragonHouseDailyDeals::IsMysteryItemUnlocked());
  Slot(Tier::Three).reset();
  EXPECT_TRUE(DragonHouseDailyDeals::IsMysteryItemUnlocked());
  EXPECT_FALSE(DragonHouseDailyDeals::HasPurchasedAll());
  // The mystery candidate has a sale limit of 1, so one purchase uses it up and completes all four
  // slots.
  Slot(Tier::Mystery)->m_timesPurchased = 1;
  EXPECT_TRUE(DragonHouseDailyDeals::HasPurchasedAll());
}

TEST_F(DailyDealsTest, AMissingThresholdShowsTenThousandWhileTheUnlockReadsTheArray) {
  // Slot Two has an entry of 0 and slot Three has none. The getter reports 10000 for both, while
  // the unlock check tells them apart: 5 points pass the 0, but a slot outside the array stays
  // locked.
  Configure({Deal("d1", "Lamp", "One")}, "[10, 0]");
  DragonHouseManager::SetActiveMoodPoints(5);
  EXPECT_EQ(DragonHouseDailyDeals::GetMoodPointsUnlockThreshold(Tier::Two), 10000);
  EXPECT_TRUE(log.Contains("No mood points unlock threshold definition found for slot Two"));
  EXPECT_TRUE(DragonHouseDailyDeals::IsItemUnlocked(Tier::Two));  // 5 >= 0
  EXPECT_EQ(DragonHouseDailyDeals::GetMoodPointsUnlockThreshold(Tier::Three), 10000);
  EXPECT_FALSE(DragonHouseDailyDeals::IsItemUnlocked(Tier::Three));  // not in the array
  log.Clear();
}

TEST_F(DailyDealsTest, UndiscoveredAndUnknownItemsLeaveTheirSlotsEmpty) {
  // Both d1 and d2 require discovery, so the states set here decide: Lamp may be offered, Hidden
  // may not. The third deal fails for another reason, as its item was not defined in SetUp.
  MatchObjectDefinition::Definitions["Hidden"]->m_discoveryState = DiscoveryItemStateID::Undiscovered;
  MatchObjectDefinition::Definitions["Lamp"]->m_discoveryState = DiscoveryItemStateID::Discovered;
  Configure({Deal("d1", "Lamp", "One", 1, 1, true), Deal("d2", "Hidden", "Two", 1, 1, true),
             Deal("d3", "NoSuchThing", "Three"), Deal("dx", "Vase", "Mystery")});
  // Repeated so that the outcome does not hang on one random draw. Clearing the save each time
  // keeps an entry from an earlier pass from being taken for a new one.
  for (int i = 0; i < 20; ++i) {
    DragonHouseManager::SaveData().DailyDeals = SaveData_DragonHouse_DailyDeals();
    DragonHouseDailyDeals::GenerateNewDailyDealsItems();
    EXPECT_EQ(Item(Tier::One), "Lamp");
    EXPECT_FALSE(Slot(Tier::Two).has_value());
    EXPECT_FALSE(Slot(Tier::Three).has_value());
    EXPECT_EQ(Item(Tier::Mystery), "Vase");
  }
  EXPECT_TRUE(log.Contains("error getting def"));
  EXPECT_TRUE(log.Contains("Bad data for gacha. NoSuchThing not found in game data."));
  log.Clear();
}

TEST_F(DailyDealsTest, TheSaleLimitIsDrawnWithBothEnds) {
  std::set<std::int32_t> limits;
  // If the three limits are equally likely, the chance that 200 draws miss one is about 3 ×
  // (2/3)^200, practically nil. Comparing whole sets also catches a limit outside 1 to 3.
  for (int i = 0; i < 200; ++i) {
    const auto entry = DragonHouseDailyDeals::GenerateDailyDealsItem(Tier::One);
    ASSERT_TRUE(entry.has_value());
    limits.insert(entry->m_saleLimit);
  }
  EXPECT_EQ(limits, (std::set<std::int32_t>{1, 2, 3}));
}

TEST_F(DailyDealsTest, ADealBoughtTwiceKeepsItsPriceAndGoesIntoTheBasket) {
  DragonHouseDailyDeals::CheckRefreshItems();
  // Overrides the drawn limit so that both purchases fit and a known rest remains: 3 - 2 = 1,
  // checked in the analytics below.
  Slot(Tier::One)->m_saleLimit = 3;
  const auto definition = TimedShopManager::LoadItemFromSave(Tier::One, "dh", &*Slot(Tier::One));
  ASSERT_NE(definition, nullptr);
  // Compares addresses, not values. The purchase count is written through this pointer, so a
  // lookup that returned a copy would lose it.
  ASSERT_EQ(DragonHouseDailyDeals::GetDailyDealsItemSaveData(*definition), &*Slot(Tier::One));
  (void)Raised(SystemEventType::DragonHouseBasketItemPurchased);
  const std::int32_t price = definition->GetCurrentCost();
  EXPECT_EQ(price, 10);
  for (int i = 0; i < 2; ++i) DragonHouseDailyDeals::OnDailyDealsItemPurchased(*definition);
  EXPECT_EQ(Slot(Tier::One)->m_timesPurchased, 2);
  // The candidate has a cost increment of 5. If purchases raised the price, two of them would make
  // it 20; a daily deal stays at 10.
  EXPECT_EQ(definition->GetCurrentCost(), price);
  EXPECT_EQ(DragonHouseManager::SaveData().Basket.GetItemAmount("Lamp"), 2);
  EXPECT_EQ(Raised(SystemEventType::DragonHouseBasketItemPurchased), 2);
  const auto analytics = DragonHouseDailyDeals::GetDailyDealsItemsForAnalytics();
  EXPECT_EQ(analytics[0].ItemId, "Lamp");
  EXPECT_EQ(analytics[0].Price, 10);
  EXPECT_EQ(analytics[0].Remaining, 1);

  // A deal that is no longer on offer books nothing.
  TimedShopMenu_ItemDefinition stale = *definition;
  // The tier still points at a filled slot; only the id differs. The purchase must therefore match
  // on the id too, or the basket would rise to 3.
  stale.TimedShopId = "gone";
  DragonHouseDailyDeals::OnDailyDealsItemPurchased(stale);
  EXPECT_EQ(DragonHouseManager::SaveData().Basket.GetItemAmount("Lamp"), 2);
  EXPECT_TRUE(log.Contains("Purchased daily deals item priceTier=One, id=gone, but there was no save data!"));
  log.Clear();
}

TEST_F(DailyDealsTest, SavedOffersAreHandedToTheTimedShopAndAMissingOneRedrawsAll) {
  DragonHouseDailyDeals::CheckRefreshItems();
  Slot(Tier::One)->m_saleLimit = 2;
  // One purchase marks the saved entry, since a fresh draw starts at 0. It shows below whether the
  // entry was kept or replaced.
  Slot(Tier::One)->m_timesPurchased = 1;
  DragonHouseDailyDeals::LoadDailyDealsItemsFromSave();
  const auto restored = TimedShopManager::FindItemDefinition(Tier::One, "dh", "d1");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->SaleLimit, 2);
  EXPECT_EQ(Slot(Tier::One)->m_timesPurchased, 1);

  // One empty slot is enough to redraw all four: the count in slot One falls from 1 to 0. The
  // clock has not moved, so the refresh period plays no part and the new stamp equals the old one.
  Slot(Tier::Mystery).reset();
  DragonHouseDailyDeals::LoadDailyDealsItemsFromSave();
  EXPECT_EQ(Item(Tier::Mystery), "Vase");
  EXPECT_EQ(Slot(Tier::One)->m_timesPurchased, 0);
  EXPECT_EQ(DragonHouseManager::SaveData().DailyDeals.LastRefreshTime, kStart);
}

TEST_F(DailyDealsTest, ALootTableCandidateOffersOneOfItsKnownObjects) {
  // The tables go into a static map shared by the whole process, so they are erased again at the
  // end. Rug is an item defined in SetUp, Ghost is not.
  LootTable::LootTables["Loot_House"] = std::make_shared<LootTable>("Rug", "Loot_House");
  LootTable::LootTables["Loot_Ghost"] = std::make_shared<LootTable>("Ghost", "Loot_Ghost");
  // Built directly, without the configuration. Fields not set here keep their defaults, yet the
  // resulting definition must carry the "dh" tag and a cost increment of 0.
  DragonHouseDailyDealEntryR0 candidate;
  candidate.TimedShopId = "loot";
  candidate.LootOrPrefabId = "Loot_House";
  candidate.SaleLimitRangeMin = 1;
  candidate.SaleLimitRangeMax = 2;
  const auto definition = DragonHouseDailyDeals::TryGetItemDefinition(candidate);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->PrefabName, "Rug");
  EXPECT_EQ(definition->LootId, "Loot_House");
  EXPECT_EQ(definition->Tags, (std::vector<std::string>{"dh"}));
  EXPECT_EQ(definition->CostIncrement, 0);

  // Only the id changes. A table whose sole object is unknown yields no definition at all, not an
  // offer without an item.
  candidate.LootOrPrefabId = "Loot_Ghost";
  EXPECT_EQ(DragonHouseDailyDeals::TryGetItemDefinition(candidate), nullptr);
  EXPECT_TRUE(log.Contains("All the gacha data for loottable Loot_Ghost is undefined in the game data files."));
  LootTable::LootTables.erase("Loot_House");
  LootTable::LootTables.erase("Loot_Ghost");
  log.Clear();
}

}  // namespace
}  // namespace ashvale::game_test
