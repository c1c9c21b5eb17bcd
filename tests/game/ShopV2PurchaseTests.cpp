// The tabbed shop's egg and treasure items bought through their list element with a recording
// wallet: a soft-currency item is charged once, its limit counted, and it lands in the level's basket
// in the same player save; a gem price is confirmed first unless it is free; a second tap while a
// purchase runs buys nothing; a confirmation answered after the wallet dropped charges nothing; no
// purchase is charged without a current level; a sold-out item is refused when it executes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/WalletTestSupport.h"
#include "economy/shop/ShopV2TestSupport.h"
#include "economy/shop/ShopSaveManager.h"
#include "economy/shop/ShopV2ItemData.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

class ShopV2PurchaseTest : public wallet_test::WalletFixture {
 protected:
  void SetUp() override {
    WalletFixture::SetUp();
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_ConfirmPurchase_Header", "Script/Dialog_ConfirmPurchase_Body"}));
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    shop.Camp();
    ShopElementServices services;
    services.currentLevelId = [this] { return shop.place ? shop.place->levelId : std::string(); };
    services.eventBus = [this] { return &shop.bus; };
    BaseShopScrollViewElement::InstallServices(services);
    Hold(CurrencyID::Emblems, 100);
    Hold(CurrencyID::Premium, 100);
  }
  void TearDown() override {
    BaseShopScrollViewElement::InstallServices({});
    dialogs.reset();
    WalletFixture::TearDown();
  }

  // A view bound to the item data of the catalogue row, on screen.
  ShopV2_EggTreasureItemView* View(const std::shared_ptr<ShopMenu_ItemDefinition>& row) {
    if (!shop.manager) shop.Start();
    auto data = std::make_shared<ShopV2_ShopItemData>(*shop.manager, row);
    data->InitStaticProperties();
    data->RefreshDynamicProperties();
    platform::GameObject* object = engine.CreateGameObject("Item_" + row->SaveID);
    object->AddComponent<platform::RectTransform>();
    auto* view = object->AddComponent<ShopV2_EggTreasureItemView>();
    view->_manager = shop.manager.get();
    view->SetData(data);
    view->Render();
    return view;
  }
  std::size_t BasketSize() const {
    const auto basket = shop.manager->SaveData()->GetBasketForLevel("Level_Home", false);
    return basket ? basket->Items->size() : 0u;
  }
  static std::int64_t Amount(CurrencyID currency) { return Currencies::GetCurrencyAmount(currency); }
  static std::int32_t LimitRecord(const std::shared_ptr<ShopMenu_ItemDefinition>& row) {
    const SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(row.get());
    return record ? record->m_totalPurchased : -1;
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  shop_test::ShopV2Fixture shop;
};

TEST_F(ShopV2PurchaseTest, ACoinEggIsChargedOnceCountedAndPutInTheBasketInOneSave) {
  auto egg = shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30, .limit = 3});
  ShopV2_EggTreasureItemView* view = View(egg);
  ASSERT_EQ(view->State(), BaseShopScrollViewElement::ItemState::Unlocked);
  const int savesBefore = shop.playerSaves;

  view->BT_Tap();
  EXPECT_EQ(PopupManager::QueuedCount(), 0u) << "a coin price asks no confirmation";
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70);
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0].spendType, EnumEconSpendType::BUY_ITEM);
  EXPECT_EQ(LimitRecord(egg), 1);
  EXPECT_EQ(BasketSize(), 1u);
  EXPECT_EQ(shop.playerSaves, savesBefore + 1) << "the charge, the limit and the basket go out in one save";
  EXPECT_FALSE(view->PurchaseInProgress());
}

TEST_F(ShopV2PurchaseTest, AGemPriceIsConfirmedFirstAndAFreeGemItemIsNot) {
  const struct {
    std::int32_t cost;
    bool confirms;
  } cases[] = {{25, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    PopupManager::Reset();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    auto gem = shop.AddItem({.saveId = "gem_" + std::to_string(c.cost), .prefab = "Chest_" + std::to_string(c.cost),
                             .currency = CurrencyID::Premium, .chest = true, .cost = c.cost});
    ShopV2_EggTreasureItemView* view = View(gem);
    const std::size_t basketBefore = BasketSize();
    const std::int64_t gemsBefore = Amount(CurrencyID::Premium);
    view->BT_Tap();
    EXPECT_EQ(PopupManager::QueuedCount(), c.confirms ? 1u : 0u);
    if (c.confirms) {
      EXPECT_EQ(BasketSize(), basketBefore) << "nothing is bought before the confirmation";
      view->BT_Tap();  // a second tap while the confirmation is open
      EXPECT_EQ(PopupManager::QueuedCount(), 1u);
      view->CompletePurchase();  // the player confirms
      view->CompletePurchase();  // and the answer arrives twice
    }
    EXPECT_EQ(Amount(CurrencyID::Premium), gemsBefore - c.cost);
    EXPECT_EQ(BasketSize(), basketBefore + 1);
    EXPECT_FALSE(view->PurchaseInProgress());
  }
}

TEST_F(ShopV2PurchaseTest, ALateConfirmationWithTooFewGemsChargesNothingAndEndsThePurchase) {
  auto gem = shop.AddItem({.saveId = "gem_chest", .prefab = "Chest_Gem", .currency = CurrencyID::Premium,
                           .chest = true, .cost = 40});
  ShopV2_EggTreasureItemView* view = View(gem);
  int notEnough = 0;
  WalletServices wallet = Currencies::Services();
  wallet.showNotEnoughPremiumCurrency = [&notEnough](bool) { ++notEnough; };
  Currencies::InstallServices(std::move(wallet));
  view->BT_Tap();
  ASSERT_EQ(PopupManager::QueuedCount(), 1u);
  Hold(CurrencyID::Premium, 10);  // spent elsewhere while the confirmation was open
  view->CompletePurchase();
  EXPECT_EQ(Amount(CurrencyID::Premium), 10);
  EXPECT_TRUE(spent.empty());
  EXPECT_EQ(BasketSize(), 0u);
  EXPECT_EQ(notEnough, 1);
  EXPECT_FALSE(view->PurchaseInProgress()) << "the next tap may try again";
}

TEST_F(ShopV2PurchaseTest, NoLevelOrASoldOutItemRefusesThePurchaseBeforeAnyCharge) {
  auto egg = shop.AddItem({.saveId = "egg_last", .prefab = "Egg_Last", .egg = true, .cost = 30, .limit = 1});
  ShopV2_EggTreasureItemView* view = View(egg);
  shop.place.reset();  // the world map
  view->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 100);
  EXPECT_EQ(LimitRecord(egg), 0);
  EXPECT_FALSE(view->PurchaseInProgress());

  shop.Camp();
  view->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70);
  EXPECT_EQ(LimitRecord(egg), 1);
  view->Render();
  // The row was sold out by another list's purchase before this element noticed.
  ShopV2_EggTreasureItemView* stale = View(egg);
  ShopSaveManager::TryGetItemPurchaseLimit(egg.get())->m_totalPurchased = 0;
  stale->ItemData()->RefreshDynamicProperties();
  ShopSaveManager::TryGetItemPurchaseLimit(egg.get())->m_totalPurchased = 1;
  stale->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70) << "sold out when it executes: nothing charged";
  EXPECT_EQ(BasketSize(), 1u);
  EXPECT_FALSE(stale->PurchaseInProgress());
}

TEST_F(ShopV2PurchaseTest, TheCostIsRedWhileUnaffordableAndRepaintsOnlyForItsCurrency) {
  auto egg = shop.AddItem({.saveId = "egg_dear", .prefab = "Egg_Dear", .egg = true, .cost = 300});
  ShopV2_EggTreasureItemView* view = View(egg);
  platform::GameObject* costObject = engine.CreateGameObject("Cost", &view->gameObject().transform());
  view->Cost = costObject->AddComponent<platform::TextLabel>();
  view->Render();
  EXPECT_EQ(view->Cost.Get()->text(), "300");
  EXPECT_EQ(view->Cost.Get()->color(), Currencies::Color_CurrencyTextUnaffordable_ShopV2);
  Hold(CurrencyID::Emblems, 500);
  view->OnCurrencyChanged({SystemEventType::CurrencyChanged, BoxedValue::Box(CurrencyID::Stone), false});
  EXPECT_EQ(view->Cost.Get()->color(), Currencies::Color_CurrencyTextUnaffordable_ShopV2) << "another currency";
  view->OnCurrencyChanged({SystemEventType::CurrencyChanged, BoxedValue{}, false});  // logged and ignored
  view->OnCurrencyChanged({SystemEventType::CurrencyChanged, BoxedValue::Box(CurrencyID::Emblems), false});
  EXPECT_EQ(view->Cost.Get()->color(), Currencies::Color_CurrencyText_ShopV2);
}

}  // namespace
}  // namespace ashvale
