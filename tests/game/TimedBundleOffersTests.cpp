// The timed bundle offers' rules as the dialogs show them: the gem price by the premium state, the
// countdown texts of bundles and duplicate cases, the item list with its counts, the case templates,
// and both dialog forms filled from a bundle (one name label per kind, " x" and the count above one).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/BundleData.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "economy/BundleService.h"
#include "game/offers/Modal_ProgressionDupeOffer.h"
#include "game/offers/Modal_TimedBonus.h"
#include "game/offers/Modal_TimedBundle.h"
#include "game/offers/QVProgressionDupeController.h"
#include "game/offers/TimedBundleOffers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using std::chrono::seconds;

// The time and discount terms in English, for the life of the object: a table and a localisation
// runtime of its own, so the ones before come back when it ends.
class UnitTerms {
 public:
  // The member below is constructed before this body runs, so the JSON is loaded into the table
  // this object owns and not into the one that was there before. A failed load is recorded as a
  // test failure but does not stop the construction, because the ASSERT macros return from the
  // function and cannot be used in a constructor.
  UnitTerms() {
    platform::LocalizationRuntime::MarkInitialized();
    EXPECT_TRUE(TermTable::LoadFromJson(
        R"({"languages": ["en"], "terms": {"Script/Time_Hour_Unit": {"en": "{0}h"}, "Script/Time_Minute_Unit": {"en": "{0}m"},)"
        R"("Script/Time_Second_Unit": {"en": "{0}s"}, "Script/Daily_Quest _Giver_UI_TimeLeft": {"en": "Time left: {0}"},)"
        R"("Script/Discount_Off": {"en": "{0} off"}}})",
        "test terms"));
  }
  UnitTerms(const UnitTerms&) = delete;
  UnitTerms& operator=(const UnitTerms&) = delete;

 private:
  // Destroyed with the object, which is what brings the earlier terms back; a UnitTerms must
  // therefore outlive every check that reads a formatted text.
  testing_support::OwnTerms m_own;
};

// Looks a bundle up in a throwaway service. The hooks for preferences, timers and stats answer
// null and the starter pack hooks give fixed numbers, so no player state enters the result. Awake
// and Start run before the lookup, and the bundle is returned by value because the service ends
// with this function.
BundleData Bundle(const std::string& id) {
  BundleService service(BundleServiceHooks{.preferences = [] { return nullptr; },
                                           .timers = [] { return nullptr; },
                                           .stats = [] { return nullptr; },
                                           .starterPackExpirationTime = [] { return 600; },
                                           .starterPackGemAmount = [] { return 250; }});
  service.Awake();
  service.Start();
  return service.GetBundle(id).value();
}

TEST(TimedBundleOffersTest, TheGemPriceRisesByAHundredPerPremiumStateAndNeverFallsBelowTheCost) {
  const BundleData first = Bundle("TimedBundleChest_1");
  // States 1, 2 and 3 give 100 times the state; 0 and -4 would give 0 and -400 and are held at
  // 100.
  const struct {
    int state;
    int price;
  } cases[] = {{1, 100}, {3, 300}, {0, 100}, {-4, 100}, {2, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(TimedBundleOffers::GetPremiumCostForTimedBundle(first, c.state), c.price);
  }
  // State 2 alone would give 200, so the 500 shows that the floor is the bundle's own cost and not
  // a common minimum.
  EXPECT_EQ(TimedBundleOffers::GetPremiumCostForTimedBundle(Bundle("TimedBundleChest_9"), 2), 500);
}

TEST(TimedBundleOffersTest, CountdownsShowHoursWhileAnHourRemainsAndMinutesAndSecondsBelow) {
  const UnitTerms terms;
  // Hours are a running total with no day unit: 88200 s is 24 h and 30 min. The pair 3600 and 3599
  // marks the edge where the hour part disappears. Below an hour the minutes stay even at zero, as
  // in "0m 45s", while zero and negative spans shrink to a bare "0s".
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {24 * 3600 + 30 * 60, "24h 30m 0s"},  // one day and 30 minutes
      {45, "0m 45s"},
      {3600, "1h 0m 0s"},
      {3599, "59m 59s"},
      {30, "0m 30s"},
      {0, "0s"},
      {-5, "0s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimedBundleOffers::FormatTimeSpanWithUnits(seconds(c.seconds)), c.text);
    // The dupe offer has a formatter of its own that takes seconds as a double; running both over
    // the same cases keeps their texts from drifting apart.
    EXPECT_EQ(Modal_ProgressionDupeOffer::FormatTimeSpanWithUnits(static_cast<double>(c.seconds)), c.text);
  }
}

TEST(TimedBundleOffersTest, ItemsAreCountedByKindInFirstSeenOrderAndABundleWithoutItemsIsReported) {
  const auto counts = TimedBundleOffers::GetItemsAndQuantityFromBundleData(Bundle("TimedBundleChest_1"));
  // The order is part of the expectation: seven items fold into four pairs, the four nests into
  // one, each at the place where its kind first appears.
  EXPECT_EQ(counts, (std::vector<std::pair<std::string, int>>{
                        {"Dreamflower_5", 1}, {"Dragon_Grass_Nest", 4}, {"Dragon_Butterfly_1_Root", 1}, {"MonsterHouse_4", 1}}));
  // Opened after the first lookup, so the message found below can only come from the empty bundle.
  testing_support::LogCapture log;
  EXPECT_TRUE(TimedBundleOffers::GetItemsAndQuantityFromBundleData(BundleData{.ID = "empty"}).empty());
  EXPECT_TRUE(log.Contains("Timed bundle data has no items")) << "the empty bundle is recorded";
}

TEST(TimedBundleOffersTest, CaseTemplatesAreNamedByTheBoughtFlagAndTheItemsSize) {
  MatchObjectDefinition small;
  MatchObjectDefinition large;
  // The small definition is left untouched, so its 1x1 name also pins the default size of a
  // definition.
  large.WidthInTiles = 2;
  large.HeightInTiles = 2;
  EXPECT_EQ(QVProgressionDupeController::CaseTemplate(small, false), "ProgressionDupe_Case_1x1");
  EXPECT_EQ(QVProgressionDupeController::CaseTemplate(small, true), "ProgressionDupe_Case_Purchased_1x1");
  EXPECT_EQ(QVProgressionDupeController::CaseTemplate(large, false), "ProgressionDupe_Case_2x2");
}

class TimedBundleDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    terms = std::make_unique<UnitTerms>();
    TimedBundleDialogs::RegisterTemplates(engine);
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
  }
  // Runs while the engine member still exists, so the scene is taken down before the engine it was
  // built on, and the terms go only after the dialogs that show them.
  void TearDown() override {
    dialogs.reset();
    terms.reset();
  }
  std::unique_ptr<UnitTerms> terms;
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
};

TEST_F(TimedBundleDialogTest, BothFormsListEachKindOnceWithItsCountAndTheGemPrice) {
  const BundleData bundle = Bundle("TimedBundleChest_1");
  PopupManager::Show(std::make_shared<ModalTimedBundleDefinition_UGUI>(bundle), PopupAdditionMode::STACK);
  auto* modern = testing_support::SettledDialog<Modal_TimedBundle_UGUI>();
  ASSERT_NE(modern, nullptr);
  // One label per kind, in the order of the counted list: a single item shows its bare name, and
  // index 1, the nest with four, carries the suffix.
  ASSERT_EQ(modern->names.size(), 4u);
  EXPECT_EQ(modern->names[0].Get()->text(), "Dreamflower_5");
  EXPECT_EQ(modern->names[1].Get()->text(), "Dragon_Grass_Nest x4");
  EXPECT_EQ(modern->buttonLabel.Get()->text(), "100") << "the premium state is unset: GemCost";
  EXPECT_EQ(modern->Discount.Get()->text(), "85% off");
  EXPECT_TRUE(modern->IsGenericOffer());
  EXPECT_FALSE(modern->CustomOfferContainer.Get()->activeSelf());
  modern->Hide();
  // Gives the hidden dialog a second of game time before the older form is shown from the same
  // bundle.
  engine.Advance(1.0);

  PopupManager::Show(std::make_shared<ModalTimedBundleDefinition>(bundle), PopupAdditionMode::STACK);
  auto* older = testing_support::SettledDialog<Modal_TimedBundle>();
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->names[1].Get()->text(), "Dragon_Grass_Nest x4");
  EXPECT_EQ(older->buttonLabel.Get()->text(), "100");
}

TEST_F(TimedBundleDialogTest, ADialogWithoutItemsWarnsAndHidesItself) {
  testing_support::LogCapture log;
  PopupManager::Show(std::make_shared<ModalTimedBundleDefinition_UGUI>(BundleData{.ID = "empty"}),
                     PopupAdditionMode::STACK);
  // Four frames, about 0.07 s, are enough for the dialog to come up, find no items and hide again.
  for (int i = 0; i < 4; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_TRUE(log.Contains("[Modal_TimedBundle_UGUI] Tried to show popup without bundle data!"));
  EXPECT_EQ(testing_support::ShownDialog<Modal_TimedBundle_UGUI>(), nullptr);
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

TEST(TimedBonusTest, TheSleepBonusIsTheClocksReductionPlusThatOfTheClocksBought) {
  // The total is static state shared by all tests, so it is saved here and put back at the end.
  // The check in between is an EXPECT, which lets the restoring line run even when it fails.
  const int before = QVAlarmClockManager::totalSleepReduction();
  QVAlarmClockManager::totalSleepReduction() = 30;  // two clocks bought
  // The 10 is this clock's own reduction: 10 + 30 = 40, put in at both places where the
  // placeholder stands.
  const QVAlarmClock clock("alarm_1", "alarm_bonus_1", "Alarm_Bonus_0", 10, 180, 50);
  EXPECT_EQ(Modal_TimedBonus::TryDoStringSubstitutions("Sleep {SLEEPBONUS}% less, {SLEEPBONUS}!",
                                                       Modal_TimedBonus::TimedBonusType::ALARM, clock),
            "Sleep 40% less, 40!");
  QVAlarmClockManager::totalSleepReduction() = before;
}

}  // namespace
}  // namespace ashvale
