// The timed shop menu: the generation of the four slots and their restore, the Mystery slot's
// opening, the pip, and the rows' reveal, confirmation, purchase and its reports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "ShopV2TestSupport.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/Component_NGUI_TimedShopMenu_Scroll_Item.h"
#include "game/shop/TimedShopManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "save/records/SaveData_Shop.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Menu = Component_NGUI_TimedShopMenu;
using Row = Component_NGUI_TimedShopMenu_Scroll_Item;
using Event = VavuShopEventType;

// One offer per tier: id, template, tier, base cost, currency, increment, sale limit range.
std::vector<std::string> Offer(const std::string& id, const std::string& prefab, const std::string& tier,
                               const std::string& cost, const std::string& currency, const std::string& range) {
  // The twelve cells follow the sheet's column order: weight 1, two blanks, the cost cells with an
  // increment of 5, the "home" tag and no required discovery. With one offer per tier, the
  // weighted pick has a single candidate in each.
  return {id, prefab, tier, "1", "", "", cost, currency, "5", range, "home", ""};
}

// The menu and the offer registry are static, so the tests arrange them through Restore and Open
// and then read what the recording callbacks collected. The prices to keep in mind are 10, 20 and
// 30 for the paid slots, each rising by 5 per unit bought, and 0 for the Mystery.
class TimedShopMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    // The offer registry is static, so it is emptied before the load and again in TearDown to keep
    // one test's offers out of the next.
    TimedShopManager::Clear();
    (void)TimedShopManager::Init_LoadDefinitions(shop_test::Sheet({
        Offer("one", "Flower", "1", "10", "Premium", "2,4"),
        Offer("two", "Stone", "2", "20", "Emblems", "3"),
        Offer("three", "Egg", "3", "30", "Premium", "1"),
        Offer("mystery", "Nest", "Mystery", "0", "Premium", "1"),
    }));
    shopHooks->preferences = [this]() -> IPersistencyService* { return &preferences; };
    shopHooks->raiseSystemEvent = [this](SystemEventType type, BoxedValue) { raised.push_back(type); };
    ownWallet = std::make_unique<wallet_test::OwnWallet>();
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
    // The cap is raised before the balance is set, so the 100 emblems sit well inside it.
    Currencies::ForceSetCurrencyCap(CurrencyID::Emblems, 1000);
    Currencies::SetCurrencyAmount(CurrencyID::Emblems, 100, true);
    TimedShopMenuServices services;
    services.inAHomeArea = [] { return true; };
    services.savePlayerData = [this] { ++playerSaves; };
    services.createPurchasedObject = [this](const TimedShopMenu_ItemDefinition& definition) {
      // A refusal records nothing, so created lists just the objects that were really granted.
      if (!canCreate) return false;
      created.push_back(definition.PrefabName);
      return true;
    };
    services.savePurchase = [this] {
      // What one save set would hold at this moment.
      savedGems.push_back(Currencies::GetCurrencyAmount(CurrencyID::Premium));
      savedCounts.push_back(TotalBought());
      savedCreated.push_back(created.size());
    };
    services.sendVavuShopEvent = [this](Event type, const std::vector<std::optional<VavuShopEntry>>& entries,
                                        const std::optional<VavuShopEntry>& bought) {
      events.push_back(type);
      lastEntries = entries;
      lastBought = bought;
    };
    *menuServices = std::move(services);
    Menu::RegisterTemplates(engine);
    grid = engine.CreateGameObject("TimedGrid");
    container = engine.CreateGameObject("TimedShopMenu");
  }
  void TearDown() override {
    // As the first member declared, the wallet would otherwise be destroyed last, after the hooks
    // and the engine. Resetting it here ends it while they still exist.
    ownWallet.reset();
    TimedShopManager::Clear();
  }

  // The test's own wallet.
  std::unique_ptr<wallet_test::OwnWallet> ownWallet;
  static int TotalBought() {
    int total = 0;
    for (const auto& entry : ShopSaveManager::Current().SmartTimedShopEntries) total += entry.m_timesPurchased;
    return total;
  }
  // The entries with these limits and purchases, and the slots restored from them.
  void Restore(const std::vector<std::pair<int, int>>& limitsAndBought) {
    // The arrays run in tier order and pair with the argument by index, so at most four pairs may
    // be passed. A pair is limit then purchases: {3, 2} in third place is an Egg slot with one
    // unit left, and {3, 3} is sold out.
    const char* ids[] = {"one", "two", "three", "mystery"};
    const char* prefabs[] = {"Flower", "Stone", "Egg", "Nest"};
    // The entries are replaced, not merged, so a test can call Restore repeatedly to move between
    // states. With an empty list the load at the end finds nothing to restore and generates a
    // fresh set.
    ShopSaveManager::Current().SmartTimedShopEntries.clear();
    for (std::size_t i = 0; i < limitsAndBought.size(); ++i) {
      SaveData_TimedShopEntry entry;
      entry.m_timedShopId = ids[i];
      entry.m_prefabId = prefabs[i];
      entry.m_saleLimit = limitsAndBought[i].first;
      entry.m_timesPurchased = limitsAndBought[i].second;
      ShopSaveManager::Current().SmartTimedShopEntries.push_back(entry);
    }
    Menu::LoadItemsForSmartTimedShopFromSave();
  }
  Row* RowOf(const std::string& prefab) {
    // Each handle is resolved first because its row may already be gone. A null result means no
    // live row shows that prefab, so callers assert on it before use.
    for (const auto& handle : Menu::NGUI_MenuItems())
      if (Row* row = handle.Get(); row && row->ItemDefinition()->PrefabName == prefab) return row;
    return nullptr;
  }
  std::vector<bool> Ticks() {
    std::vector<bool> ticks;
    // A missing panel gives an empty list, which keeps it distinct from a panel whose three ticks
    // are unlit.
    if (auto* panel = Menu::NGUI_MysteryItemUnlockPanel().Get())
      for (const auto& tick : panel->m_ticks) ticks.push_back(tick.Get() && tick->activeSelf());
    return ticks;
  }
  void Open() { Menu::MenuButtonPressed(*container, *grid); }

  shop_test::OwnShops shops{{"Flower", "Stone", "Egg", "Nest"}};
  testing_support::OwnSlot<TimedShopMenuServices> menuServices;  // what the timed shop asks, the test's
  testing_support::OwnSlot<Menu::State> menuState;               // the rows, slots and counts it keeps, the test's
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  shop_test::BoolPreferences preferences;
  shop_test::OwnShopHooks shopHooks;
  platform::GameObject* grid = nullptr;
  platform::GameObject* container = nullptr;
  bool canCreate = true;
  int playerSaves = 0;
  std::vector<SystemEventType> raised;
  std::vector<std::string> created;
  std::vector<long long> savedGems;
  std::vector<int> savedCounts;
  std::vector<std::size_t> savedCreated;
  std::vector<Event> events;
  std::vector<std::optional<VavuShopEntry>> lastEntries;
  std::optional<VavuShopEntry> lastBought;
};

// The first slot's limit is drawn from 2 to 4, so the generation is repeated to check the bounds
// over many draws. The size staying at 4 also shows that each run replaces the previous set
// instead of adding to it.
TEST_F(TimedShopMenuTest, AGeneratedSetHasOneSlotPerTierInOrderWithLimitsFromTheRangesAndIsSaved) {
  // Starting from "seen" means the false read after the loop has to come from the generation
  // itself.
  preferences.bools[Menu::k_seenPreference] = true;
  for (int run = 0; run < 20; ++run) {
    Menu::GenerateItemsForSmartTimedShop();
    const auto& entries = ShopSaveManager::Current().SmartTimedShopEntries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].m_timedShopId, "one");
    EXPECT_EQ(entries[3].m_timedShopId, "mystery");
    EXPECT_GE(entries[0].m_saleLimit, 2);
    EXPECT_LE(entries[0].m_saleLimit, 4);
    EXPECT_EQ(entries[1].m_saleLimit, 3);
    for (const auto& entry : entries) EXPECT_EQ(entry.m_timesPurchased, 0);
    EXPECT_EQ(entries[2].m_prefabId, "Egg");
  }
  EXPECT_EQ(playerSaves, 20);
  EXPECT_FALSE(preferences.bools[Menu::k_seenPreference]);
  EXPECT_EQ(raised.back(), SystemEventType::TimedShopSlotsUpdated);
  // No slot entry: the base price. The price is read from the saved count.
  EXPECT_EQ(Menu::smartTimedShopIds()[1]->GetCurrentCost(), 20);
}

// Three saved entries count as a valid set and are restored as they are, without topping up the
// missing Mystery. Generation, with its one save, happens when there is nothing saved at all.
TEST_F(TimedShopMenuTest, RestoringThreeEntriesGivesNoMysterySlotAndNoEntriesGenerates) {
  Restore({{1, 0}, {1, 0}, {1, 0}});
  EXPECT_EQ(Menu::smartTimedShopIds().size(), 3u);
  EXPECT_EQ(playerSaves, 0) << "a restore saves nothing";
  Restore({});
  EXPECT_EQ(Menu::smartTimedShopIds().size(), 4u);
  EXPECT_EQ(playerSaves, 1);
}

TEST_F(TimedShopMenuTest, TheMysteryOpensWhenThePaidSlotsAreSoldOutAndAllBoughtNeedsEveryEntry) {
  // An empty list must not count as "all bought", which a plain check over every entry would
  // report.
  EXPECT_FALSE(Menu::HasPurchasedAll()) << "no entries";
  Restore({{2, 2}, {1, 1}, {3, 2}, {1, 0}});
  EXPECT_FALSE(Menu::IsMysteryItemUnlocked());
  // The third slot moves from 2 of 3 to 3 of 3, which opens the Mystery. Its own {1, 0} is still
  // unbought, so the whole set is not yet complete.
  Restore({{2, 2}, {1, 1}, {3, 3}, {1, 0}});
  EXPECT_TRUE(Menu::IsMysteryItemUnlocked());
  EXPECT_FALSE(Menu::HasPurchasedAll());
  Restore({{2, 2}, {1, 1}, {3, 3}, {1, 1}});
  EXPECT_TRUE(Menu::HasPurchasedAll());
}

TEST_F(TimedShopMenuTest, ThePipCountsSlotsTheGemBalanceCoversAndSkipsTheClosedMystery) {
  // The coin slot (20) counts by gems: 100 gems cover every price.
  Restore({{2, 0}, {3, 0}, {1, 0}, {1, 0}});
  EXPECT_EQ(Menu::TimedShopCount(), 3) << "the Mystery is closed";
  // Three affordable slots still make one new item: the count stands for the unseen set as a
  // whole, and drops to 0 below once the seen preference is true.
  EXPECT_EQ(Menu::TimedShopNewItemCount(), 1);
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 15, true);
  Menu::RefreshCountButtonAndPips();
  EXPECT_EQ(Menu::TimedShopCount(), 1) << "only the 10-gem slot; the coin slot needs 20 gems";
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
  // The sold-out paid slots leave the count even though 100 gems would cover them, so what remains
  // is the Mystery at price 0.
  Restore({{2, 2}, {3, 3}, {1, 1}, {1, 0}});
  EXPECT_EQ(Menu::TimedShopCount(), 1) << "the open Mystery, free";
  preferences.bools[Menu::k_seenPreference] = true;
  Menu::RefreshCountButtonAndPips();
  EXPECT_EQ(Menu::TimedShopNewItemCount(), 0);
}

TEST_F(TimedShopMenuTest, TwoSoldOutPaidSlotsTickThePanelAndTheThirdOpensAHiddenMysteryThatATapReveals) {
  Restore({{2, 2}, {1, 1}, {3, 2}, {1, 0}});
  Open();
  EXPECT_EQ(events.front(), Event::Visible);
  // The rows are the three paid slots, sold out or not; in place of a Mystery row the unlock panel
  // is shown, with one tick per sold-out slot.
  EXPECT_EQ(Menu::NGUI_MenuItems().size(), 3u);
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, false}));
  // The third paid slot: its last unit, after the confirmation of its gem price.
  Row* egg = RowOf("Egg");
  ASSERT_TRUE(egg);
  egg->Event_Pressed();
  ASSERT_TRUE(egg->PurchaseInProgress());
  EXPECT_TRUE(PopupManager::IsInQueue("ModalDialogConfirmPurchase") || PopupManager::CurrentDefinition());
  // Called directly in place of the player's answer to the confirmation dialog. The price is still
  // the one for two units bought, 30 + 2 x 5 = 40.
  egg->CompletePurchase();
  EXPECT_FALSE(egg->PurchaseInProgress());
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100 - 40) << "30 + 2 x 5";
  EXPECT_EQ(created, (std::vector<std::string>{"Egg"}));
  EXPECT_EQ(events, (std::vector<Event>{Event::Visible, Event::Purchase, Event::CompletePaidItems}));
  ASSERT_TRUE(lastEntries.size() == 4u && lastEntries[2]);
  EXPECT_EQ(lastEntries[2]->Remaining, 0);
  // The report is built after the purchase was counted, so it carries the price of a further unit,
  // 30 + 3 x 5 = 45, and not the 40 just paid.
  EXPECT_EQ(lastEntries[2]->Price, 45);
  EXPECT_EQ(raised.back(), SystemEventType::TimedShopItemPurchased);
  // The panel made room for the Mystery row, hidden until tapped.
  EXPECT_FALSE(Menu::NGUI_MysteryItemUnlockPanel());
  // The row is looked up only now, because it did not exist before the third slot sold out.
  Row* mystery = RowOf("Nest");
  ASSERT_TRUE(mystery);
  EXPECT_TRUE(mystery->IsMysteryLocked());
  mystery->Event_Pressed();
  EXPECT_FALSE(mystery->IsMysteryLocked());
  EXPECT_EQ(events.back(), Event::RevealFreeItem);
  EXPECT_TRUE(created.size() == 1u) << "a reveal buys nothing";
  // Free: no confirmation, and the free text as its price.
  EXPECT_EQ(mystery->m_cost->text(), ScriptLocalization::Get("Script/FreeExclamation"));
  // The first tap revealed the row and this second one buys it. Two events follow in order, the
  // free reward and then the completion of the whole set.
  mystery->Event_Pressed();
  EXPECT_EQ(created.back(), "Nest");
  EXPECT_EQ(events.back(), Event::CompleteAllItems);
  EXPECT_EQ(events[events.size() - 2], Event::FreeReward);
}

// Unlike the gem slots, the tap alone finishes the purchase, so CompletePurchase is not called.
// The snapshot from the single save must already hold the count and the object.
TEST_F(TimedShopMenuTest, ACoinSlotBuysWithoutConfirmationAndSavesChargeCountAndObjectTogether) {
  Restore({{2, 0}, {3, 0}, {1, 0}, {1, 0}});
  Open();
  Row* stone = RowOf("Stone");
  ASSERT_TRUE(stone);
  stone->Event_Pressed();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 80);
  ASSERT_EQ(savedCounts.size(), 1u);
  EXPECT_EQ(savedCounts[0], 1);
  EXPECT_EQ(savedCreated[0], 1u);
  EXPECT_EQ(stone->CurrentCost, 25) << "the next unit costs one increment more";
}

TEST_F(TimedShopMenuTest, ShortFundsAndAFailedCreationChargeNothingAndLeaveTheRowTappable) {
  testing_support::LogCapture log;
  Restore({{2, 0}, {3, 0}, {1, 0}, {1, 0}});
  Open();
  Row* flower = RowOf("Flower");
  ASSERT_TRUE(flower);
  // Confirmed after the gems went elsewhere.
  flower->Event_Pressed();
  ASSERT_TRUE(flower->PurchaseInProgress());
  // The tap was accepted at 100 gems, but 5 no longer cover the price of 10. Funds are therefore
  // checked again on completion, not just on the tap.
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 5, true);
  flower->CompletePurchase();
  EXPECT_FALSE(flower->PurchaseInProgress()) << "cleared on short funds";
  EXPECT_TRUE(created.empty());
  // The object cannot be made: nothing is charged, counted or saved.
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
  canCreate = false;
  // The gems are back at 100, so the refused creation is the one thing left that can stop this
  // second attempt.
  flower->Event_Pressed();
  flower->CompletePurchase();
  EXPECT_FALSE(flower->PurchaseInProgress());
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100);
  EXPECT_EQ(TotalBought(), 0);
  EXPECT_TRUE(savedCounts.empty());
  EXPECT_TRUE(log.Contains("could not make Flower; nothing is charged"));
}

// A confirmed purchase that fails half-way: the wallet refuses the charge after the affordability
// check (purchases barred in between), or the object cannot be made. Neither leaves an object without
// its gems or gems taken without an object, and nothing is counted or saved.
struct FailedTimedPurchase {
  const char* name;
  // Makes the second purchase question after the tap answer no, which is the charge itself.
  bool walletRefuses;
  // Copied to canCreate. It is true in the wallet case, so the empty created list there shows that
  // the refused charge stopped the object, not a failed creation.
  bool objectMade;
  const char* error;
};

class TimedShopFailedPurchaseTest : public TimedShopMenuTest, public testing::WithParamInterface<FailedTimedPurchase> {};

TEST_P(TimedShopFailedPurchaseTest, GrantsNothingChargesNothingAndSavesNothing) {
  const FailedTimedPurchase& c = GetParam();
  testing_support::LogCapture log;
  Restore({{2, 0}, {3, 0}, {1, 0}, {1, 0}});
  Open();
  Row* flower = RowOf("Flower");
  ASSERT_TRUE(flower);
  flower->Event_Pressed();
  ASSERT_TRUE(flower->PurchaseInProgress());
  // The wallet answers the affordability check and then bars purchases for the charge.
  int asked = 0;
  WalletServices wallet;
  // Installed after the tap, so its own checks are not counted. The first question gives 1 <= 1,
  // yes, and the second 2 <= 1, no; without walletRefuses the count is skipped and the answer
  // stays yes. The lambda refers to locals, so it is swapped for a default set of services right
  // after the purchase.
  wallet.canMakePurchase = [&asked, &c] { return !c.walletRefuses || ++asked <= 1; };
  (*ownWallet)->SetServices(std::move(wallet));
  canCreate = c.objectMade;
  // Taken after Open, so the later comparison covers the failed purchase alone.
  const int savesBefore = playerSaves;

  flower->CompletePurchase();
  (*ownWallet)->SetServices(WalletServices{});
  EXPECT_FALSE(flower->PurchaseInProgress());
  EXPECT_TRUE(created.empty()) << "no object without its charge";
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100) << "no charge without its object";
  EXPECT_EQ(TotalBought(), 0);
  EXPECT_TRUE(savedCounts.empty());
  EXPECT_EQ(playerSaves, savesBefore);
  EXPECT_TRUE(log.Contains(c.error));

  // The same row buys once the wallet and the board allow it: charge, count and object together.
  canCreate = true;
  flower->Event_Pressed();
  flower->CompletePurchase();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 90);
  // Exactly one snapshot after two attempts shows that the failed one saved nothing. It holds 100
  // - 10 = 90 gems.
  ASSERT_EQ(savedGems.size(), 1u);
  EXPECT_EQ(savedGems[0], 90);
  EXPECT_EQ(savedCounts[0], 1);
  EXPECT_EQ(savedCreated[0], 1u);
}

// The name field becomes part of the test's name, so GoogleTest requires it to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    HalfWay, TimedShopFailedPurchaseTest,
    testing::Values(FailedTimedPurchase{"WalletRefuses", true, true, "could not charge 10 for Flower; nothing is made"},
                    FailedTimedPurchase{"ObjectCannotBeMade", false, false, "could not make Flower; nothing is charged"}),
    [](const testing::TestParamInfo<FailedTimedPurchase>& info) { return std::string(info.param.name); });

TEST_F(TimedShopMenuTest, AMissingSlotEntryIsReportedAndLeftEmptyInTheAnalyticsEntries) {
  testing_support::LogCapture log;
  Restore({{2, 0}, {3, 0}, {1, 0}, {1, 0}});
  // Removes the saved entry of the second slot while the menu still holds all four slots, so the
  // two lists no longer match.
  ShopSaveManager::Current().SmartTimedShopEntries.erase(ShopSaveManager::Current().SmartTimedShopEntries.begin() + 1);
  const auto entries = Menu::BuildShopEntriesForAnalytics();
  // The result keeps one position per slot, with an empty optional for the missing one, so the
  // entries after it are not shifted.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_FALSE(entries[1]);
  EXPECT_TRUE(entries[0]);
  EXPECT_TRUE(log.Contains("Timed shop entry or its save is null!"));
}

}  // namespace
}  // namespace ashvale
