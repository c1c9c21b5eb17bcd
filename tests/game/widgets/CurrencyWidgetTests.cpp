// The wallet's widgets frame by frame on a headless engine: the HUD currency bar catching up with the
// wallet, its fill and boost tag, the older chalice dialogs and the currency pickups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/DrawnObject.h"
#include "board/ObjectTween.h"
#include "board/PickupComponents.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "economy/WalletTestSupport.h"
#include "game/widgets/Component_Currency.h"
#include "game/widgets/Component_CurrencyBar.h"
#include "game/widgets/Component_NGUI_ModalDialogNotEnoughChalice.h"
#include "game/widgets/Component_NGUI_ModalEarnChalice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenRecorder.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// Runs real widgets on an engine that moves only when a test calls Frame(), so each count, fill
// and tween can be checked at an exact frame. The usual path is to set the wallet with Hold, build
// a bar or show a dialog, advance frames and read the widget back. The wallet reaches the game
// through a set of callbacks; the fixture swaps two of them for counters, which lets a test see
// that a flow was requested without running it.
class CurrencyWidgetTest : public wallet_test::WalletFixture {
 protected:
  void SetUp() override {
    WalletFixture::SetUp();
    platform::TweenRecorder::Clear();
    // The three texts of the purchase notice read as their own keys, so the refill test can
    // compare the dialog's header with a key.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys({"Script/Dialog_PurchaseFail_NoPurchaseMode_Title",
                                                              "Script/Dialog_PurchaseFail_NoPurchaseMode_Body",
                                                              "Script/Button_Okay"}));
    engine = std::make_unique<platform::Engine>();
    dialogs = std::make_unique<testing_support::DialogScene>(*engine);
    PlainDialogTemplates::Register(*engine);
    Component_NGUI_ModalDialogNotEnoughChalice::RegisterTemplate(*engine, kNotEnoughChalice);
    Component_NGUI_ModalEarnChalice::RegisterTemplate(*engine);
    // The services are copied, changed and set back as a whole, so the callbacks not named here
    // keep what the base fixture gave them.
    WalletServices services = Currencies::Services();
    services.showNotEnoughPremiumCurrency = [this](bool) { ++notEnoughGems; };
    services.requestLoadHome = [this] { ++campRequests; };
    Wallet().SetServices(std::move(services));
    // A default that leaves room for the small amounts; tests that depend on the cap set their
    // own.
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Emblems, 5000);
    // The gem's board object, which the dialogs draw as the currency's icon.
    auto gem = std::make_shared<MatchObjectDefinition>();
    gem->PrefabName = Currencies::GetIconPrefab(CurrencyID::Premium);
    MatchObjectDefinition::AddDefinitionToDictionary(gem);
    // The template carries nothing but a DrawnObject, which is enough for a dialog to report which
    // prefab it drew.
    engine->RegisterTemplate(gem->PrefabName, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
  }
  void TearDown() override {
    // The definition dictionary is static and outlives the fixture, so the entry added in SetUp is
    // taken out again by the same key.
    MatchObjectDefinition::Definitions.Remove(Currencies::GetIconPrefab(CurrencyID::Premium));
    // The dialog scene was built on the engine, so it goes first.
    dialogs.reset();
    engine.reset();
    WalletFixture::TearDown();
  }

  // A bar of the currency with every widget its template binds.
  Component_CurrencyBar* Bar(CurrencyID currency) {
    // The child widgets exist before the component is added, because it takes them complete in its
    // constructor. The gold pass tag starts hidden and the boost label hangs under it, so hiding
    // the tag hides the label too. The bar belongs to the engine; tests that build several destroy
    // each one before the next.
    platform::GameObject* root = engine->CreateGameObject("Bar");
    Component_CurrencyBar::Widgets widgets;
    widgets.m_valueLabel = engine->CreateGameObject("Value", &root->transform())->AddComponent<platform::TextLabel>();
    widgets.m_iconSprite = engine->CreateGameObject("Icon", &root->transform());
    widgets.m_progressBar = engine->CreateGameObject("Fill", &root->transform())->AddComponent<platform::ProgressBar>();
    platform::GameObject* tag = engine->CreateGameObject("GoldPassTag", &root->transform());
    tag->SetActive(false);
    widgets.m_goldPassObjects.emplace_back(tag);
    widgets.m_buffLabel = engine->CreateGameObject("Buff", &tag->transform())->AddComponent<platform::TextLabel>();
    return root->AddComponent<Component_CurrencyBar>(currency, std::move(widgets));
  }
  // One step of 1/60 s, so 70 calls are about 1.17 s.
  void Frame() { engine->Advance(1.0 / 60.0); }
  // The result can be null when the dialog on top is not a T; callers check it before use.
  template <class T>
  static T* Top() {
    return testing_support::SettledDialog<T>();
  }

  static constexpr const char* kNotEnoughChalice = "ModalNotEnoughChalice";
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  int notEnoughGems = 0;
  int campRequests = 0;
};

// The step is the remaining difference divided by 25 when rising or by 2 when falling, cut to a
// whole number but never below 1. From 0 to 1000 that gives 40, then 960 / 25 = 38 for 78, then
// 922 / 25 = 36 for 114. Falling from 125 the step is 62, which leaves 63. The minimum of 1 is
// what lets the last unit arrive.
TEST_F(CurrencyWidgetTest, TheBarCountsTowardTheWalletAFractionOfTheDifferencePerFrame) {
  const struct {
    const char* name;
    Currencies::Amount from, to;
    std::vector<const char*> shown;  // the label after each frame
  } cases[] = {
      {"a rise moves a 25th", 0, 1000, {"40", "78", "114", "149"}},
      {"a fall moves a half", 1000, 0, {"500", "250", "125", "63"}},
      {"a difference of one moves one", 10, 11, {"11", "11"}},
      {"a fall of one moves one", 11, 10, {"10", "10"}},
      {"large amounts are grouped", 0, 2'500'000, {"100,000", "196,000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Above the largest amount in the table, 2,500,000, so the cap plays no part in these numbers.
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Emblems, 5'000'000);
    // The starting amount is held before the bar is built: a new bar shows the present amount at
    // once and counts only later changes.
    Hold(CurrencyID::Emblems, c.from);
    Component_CurrencyBar* bar = Bar(CurrencyID::Emblems);
    EXPECT_EQ(bar->CurrentDisplayAmount(), c.from);
    Hold(CurrencyID::Emblems, c.to);
    for (const char* expected : c.shown) {
      Frame();
      EXPECT_EQ(bar->widgets().m_valueLabel->text(), expected);
    }
    // Without this the bar of the finished case would keep following the wallet during the frames
    // of the next one.
    engine->DestroyImmediate(&bar->gameObject());
  }
}

// Follows one rise from 0 to 1000 under a cap of 2000, from the first step until the bar is at
// rest, and checks that fill and punch go with the displayed number.
TEST_F(CurrencyWidgetTest, AMovingNumberPunchesTheIconAndRedrawsTheFillAgainstTheCap) {
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Emblems, 2000);
  Hold(CurrencyID::Emblems, 0);
  Component_CurrencyBar* bar = Bar(CurrencyID::Emblems);
  EXPECT_EQ(bar->PunchAnimName(), "Punch Emblems");
  EXPECT_FLOAT_EQ(bar->widgets().m_progressBar->value(), 0.0f);
  Hold(CurrencyID::Emblems, 1000);
  Frame();
  EXPECT_EQ(bar->CurrentDisplayAmount(), 40);
  // The fill follows the displayed 40, not the 1000 already in the wallet.
  EXPECT_FLOAT_EQ(bar->widgets().m_progressBar->value(), 40.0f / 2000.0f);
  EXPECT_EQ(platform::TweenRecorder::StartedCount("Punch Emblems"), 1);
  // The icon's own punch: 1 s, an absolute growth of 0.25 on both axes.
  const ObjectTween::Tween* punch = ObjectTween::Find(*bar->widgets().m_iconSprite, "Punch Emblems");
  ASSERT_NE(punch, nullptr);
  EXPECT_EQ(punch->kind, ObjectTween::Kind::PunchScale);
  EXPECT_FLOAT_EQ(punch->duration, 1.0f);
  EXPECT_FLOAT_EQ(punch->to.x, 0.25f);
  EXPECT_FLOAT_EQ(punch->to.y, 0.25f);
  // Below a remaining difference of 50 the bar moves by 1 per frame, so the last stretch alone
  // takes up to 49 frames; 400 leaves ample room for the whole count.
  for (int i = 0; i < 400; ++i) Frame();
  EXPECT_EQ(bar->CurrentDisplayAmount(), 1000);
  // The count is taken only after the number has arrived, so one more punch in the next frame
  // would show.
  const int punches = platform::TweenRecorder::StartedCount("Punch Emblems");
  Frame();
  EXPECT_EQ(platform::TweenRecorder::StartedCount("Punch Emblems"), punches) << "a number at rest does not punch";
  // The punch ended where it began.
  for (int i = 0; i < 70; ++i) Frame();
  // The 70 frames outlast the 1 s punch, so even one started by the last step has run out and the
  // scale is back to exactly one.
  EXPECT_EQ(bar->widgets().m_iconSprite->transform().localScale(), platform::Vector3::One());
  EXPECT_FLOAT_EQ(bar->widgets().m_progressBar->value(), 0.5f);
}

// The displayed amount stays at 500 throughout, so only the change of the cap can cause the
// redraw: 500 / 1000 = 0.5 becomes 500 / 2000 = 0.25. No punch may start, since the number itself
// did not move.
TEST_F(CurrencyWidgetTest, AGrowingCapRedrawsTheFillOfAnUnchangedAmountOnTheNextFrame) {
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Emblems, 1000);
  Hold(CurrencyID::Emblems, 500);
  Component_CurrencyBar* bar = Bar(CurrencyID::Emblems);
  Frame();
  EXPECT_FLOAT_EQ(bar->widgets().m_progressBar->value(), 0.5f);
  boost = 2.0f;  // a storage boost starts: the boosted cap doubles
  Frame();
  EXPECT_EQ(bar->PreviousMax(), 2000);
  EXPECT_FLOAT_EQ(bar->widgets().m_progressBar->value(), 0.25f);
  EXPECT_EQ(platform::TweenRecorder::StartedCount("Punch Emblems"), 0);
}

// A cap below 0, or a cap of 0 while there is something to show, is reported once per bar; an empty
// currency without storage (dust at 0 of 0, as every new player holds it) is simply empty.
TEST_F(CurrencyWidgetTest, ABarWithoutACapAboveZeroIsDrawnEmptyAndReportedOnceUnlessItHoldsNothing) {
  const struct {
    const char* name;
    CurrencyID currency;
    Currencies::Amount cap;
    Currencies::Amount amount;
    bool reported;
  } cases[] = {
      {"stone held without storage", CurrencyID::Stone, 0, 40, true},
      {"a cap below 0", CurrencyID::Stone, -5, 40, true},
      {"a cap below 0 with nothing held", CurrencyID::Stone, -5, 0, true},
      {"dust at 0 of 0", CurrencyID::Dust, 0, 0, false},
      {"stone at 0 of 0", CurrencyID::Stone, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the count below covers this bar alone.
    testing_support::LogCapture log;
    Currencies::Current().CurrencyCaps.Set(c.currency, c.cap);
    Hold(c.currency, c.amount);
    Component_CurrencyBar* bar = Bar(c.currency);
    for (int i = 0; i < 3; ++i) {
      // The amount goes 40, 50, 60, so the number moves and the fill has a reason to be redrawn in
      // later frames; a report on each redraw would be counted more than once. Cases that hold
      // nothing stay at 0, because being empty is what they test.
      if (c.amount > 0) Hold(c.currency, c.amount + 10 * i);
      Frame();
    }
    EXPECT_FLOAT_EQ(bar->widgets().m_progressBar->value(), 0.0f);
    EXPECT_EQ(log.Count("has no cap above 0"), c.reported ? 1 : 0) << "one line per bar, not one per frame";
    engine->DestroyImmediate(&bar->gameObject());
  }
}

// Chalices show the energy boost as a percentage gained: 1.25 gives +25%, and 1.125 gives 12.5,
// which rounds to the even 12. Coins and stone show the storage boost as a factor with one
// decimal.
TEST_F(CurrencyWidgetTest, TheBoostTagShowsTheSeasonBoostWhileTheGoldPassIsActive) {
  const struct {
    const char* name;
    CurrencyID currency;
    // For chalices the value does not reach the text; being present is enough to make the gold
    // pass active.
    std::optional<float> storageBoost;  // none: the gold pass is not active
    float energyBoost;
    bool tagShown;
    const char* text;
  } cases[] = {
      {"chalices", CurrencyID::Energy, 1.0f, 1.25f, true, "+25%"},
      {"chalices, a half rounds to even", CurrencyID::Energy, 1.0f, 1.125f, true, "+12%"},
      {"coins", CurrencyID::Emblems, 1.5f, 1.0f, true, "x1.5"},
      {"stone", CurrencyID::Stone, 2.0f, 1.0f, true, "x2.0"},
      {"no gold pass", CurrencyID::Emblems, std::nullopt, 1.0f, false, ""},
      {"gems have no tag", CurrencyID::Premium, 1.5f, 1.0f, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boost = c.storageBoost;
    energyBoost = c.energyBoost;
    Component_CurrencyBar* bar = Bar(c.currency);
    // Refreshed by hand, so the tag is checked without advancing a frame.
    bar->RefreshGoldPassStatus();
    EXPECT_EQ(bar->widgets().m_goldPassObjects[0]->activeSelf(), c.tagShown);
    EXPECT_EQ(bar->widgets().m_buffLabel->text(), c.text);
    engine->DestroyImmediate(&bar->gameObject());
  }
}

// The label at (3, 4) plus the offset (1, -1) gives (4, 3). The offset's z of 9 is there to show
// that it goes nowhere: the tooltip callback takes only x and y.
TEST_F(CurrencyWidgetTest, TheBoostTagOpensTheTooltipForItsBoostAtTheLabelPlusTheOffset) {
  std::vector<std::tuple<SeasonQuestRewardType, float, float>> shown;
  WalletServices services = Currencies::Services();
  services.showSeasonBoostInfoTooltip = [&shown](SeasonQuestRewardType type, float x, float y) {
    shown.emplace_back(type, x, y);
  };
  Wallet().SetServices(std::move(services));
  Component_CurrencyBar* coins = Bar(CurrencyID::Emblems);
  coins->widgets().m_buffLabel->gameObject().transform().SetPosition({3.0f, 4.0f, 0.0f});
  coins->_tooltipOffset = {1.0f, -1.0f, 9.0f};
  coins->GoldPassTagClick();
  // This bar's label was not placed, so only the kind of boost is checked for it, not the
  // position.
  Bar(CurrencyID::Energy)->GoldPassTagClick();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], std::make_tuple(SeasonQuestRewardType::StorageBoost, 4.0f, 3.0f));
  EXPECT_EQ(std::get<0>(shown[1]), SeasonQuestRewardType::EnergyBoost);
}

// With 12 of 30 chalices, 18 are missing and the price is 36 gems. 100 gems pay it, leaving 64 and
// a full 30 chalices. 20 gems do not, so nothing changes hands and the gem flow opens once. With
// purchases barred even 100 gems buy nothing, and a notice appears in place of the gem flow.
TEST_F(CurrencyWidgetTest, RefillInTheNotEnoughChalicesDialogBuysOrOpensTheGemFlow) {
  const struct {
    const char* name;
    Currencies::Amount gems;
    bool purchases;
    Currencies::Amount chalicesAfter, gemsAfter;
    int gemFlows;
    bool noPurchaseNotice;
  } cases[] = {
      {"enough gems", 100, true, 30, 64, 0, false},
      {"too few gems", 20, true, 12, 20, 1, false},
      {"purchases barred", 100, false, 12, 100, 0, true},
  };
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Energy, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have left its dialog or the notice open; both must be gone before the
    // next dialog is stacked, or Top could find the wrong one.
    PopupManager::CloseAll();
    Frame();
    Hold(CurrencyID::Energy, 12);
    Hold(CurrencyID::Premium, c.gems);
    purchasesAllowed = c.purchases;
    // The counter runs on across cases, so it is set back before each click.
    notEnoughGems = 0;
    PopupManager::Show(ModalDialogDefinition::Create(kNotEnoughChalice), PopupAdditionMode::STACK);
    auto* dialog = Top<Component_NGUI_ModalDialogNotEnoughChalice>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->widgets().m_costLabel->text(), "36");
    // The icon resolves through the gem definition and template that SetUp registered.
    EXPECT_EQ(dialog->widgets().m_drawnCurrencyIcon->PrefabNameOfDrawnObject(),
              Currencies::GetIconPrefab(CurrencyID::Premium));
    dialog->OnRefillChalicesClicked();
    EXPECT_EQ(Held(CurrencyID::Energy), c.chalicesAfter);
    EXPECT_EQ(Held(CurrencyID::Premium), c.gemsAfter);
    EXPECT_EQ(notEnoughGems, c.gemFlows);
    // In the other cases no plain dialog is on top or it holds another definition; the null check
    // and the cast turn both into "no notice".
    auto* notice = Top<Component_NGUI_ModalDialog1ButtonPlain>();
    const auto noticeDefinition =
        notice ? std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(notice->Definition()) : nullptr;
    EXPECT_EQ(
        noticeDefinition != nullptr && noticeDefinition->HeaderText == "Script/Dialog_PurchaseFail_NoPurchaseMode_Title",
        c.noPurchaseNotice);
  }
}

// The price is 2 gems per missing chalice under the cap of 30: 20 held cost 20, and 25 held cost
// 10. The wallet changes while the dialog is open, so a price computed only when it was shown
// would stay at 36.
TEST_F(CurrencyWidgetTest, TheNotEnoughChalicesDialogKeepsItsPriceCurrentWhileEnabled) {
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Energy, 30);
  Hold(CurrencyID::Energy, 12);
  PopupManager::Show(ModalDialogDefinition::Create(kNotEnoughChalice), PopupAdditionMode::STACK);
  auto* dialog = Top<Component_NGUI_ModalDialogNotEnoughChalice>();
  ASSERT_NE(dialog, nullptr);
  Hold(CurrencyID::Energy, 20);
  for (int i = 0; i < 70; ++i) Frame();  // a little over a second
  EXPECT_EQ(dialog->widgets().m_costLabel->text(), "20");
  dialog->SetEnabled(false);  // the object stays up, so the dialog stays open
  Hold(CurrencyID::Energy, 25);
  // About 2.2 s, nearly twice the wait that was enough for the refresh above, so an unchanged
  // price means the refresh has stopped and is not merely late.
  for (int i = 0; i < 130; ++i) Frame();
  EXPECT_EQ(dialog->widgets().m_costLabel->text(), "20") << "a disabled dialog stops refreshing";
  dialog->SetEnabled(true);
  // Five frames are far less than a second: enabling the dialog brings the price up to date
  // without a full wait.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(dialog->widgets().m_costLabel->text(), "10");

  dialog->OnPlayCampClicked();
  EXPECT_EQ(campRequests, 1);
  // The camp request goes out within the click; the dialog is given a frame to close before the
  // check.
  Frame();
  EXPECT_TRUE(testing_support::ShownDialog() == nullptr);
}

TEST_F(CurrencyWidgetTest, TheEarnChaliceDialogRunsItsCallbackOnlyOnConfirm) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    int started = 0;
    auto definition = ModalDialogDefinition::Create(Component_NGUI_ModalEarnChalice::kTemplateName);
    // The callback refers to a counter local to this pass, so the dialog has to be closed before
    // the pass ends, which the last check confirms.
    definition->ConfirmCallback = [&started] { ++started; };
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    auto* dialog = Top<Component_NGUI_ModalEarnChalice>();
    ASSERT_NE(dialog, nullptr);
    if (confirm) {
      dialog->Confirm();
      dialog->Confirm();  // a second tap on a closing dialog does nothing
    } else {
      dialog->Cancel();
    }
    EXPECT_EQ(started, confirm ? 1 : 0);
    Frame();
    EXPECT_TRUE(testing_support::ShownDialog() == nullptr);
  }
}

// The strength of 7.9 is cut to 7, not rounded to 8, so both balances go from 10 to 17. The
// definition is set on the drawn object that shares the pickup's game object, and both pickups
// credit from it.
TEST_F(CurrencyWidgetTest, PickupsCreditTheirObjectsStrength) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = "Gem_Pile";
  definition->Strength = 7.9f;
  platform::GameObject* pile = engine->CreateGameObject("Gem_Pile");
  pile->AddComponent<DrawnObject>()->SetDefinition(definition);
  auto* gem = pile->AddComponent<Component_PremiumCurrency>();
  auto* coin = pile->AddComponent<Component_Currency>(CurrencyID::Emblems);
  Hold(CurrencyID::Premium, 10);
  Hold(CurrencyID::Emblems, 10);

  // The coin goes first, so the list of earnings must still be empty after it; the gem pickup then
  // adds the single entry checked below.
  coin->Event_CurrencyHitUI();
  EXPECT_EQ(Held(CurrencyID::Emblems), 17);
  EXPECT_TRUE(earned.empty()) << "a coin pickup credits quietly";
  gem->Event_PremiumCurrencyHitUI();
  EXPECT_EQ(Held(CurrencyID::Premium), 17);
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].earnType, EnumEconEarnType::COLLECT);
  EXPECT_EQ(earned[0].objectDefinition, "Gem_Pile");
  EXPECT_EQ(earned[0].amount, 7);
  // The value is 1 although 7 gems came in, so it does not follow the amount.
  EXPECT_EQ(levelCredits[CurrencyID::Premium], 1);
}

}  // namespace
}  // namespace ashvale
