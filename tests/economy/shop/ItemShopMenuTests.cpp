// The older item shops: which items a shop shows where the player is, the pips of the three shops,
// the order of the rows, and a row's look, taps and purchase (charged and saved exactly with the
// object, the daily limit counted only for a purchase that can happen).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShopV2TestSupport.h"
#include "app/IPurchaseLimitService.h"
#include "core/TextFormat.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "game/shop/Component_NGUI_ShopMenu_Scroll_Item.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "save/records/SaveData_Shop.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Menu = Component_NGUI_ShopMenu;
using Row = Component_NGUI_ShopMenu_Scroll_Item;
using shop_test::ShopItemRow;

// Counts and limits answered when the test says so.
class LimitService final : public IPurchaseLimitService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // A test flips this between a press and its confirmation, because the row is expected to drop
  // either one while the service is busy.
  bool IsBusy() const override { return busy; }
  // Answers inside the call, before it returns, so a press on a restricted row has its
  // confirmation ready by the next line of the test. The status is fixed at "ok"; only the
  // increment below can be refused.
  void GetPurchaseCount(const std::string& playerId, const std::string& key, PurchaseCountCallback callback) override {
    ++queries;
    lastPlayer = playerId;
    lastKey = key;
    callback(count, serverLimit, "ok");
  }
  // Reports count + 1 but leaves count as the test set it: with count at 2 the callback hears 3,
  // and a second call hears 3 again. The call is tallied before the status is given, so a refused
  // increment still shows up in increments.
  void IncPurchaseCount(const std::string&, const std::string&, PurchaseCountCallback callback) override {
    ++increments;
    callback(count + 1, serverLimit, incrementStatus);
  }
  bool busy = false;
  int count = 0;
  // Zero stands for a server that gives no limit; the row then falls back to the categoryLimit
  // service, which answers 5.
  int serverLimit = 0;
  std::string incrementStatus = "ok";
  int queries = 0;
  int increments = 0;
  std::string lastPlayer;
  std::string lastKey;
};

// Shared setup for the tests below. A test adds item rows, builds the chest shop, then presses
// rows and confirms purchases directly, while the fixture's fields both steer the services and
// record what they were asked to do.
class ItemShopTest : public testing::Test, public shop_test::ShopV2Fixture {
 protected:
  void SetUp() override {
    Camp();
    shopHooks->savePlayerData = [this] { ++playerFileSaves; };
    // The wallet reports a shortage of gems through this callback, so the counter shows that the
    // row sent the player to the gem shop rather than failing silently.
    WalletServices wallet;
    wallet.showNotEnoughPremiumCurrency = [this](bool) { ++notEnoughGems; };
    ownWallet = std::make_unique<wallet_test::OwnWallet>(std::move(wallet));
    Currencies::Init();
    for (CurrencyID currency : {CurrencyID::Emblems, CurrencyID::Stone, CurrencyID::Premium}) {
      // The cap is raised before the amount is set and sits far above the starting 1000, leaving
      // room for the 20000 coins one test hands out.
      Currencies::ForceSetCurrencyCap(currency, 100000);
      Currencies::SetCurrencyAmount(currency, 1000, true);
    }
    *menuServices = MenuServices();
    // The templates are registered before a test can build rows, and the grid made next is the
    // parent those rows are added to and reordered under.
    Menu::RegisterTemplates(engine);
    grid = engine.CreateGameObject("Grid");
  }
  // The wallet's callback captures the fixture. Dropping the wallet here ends it while the other
  // members still exist, rather than in the destructor, where it would outlive those declared
  // after it.
  void TearDown() override { ownWallet.reset(); }

  // The test's own wallet, full enough for every row.
  std::unique_ptr<wallet_test::OwnWallet> ownWallet;
  // What the item shop asks of the game, the test's.
  testing_support::OwnSlot<ShopMenuServices> menuServices;
  // The rows, pips and last shop the item shop keeps, the test's.
  testing_support::OwnSlot<Menu::State> menuState;

  // Builds a fresh set of services. The lambdas capture the fixture and read its fields when
  // called, so boardPresent, canCreate or campTags can change after the rows are built. Tests that
  // add a service of their own take this set, alter it and install the result.
  ShopMenuServices MenuServices() {
    ShopMenuServices services;
    // The candidate services come from the shared shop fixture; the two lines after replace only
    // the camp tags and the order override switch.
    services.candidates = Services();
    services.candidates.campShopTags = [this] { return campTags; };
    services.candidates.enableShopOrderOverride = [] { return true; };
    // Being in a level or at home follows place, so place.reset() is how a test leaves both.
    services.inLevelOrHome = [this] { return place.has_value(); };
    services.refreshShop = [this] { ++shopRefreshes; };
    // Asked ahead of the purchase, unlike canCreate below, which fails at the moment of making.
    // With no board the daily count must stay untouched, while a failed creation comes after the
    // count was already accepted.
    services.canCreatePurchasedObject = [this](const ShopMenu_ItemDefinition&) { return boardPresent; };
    services.createPurchasedObject = [this](const ShopMenu_ItemDefinition& item, ShopButtonID shop) {
      // Leaves before anything is recorded, so created and createdFrom hold only objects that were
      // really made.
      if (!canCreate) return false;
      created.push_back(item.PrefabName());
      createdFrom.push_back(shop);
      return true;
    };
    // Takes a snapshot at the moment of saving instead of just counting saves. If the row saved
    // before charging or before making the object, the recorded balance or object count would be
    // the old one and the tests would catch it.
    services.savePurchase = [this] {
      // What one save set would hold now.
      savedGems.push_back(Currencies::GetCurrencyAmount(CurrencyID::Premium));
      savedCoins.push_back(Currencies::GetCurrencyAmount(CurrencyID::Emblems));
      savedObjects.push_back(created.size());
    };
    // Only the prefab a test names in restrictedPrefab falls under a daily category; for other
    // objects the answer is nullopt, meaning no category applies.
    services.restrictedCategory = [this](const MatchObjectDefinition& object) -> std::optional<std::string> {
      if (object.PrefabName == restrictedPrefab) return std::string("InGameChests");
      return std::nullopt;
    };
    // The local limit, used when the server's is zero. With two bought today the confirmation
    // reads 2/5.
    services.categoryLimit = [](const std::string&) { return 5; };
    services.purchaseLimits = [this]() -> IPurchaseLimitService* { return &limits; };
    services.playerId = [] { return std::string("player-1"); };
    services.showPurchaseLimitRefusal = [this](const std::string& status) { refusals.push_back(status); };
    // Joins store and event type into one string, so a test can compare the whole sequence, such
    // as "shop:itemClicked" followed by "shop:success".
    services.sendStoreFunnelEvent = [this](const std::string& store, const std::string& type,
                                           const MatchObjectDefinition*,
                                           const std::string&) { funnel.push_back(store + ":" + type); };
    return services;
  }

  // Keeps the order in which the candidates are returned, so comparisons with the result check the
  // order as well as the membership.
  std::vector<std::string> Candidates(ShopButtonID shop) {
    std::vector<std::string> names;
    for (const auto& item : Menu::GetCandidateShopItemDefinitions(shop)) names.push_back(item->PrefabName());
    return names;
  }

  // The chest shop's rows, built as the window builds them.
  Menu::ItemList& BuildChest() {
    Menu::SceneChangeCleanup();
    Menu::AddAllMenuItems_FilterAndAdd(*grid, Menu::NGUI_ChestButton_ShopItems(), ShopButtonID::ChestShop,
                                       EnumEconSpendType::BUY_ITEM);
    // No shop button is tapped in these tests, so the shop last opened is set by hand. The coin
    // test expects ChestShop to arrive with the created object.
    Menu::s_mostRecentShopButton() = ShopButtonID::ChestShop;
    // Returns a reference to the menu's own list. ReorderItems therefore sorts the same list that
    // Order reads afterwards, and a test must not expect an earlier order to survive in it.
    return Menu::NGUI_ChestButton_ShopItems();
  }
  // Looks a row up by prefab, passing over handles that no longer point to a row. The null result
  // is meaningful: one test uses it to prove that an undiscovered item got no row.
  Row* RowOf(const std::string& prefab) {
    for (const auto& handle : Menu::NGUI_ChestButton_ShopItems())
      if (Row* row = handle.Get(); row && row->ItemDefinition()->PrefabName() == prefab) return row;
    return nullptr;
  }
  std::vector<std::string> Order(const Menu::ItemList& list) {
    std::vector<std::string> names;
    for (const auto& handle : list) names.push_back(handle->ItemDefinition()->PrefabName());
    return names;
  }
  // Reads the order from the scene instead of the list, since the two are separate and sorting one
  // without the other would show the player a stale order. Each child of the grid must carry a Row
  // component.
  std::vector<std::string> GridOrder() {
    std::vector<std::string> names;
    for (int i = 0; i < grid->transform().childCount(); ++i)
      names.push_back(grid->transform().GetChild(i)->gameObject().GetComponent<Row>()->ItemDefinition()->PrefabName());
    return names;
  }
  // The confirmation asked for last: queued, or on screen.
  static const ModalConfirmPurchaseDefinition* Confirmation() {
    // Walks the queue from the newest entry back, so an older confirmation still waiting is not
    // mistaken for the latest. Only when none is queued does it look at the dialog on screen; the
    // cast gives null if that is a different kind of dialog or none.
    for (auto it = PopupManager::Queue().rbegin(); it != PopupManager::Queue().rend(); ++it)
      if (const auto* found = dynamic_cast<const ModalConfirmPurchaseDefinition*>(it->get())) return found;
    return dynamic_cast<const ModalConfirmPurchaseDefinition*>(PopupManager::CurrentDefinition().get());
  }
  static bool ButtonEnabled(const Row& row) { return row.m_button.Get() && row.m_button->isEnabled(); }

  // Must stay above scene, whose initialiser takes the engine: members are constructed in the
  // order of their declaration.
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  platform::GameObject* grid = nullptr;
  LimitService limits;
  // Unset and an empty string are separate states, and the candidate cases cover both.
  std::optional<std::string> campTags;
  std::string restrictedPrefab;
  bool boardPresent = true;
  bool canCreate = true;
  int notEnoughGems = 0;
  int playerFileSaves = 0;
  std::vector<std::string> created;
  std::vector<ShopButtonID> createdFrom;
  // These three lists grow together, one entry per save, so index 0 in each describes the same
  // first save.
  std::vector<long long> savedGems;
  std::vector<long long> savedCoins;
  std::vector<std::size_t> savedObjects;
  std::vector<std::string> refusals;
  std::vector<std::string> funnel;
};

// --- Candidates and counts

struct CandidateCase {
  // Becomes part of the test's name, so it must be unique within the suite and use only characters
  // GoogleTest accepts there, which rules out spaces.
  const char* name;
  std::optional<std::string> campTags;
  std::vector<std::string> chest;
};

class ItemShopCandidateTest : public ItemShopTest, public testing::WithParamInterface<CandidateCase> {};

// Splitting "a, b" gives "a" and " b" with its leading space. That matches the item tagged " b"
// and misses the one tagged "b", so Chest_Spaced is offered and Chest_B is not.
TEST_P(ItemShopCandidateTest, TheCampTagsAreSplitAtCommasUntrimmedAndARowInNeitherButtonIsNoCandidate) {
  const CandidateCase& c = GetParam();
  AddItem({.saveId = "chest_a", .prefab = "Chest_A", .chest = true, .tags = {"a"}});
  AddItem({.saveId = "chest_b", .prefab = "Chest_B", .chest = true, .tags = {"b"}});
  AddItem({.saveId = "chest_spaced", .prefab = "Chest_Spaced", .chest = true, .tags = {" b"}});
  // Carries a tag that matches but is in neither the chest nor the egg button, so its absence
  // shows that a matching tag alone is not enough.
  AddItem({.saveId = "nowhere", .prefab = "Nowhere", .tags = {"a", "home"}});
  // An empty list from the place leaves campTags as what decides the result.
  place->shopTags = std::vector<std::string>{};
  campTags = c.campTags;
  *menuServices = MenuServices();
  EXPECT_EQ(Candidates(ShopButtonID::ChestShop), c.chest);
  EXPECT_TRUE(Candidates(ShopButtonID::EggShop).empty()) << "no row is in the egg button";
  EXPECT_TRUE(Candidates(ShopButtonID::NONE).empty());
}

INSTANTIATE_TEST_SUITE_P(CampTags, ItemShopCandidateTest,
                         testing::Values(CandidateCase{"Plain", "a,b", {"Chest_A", "Chest_B"}},
                                         CandidateCase{"Spaced", "a, b", {"Chest_A", "Chest_Spaced"}},
                                         CandidateCase{"Empty", "", {}}, CandidateCase{"Unset", std::nullopt, {}}),
                         [](const testing::TestParamInfo<CandidateCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ItemShopTest, TheCountsSkipLockedRowsCountReadyOnesAndKeepTheUndiscoveredOutOfTheEggShopOnly) {
  // Ten stars put the two starred rows on either side of the line: the one needing 11 is a single
  // star short, and the one needing 10 is just reached and waits to be unlocked.
  stars = 10;
  auto undiscovered = std::make_shared<MatchObjectDefinition>();
  undiscovered->PrefabName = "Unknown_Flower";
  AddItem({.saveId = "chest_cheap", .prefab = "Chest_Cheap", .chest = true, .cost = 10});
  // The cost is above the 1000 coins given in SetUp, so this row is unlocked but cannot be paid
  // for.
  AddItem({.saveId = "chest_dear", .prefab = "Chest_Dear", .chest = true, .cost = 5000});
  AddItem({.saveId = "chest_locked", .prefab = "Chest_Locked", .chest = true, .stars = 11});
  AddItem({.saveId = "chest_ready", .prefab = "Chest_Ready", .chest = true, .stars = 10});
  AddItem({.saveId = "egg_cheap", .prefab = "Egg_Cheap", .egg = true});
  for (const char* id : {"chest_hidden", "egg_hidden"}) {
    const bool egg = std::string(id) == "egg_hidden";
    auto item = AddItem({.saveId = id, .prefab = egg ? "Egg_Hidden" : "Chest_Hidden", .egg = egg, .chest = !egg});
    // Set through the returned pointer after the item was added, which works because the shop
    // shares that same definition.
    item->RequireDiscoveryOf = undiscovered;
  }
  Menu::RefreshShopCountButtonAndPips();
  EXPECT_TRUE(Menu::IsShopActive());
  // The ready row is counted here and again in the ready-to-unlock count below; the two numbers
  // overlap and must not be added up.
  EXPECT_EQ(Menu::ShopCount(), 3) << "cheap, ready and the undiscovered row, not the dear or the locked one";
  EXPECT_EQ(Menu::ShopReadyToUnlockCount(), 1);
  EXPECT_TRUE(Menu::IsEggShopActive());
  EXPECT_EQ(Menu::EggShopCount(), 1) << "the undiscovered egg neither counts nor shows";
  EXPECT_EQ(Menu::BoutiqueShopCount(), 0) << "the boutique is off";
  EXPECT_EQ(shopRefreshes, 2);
  // The undiscovered chest counts toward the pip but gets no row.
  BuildChest();
  // The four are cheap, dear, locked and ready. Being too dear or locked keeps an item out of the
  // count but not out of the window.
  EXPECT_EQ(Order(Menu::NGUI_ChestButton_ShopItems()).size(), 4u);
  EXPECT_FALSE(RowOf("Chest_Hidden"));

  // In an event level only the chest shop is counted; the egg tab is unavailable and keeps its count.
  place->isEventLevel = true;
  // With no coins a recount must give a different number. The chest count falling to 0 proves it
  // was recounted, and the egg count staying at 1 proves it was not.
  Currencies::SetCurrencyAmount(CurrencyID::Emblems, 0, true);
  Menu::RefreshShopCountButtonAndPips();
  EXPECT_FALSE(Menu::IsEggShopActive());
  EXPECT_EQ(Menu::EggShopCount(), 1);
  EXPECT_EQ(Menu::ShopCount(), 0);
  // Outside a level nothing is counted.
  place.reset();
  // The coins are given back so that a recount would find affordable rows again; a count still at
  // 0 then shows that none took place.
  Currencies::SetCurrencyAmount(CurrencyID::Emblems, 1000, true);
  Menu::RefreshShopCountButtonAndPips();
  EXPECT_EQ(Menu::ShopCount(), 0);
}

TEST_F(ItemShopTest, TheBoutiqueCountsOnlyWhileItIsOnAndReportsAMissingTag) {
  testing_support::LogCapture log;
  AddItem({.saveId = "bag", .prefab = "Bag", .tags = {"boutique"}});
  // The first tag matches the bag and the second matches no item, so one request yields both a
  // candidate and a report of the missing tag.
  boutiqueTags = {"boutique", "gone"};
  *menuServices = MenuServices();
  // Starts from a number other than zero, so the check after the refresh proves that the count was
  // written and not merely left at its default.
  Menu::BoutiqueShopCount() = 7;
  Menu::RefreshShopCountButtonAndPips();
  EXPECT_EQ(Menu::BoutiqueShopCount(), 0);
  // Has to be checked before the boutique is switched on, because the same capture receives the
  // message further down.
  EXPECT_FALSE(log.Contains("Boutique shop tag not found")) << "an inactive boutique is not asked";
  boutiqueActive = true;
  *menuServices = MenuServices();
  EXPECT_EQ(Candidates(ShopButtonID::BoutiqueShop), std::vector<std::string>{"Bag"});
  EXPECT_TRUE(log.Contains("Boutique shop tag not found in item definitions: gone"));
  EXPECT_TRUE(Menu::IsBoutiqueShopActive());
  AwayLevel();
  EXPECT_FALSE(Menu::IsBoutiqueShopActive()) << "only in the home camp";
}

// --- Order

TEST_F(ItemShopTest, RowsSortSoldOutLastHardLockedByStarsThenByOrderAndTheGridFollows) {
  // Near needs 8 stars and Far 30, so both are hard-locked and go by stars although Far has order
  // 0. Ready needs exactly 5, so it sorts among the unlocked rows: orders 1, 7 and 9 give Early,
  // Ready, Late. Sold ends up last in spite of its order of -5.
  stars = 5;
  AddItem({.saveId = "late", .prefab = "Late", .chest = true, .order = 9});
  AddItem({.saveId = "far", .prefab = "Far", .chest = true, .stars = 30, .order = 0});
  AddItem({.saveId = "near", .prefab = "Near", .chest = true, .stars = 8, .order = 5});
  AddItem({.saveId = "ready", .prefab = "Ready", .chest = true, .stars = 5, .order = 7});
  AddItem({.saveId = "sold", .prefab = "Sold", .chest = true, .order = -5, .limit = 1});
  AddItem({.saveId = "early", .prefab = "Early", .chest = true, .order = 1});
  // Purchases recorded earlier would count toward the limit of Sold, so the record is emptied
  // before the rows are built.
  ShopSaveManager::Current().ShopLimitedItems.clear();
  Menu::ItemList& list = BuildChest();
  // With a limit of 1 this single call sells the row out. The position does not follow by itself;
  // ReorderItems has to run afterwards.
  RowOf("Sold")->RefreshLimitUI(true);
  ASSERT_TRUE(RowOf("Sold")->IsSoldOut);
  Menu::ReorderItems(grid, list);
  const std::vector<std::string> expected{"Early", "Ready", "Late", "Near", "Far", "Sold"};
  EXPECT_EQ(Order(list), expected);
  EXPECT_EQ(GridOrder(), expected) << "the grid's children follow the list";
}

TEST_F(ItemShopTest, OverridesPullUnlockedRowsToTheFrontInListOrderAndSeasonalOffersGoFirst) {
  stars = 0;
  AddItem({.saveId = "a", .prefab = "A", .chest = true, .order = 1});
  AddItem({.saveId = "y", .prefab = "y", .chest = true, .order = 2});
  AddItem({.saveId = "locked", .prefab = "Locked", .chest = true, .stars = 3, .order = 3});
  AddItem({.saveId = "x", .prefab = "x", .chest = true, .order = 4});
  AddItem({.saveId = "fall_one", .prefab = "Fall_One", .chest = true, .order = 5});
  AddItem({.saveId = "fall_two", .prefab = "Fall_Two", .chest = true, .order = 6});
  QVShopOrderOverrideResponse response;
  response.priorityIndex = 1;
  // Names x before y although their own orders are 4 and 2, so the result shows that the position
  // in this list wins over the row's order.
  response.orderIdList = std::vector<std::string>{"x", "y", "Locked"};
  QVShopOrderOverrideManager::Add(response);
  Menu::ItemList& list = BuildChest();
  Menu::ReorderItems(grid, list);
  // The hard-locked override row is not moved.
  EXPECT_EQ(Order(list), (std::vector<std::string>{"x", "y", "A", "Fall_One", "Fall_Two", "Locked"}));

  // Treats a single save id beginning with "fall" as seasonal. It is set only after the first
  // reorder, so the same rows are sorted once without and once with seasonal offers.
  shopHooks->isSeasonalOffer = [](const std::vector<std::string>& ids) {
    return ids.size() == 1 && ids[0].rfind("fall", 0) == 0;
  };
  seasonalEnabled = true;
  *menuServices = MenuServices();
  Menu::ReorderItems(grid, list);
  // The seasonal rows now pass the override rows and keep their own order, 5 before 6. Locked
  // still comes last, so neither rule lifts a hard-locked row.
  EXPECT_EQ(Order(list), (std::vector<std::string>{"Fall_One", "Fall_Two", "x", "y", "A", "Locked"}));
  EXPECT_EQ(GridOrder(), Order(list));
}

// --- The row

TEST_F(ItemShopTest, ARowNeedingThirtyStarsIsLockedAtTwentyNineAndUnlocksFreeAtThirty) {
  stars = 29;
  AddItem({.saveId = "chest_thirty", .prefab = "Chest_Thirty", .chest = true, .stars = 30});
  BuildChest();
  Row* row = RowOf("Chest_Thirty");
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->m_container_lockedItems->activeSelf());
  EXPECT_FALSE(row->m_container_unlockedItems->activeSelf());
  EXPECT_TRUE(row->IconIsSilhouette());
  EXPECT_FALSE(ButtonEnabled(*row));
  EXPECT_EQ(row->m_unlockStarCount->text(), "29/30");
  // Pressed directly, going around the disabled button, to show that the row itself also refuses
  // while it is locked.
  row->Event_Pressed();
  EXPECT_TRUE(ShopSaveManager::Current().PlayerActivatedUnlocks.empty());

  stars = 30;
  // Changing stars notifies nobody in this test, so the rows are updated and redrawn by hand
  // before the new state can be read.
  Menu::UpdateAllMenuItems(ShopButtonID::ChestShop);
  row->RefreshInfo();
  EXPECT_TRUE(ButtonEnabled(*row));
  EXPECT_TRUE(row->obj_tapToUnlock->activeSelf());
  EXPECT_EQ(row->m_unlockText->text(), ScriptLocalization::Get("Script/TapToUnlock"));
  int effects = 0;
  ShopMenuServices services = MenuServices();
  services.playUnlockEffects = [&effects](platform::GameObject&) { ++effects; };
  *menuServices = std::move(services);
  // The first press on a row that is ready only unlocks it: the save id is recorded and the
  // effects play once, but no coins are taken and no object is made. Buying needs a further press.
  row->Event_Pressed();
  EXPECT_EQ(ShopSaveManager::Current().PlayerActivatedUnlocks, std::vector<std::string>{"chest_thirty"});
  EXPECT_EQ(effects, 1);
  EXPECT_TRUE(row->m_container_unlockedItems->activeSelf());
  EXPECT_FALSE(row->obj_tapToUnlock->activeSelf());
  EXPECT_FALSE(row->IconIsSilhouette());
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 1000) << "an unlock charges nothing";
  EXPECT_TRUE(created.empty());
}

TEST_F(ItemShopTest, ACoinRowIsBoughtAtOnceAndItsChargeIsSavedWithTheObjectAndGroupedDigits) {
  AddItem({.saveId = "chest_big", .prefab = "Chest_Big", .chest = true, .cost = 12345});
  // Enough for one purchase but not two: 20000 - 12345 leaves 7655, less than the price, which is
  // why the button is expected to be disabled at the end.
  Currencies::SetCurrencyAmount(CurrencyID::Emblems, 20000, true);
  BuildChest();
  Row* row = RowOf("Chest_Big");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->m_cost->text(), "12,345");
  row->Event_Pressed();
  EXPECT_FALSE(PopupManager::CurrentDefinition()) << "no confirmation for coins";
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Emblems), 20000 - 12345);
  EXPECT_EQ(created, std::vector<std::string>{"Chest_Big"});
  EXPECT_EQ(createdFrom, std::vector<ShopButtonID>{ShopButtonID::ChestShop});
  // Exactly one save for the whole purchase. The two checks after it show that the charge and the
  // object were both in place when it ran.
  ASSERT_EQ(savedCoins.size(), 1u);
  EXPECT_EQ(savedCoins[0], 20000 - 12345) << "the save set holds the charge";
  EXPECT_EQ(savedObjects[0], 1u) << "and the object";
  EXPECT_TRUE(Menu::PurchaseDone());
  EXPECT_FALSE(row->PurchaseInProgress());
  EXPECT_EQ(funnel, (std::vector<std::string>{"shop:itemClicked", "shop:success"}));
  EXPECT_FALSE(ButtonEnabled(*row)) << "the rest no longer pays for another";
}

TEST_F(ItemShopTest, AnUnaffordableGemRowKeepsItsButtonAndOpensTheGemShopWhileStoneAsksFirst) {
  // Costs 2000 against the 1000 gems held. The button stays enabled because the press has a use
  // even so: it leads the player to buy gems.
  AddItem({.saveId = "gem_chest", .prefab = "Gem_Chest", .currency = CurrencyID::Premium, .chest = true, .cost = 2000});
  AddItem({.saveId = "stone_chest", .prefab = "Stone_Chest", .currency = CurrencyID::Stone, .chest = true, .cost = 5});
  BuildChest();
  Row* gems = RowOf("Gem_Chest");
  ASSERT_TRUE(gems);
  EXPECT_TRUE(ButtonEnabled(*gems));
  gems->Event_Pressed();
  EXPECT_EQ(notEnoughGems, 1);
  // The failed attempt must clear the flag, since a row ignores presses while a purchase is open.
  EXPECT_FALSE(gems->PurchaseInProgress());
  EXPECT_EQ(funnel.back(), "shop:fail");
  Row* stone = RowOf("Stone_Chest");
  stone->Event_Pressed();
  ASSERT_TRUE(Confirmation());
  EXPECT_EQ(Confirmation()->Cost, 5);
  EXPECT_TRUE(created.empty()) << "nothing before the answer";
  // CompletePurchase is what the confirmation leads to. Running it twice imitates a doubled
  // answer: the first closes the purchase, so the second changes nothing and the stone goes from
  // 1000 to 995, not 990.
  stone->CompletePurchase();
  stone->CompletePurchase();
  EXPECT_EQ(created.size(), 1u) << "one confirmation buys once";
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Stone), 995);
}

TEST_F(ItemShopTest, ALimitOfThreeWithTwoBoughtShowsOneLeftAndTheLastPurchaseSellsOutSavedOnce) {
  AddItem({.saveId = "chest_three", .prefab = "Chest_Three", .chest = true, .limit = 3});
  // Gives the final reorder another row for the sold-out one to fall behind.
  AddItem({.saveId = "chest_more", .prefab = "Chest_More", .chest = true, .order = 5});
  ShopSaveManager::Current().ShopLimitedItems.clear();
  SaveData_ShopLimitedItem bought;
  bought.m_prefabId = "Chest_Three";
  bought.m_saveId = "chest_three";
  bought.m_totalPurchased = 2;
  // The record is in place before the rows are built, so the row starts out knowing of it: a limit
  // of 3 with 2 bought shows 1 left.
  ShopSaveManager::Current().ShopLimitedItems.push_back(bought);
  Menu::ItemList& list = BuildChest();
  Row* row = RowOf("Chest_Three");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->QuantityLeftLabel->text(),
            TextFormat::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"), 1));
  EXPECT_FALSE(row->SoldOutContainer->activeSelf());
  // Taken after the setup, so that only saves made by the purchase itself can change the
  // comparison.
  const int playerSavesBefore = playerFileSaves;
  row->Event_Pressed();
  EXPECT_TRUE(row->IsSoldOut);
  EXPECT_TRUE(row->SoldOutContainer->activeSelf());
  EXPECT_FALSE(row->QuantityLeftLabel->gameObject().activeSelf());
  EXPECT_EQ(ShopSaveManager::TryGetItemPurchaseLimit(row->ItemDefinition().get())->m_totalPurchased, 3);
  EXPECT_EQ(savedObjects.size(), 1u) << "the count is saved in the purchase's one set";
  EXPECT_EQ(playerFileSaves, playerSavesBefore) << "and not in a save of its own";
  row->Event_Pressed();
  EXPECT_EQ(created.size(), 1u) << "a sold-out row buys nothing";
  Menu::ReorderItems(grid, list);
  EXPECT_EQ(Order(list).back(), "Chest_Three");
}

TEST_F(ItemShopTest, ARestrictedGemRowShowsTodaysCountAgainstTheLocalLimitWhenTheServerGivesNone) {
  AddItem({.saveId = "gem_box", .prefab = "Gem_Box", .currency = CurrencyID::Premium, .chest = true, .cost = 30});
  restrictedPrefab = "Gem_Box";
  limits.count = 2;
  limits.serverLimit = 0;
  BuildChest();
  Row* row = RowOf("Gem_Box");
  row->Event_Pressed();
  EXPECT_EQ(limits.queries, 1);
  EXPECT_EQ(limits.lastKey, "InGameChests");
  EXPECT_EQ(limits.lastPlayer, "player-1");
  ASSERT_TRUE(Confirmation());
  const std::string line = "\n每日上限 2/5";
  const std::string& body = Confirmation()->BodyText;
  // Stops the test when the body is shorter than the expected line. The subtraction below is
  // unsigned and would wrap to a huge position, at which substr throws.
  ASSERT_GE(body.size(), line.size());
  EXPECT_EQ(body.substr(body.size() - line.size()), line);
  row->Event_Pressed();
  EXPECT_EQ(limits.queries, 1) << "ignored while the purchase is open";
  row->CompletePurchase();
  EXPECT_EQ(limits.increments, 1);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 970);
  EXPECT_EQ(created.size(), 1u);
}

TEST_F(ItemShopTest, TheDailyCountIsSpentOnlyOnAPurchaseThatCanHappenAndEveryExitClearsThePurchase) {
  testing_support::LogCapture log;
  AddItem({.saveId = "gem_box", .prefab = "Gem_Box", .currency = CurrencyID::Premium, .chest = true, .cost = 30});
  restrictedPrefab = "Gem_Box";
  BuildChest();
  Row* row = RowOf("Gem_Box");
  struct Step {
    const char* name;
    std::function<void()> arrange;
  };
  // Both changes are made between the press and its confirmation, after the press has passed its
  // checks, so the row has to check again on confirming. In the first, 10 gems remain for a price
  // of 30.
  const std::vector<Step> steps{
      {"the gems went elsewhere", [] { Currencies::SetCurrencyAmount(CurrencyID::Premium, 10, true); }},
      {"no board to place it on", [this] { boardPresent = false; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Each round begins with full gems and a board, undoing the previous step, so that only its
    // own change can stop the purchase.
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 1000, true);
    boardPresent = true;
    row->Event_Pressed();
    ASSERT_TRUE(row->PurchaseInProgress());
    step.arrange();
    row->CompletePurchase();
    EXPECT_FALSE(row->PurchaseInProgress());
    EXPECT_EQ(limits.increments, 0) << "no day's purchase is spent";
    EXPECT_TRUE(created.empty());
  }
  // A busy service drops the press and the confirmation alike, leaving the row tappable.
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 1000, true);
  boardPresent = true;
  limits.busy = true;
  row->Event_Pressed();
  EXPECT_FALSE(row->PurchaseInProgress());
  // The press goes through while the service is free, and only the confirmation meets a busy one.
  limits.busy = false;
  row->Event_Pressed();
  limits.busy = true;
  row->CompletePurchase();
  EXPECT_FALSE(row->PurchaseInProgress());
  limits.busy = false;
  // A refused count grants and charges nothing.
  limits.incrementStatus = "limit_reached";
  row->Event_Pressed();
  row->CompletePurchase();
  // This is the first increment of the whole test, so the busy rounds before it did not reach the
  // service either.
  EXPECT_EQ(limits.increments, 1);
  EXPECT_FALSE(row->PurchaseInProgress());
  EXPECT_TRUE(created.empty());
  // A creation that fails after the count charges nothing.
  limits.incrementStatus = "ok";
  canCreate = false;
  row->Event_Pressed();
  row->CompletePurchase();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 1000);
  EXPECT_TRUE(savedObjects.empty());
  EXPECT_TRUE(log.Contains("could not make Gem_Box; nothing is charged"));
  // Cancelling the confirmation clears it too.
  canCreate = true;
  row->Event_Pressed();
  ASSERT_TRUE(row->PurchaseInProgress());
  // Clears the flag the way a cancelled dialog does. Without it the next press would be ignored
  // and nothing would be bought.
  row->ResetPurchaseInProgressFlag();
  row->Event_Pressed();
  row->CompletePurchase();
  // A single entry after all the rounds: none of the earlier attempts made an object, and the 970
  // gems below are one charge of 30.
  EXPECT_EQ(created, std::vector<std::string>{"Gem_Box"});
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 970);
}

// A confirmed purchase that fails half-way: the wallet refuses the charge after the two
// affordability checks (purchases barred in between), or the object cannot be made. Neither leaves an
// object without its gems or gems taken without an object, and nothing is counted or saved.
struct FailedItemPurchase {
  const char* name;
  bool walletRefuses;
  bool objectMade;
  const char* error;
};

class ItemShopFailedPurchaseTest : public ItemShopTest, public testing::WithParamInterface<FailedItemPurchase> {};

TEST_P(ItemShopFailedPurchaseTest, GrantsNothingChargesNothingAndSavesNothing) {
  const FailedItemPurchase& c = GetParam();
  testing_support::LogCapture log;
  AddItem({.saveId = "gem_box", .prefab = "Gem_Box", .currency = CurrencyID::Premium, .chest = true, .cost = 30});
  BuildChest();
  Row* row = RowOf("Gem_Box");
  ASSERT_TRUE(row);
  row->Event_Pressed();
  ASSERT_TRUE(row->PurchaseInProgress());
  // Counts the wallet's questions from this point on; the ones asked during the press came earlier
  // and are not included.
  int asked = 0;
  WalletServices wallet;
  // When the wallet is to refuse, questions one and two are answered yes and the third, the charge
  // itself, no. Otherwise the left side is already true and nothing is counted. Another
  // affordability check added to CompletePurchase would move the refusal to an earlier step, and
  // the 2 would have to change with it.
  wallet.canMakePurchase = [&asked, &c] { return !c.walletRefuses || ++asked <= 2; };
  (*ownWallet)->SetServices(std::move(wallet));
  // True in the wallet case, so the missing object there is the result of the refused charge and
  // not of a failed creation.
  canCreate = c.objectMade;

  row->CompletePurchase();
  (*ownWallet)->SetServices(WalletServices{});
  EXPECT_FALSE(row->PurchaseInProgress());
  EXPECT_TRUE(created.empty()) << "no object without its charge";
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 1000) << "no charge without its object";
  EXPECT_TRUE(savedObjects.empty());
  EXPECT_FALSE(Menu::PurchaseDone());
  EXPECT_TRUE(log.Contains(c.error));

  // The same row buys once the wallet and the board allow it: the charge and the object together.
  canCreate = true;
  row->Event_Pressed();
  row->CompletePurchase();
  EXPECT_EQ(created, std::vector<std::string>{"Gem_Box"});
  // One save in all, made by the second attempt; the failed one left none behind.
  ASSERT_EQ(savedGems.size(), 1u);
  EXPECT_EQ(savedGems[0], 970);
  EXPECT_EQ(savedObjects[0], 1u);
}

// The messages contain the price and the prefab of the row added in the test, so they must change
// together with it.
INSTANTIATE_TEST_SUITE_P(
    HalfWay, ItemShopFailedPurchaseTest,
    testing::Values(FailedItemPurchase{"WalletRefuses", true, true, "could not charge 30 for Gem_Box; nothing is made"},
                    FailedItemPurchase{"ObjectCannotBeMade", false, false, "could not make Gem_Box; nothing is charged"}),
    [](const testing::TestParamInfo<FailedItemPurchase>& info) { return std::string(info.param.name); });

TEST_F(ItemShopTest, ACountRefusedOrUnansweredTellsThePlayerAndChangesNothingSaved) {
  AddItem({.saveId = "gem_box", .prefab = "Gem_Box", .currency = CurrencyID::Premium, .chest = true, .cost = 30});
  restrictedPrefab = "Gem_Box";
  BuildChest();
  Row* row = RowOf("Gem_Box");
  // The statuses a count can end with besides "ok": the service's own refusal, a read without
  // success, an HTTP error's text, an internal error without a body.
  for (const std::string status : {"failure", "unknown", "Network: Request timeout", ""}) {
    SCOPED_TRACE("status \"" + status + "\"");
    // Emptied for each status, so the comparison below proves that the player was told exactly
    // once and with the status unchanged.
    refusals.clear();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 1000, true);
    limits.incrementStatus = status;
    row->Event_Pressed();
    row->CompletePurchase();
    EXPECT_EQ(refusals, std::vector<std::string>{status});
    EXPECT_FALSE(row->PurchaseInProgress());
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(savedObjects.empty());
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 1000);
  }
  // The same row must still sell after the refusals, which shows that none of them left it stuck.
  limits.incrementStatus = "ok";
  refusals.clear();
  row->Event_Pressed();
  row->CompletePurchase();
  EXPECT_TRUE(refusals.empty());
  EXPECT_EQ(created, std::vector<std::string>{"Gem_Box"});
}

TEST_F(ItemShopTest, AnEnabledRowRedrawsWhenTheCampsStarsChangeAndADisabledOneNoLonger) {
  EventHandlerList<> starsChanged;
  ShopMenuServices services = MenuServices();
  // Hands out a pointer to a list local to this test. It is installed before the rows are built,
  // because a row subscribes when it is enabled.
  services.homeStarsChanged = [&starsChanged] { return &starsChanged; };
  *menuServices = std::move(services);
  AddItem({.saveId = "chest_two", .prefab = "Chest_Two", .chest = true, .stars = 2});
  BuildChest();
  Row* row = RowOf("Chest_Two");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->m_unlockStarCount->text(), "0/2");
  stars = 2;
  starsChanged.Invoke();
  EXPECT_EQ(row->m_unlockStarCount->text(), "2/2");
  EXPECT_TRUE(row->obj_tapToUnlock->activeSelf());
  // Disabling ends the subscription, so the next Invoke, with stars at 1, leaves the old 2/2 on
  // the label.
  row->gameObject().SetActive(false);
  stars = 1;
  starsChanged.Invoke();
  EXPECT_EQ(row->m_unlockStarCount->text(), "2/2") << "a disabled row is not subscribed";
  // No event is raised here: the label turns to 1/2 because enabling redraws the row from the
  // current stars.
  row->gameObject().SetActive(true);
  EXPECT_EQ(row->m_unlockStarCount->text(), "1/2") << "enabled again, it redraws and listens";
  row->gameObject().SetActive(false);  // unsubscribed before the list goes
}

// --- Seasonal rows

struct CountdownCase {
  const char* name;
  std::int64_t seconds;
  // How many units of time the text is cut to, passed on to Timer::GetDisplayString.
  int sections;
  platform::Color color;
};

class ItemShopCountdownTest : public ItemShopTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(ItemShopCountdownTest, ASeasonalRowCountsDownInTheColourAndSectionsOfWhatIsLeft) {
  const CountdownCase& c = GetParam();
  AddItem({.saveId = "fall_chest", .prefab = "Fall_Chest", .chest = true, .tags = {"home", "fall"}});
  // Compares the whole id list, so only this one chest is seasonal, while the running offer is
  // found through the tag "fall" that the item also carries.
  shopHooks->isSeasonalOffer = [](const std::vector<std::string>& ids) {
    return ids == std::vector<std::string>{"fall_chest"};
  };
  runningOfferTag = "fall";
  ShopMenuServices services = MenuServices();
  // Fixes the time left at the case's value, so the text and colour do not depend on the clock.
  services.candidates.seasonal.secondsLeft = [&c](const SeasonalOffer&) { return c.seconds; };
  *menuServices = std::move(services);
  BuildChest();
  Row* row = RowOf("Fall_Chest");
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->SeasonalOfferContainer->activeSelf());
  EXPECT_TRUE(row->SeasonalOfferBadgeContainer->activeSelf()) << "a 25 percent discount";
  // The countdown is read only after a tick, which brings the label and its colour up to date.
  row->Tick();
  // The expected text is built with the same formatter the game offers, so the test pins the
  // number of sections and the handling of zeros without spelling out localised words.
  const std::string left =
      Timer::GetDisplayString(static_cast<double>(c.seconds), LeadingZeros::No, c.sections, ZeroValues::Keep);
  EXPECT_EQ(row->m_itemLevel->text(),
            TextFormat::Format(ScriptLocalization::Get("Dialogs/Seasonal_Offers_Time_Left_Label"), left));
  EXPECT_EQ(row->m_itemLevel->color(), c.color);
}

// 3000 seconds show in red with one section, 18000 in yellow with two, and 259200 in yellow with
// one, so the colour and the number of sections do not change together.
INSTANTIATE_TEST_SUITE_P(Left, ItemShopCountdownTest,
                         testing::Values(CountdownCase{"FiftyMinutes", 50 * 60, 1, Row::k_colorRed},
                                         CountdownCase{"FiveHours", 5 * 3600, 2, Row::k_colorYellow},
                                         CountdownCase{"ThreeDays", 3 * 86400, 1, Row::k_colorYellow}),
                         [](const testing::TestParamInfo<CountdownCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ashvale
