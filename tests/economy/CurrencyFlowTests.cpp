// The wallet's shared flows through the popup queue of a headless engine: the chalice refill offer
// and its purchase, the not-enough-gems flow in the places it knows, the way back to the camp and the
// currencies' names.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "WalletTestSupport.h"
#include "core/TermTable.h"
#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "support/ShopWindowDouble.h"
#include "ui/UberShop.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// Every term the wallet's flows show, reading as its key.
bool LoadFlowTerms() {
  return testing_support::LoadTermsReadingAsTheirKeys({"Script/Button_Hail",
                                                       "Script/Button_PlayCamp",
                                                       "Script/Button_Okay",
                                                       "Script/Currency_Coins_Plural",
                                                       "Script/Currency_Coins_Singular",
                                                       "Script/Currency_Dust_Plural",
                                                       "Script/Currency_Energy_Plural",
                                                       "Script/Currency_Energy_Singular",
                                                       "Script/Currency_Premium_Plural",
                                                       "Script/Currency_Premium_Singular",
                                                       "Script/Currency_Stone_Plural",
                                                       "Script/Currency_Stone_Singular",
                                                       "Script/Dialog_CannotSpendGemsChild_Body",
                                                       "Script/Dialog_CannotSpendGemsChild_Title",
                                                       "Script/Dialog_NoEnergy_ShortcutToCamp_Body",
                                                       "Script/Dialog_NoEnergy_ShortcutToCamp_Header",
                                                       "Script/Dialog_NotEnoughChalices_BodyA",
                                                       "Script/Dialog_NotEnoughChalices_BodyB",
                                                       "Script/Dialog_NotEnoughChalices_Title",
                                                       "Script/Dialog_NotEnoughGems_Body",
                                                       "Script/Dialog_NotEnoughGems_Title",
                                                       "Script/Dialog_PurchaseFail_NoPurchaseMode_Body",
                                                       "Script/Dialog_PurchaseFail_NoPurchaseMode_Title",
                                                       "Script/Dialog_RefillChalices_Body",
                                                       "Script/Dialog_RefillChalices_Title",
                                                       "Script/DragonMissions_Energy",
                                                       "Script/TreasureTower_Token_Plural",
                                                       "Script/TreasureTower_Token_Singular"});
}

// Joins the wallet to a real Engine and DialogScene while services around it are replaced by
// counters and flags. A test sets the flags, calls a Currencies entry point, answers the dialog on
// top through its button methods and then reads balances, counters and the fixture's event lists.
// The expected sums rest on the starting state set below: 12 of 30 chalices and 100 gems.
class CurrencyFlowTest : public wallet_test::WalletFixture {
 protected:
  void SetUp() override {
    // Terms come first because the tests compare label texts with the keys themselves. A failed
    // ASSERT returns from SetUp at once, and GoogleTest then skips the test body but still runs
    // TearDown, which therefore has to cope with an engine and a scene that were not made yet.
    ASSERT_TRUE(LoadFlowTerms());
    WalletFixture::SetUp();
    engine = std::make_unique<platform::Engine>();
    dialogs = std::make_unique<testing_support::DialogScene>(*engine);
    PlainDialogTemplates::Register(*engine);
    NGUI_GenericPopupDialog::RegisterTemplate(*engine, Currencies::k_premiumShopDialog);
    // A copy of the installed services is changed and handed back, so services not named here keep
    // what was set before. Starting from an empty WalletServices would drop them.
    WalletServices services = Currencies::Services();
    services.saveEssentials = [this] { ++essentialSaves; };
    services.requestLoadHome = [this] { ++campRequests; };
    // The lambda reads the member when it is called, so a test can change inWorld or campUnlocked
    // after SetUp without installing the services again.
    services.inWorld = [this] { return inWorld; };
    services.unlockedAnyCamps = [this] { return campUnlocked; };
    services.objectDefinition = [this](std::string_view name) -> std::shared_ptr<const MatchObjectDefinition> {
      focalObjectsAsked.emplace_back(name);
      return nullptr;
    };
    Wallet().SetServices(std::move(services));
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Energy, 30);
    Hold(CurrencyID::Energy, 12);
    Hold(CurrencyID::Premium, 100);
  }
  void TearDown() override {
    // The scene was built on the engine, so it goes first. Both are released here, before the base
    // class tears the wallet down, instead of waiting for the fixture's destructor, which runs
    // after TearDown.
    dialogs.reset();
    engine.reset();
    WalletFixture::TearDown();
  }

  // Advances by one sixtieth of a second. Some effects of a button press only show after such a
  // step, such as an answered offer leaving the screen or a shop opening behind a closed notice.
  void Frame() { engine->Advance(1.0 / 60.0); }
  // The template of the dialog on screen, as a list (empty or one).
  static std::vector<std::string> OpenTemplates() {
    const std::string shown = testing_support::SettledDialogName();
    return shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{shown};
  }
  // Gives null when no dialog of type T is the settled one, which the tests use both ways: to
  // require a dialog and to prove that it did not open.
  template <class T>
  static T* Top() {
    return testing_support::SettledDialog<T>();
  }
  // The header term of the one-button dialog on top; empty when the top is another dialog.
  static std::string TopNoticeHeader() {
    const auto notice = NoticeDefinition();
    return notice ? notice->HeaderText : std::string();
  }

  // The definition of the one-button dialog on top; none when the top is another dialog.
  static std::shared_ptr<ModalGeneric1ButtonDefinition> NoticeDefinition() {
    auto* notice = Top<Component_NGUI_ModalDialog1ButtonPlain>();
    // Two ways lead to null: another dialog, or none, is on top, or the definition is of another
    // class. TopNoticeHeader turns both into an empty string, so a test can compare one value for
    // "no notice" and for a particular notice.
    return notice ? std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(notice->Definition()) : nullptr;
  }
  static std::shared_ptr<ModalConfirmPurchaseDefinition> OfferDefinition(const Component_NGUI_ModalConfirmPurchase& offer) {
    return std::dynamic_pointer_cast<ModalConfirmPurchaseDefinition>(offer.Definition());
  }

  testing_support::OwnSlot<UberShopHooks> uberShopHooks;  // the shop entry point's hooks of the test
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  int essentialSaves = 0;
  int campRequests = 0;
  std::vector<std::string> focalObjectsAsked;
  bool inWorld = false;
  bool campUnlocked = false;
};

TEST_F(CurrencyFlowTest, AConfirmedRefillChargesTheMissingChalicesInGemsWithOneEarnAndOneSpendEvent) {
  Currencies::ShowRefillEnergyDialog();
  auto* offer = Top<Component_NGUI_ModalConfirmPurchase>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(OfferDefinition(*offer)->Cost, 36);  // (30 - 12) x 2
  EXPECT_EQ(offer->m_costLabel->text(), "36");
  EXPECT_EQ(OfferDefinition(*offer)->CurrencyType, CurrencyID::Premium);
  EXPECT_EQ(offer->m_header->text(), "Script/Dialog_RefillChalices_Title");

  // The whole purchase happens inside this call: balances, events and the save are checked before
  // the next Frame, which is only needed for the dialog to leave the screen.
  offer->ConfirmButtonPressed();
  EXPECT_EQ(Held(CurrencyID::Energy), 30);
  EXPECT_EQ(Held(CurrencyID::Premium), 64);
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].currency, CurrencyID::Energy);
  EXPECT_EQ(earned[0].earnType, EnumEconEarnType::BUY_ENERGY);
  EXPECT_EQ(earned[0].amount, 18);
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0].currency, CurrencyID::Premium);
  EXPECT_EQ(spent[0].spendType, EnumEconSpendType::BUY_ENERGY);
  EXPECT_EQ(spent[0].amount, 36);
  EXPECT_EQ(spent[0].itemId, -1);
  EXPECT_EQ(gemsSpent, 36);
  EXPECT_EQ(essentialSaves, 1);
  Frame();
  EXPECT_EQ(testing_support::ShownDialog(), nullptr) << "the offer closes once answered";
}

TEST_F(CurrencyFlowTest, ARefillThePlayerCannotAffordChangesNothing) {
  // The price is 36 in each row, as 12 chalices are held. So 35 gems is the nearest amount that
  // must fail, and 500 would do but for the bar on purchases, which shows that the bar counts on
  // its own.
  const struct {
    const char* name;
    Currencies::Amount gems;
    bool purchasesAllowed;
  } cases[] = {{"one gem short", 35, true}, {"no gems", 0, true}, {"purchases barred", 500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(CurrencyID::Energy, 12);
    Hold(CurrencyID::Premium, c.gems);
    purchasesAllowed = c.purchasesAllowed;
    earned.clear();
    spent.clear();
    essentialSaves = 0;
    // Raised directly instead of through the offer's button, so the purchase step itself has to
    // check the gems and the bar and cannot lean on a dialog that was not shown.
    Currencies::Event_EnergyRefillPurchaseRequested();
    EXPECT_EQ(Held(CurrencyID::Energy), 12);
    EXPECT_EQ(Held(CurrencyID::Premium), c.gems);
    EXPECT_TRUE(earned.empty());
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(essentialSaves, 0);
  }
}

TEST_F(CurrencyFlowTest, TheRefillOffersStayShutWhileChalicesAreFull) {
  const std::pair<const char*, std::function<void()>> offers[] = {
      {"refill", [] { Currencies::ShowRefillEnergyDialog(); }},
      {"not enough", [] { Currencies::ShowNotEnoughEnergyDialog(5); }},
  };
  // 30 is exactly the cap and 31 lies above it, leaving 0 and -1 chalices to buy. A test for
  // equality alone would still offer the second.
  for (Currencies::Amount chalices : {30, 31}) {
    Hold(CurrencyID::Energy, chalices);
    for (const auto& [name, show] : offers) {
      SCOPED_TRACE(std::string(name) + " with " + std::to_string(chalices) + " chalices");
      show();
      EXPECT_EQ(testing_support::ShownDialog(), nullptr);
    }
  }
}

TEST_F(CurrencyFlowTest, CancellingTheNotEnoughChalicesOfferLeadsToTheCampOnlyFromTheMapWithACamp) {
  // The detour to the camp needs both conditions: being in the world and having a camp unlocked.
  // Each of the last two rows takes one of them away.
  const struct {
    bool inWorld, campUnlocked, offered;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "world " << c.inWorld << " camp " << c.campUnlocked);
    inWorld = c.inWorld;
    campUnlocked = c.campUnlocked;
    campRequests = 0;
    focalObjectsAsked.clear();
    // The first row ends with a notice that was just answered. Closing everything and advancing a
    // frame makes sure that the dialog found below was opened in this turn.
    PopupManager::CloseAll();
    Frame();
    // The offer opens for 3 chalices although 12 are held: what keeps it shut is a full wallet, as
    // the test above shows, and not having enough for the amount passed.
    Currencies::ShowNotEnoughEnergyDialog(3);
    auto* offer = Top<Component_NGUI_ModalConfirmPurchase>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->m_body_tall->text(),
              "Script/Dialog_NotEnoughChalices_BodyA\nScript/Dialog_NotEnoughChalices_BodyB");
    offer->CloseBoxPressed();
    EXPECT_EQ(Held(CurrencyID::Energy), 12) << "a cancel buys nothing";
    if (!c.offered) {
      EXPECT_EQ(TopNoticeHeader(), "");
      continue;
    }
    ASSERT_EQ(TopNoticeHeader(), "Script/Dialog_NoEnergy_ShortcutToCamp_Header");
    auto* notice = Top<Component_NGUI_ModalDialog1ButtonPlain>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(focalObjectsAsked, std::vector<std::string>{"Tutorial_GoToCamp"});
    EXPECT_EQ(NoticeDefinition()->PrefabName, ModalGeneric1ButtonDefinition::kFocalObjectPrefabName);
    EXPECT_EQ(NoticeDefinition()->ConfirmButtonLabel, "Script/Button_PlayCamp");
    notice->MainButtonPressed();
    EXPECT_EQ(campRequests, 1);
  }
}

TEST_F(CurrencyFlowTest, AGemPurchaseOfferWhilePurchasesAreBarredSaysPurchasesAreNotPossible) {
  purchasesAllowed = false;
  Currencies::ShowRefillEnergyDialog();
  EXPECT_EQ(Top<Component_NGUI_ModalConfirmPurchase>(), nullptr);
  EXPECT_EQ(TopNoticeHeader(), "Script/Dialog_PurchaseFail_NoPurchaseMode_Title");
}

// The not-enough-gems flow in each place it knows.
TEST_F(CurrencyFlowTest, LackingGemsOpensTheGemShopThatFitsThePlace) {
  struct Case {
    const char* name;
    bool purchases, shopV2, dragonHouse, arcadia;
    const char* notice;      // the header of the dialog shown first (empty: none)
    const char* shopOpened;  // "v2", "dragonhouse", "arcadia", "premium" (the gem-shop dialog) or ""
  };
  // The rows differ in two ways: whether a notice comes first and where the flow ends. The tabbed
  // shop and the dragon house open at once; the last two rows show the notice and open a shop when
  // it is answered; with purchases barred there is a notice and no shop.
  const Case cases[] = {
      {"purchases barred", false, false, false, false, "Script/Dialog_CannotSpendGemsChild_Title", ""},
      {"tabbed shop", true, true, false, false, "", "v2"},
      {"dragon house", true, false, true, false, "", "dragonhouse"},
      {"elsewhere", true, false, false, false, "Script/Dialog_NotEnoughGems_Title", "premium"},
      {"arcadia", true, false, false, true, "Script/Dialog_NotEnoughGems_Title", "arcadia"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupManager::CloseAll();
    Frame();
    std::string opened;
    purchasesAllowed = c.purchases;
    WalletServices services = Currencies::Services();
    services.shopV2Enabled = [&c] { return c.shopV2; };
    services.inADragonHouseArea = [&c] { return c.dragonHouse; };
    services.inArcadiaLevel = [&c] { return c.arcadia; };
    services.openShopV2Gems = [&opened] { opened = "v2"; };
    services.openDragonHouseGemShop = [&opened] { opened = "dragonhouse"; };
    // The realm's gem tab replaces the dialog, with the cannot-afford redirect.
    services.openArcadiaGemShop = [&opened](bool fromCannotAfford) {
      opened = fromCannotAfford ? "arcadia" : "arcadia from the HUD";
    };
    Wallet().SetServices(std::move(services));

    Currencies::ShowNotEnoughPremiumCurrency(false);
    EXPECT_EQ(TopNoticeHeader(), c.notice);
    // Only rows with both a notice and a shop press the button. *c.notice looks at the first
    // character, which is the terminating zero for an empty text.
    if (*c.notice && std::string(c.shopOpened).size()) {
      ASSERT_EQ(opened, "") << "the shop waits for the dialog";
      Top<Component_NGUI_ModalDialog1ButtonPlain>()->MainButtonPressed();
      Frame();  // the dialog's closing opens the shop
    }
    // The premium shop is a popup template and not one of the recorded services, so it is
    // recognised by the dialog on screen. In the other rows the recorded text decides; for barred
    // purchases that compares two empty texts and so proves that none of the recording shop
    // services ran.
    if (std::string(c.shopOpened) == "premium") {
      EXPECT_EQ(OpenTemplates().back(), Currencies::k_premiumShopDialog);
    } else {
      EXPECT_EQ(opened, c.shopOpened);
    }
  }
}

TEST_F(CurrencyFlowTest, TheOlderShopScreenClosesAfterTheGemShopOnlyWhenAsked) {
  for (bool closeAfter : {false, true}) {
    SCOPED_TRACE(closeAfter);
    *uberShopHooks = UberShopHooks();
    testing_support::ShopWindowDouble shop;
    // The double has to count as an open shop before the call, or the check for a closed one would
    // pass without anything having been closed.
    shop.active = shop.tabVisible = true;
    WalletServices services = Currencies::Services();
    services.shopV2Enabled = [] { return true; };
    services.openShopV2Gems = [] {};
    Wallet().SetServices(std::move(services));
    Currencies::ShowNotEnoughPremiumCurrency(closeAfter);
    EXPECT_EQ(UberShop::IsAnyShopShowing(), !closeAfter);
  }
}

TEST(CurrencyNamesTest, EachCurrencyHasItsSingularAndPluralTermAndOthersNone) {
  testing_support::OwnTerms ownTerms;
  // Two currencies repeat a term in both columns: Dust uses its plural and DragonMission_Energy
  // its single one. Life and Booster_Bomb have no name term and answer with an empty key instead
  // of failing.
  const struct {
    CurrencyID currency;
    const char* singular;
    const char* plural;
  } cases[] = {
      {CurrencyID::Emblems, "Script/Currency_Coins_Singular", "Script/Currency_Coins_Plural"},
      {CurrencyID::Stone, "Script/Currency_Stone_Singular", "Script/Currency_Stone_Plural"},
      {CurrencyID::Premium, "Script/Currency_Premium_Singular", "Script/Currency_Premium_Plural"},
      {CurrencyID::Energy, "Script/Currency_Energy_Singular", "Script/Currency_Energy_Plural"},
      {CurrencyID::Dust, "Script/Currency_Dust_Plural", "Script/Currency_Dust_Plural"},
      {CurrencyID::DragonMission_Energy, "Script/DragonMissions_Energy", "Script/DragonMissions_Energy"},
      {CurrencyID::TreasureTower_Token, "Script/TreasureTower_Token_Singular", "Script/TreasureTower_Token_Plural"},
      {CurrencyID::Life, "", ""},
      {CurrencyID::Booster_Bomb, "", ""},
  };
  ASSERT_TRUE(LoadFlowTerms());
  platform::LocalizationRuntime::MarkInitialized();
  for (const auto& c : cases) {
    SCOPED_TRACE(CurrencyIDName(c.currency));
    EXPECT_EQ(Currencies::GetCurrencyLocKey(c.currency, false), c.singular);
    EXPECT_EQ(Currencies::GetCurrencyLocKey(c.currency, true), c.plural);
  }
}

}  // namespace
}  // namespace ashvale
