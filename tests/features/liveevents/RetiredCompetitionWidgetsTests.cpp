// The earlier competition feature's widgets that remain: the three that only report themselves, the
// lives counter, and the booster shop's purchases (the chosen kind's costs, five for a bundle,
// shovels for 5 gems without a kind, the not-enough-gems prompt and nothing charged or credited).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "features/liveevents/ui/RetiredCompetitionWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// Runs the retired widgets on a real engine and a wallet whose service callbacks write into the
// fixture. The shop test opens a new dialog for each case, buys through its click handlers, and
// then compares the wallet balances, the recorded spends and the count of prompts. Prices and base
// amounts are global, so set-up fills them in and tear-down clears them again for the tests that
// follow.
class RetiredCompetitionWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WalletServices services;
    // Each spend becomes one string of type number and amount, such as "19:50", so a single
    // comparison covers the type, the amount and the number of events.
    services.sendEconSpendEvent = [this](const EconSpendEvent& event) {
      spends.push_back(std::to_string(static_cast<int>(event.spendType)) + ":" + std::to_string(event.amount));
    };
    services.showNotEnoughPremiumCurrency = [this](bool) { ++notEnough; };
    for (const CurrencyID id : kStored) Globals::CurrencyBaseStorageAmounts.Set(id, 1000);
    ownedWallet.emplace(services);
    Currencies::Init();
    // The six prices all differ from each other and from the 5 gems charged without a kind, so a
    // wrong kind or size shows up as a wrong charge.
    Currencies::k_PremiumCostShovel = 10;
    Currencies::k_PremiumCostBundleShovel = 40;
    Currencies::k_PremiumCostBomb = 12;
    Currencies::k_PremiumCostBundleBomb = 50;
    Currencies::k_PremiumCostSwapper = 14;
    Currencies::k_PremiumCostBundleSwapper = 60;
  }
  void TearDown() override {
    Currencies::k_PremiumCostShovel = Currencies::k_PremiumCostBundleShovel = 0;
    Currencies::k_PremiumCostBomb = Currencies::k_PremiumCostBundleBomb = 0;
    Currencies::k_PremiumCostSwapper = Currencies::k_PremiumCostBundleSwapper = 0;
    for (const CurrencyID id : kStored) Globals::CurrencyBaseStorageAmounts.Remove(id);
  }
  static constexpr CurrencyID kStored[] = {CurrencyID::Premium, CurrencyID::Life, CurrencyID::Booster_Shovel,
                                           CurrencyID::Booster_Bomb, CurrencyID::Booster_Swapper};

  // The engine owns the dialog, so the reference stays usable after this returns. Every call
  // builds another dialog, which keeps one case's visible parts from leaking into the next.
  Component_NGUI_Modal_BoosterShop& Shop() {
    platform::GameObject* root = engine.CreateGameObject("BoosterShop");
    auto* shop = root->AddComponent<Component_NGUI_Modal_BoosterShop>();
    // Every kind gets four separate objects of its own, because the shop switches them on and off
    // and the test reads their active state one by one.
    for (auto* kind : {&shop->shovel, &shop->bomb, &shop->swapper})
      for (auto* part : {&kind->singleOffer, &kind->bundleOffer, &kind->description, &kind->header})
        *part = engine.CreateGameObject("Part", &root->transform());
    shop->singleCostLabel = engine.CreateGameObject("Single", &root->transform())->AddComponent<platform::UILabel>();
    shop->bundleCostLabel = engine.CreateGameObject("Bundle", &root->transform())->AddComponent<platform::UILabel>();
    return *shop;
  }

  testing_support::LogCapture log;
  platform::Engine engine;
  std::vector<std::string> spends;
  int notEnough = 0;
  // Declared last and so destroyed first, while the spend list and the counter that its callbacks
  // write to still exist.
  std::optional<ashvale::wallet_test::OwnWallet> ownedWallet;
};

TEST_F(RetiredCompetitionWidgetsTest, TheRetiredWidgetsOnlyReportThemselves) {
  platform::GameObject* root = engine.CreateGameObject("Old");
  root->AddComponent<CompetitionEventButton>();
  root->AddComponent<QVBoosterButton_View>();
  root->AddComponent<QVScorePuzzleBannerView>();
  // No frame has run yet, so the reports come from adding the components. The error count of 3
  // below also rules out any other error.
  EXPECT_EQ(log.Count("Competition events are deprecated!"), 3);
  EXPECT_EQ(log.Errors().size(), 3u);

  // The lives counter follows the wallet every frame.
  auto* lives = root->AddComponent<Currency_Lives>();
  lives->label = engine.CreateGameObject("Lives", &root->transform())->AddComponent<platform::UILabel>();
  Currencies::SetLife(4);
  // The label is filled in during the frame update, so a frame has to run between setting the
  // lives and reading the text.
  engine.RunFrames(1, 0.1);
  EXPECT_EQ(lives->label.Get()->text(), "4");
  // A second value shows that the label is read afresh and not just filled in once at the start.
  Currencies::SetLife(2);
  engine.RunFrames(1, 0.1);
  EXPECT_EQ(lives->label.Get()->text(), "2");
}

TEST_F(RetiredCompetitionWidgetsTest, TheBoosterShopSellsOneOrFiveOfTheChosenKind) {
  struct Case {
    const char* name;
    QVBoosterType type;
    bool bundle;
    std::int64_t gems;
    CurrencyID booster;
    std::int64_t credited;
    // Zero stands for a refused purchase and selects the expectations for the prompt and the
    // spends below.
    std::int64_t charged;
  };
  // The last case holds 59 gems against a swapper bundle of 60, one too few. Without a kind the
  // bundle costs the same 5 gems as a single shovel.
  const Case cases[] = {
      {"one shovel", QVBoosterType::ShovelSelected, false, 100, CurrencyID::Booster_Shovel, 1, 10},
      {"a bundle of bombs", QVBoosterType::BombSelected, true, 100, CurrencyID::Booster_Bomb, 5, 50},
      {"one swapper", QVBoosterType::SwapperSelected, false, 100, CurrencyID::Booster_Swapper, 1, 14},
      {"no kind: a shovel for 5", QVBoosterType::None, false, 100, CurrencyID::Booster_Shovel, 1, 5},
      {"no kind: five shovels for 5", QVBoosterType::None, true, 100, CurrencyID::Booster_Shovel, 5, 5},
      {"too few gems", QVBoosterType::SwapperSelected, true, 59, CurrencyID::Booster_Swapper, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one wallet, so both balances are set anew; shovels left over from an earlier
    // case would otherwise spoil the credited count.
    Currencies::SetCurrencyAmount(CurrencyID::Premium, c.gems, true);
    Currencies::SetCurrencyAmount(c.booster, 0, true);
    // Cleared after the balances are set, so that only the purchase itself can add entries.
    spends.clear();
    notEnough = 0;
    Component_NGUI_Modal_BoosterShop& shop = Shop();
    shop.Show(c.type);
    EXPECT_TRUE(shop.gameObject().activeSelf());
    // The three checks look at a different part of each kind. A part is on exactly when its kind
    // was chosen, so with no kind all three are off.
    EXPECT_EQ(shop.shovel.singleOffer.Get()->activeSelf(), c.type == QVBoosterType::ShovelSelected);
    EXPECT_EQ(shop.bomb.header.Get()->activeSelf(), c.type == QVBoosterType::BombSelected);
    EXPECT_EQ(shop.swapper.bundleOffer.Get()->activeSelf(), c.type == QVBoosterType::SwapperSelected);
    // The labels are compared only when a kind is chosen; without one, the 5 gems are checked
    // through the charge alone.
    if (c.type != QVBoosterType::None) {
      EXPECT_EQ(shop.singleCostLabel.Get()->text(), std::to_string(shop.SingleCost()));
      EXPECT_EQ(shop.bundleCostLabel.Get()->text(), std::to_string(shop.BundleCost()));
    }
    if (c.bundle) {
      shop.OnPurchaseBundleClicked();
    } else {
      shop.OnPurchaseSingleClicked();
    }
    EXPECT_EQ(Currencies::GetCurrencyAmount(c.booster), c.credited);
    // For the bundle of bombs this is 100 - 50 = 50; for the refused swapper bundle the full 59
    // must remain.
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.gems - c.charged);
    EXPECT_EQ(notEnough, c.charged == 0 ? 1 : 0);
    if (c.charged > 0) {
      // Comparing the whole list demands exactly one spend event, even when a bundle credits five
      // boosters.
      EXPECT_EQ(spends, std::vector<std::string>{"19:" + std::to_string(c.charged)});
    } else {
      EXPECT_TRUE(spends.empty());
    }
    EXPECT_FALSE(shop.gameObject().activeSelf()) << "the dialog closes either way";
  }
}

}  // namespace
}  // namespace ashvale
