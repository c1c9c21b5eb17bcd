// The season's dialogs over the season fixture, on frames: the reward-claimed dialogs' pop-in, count
// and close; the camp object's count and labels; the gold pass's purchase dialog, its buy by the
// store's state, its result, and the celebration's tap delay.

#include <gtest/gtest.h>

#include "RoyalPassTestSupport.h"
#include "core/TermTable.h"
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPass.h"
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPurchase.h"
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonQuest.h"
#include "features/royal_pass/ui/Component_UGUI_SeasonPassHUD.h"
#include "features/royal_pass/ui/ModalRoyalPass.h"
#include "features/royal_pass/ui/ModalRoyalPassRewardClaimed.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "features/royal_pass/ui/RoyalPassScreens.h"
#include "features/royal_pass/ui/RoyalPassTooltips.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"

namespace ashvale {
namespace {

using namespace royal_pass_test;

// Opens the season's dialogs on a test engine, moves time forward in frames, calls the buttons'
// handlers directly and reads the widgets back. The fixture points the callbacks of RoyalPassUI at
// the test's world, at flags the tests flip and at vectors that record what a dialog asked for. A
// test that needs its own season sets world.record first and then calls LiveSeason, since the
// dialogs take their totals and titles from the running season. Widgets are reached through
// handles, and a closed dialog shows up as a null pointer from the scene helpers.
class RoyalPassDialogs : public RoyalPassTest {
 protected:
  // Members are constructed in declaration order and before the constructor's body, so this is in
  // place when the body loads the term table, and it is destroyed after the engine and the dialogs
  // declared below it.
  testing_support::OwnTerms ownTerms;

  // Loads the real English terms, so the tests compare the texts a player reads, and then fills
  // the callbacks. The templates are registered last, when the callbacks they are handed are
  // already set.
  RoyalPassDialogs() {
    (void)TermTable::LoadFromJson(testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json"),
                                  "content");
    (void)TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    // A term without a translation becomes an empty string here, not an error.
    ui.localise = [](const std::string& term) { return TermTable::TryGet(term).value_or(std::string()); };
    // Records the request before deciding whether to open it, so a test can check for a dialog
    // whose template this engine does not have. A null definition is recorded as an empty name and
    // opens nothing. Names and modes are pushed together, so shown and modes stay in step by
    // index.
    ui.showDialog = [this](std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
      shown.push_back(definition ? definition->PrefabName : std::string());
      modes.push_back(mode);
      if (definition && engine.HasTemplate(definition->PrefabName)) PopupManager::Show(definition, mode);
    };
    // The balance is looked up when a dialog asks, so a test can change it while the dialog is
    // open, as the quest dialog's test does.
    ui.currencyAmount = [this](CurrencyID currency) { return world.amounts[currency]; };
    ui.currencyCap = [this](CurrencyID currency) { return world.caps[currency]; };
    ui.logError = [this](const std::string& line) { errors.push_back(line); };
    ui.dailyQuestEnabled = [] { return true; };
    ui.levelComplete = [] { return false; };
    ui.hudScreen = [] { return std::string("Camp"); };
    // This and the next two callbacks read the fixture's flags at the moment of the call, so
    // flipping a flag between two taps changes what the second tap meets.
    ui.canMakePurchase = [this] { return purchasesAllowed; };
    ui.storeReady = [this] { return storeReady; };
    ui.transactionInProgress = [this] { return busy; };
    // The mode is folded into the recorded word, which lets one comparison of the store vector
    // check the order of the calls and that the notice replaced the open dialog.
    ui.storeNotReady = [this](PopupAdditionMode mode) { store.push_back(mode == PopupAdditionMode::REPLACE ? "not-ready:replace" : "not-ready"); };
    // Records the purchase and grants nothing. A test that needs the pass reports the result
    // itself through RoyalPassManager.
    ui.buyGoldPass = [this] { store.push_back("buy"); };
    ui.goldPassPrice = [] { return std::string("68.00元"); };
    ui.showNotEnoughGems = [this] { store.push_back("not-enough-gems"); };
    ui.showBoostInfoAt = [this](SeasonQuestRewardType type, platform::Vector3) { boostsShown.push_back(type); };
    ashvale::RoyalPassScreens::RegisterTemplates(engine, ui);
  }

  // Plays frames of a tenth of a second.
  void Seconds(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count, so a product that lands just
    // under a whole number does not lose a frame: 1.2 seconds gives 12.5, cut to 12 frames.
    for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); ++i) engine.Advance(0.1);
  }
  // Goes to PopupManager directly and not through ui.showDialog, so shown holds just what the
  // dialogs themselves ask for. The result is null when no dialog of type T is left open after
  // settling, which is how the tests see a dialog that closed itself.
  template <class T>
  T* Show(std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<T>();
  }
  static std::string Text(const platform::Handle<platform::TextLabel>& label) { return label.Get() ? label.Get()->text() : "<none>"; }
  // An empty handle counts as inactive. An EXPECT_FALSE on this therefore also passes when the
  // widget is absent, while an EXPECT_TRUE proves that it exists.
  static bool Active(const platform::Handle<platform::GameObject>& object) { return object.Get() && object.Get()->activeSelf(); }

  // Has to stand before scene, which is built from it, and it outlives the scene because members
  // are destroyed in reverse order.
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  RoyalPassUI ui;
  // Three separate records: prefab names asked for through ui.showDialog, outcomes of the store
  // callbacks, and lines sent to ui.logError.
  std::vector<std::string> shown, store, errors;
  std::vector<PopupAdditionMode> modes;
  std::vector<SeasonQuestRewardType> boostsShown;
  // The defaults describe a store that can sell at once. A test of a refusal changes one flag and
  // puts it back before trying the next, so one reason is tested at a time.
  bool purchasesAllowed = true, storeReady = true, busy = false;
};

// The parameter from is the amount held before the reward, so the dialog counts from it up to from
// plus amount: 1200 and 500 end at 1700.
std::shared_ptr<ModalRoyalpassRewardClaimedDefinition> Claimed(SeasonQuestRewardType type, int amount, int from) {
  auto definition = std::make_shared<ModalRoyalpassRewardClaimedDefinition>();
  definition->Title = "Reward";
  definition->RewardType = type;
  definition->Amount = amount;
  definition->AnimateResourceAmountFrom = from;
  return definition;
}

TEST_F(RoyalPassDialogs, CoinsCountUpByThemselvesOnceEnteredAndTheDialogClosesASecondAfterTheCount) {
  // Set before the dialog opens because the label shows the amount against this cap.
  world.caps[CurrencyID::Emblems] = 5000;
  auto* dialog = Show<ModalRoyalPassRewardClaimed>(Claimed(RT::Coin, 500, 1200));
  ASSERT_NE(dialog, nullptr);
  // The steps of this test add up to 0.2, 0.8, 1.6, 2.2 and 3.3 seconds. That is before the count
  // twice, inside it, after it, and past the closing second, with a margin of frames around each
  // change.
  Seconds(0.2);
  EXPECT_EQ(Text(dialog->LabelAmount), "1,200 / 5,000");
  EXPECT_FALSE(Active(dialog->ContainerButton)) << "a resource counts without a button";
  dialog->OnTapped();
  Seconds(0.6);
  EXPECT_EQ(dialog->ShownAmount(), 1200) << "a tap before the pop-in has ended does nothing";
  // Entered after 0.5 s + 0.5 s: the count runs for a second.
  Seconds(0.8);
  EXPECT_GT(dialog->ShownAmount(), 1200);
  EXPECT_LT(dialog->ShownAmount(), 1700);
  // Whatever has been counted so far, the shown amount and the rest must add up to the final 1200
  // + 500, so no part of the gain is lost or counted twice between frames.
  EXPECT_EQ(dialog->ShownAmount() + dialog->GainLeft(), 1700);
  Seconds(0.6);
  EXPECT_EQ(Text(dialog->LabelAmount), "1,700 / 5,000");
  EXPECT_TRUE(dialog->IsShowing());
  Seconds(1.1);
  EXPECT_EQ(testing_support::ShownDialog<ModalRoyalPassRewardClaimed>(), nullptr) << "closed a second after the count";
}

// A boost differs from a resource in two ways: it shows a percentage without a cap, and its count
// from 25 to 35 starts on a tap and not by itself.
TEST_F(RoyalPassDialogs, ABoostWaitsForATapAndCountsInPercent) {
  auto* dialog = Show<ModalRoyalPassRewardClaimed>(Claimed(RT::SpeedBoost, 10, 25));
  ASSERT_NE(dialog, nullptr);
  // Stops short of the first second, so the tap below has to be ignored. The 0.3 seconds after it
  // bring the total to 1.2, where the button is out.
  Seconds(0.9);
  EXPECT_EQ(Text(dialog->LabelAmount), "25%");
  dialog->OnTapped();
  EXPECT_FALSE(dialog->Closing()) << "a tap within the first second does nothing";
  Seconds(0.3);
  EXPECT_TRUE(Active(dialog->ContainerButton));
  Seconds(2.0);
  EXPECT_EQ(Text(dialog->LabelAmount), "25%") << "no count without a tap";
  dialog->OnTapped();
  // The accepted tap takes the button away at once, before the count has moved.
  EXPECT_FALSE(Active(dialog->ContainerButton));
  Seconds(1.2);
  EXPECT_EQ(Text(dialog->LabelAmount), "35%");
  Seconds(1.0);
  EXPECT_EQ(testing_support::ShownDialog<ModalRoyalPassRewardClaimed>(), nullptr);
}

TEST_F(RoyalPassDialogs, AClaimedDialogGivenAnotherDefinitionHidesAtOnce) {
  // Create makes a plain definition that carries the claimed dialog's template name but none of
  // its reward fields. The template therefore opens, finds the wrong type, reports one error and
  // hides before settling ends.
  auto* dialog = Show<ModalRoyalPassRewardClaimed>(ModalDialogDefinition::Create(ModalRoyalPassRewardClaimed::kTemplateName));
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RoyalPassDialogs, CampObjectsShowTheirCountAndTheCampOrArcadiaLabelAndFlyHomeOnATap) {
  struct Case {
    bool arcadia;
    const char* label;
  };
  // Both cases run in one scene, so the check at the end of the loop that the dialog is gone also
  // clears the way for the second case.
  for (const Case& c : {Case{false, "Move to camp"}, Case{true, "Move to Arcadia"}}) {
    auto definition = std::make_shared<CampObjectClaimedDefinition>();
    definition->Title = "Tree";
    definition->Count = "x3 ";
    definition->IsArcadiaReward = c.arcadia;
    auto* dialog = Show<Component_UGUI_ModalSeasonCampObjectClaimed>(definition);
    ASSERT_NE(dialog, nullptr);
    // The count is shown exactly as given, trailing space included.
    EXPECT_EQ(Text(dialog->Count), "x3 ");
    EXPECT_EQ(Text(dialog->MoveToCampButtonLabel), c.label);
    EXPECT_EQ(Active(dialog->ArcadiaBadgeRoot), c.arcadia);
    Seconds(0.9);
    dialog->OnTapped();
    EXPECT_FALSE(dialog->Closing()) << "a tap within the first second does nothing";
    Seconds(0.3);
    dialog->OnTapped();
    // Closing is true right after the tap, while the dialog itself is still leaving. That is why
    // the test waits before it looks for it again.
    EXPECT_TRUE(dialog->Closing());
    Seconds(0.7);
    EXPECT_EQ(testing_support::ShownDialog<Component_UGUI_ModalSeasonCampObjectClaimed>(), nullptr) << c.label;
  }
}

TEST_F(RoyalPassDialogs, ThePurchaseDialogTotalsTheSeasonAndBuysByTheStoresState) {
  nlohmann::json record = Record();
  // The rewards are spread over both tracks, so a total that skipped one would be wrong: the coins
  // are quest 1's free 50 plus quest 2's gold 150, which makes the "200+" below.
  record["Quests"] = nlohmann::json::array(
      {Quest(1, 1, 0, 0, Reward("", RT::Coin, 50), Reward("", RT::SpeedBoost, 10)),
       Quest(2, 1, 0, 0, Reward("", RT::Stone, 20), Reward("", RT::Coin, 150)),
       Quest(3, 1, 0, 0, Reward("Season_Egg", RT::CampObject, 1), Reward("", RT::EnergyBoost, 3))});
  world.record = record;
  LiveSeason();
  auto* dialog = Show<Component_UGUI_ModalSeasonPurchase>(ModalDialogDefinition::Create(Component_UGUI_ModalSeasonPurchase::kTemplateName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->LabelRewardCoins), "200+");
  EXPECT_EQ(Text(dialog->LabelRewardStones), "20+");
  EXPECT_EQ(Text(dialog->LabelBoostMove), "+15%") << "the base speed of 5 and the season's 10";
  EXPECT_EQ(Text(dialog->LabelBoostCompass), "+10%");
  EXPECT_EQ(Text(dialog->LabelBoostResource), "+25%");
  EXPECT_NE(Text(dialog->LabelRewardsBody).find("1 season eggs"), std::string::npos) << Text(dialog->LabelRewardsBody);
  EXPECT_EQ(Text(dialog->SeasonPrice), "68.00元");
  EXPECT_TRUE(Active(dialog->ButtonBuy));
  EXPECT_FALSE(Active(dialog->Activated));

  // The store is ready and purchases are allowed at this point, so the running transaction is the
  // one thing that can stop the tap.
  busy = true;
  dialog->OnBuyClicked();
  EXPECT_TRUE(store.empty()) << "a tap during a transaction starts nothing";
  busy = false;
  // The first tap meets a store that is not ready and the second a ready one. The expected vector
  // holds both outcomes in that order, and nothing from the earlier tap.
  storeReady = false;
  dialog->OnBuyClicked();
  storeReady = true;
  dialog->OnBuyClicked();
  EXPECT_EQ(store, (std::vector<std::string>{"not-ready:replace", "buy"}));
  // With the store ready again, the refusal comes from the purchase permission alone. It goes out
  // through ui.showDialog as a one-button dialog and not through the store callbacks.
  purchasesAllowed = false;
  dialog->OnBuyClicked();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), ModalDialog1ButtonDefinition_UGUI::kPrefabName);
  EXPECT_EQ(modes.back(), PopupAdditionMode::REPLACE);
  // The "buy" above started a purchase, but no result was reported, so the pass must not be owned
  // yet.
  EXPECT_FALSE(RoyalPassManager::HasGoldPass());
}

TEST_F(RoyalPassDialogs, InTheSeasonBeaconTestTheHeaderNamesTheBeaconUntilItsTopLevelAndTheSeasonsEndHidesTheDialog) {
  world.inBeaconTest = true;
  LiveSeason();
  // The dialog is opened twice because its header is compared at two beacon levels.
  const auto open = [this] {
    return Show<Component_UGUI_ModalSeasonPurchase>(ModalDialogDefinition::Create(Component_UGUI_ModalSeasonPurchase::kTemplateName));
  };
  auto* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->LabelHeader), "Level up the season beacon for better rewards");
  dialog->OnCloseClicked();
  // Gives the closed dialog a frame to leave before the same template is opened again.
  Seconds(0.1);
  // The top level equals the number of entries in levels, not that number minus one.
  world.beaconLevel = static_cast<std::int32_t>(world.levels.size());
  dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->LabelHeader), "Season One Gold Pass") << "the season's title at the beacon's top level";
  // The season ends while the dialog is open: it hides within a second.
  world.now = kEnd + 10;
  Seconds(1.2);
  EXPECT_EQ(testing_support::ShownDialog<Component_UGUI_ModalSeasonPurchase>(), nullptr);
}

TEST_F(RoyalPassDialogs, ABoughtPassOpensTheCelebrationAFailureChangesNothing) {
  LiveSeason();
  auto* dialog = Show<Component_UGUI_ModalSeasonPurchase>(ModalDialogDefinition::Create(Component_UGUI_ModalSeasonPurchase::kTemplateName));
  ASSERT_NE(dialog, nullptr);
  // A failure reported while the dialog is open must leave it open, ask for no other dialog and
  // grant no pass.
  RoyalPassManager::GoldPassPurchaseFailed("Season pass purchase failed: store_error_error");
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(RoyalPassManager::HasGoldPass());

  RoyalPassManager::GoldPassPurchaseSuccess();
  EXPECT_TRUE(RoyalPassManager::HasGoldPass());
  // Compares the whole vector, so the celebration has to be the single dialog asked for after the
  // purchase.
  ASSERT_EQ(shown, std::vector<std::string>{"ModalGoldPassActivated"});
  auto* activated = testing_support::SettledDialog<Component_UGUI_ModalGoldPassActivated>();
  ASSERT_NE(activated, nullptr);
  // The two waits make 0.5 and 1.1 seconds, one on either side of the first second in which taps
  // are ignored.
  Seconds(0.5);
  activated->OnTappedAnywhere();
  EXPECT_TRUE(activated->IsShowing()) << "taps within the first second are ignored";
  Seconds(0.6);
  activated->OnTappedAnywhere();
  EXPECT_EQ(testing_support::SettledDialog<Component_UGUI_ModalGoldPassActivated>(), nullptr);
  // The accepted tap closes the celebration and asks for the season's main screen.
  EXPECT_EQ(shown.back(), ModalRoyalPass::kTemplateName);

  // Reopened with the pass owned: the activated mark instead of the buy button.
  auto* again = Show<Component_UGUI_ModalSeasonPurchase>(ModalDialogDefinition::Create(Component_UGUI_ModalSeasonPurchase::kTemplateName));
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(Active(again->ButtonBuy));
  EXPECT_TRUE(Active(again->Activated));
}

// A season with speed rewards of 10 (free) and 7 (gold) over the base of 5: the scale runs 0 to 22.
nlohmann::json SpeedSeason() {
  nlohmann::json record = Record();
  // The energy reward on quest 2 must stay out of the speed scale, whose top is 5 + 10 + 7 = 22.
  record["Quests"] = nlohmann::json::array({Quest(1, 1, 0, 0, Reward("", RT::SpeedBoost, 10), Reward("", RT::SpeedBoost, 7)),
                                            Quest(2, 1, 0, 0, Reward("", RT::Coin, 10), Reward("", RT::EnergyBoost, 3))});
  return record;
}

TEST_F(RoyalPassDialogs, TheBoostScaleShowsItsMarksInWholeStepsAndASecondTapHidesIt) {
  world.record = SpeedSeason();
  LiveSeason();
  struct Case {
    std::size_t labels;
    std::vector<std::string> marks;
  };
  // The inner marks use a whole step and the last mark is the exact top. With five labels there
  // are four steps of 22 / 4, cut to 5, which gives 0, 5, 10, 15 and then 22 where 20 would have
  // followed.
  for (const Case& c : {Case{2, {"+0%", "+22%"}}, Case{5, {"+0%", "+5%", "+10%", "+15%", "+22%"}}}) {
    // A new tooltip for each case, because the test changes its label list and because a tooltip
    // remembers which boost it showed last.
    platform::GameObject* object = engine.InstantiateTemplate(Component_UGUI_BoostInfoTooltip::kTemplateName);
    ASSERT_NE(object, nullptr);
    auto* tooltip = object->GetComponent<Component_UGUI_BoostInfoTooltip>();
    // Done before Show, which spreads the marks over as many labels as the list holds.
    tooltip->LabelBoostPercent.resize(c.labels);
    tooltip->Show(RT::SpeedBoost, {0.0f, 0.0f, 0.0f}, RectTransformPresets::TopCenter);
    std::vector<std::string> marks;
    for (const auto& label : tooltip->LabelBoostPercent) marks.push_back(Text(label));
    EXPECT_EQ(marks, c.marks);
    EXPECT_FLOAT_EQ(tooltip->Fill(), 0.313f) << "nothing claimed: the bar's empty end";
    EXPECT_TRUE(tooltip->ProgressBarSpeed.Get()->gameObject().activeSelf());
    EXPECT_FALSE(tooltip->ProgressBarEnergy.Get()->gameObject().activeSelf());
    EXPECT_EQ(Text(tooltip->LabelBoostName), "Speed boost");
    EXPECT_TRUE(object->activeSelf());
    // Energy after speed switches the tooltip without hiding it; the same boost again hides it.
    tooltip->Show(RT::EnergyBoost, {0.0f, 0.0f, 0.0f}, RectTransformPresets::TopCenter);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(Text(tooltip->LabelBoostName), "Chalice boost");
    EXPECT_TRUE(tooltip->ProgressBarEnergy.Get()->gameObject().activeSelf());
    tooltip->Show(RT::EnergyBoost, {0.0f, 0.0f, 0.0f}, RectTransformPresets::TopCenter);
    EXPECT_FALSE(object->activeSelf());
    // Hiding also forgets the remembered boost, so the next Show of the same type opens the
    // tooltip and does not toggle it away.
    EXPECT_EQ(tooltip->LastShownTooltipId(), -1);
    engine.Destroy(object);
  }
}

TEST_F(RoyalPassDialogs, TheStorageScaleWithoutTheGoldPassShowsAnEmptyBarAndTheTogglerAtOneHundred) {
  world.record = SpeedSeason();
  LiveSeason();
  platform::GameObject* object = engine.InstantiateTemplate(Component_UGUI_BoostInfoTooltip::kTemplateName);
  ASSERT_NE(object, nullptr);
  auto* tooltip = object->GetComponent<Component_UGUI_BoostInfoTooltip>();
  tooltip->Show(RT::StorageBoost, {0.0f, 0.0f, 0.0f}, RectTransformPresets::TopCenter);
  EXPECT_FLOAT_EQ(tooltip->Fill(), 0.313f);
  EXPECT_EQ(Text(tooltip->BoostToggler.Get()->LabelStorageValue), "x1");
  EXPECT_EQ(Text(tooltip->LabelBoostPercent.front()), "x1");
  EXPECT_TRUE(Active(tooltip->ContentGoldPassInactive.front()));
  EXPECT_FALSE(Active(tooltip->ContentGoldPassActive.front()));
  // Needed before the next Show: a second Show of the same boost on an open tooltip would hide it.
  tooltip->Hide();

  RoyalPassManager::GoldPassPurchaseSuccess();
  tooltip->Show(RT::StorageBoost, {0.0f, 0.0f, 0.0f}, RectTransformPresets::TopCenter);
  // The bar's full end mirrors its empty end, so a full scale is 1 - 0.313 = 0.687 of the image
  // and not 1.
  EXPECT_FLOAT_EQ(tooltip->Fill(), 1.0f - 0.313f) << "the pass fills the scale";
  EXPECT_TRUE(Active(tooltip->ContentGoldPassActive.front()));
}

TEST_F(RoyalPassDialogs, AGoldRewardsTooltipNeedsThePassOnlyWithoutItAndResourcesHideTheSubtext) {
  LiveSeason();
  platform::GameObject* object = engine.InstantiateTemplate(Component_UGUI_ItemRewardTooltip::kTemplateName);
  ASSERT_NE(object, nullptr);
  auto* tooltip = object->GetComponent<Component_UGUI_ItemRewardTooltip>();
  // The fifth argument marks a gold reward. The "50" passed as subtext stays hidden because coins
  // are a resource, while "Rare" on the camp object below is shown.
  tooltip->Show("", "Coins", "50", "Spend them in the camp.", true, RT::Coin, 50);
  EXPECT_TRUE(Active(tooltip->ContainerRequiresGoldPass));
  EXPECT_TRUE(Active(tooltip->GoldPassObjects.front()));
  EXPECT_FALSE(tooltip->LabelLevel.Get()->gameObject().activeSelf());
  tooltip->Show("", "Tree", "Rare", "A tree.", false, RT::CampObject, 1);
  EXPECT_FALSE(Active(tooltip->ContainerRequiresGoldPass));
  EXPECT_EQ(Text(tooltip->LabelLevel), "Rare");
  // The same gold reward is shown again, so the owned pass is what removes the hint.
  RoyalPassManager::GoldPassPurchaseSuccess();
  tooltip->Show("", "Coins", "50", "", true, RT::Coin, 50);
  EXPECT_FALSE(Active(tooltip->ContainerRequiresGoldPass)) << "the pass is owned";
}

// Builds one quest in two modes. The progress, the name and the cost are equal in both, so the
// differences in the dialog come from finishNow alone.
std::shared_ptr<SeasonQuestDefinition> QuestDialog(bool finishNow) {
  auto definition = std::make_shared<SeasonQuestDefinition>();
  definition->QuestType = 0;
  definition->CurrentProgress = 2;
  definition->TargetProgress = 3;
  definition->Name = "Merge 3 objects";
  definition->FinishNowMode = finishNow;
  definition->FinishNowCost = 50;
  return definition;
}

TEST_F(RoyalPassDialogs, TheQuestDialogInformsOrFinishesForGemsAndOffersGemsWhenTheyAreShort) {
  LiveSeason();
  auto* info = Show<Component_UGUI_ModalSeasonQuest>(QuestDialog(false));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Text(info->LabelName), "Season quest");
  EXPECT_EQ(Text(info->LabelBody), "Merge 3 objects");
  EXPECT_TRUE(Active(info->ButtonOkay));
  EXPECT_FALSE(Active(info->ButtonFinishNow));
  // The definition carries 2 of 3, yet the label stays hidden in this dialog.
  EXPECT_FALSE(info->QuestIcon.Get()->LabelQuestProgress.Get()->gameObject().activeSelf()) << "no progress shown";
  info->OnCloseClicked();
  Seconds(0.1);

  // Two thirds of quest 1 done: the finish costs 50 gems.
  RoyalPassProgressManager::UpdateQuestProgress(1, 2);
  // Ten gems short of the cost of 50, so the tap must lead to the gem offer and leave the quest
  // alone.
  world.amounts[CurrencyID::Premium] = 40;
  auto* finish = Show<Component_UGUI_ModalSeasonQuest>(QuestDialog(true));
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(Text(finish->LabelName), "Finish now");
  EXPECT_EQ(Text(finish->LabelFinishNowCost), "50");
  EXPECT_FALSE(Active(finish->ButtonOkay));
  EXPECT_TRUE(Active(finish->ButtonFinishNow));
  finish->OnFinishNowClicked();
  EXPECT_EQ(store, std::vector<std::string>{"not-enough-gems"});
  EXPECT_TRUE(finish->IsShowing()) << "short of gems the dialog stays";
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), 1);
  // The dialog is still open and reads the balance again on the tap: 60 - 50 leaves 10, and
  // finishing quest 1 makes quest 2 the active one.
  world.amounts[CurrencyID::Premium] = 60;
  finish->OnFinishNowClicked();
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), 2);
  EXPECT_EQ(world.amounts[CurrencyID::Premium], 10);
  EXPECT_EQ(testing_support::SettledDialog<Component_UGUI_ModalSeasonQuest>(), nullptr);
}

TEST_F(RoyalPassDialogs, TheIntroMarksItselfSeenClosesAtOnceWithoutATeaserAndGoOpensTheScreen) {
  // The intro's template is registered by this test itself, with the fixture's callbacks.
  Component_UGUI_ModalSeasonIntro::RegisterTemplate(engine, ui);
  nlohmann::json record = Record();
  record["Config"]["BigImage"] = "Season_Teaser";
  world.record = record;
  LiveSeason();
  // A precondition: without it the checks after the opening would not prove that the intro set the
  // mark.
  ASSERT_FALSE(RoyalPassManager::HasSeenIntro());
  auto* intro = Show<Component_UGUI_ModalSeasonIntro>(ModalDialogDefinition::Create(Component_UGUI_ModalSeasonIntro::kTemplateName));
  EXPECT_EQ(intro, nullptr) << "the teaser's template is not in the build: closed at once";
  EXPECT_TRUE(RoyalPassManager::HasSeenIntro());

  // Drops the stored integers so that the second opening has to set the seen mark again.
  world.ints.clear();
  // An empty builder is enough, since the test counts one child under the teaser's container and
  // does not look into it.
  engine.RegisterTemplate("Season_Teaser", [](platform::GameObject&) {});
  intro = Show<Component_UGUI_ModalSeasonIntro>(ModalDialogDefinition::Create(Component_UGUI_ModalSeasonIntro::kTemplateName));
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(RoyalPassManager::HasSeenIntro());
  EXPECT_EQ(intro->ContainerTeaserImage.Get()->transform().childCount(), 1);
  // Go with the feature unlocked opens the royal pass screen.
  ASSERT_TRUE(RoyalPassManager::IsFeatureUnlocked());
  intro->OnGoClicked();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), ModalRoyalPass::kTemplateName);
}

// The older season pass dialog is in the build with the season's screens: opened by its definition it
// shows its layout and its close button hides it.
TEST_F(RoyalPassDialogs, TheOlderSeasonPassDialogOpensFromItsDefinitionAndCloses) {
  LiveSeason();
  // The first argument sets PlayBackToFrontAnimation and the second BreakChains.
  // StartFromCurrentQuest is true without being passed.
  auto definition = std::make_shared<ModalSeasonPassDefinition>(true, false);
  EXPECT_TRUE(definition->PlayBackToFrontAnimation);
  EXPECT_FALSE(definition->BreakChains);
  EXPECT_TRUE(definition->StartFromCurrentQuest);
  auto* dialog = Show<Component_UGUI_ModalSeasonPass>(definition);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->ScrollView.Get(), nullptr);
  EXPECT_NE(dialog->BuffStorageLabel.Get(), nullptr);
  dialog->OnCloseClicked();
  Seconds(0.1);
  EXPECT_EQ(testing_support::ShownDialog<Component_UGUI_ModalSeasonPass>(), nullptr);
}

TEST_F(RoyalPassDialogs, TheSpeedTagShowsTheGoldPassSpeedBoostAndATapShowsItsScale) {
  LiveSeason();
  platform::GameObject* object = engine.InstantiateTemplate(Component_UGUI_SeasonPassHUD::kTemplateName);
  ASSERT_NE(object, nullptr);
  // The tag is a part of the HUD's template, so it is reached through the HUD. Shared must then
  // give this same object.
  Component_UGUI_SeasonPassSpeedBoostHUD* tag = object->GetComponent<Component_UGUI_SeasonPassHUD>()->BarBoostSpeed.Get();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(Component_UGUI_SeasonPassSpeedBoostHUD::Shared(), tag);
  engine.Advance(0.1);
  EXPECT_FALSE(Active(tag->ContainerBuff)) << "no tag without the gold pass";
  RoyalPassManager::GoldPassPurchaseSuccess();
  // Called by hand after the purchase, so the check does not depend on a frame being played.
  tag->SetGoldPassStatus();
  EXPECT_TRUE(Active(tag->ContainerBuff));
  EXPECT_EQ(Text(tag->LabelBuff), "5%") << "the pass's base speed boost of 5";
  tag->OnClick();
  // The tap goes through ui.showBoostInfoAt, which this fixture records without opening a tooltip.
  EXPECT_EQ(boostsShown, std::vector<SeasonQuestRewardType>{RT::SpeedBoost});
}

}  // namespace
}  // namespace ashvale
