// The beacon live-event dialogs as the player sees them: the rows centred on the dialog, the
// rewards at the current and the next beacon level, a beacon level-up since the last look played
// out frame by frame with the claimed rewards kept, and the quick event's preview of the main event.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/liveevents/ui/Modal_LiveEvent_Beacon.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "save/PersistencyService.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/AllocationCount.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Dialog = Modal_LiveEvent_Beacon;
using Reward = Modal_LiveEvent_Beacon_Reward;

// The engine clock is set to this value and the event times are offsets from it, so the results do
// not depend on the day the tests run.
constexpr std::int64_t kNow = 1'900'000'000;
// Beacon levels count from 0, so the rewards cover levels 0 to 5, and a beacon level of 6 lies
// past the last one.
constexpr int kLevels = 6;

// The argument for FeaturesFlagService::OnLoad: SetUp passes an empty record, TearDown a null one.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// Puts level and tier into the name, so a failed comparison shows which one was wrong: level 2,
// tier 4 is "Lv2_T4".
std::string Template(int level, int tier) { return "Lv" + std::to_string(level) + "_T" + std::to_string(tier); }

// A live event of the tiers, each with a reward per beacon level ("Lv<level>_T<tier>").
Json Record(int tiers, const std::string& id = "evt_beacon") {
  // Starts from a shipped event, so every field not replaced below keeps a realistic value.
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = id;
  // Teaser two hours ago, start one hour ago, end a day ahead: at kNow the event is live. Tests
  // that need a countdown overwrite the start.
  record["TeaserStartDateTimestamp"] = kNow - 7200;
  record["StartDateTimestamp"] = kNow - 3600;
  record["EndDateTimestamp"] = kNow + 86400;
  record["RewardData"]["Tiers"] = Json::array();
  // Tier i = 1 gets the threshold 20, the base reward "Lv0_T1" and a list from "Lv0_T1" to
  // "Lv5_T1", one entry per beacon level.
  for (int i = 0; i < tiers; ++i) {
    Json perLevel = Json::array();
    for (int level = 0; level < kLevels; ++level) perLevel.push_back(Json{{Template(level, i), 1}});
    record["RewardData"]["Tiers"].push_back(
        Json{{"Tier", 10 * (i + 1)}, {"RewardObjectID", Template(0, i)}, {"RewardObjectIDPerLevel", perLevel}});
  }
  return record;
}

class BeaconEventDialog : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  // The clock comes first because the event times are judged against it. Templates and reward
  // definitions must be registered before a test opens a dialog.
  void SetUp() override {
    engine.clock().SetUtcNowSeconds(static_cast<double>(kNow));
    // Built with an empty list of adapters, so it has no store behind it; the tests read the seen
    // level back through this same object.
    preferences = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    PlainDialogTemplates::Register(engine);
    QVEventManager::Services services;
    // Both powers are far above the threshold of 40 that the quick-event test sets.
    services.campDragonPower = [] { return 1000; };
    services.totalDragonPower = [] { return 1000; };
    eventManager.emplace(services);
    // Reads beaconLevel when called, so a test can set the level after SetUp as long as it does so
    // before opening the dialog. It captures the fixture and is therefore reset in TearDown.
    QVEventBeaconRewards::SetBeaconLevelSource([this](FeatureBeaconType) { return beaconLevel; });
    EventScreenServices screens;
    // Feeds the dialog from the same field as the level source above; the rewards and the level
    // shown would disagree if the two differed.
    screens.beaconProgress = [this](FeatureBeaconType) {
      BeaconLevelProgress progress;
      progress.Level = beaconLevel;
      return progress;
    };
    screens.beaconData = [](FeatureBeaconType) {
      FeatureBeaconExperiment data;
      data.Levels = std::vector<FeatureBeaconLevelExperiment>(kLevels);
      return std::optional<FeatureBeaconExperiment>(data);
    };
    LiveEventScreens::RegisterTemplates(engine, EventScreenServices::Make(std::move(screens)));
    // Ten tiers is the longest record used here, so 6 x 10 names cover each reward a record can
    // ask for. An undefined name leaves its icon empty.
    for (int level = 0; level < kLevels; ++level)
      for (int tier = 0; tier < 10; ++tier) Define(Template(level, tier));
    for (int tier = 0; tier < 4; ++tier) Define("Claimed_" + std::to_string(tier));
  }
  // The definitions table is static, so the names added by this fixture are taken out again. One
  // test removes a name itself, so Remove is also called here for a name already gone.
  void TearDown() override {
    for (const std::string& name : defined) MatchObjectDefinition::Definitions.Remove(name);
    QVEventBeaconRewards::SetBeaconLevelSource(nullptr);
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
    ServiceLocator::Instance().Destroy();
  }
  void Define(const std::string& name) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = name;
    MatchObjectDefinition::Definitions.Set(name, definition);
    defined.push_back(name);
  }
  // Makes the record the current event, then writes points and claimed rewards into its save data.
  // That order matters, because the save data is looked up through the current event. Returns the
  // definition so that a test can compare against it.
  std::shared_ptr<QVEventDefinition> Load(const Json& record, int points, const EventRewardList& claimed = {}) {
    auto definition =
        std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    SaveData_Event* save = QVEventManager::GetEventSaveDataForCurrentEvent();
    // An EXPECT, since ASSERT cannot be used in a function that returns a value; the check below
    // then keeps a null save from being written to.
    EXPECT_NE(save, nullptr);
    if (save) {
      save->m_eventProgress = points;
      save->m_rewardMap = claimed;
    }
    return definition;
  }
  // For another dialog pass both the type and its template name, because the defaults belong
  // together. The callers check the result for null before they use it.
  template <class D = Dialog>
  D* Open(const char* name = Dialog::kTemplate) {
    PopupManager::Show(ModalDialogDefinition::Create(name), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<D>();
  }
  // Steps at 60 frames a second instead of one long jump, so delays and animations run through
  // their frames. Rounding in the sum can add one frame.
  void Seconds(double seconds) {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) engine.Advance(1.0 / 60.0);
  }
  // Anchored x positions in row order. An empty row gives an empty list, so the tests check the
  // row's size before they take front() or back().
  static std::vector<float> Positions(const std::vector<Reward*>& row) {
    std::vector<float> xs;
    for (const Reward* reward : row) xs.push_back(reward->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition().x);
    return xs;
  }
  static std::vector<std::string> Templates(const std::vector<Reward*>& row) {
    std::vector<std::string> names;
    for (const Reward* reward : row) names.push_back(reward->TemplateName());
    return names;
  }

  // Optional because the manager is built from services that exist only in SetUp. Being declared
  // before the engine and the scene, it is destroyed after them.
  std::optional<OwnEventManager> eventManager;
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
  std::shared_ptr<PersistencyService> preferences;
  std::vector<std::string> defined;
  std::int32_t beaconLevel = 0;
};

TEST_F(BeaconEventDialog, TheRowsAreCentredForTenAndForFiveTiersAndAFirstOpeningPlaysNoLevelUp) {
  struct Case {
    int tiers;
    float first;
    float last;
  };
  // Both cases put the rewards 110 apart: ten have nine gaps, 990 / 9, and five have four gaps,
  // 440 / 4.
  for (const Case& c : {Case{10, -495.0f, 495.0f}, Case{5, -165.0f, 275.0f}}) {
    SCOPED_TRACE(c.tiers);
    testing_support::DialogScene again(engine);
    // Without this the second case would find the level stored by the first one and would no
    // longer be a first opening.
    preferences->Remove(Dialog::DB_CACHE_KEY);
    beaconLevel = 1;
    Load(Record(c.tiers, "evt_rows_" + std::to_string(c.tiers)), 25);
    Dialog* dialog = Open();
    ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
    Seconds(0.5);
    const auto current = dialog->Row(dialog->currentLevelRewardsContainer);
    const auto next = dialog->Row(dialog->nextLevelRewardsContainer);
    ASSERT_EQ(current.size(), static_cast<std::size_t>(c.tiers)) << "no level-up: one row each";
    ASSERT_EQ(next.size(), static_cast<std::size_t>(c.tiers));
    EXPECT_FLOAT_EQ(Positions(current).front(), c.first);
    EXPECT_FLOAT_EQ(Positions(current).back(), c.last);
    // Equal x positions keep each next-level reward straight under the current one of the same
    // tier.
    EXPECT_EQ(Positions(current), Positions(next));
    // 25 points: tiers 0 and 1 done, tier 2 next; the rewards at level 1 and, one row down, level 2.
    EXPECT_TRUE(current[1]->IsClaimed());
    EXPECT_TRUE(current[2]->IsNext());
    EXPECT_EQ(current[3]->TemplateName(), Template(1, 3));
    EXPECT_EQ(next[3]->TemplateName(), Template(2, 3));
    EXPECT_TRUE(next[3]->IsLocked());
    EXPECT_EQ(preferences->GetInt(Dialog::DB_CACHE_KEY, -1), 1) << "the level is stored as seen";
    // Closes the dialog and gives it a few frames, so the next case does not open on top of it.
    dialog->Hide();
    Seconds(0.1);
  }
}

TEST_F(BeaconEventDialog, ALevelUpFromTwoToThreeKeepsTheClaimedRewardsAndMovesTheNewLevelUp) {
  // The stored level 2 against the beacon's 3 is what makes this opening a level-up, so it has to
  // be written before Open.
  preferences->SetInt(Dialog::DB_CACHE_KEY, 2, PreferenceFlush::Now);
  beaconLevel = 3;
  // 45 points pass the thresholds 10, 20, 30 and 40, hence four claimed rewards. Their names
  // differ from the tier templates, which shows that the row takes them from the save data; the
  // amount 2 shows that amounts come along.
  const EventRewardList claimed = {{"Claimed_0", 1}, {"Claimed_1", 1}, {"Claimed_2", 2}, {"Claimed_3", 1}};
  Load(Record(10), 45, claimed);
  Dialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The first pass: the old row (level 2) over the new one (level 3).
  Seconds(0.5);
  auto current = dialog->Row(dialog->currentLevelRewardsContainer);
  auto next = dialog->Row(dialog->nextLevelRewardsContainer);
  ASSERT_EQ(current.size(), 10u);
  // Tiers 0 to 3 show what was claimed, and the rest show the rewards of level 2, the level last
  // seen.
  EXPECT_EQ(Templates(current), (std::vector<std::string>{"Claimed_0", "Claimed_1", "Claimed_2", "Claimed_3",
                                                          Template(2, 4), Template(2, 5), Template(2, 6), Template(2, 7),
                                                          Template(2, 8), Template(2, 9)}));
  EXPECT_EQ(current[2]->Amount(), 2);
  EXPECT_TRUE(current[3]->IsClaimed());
  EXPECT_EQ(next[4]->TemplateName(), Template(3, 4));
  // The label counts from 1 while levels count from 0, so level 2 reads "3" and level 3 reads "4".
  EXPECT_EQ(dialog->currentBeaconLevelValue.Get()->text(), "3") << "the old level is shown first";
  // After the delay the unclaimed old rewards leave and the new ones move up.
  Seconds(0.8);
  // The rows are fetched again after each wait because the dialog swaps rewards between the
  // passes; pointers from an earlier fetch may no longer belong to the row.
  current = dialog->Row(dialog->currentLevelRewardsContainer);
  next = dialog->Row(dialog->nextLevelRewardsContainer);
  EXPECT_EQ(current[4]->LeavingWith(), current[4]->removeAnim);
  EXPECT_EQ(current[3]->LeavingWith(), "") << "claimed rewards stay";
  EXPECT_EQ(next[4]->LeavingWith(), next[4]->moveUpAnim);
  // The slots of tiers 0 to 3 stay with the claimed rewards, so the new rewards for those tiers
  // have nowhere to move up to and fade instead.
  EXPECT_EQ(next[0]->LeavingWith(), next[0]->dissapearAnim);
  EXPECT_EQ(dialog->currentBeaconLevelValue.Get()->text(), "4");
  // The second pass: the new level in the current row, level 4 below.
  Seconds(3.0);
  current = dialog->Row(dialog->currentLevelRewardsContainer);
  next = dialog->Row(dialog->nextLevelRewardsContainer);
  // Only the unclaimed part has changed from level 2 to level 3. Tier 4 is next, as 45 points lie
  // between 40 and 50.
  EXPECT_EQ(Templates(current), (std::vector<std::string>{"Claimed_0", "Claimed_1", "Claimed_2", "Claimed_3",
                                                          Template(3, 4), Template(3, 5), Template(3, 6), Template(3, 7),
                                                          Template(3, 8), Template(3, 9)}));
  EXPECT_TRUE(current[4]->IsNext());
  ASSERT_EQ(next.size(), 10u) << "the old next row left";
  // The next row is made from the tiers alone, so it starts with level 4's own reward where the
  // current row has a claimed one.
  EXPECT_EQ(next[0]->TemplateName(), Template(4, 0));
  EXPECT_EQ(next[9]->TemplateName(), Template(4, 9));
  // The level-up has replaced the stored 2 with 3.
  EXPECT_EQ(preferences->GetInt(Dialog::DB_CACHE_KEY, -1), 3);
  // The points bar: 5 of 10 in tier 4, over a fixed ten tiers.
  EXPECT_EQ(dialog->progressLabel.Get()->text(), "5/10");
  // Four full tiers and half of the fifth: (4 + 5/10) / 10 = 0.45.
  EXPECT_FLOAT_EQ(dialog->progressFillImage.Get()->fillAmount(), 0.45f);
}

TEST_F(BeaconEventDialog, AtTheLastBeaconLevelTheMaxLevelGroupTakesTheNextRowsPlace) {
  // The beacon data has six entries, 0 to 5, so at level 6 no next level is left to show.
  beaconLevel = kLevels;
  Load(Record(5), 0);
  Dialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->maxLevelGroup.Get()->activeSelf());
  EXPECT_FALSE(dialog->nextLevelRewardsGroup.Get()->activeSelf());
}

TEST_F(BeaconEventDialog, AMissingRewardTemplateLeavesAnEmptyIconAndTheRestOfTheRowIsDrawn) {
  // The beacon level is 0 here, so this is the name that the second tier asks for. It has to go
  // before the dialog is opened.
  MatchObjectDefinition::Definitions.Remove(Template(0, 1));
  Load(Record(3), 0);
  Dialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Seconds(0.3);
  const auto current = dialog->Row(dialog->currentLevelRewardsContainer);
  // The tier keeps its slot even without a template, so the rewards after it keep their index and
  // place.
  ASSERT_EQ(current.size(), 3u);
  EXPECT_EQ(current[1]->rewardImage.Get()->CachedPrefab(), "");
  EXPECT_EQ(current[2]->rewardImage.Get()->CachedPrefab(), Template(0, 2));
}

TEST_F(BeaconEventDialog, TheQuickDialogInTheCountdownShowsItsRowAndTheMainEventsRewardsWithTierZeroNext) {
  Json main = Record(10, "evt_main");
  // Both events start in an hour, which puts the quick dialog into its countdown.
  main["StartDateTimestamp"] = kNow + 3600;
  main["CustomParameters"]["dragonPowerThreshold"] = 40;
  Json quick = Record(5, "evt_quick");
  quick["StartDateTimestamp"] = kNow + 3600;
  auto mainEvent =
      std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(main)));
  auto quickEvent =
      std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(quick)));
  // Set directly and not through Load, because the main and the quick event must be installed
  // together and Load handles one event.
  eventManager->Manager().SetCurrentEventForTests(mainEvent, QVEventManager::EventFetchStatus::Success, quickEvent);
  auto* dialog = Open<Modal_LiveQuickEvent_Beacon>(Modal_LiveQuickEvent_Beacon::kQuickTemplate);
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  Seconds(0.5);
  const auto row = dialog->Row(dialog->currentLevelRewardsContainer);
  const auto preview = dialog->Row(dialog->mainLevelRewardsContainer);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_FLOAT_EQ(Positions(row).front(), -187.5f) << "125 apart";
  ASSERT_EQ(preview.size(), 10u);
  // The preview keeps the main dialog's spacing of 110 for ten tiers, while the quick event's own
  // row uses 125.
  EXPECT_FLOAT_EQ(Positions(preview).front(), -495.0f);
  // No points have been written for the main event, so its first tier is the next one and nothing
  // is claimed.
  EXPECT_TRUE(preview[0]->IsNext());
  EXPECT_FALSE(preview[0]->IsClaimed());
  EXPECT_TRUE(dialog->GrindingBeaconGroup.Get()->activeSelf());
  EXPECT_FALSE(dialog->PlayButton.Get()->activeSelf());
  // The number is the dragonPowerThreshold set above; searching for the whole tag checks the value
  // and its highlight together.
  EXPECT_NE(dialog->DescLabel.Get()->text().find("<color=#ffdd15>40</color>"), std::string::npos)
      << dialog->DescLabel.Get()->text();
}

// The time left reads as the event screens format a span after "Ends in" (or, before the start,
// "Starts in"), refreshed as the clock moves and left alone while its text stays; once the dialog has
// shown a text as long, a refresh that changes it allocates nothing.
TEST_F(BeaconEventDialog, TheTimeLeftFollowsTheClockAndItsRefreshAllocatesNothing) {
  // Start and end are offsets in seconds from kNow, and the term is the text expected in front of
  // the span.
  struct Case {
    const char* name;
    std::int64_t startFromNow;
    std::int64_t endFromNow;
    const char* term;
  };
  // A day and an hour to go: the text passes from days and hours down to seconds alone.
  constexpr std::int64_t kToGo = 90000;
  // Each case has 90,000 seconds until its boundary, the end for the live event and the start for
  // the countdown, so the same clock steps serve both.
  for (const Case& c : {Case{"live", -3600, kToGo, "Script/EndsIn"},
                        Case{"countdown", kToGo, kToGo + 86400, "Script/StartsIn"}}) {
    SCOPED_TRACE(c.name);
    testing_support::DialogScene again(engine);
    // The case before has moved the clock almost to its boundary; it must go back before this
    // record is loaded.
    engine.clock().SetUtcNowSeconds(static_cast<double>(kNow));
    Json record = Record(5, std::string("evt_time_") + c.name);
    record["StartDateTimestamp"] = kNow + c.startFromNow;
    record["EndDateTimestamp"] = kNow + c.endFromNow;
    const auto event = Load(record, 0);
    Dialog* dialog = Open();
    ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
    Seconds(1.5);
    const platform::TextLabel* label = dialog->timeLeftLabel.Get();
    ASSERT_NE(label, nullptr);
    // Recomputed from the event at each call, so it follows the clock. The state decides whether
    // the span runs to the start or to the end.
    const auto expected = [&] {
      const bool countdown = event->GetEventState() == QVEventDefinition::EventState::Countdown;
      return HudText(c.term) + " " +
             QVEventDefinition::FormatTimeSpan(countdown ? event->GetTimeUntilEventStarts()
                                                         : event->GetTimeUntilEventEnds());
    };
    // The steps sit on both sides of the unit changes: 3,601 s later leaves 86,399, just under a
    // day, and 86,401 s later leaves 3,599, just under an hour. The last leaves 1 s, so the state
    // does not change on the way.
    for (const std::int64_t later : {std::int64_t{0}, std::int64_t{1}, std::int64_t{3601}, std::int64_t{86399},
                                     std::int64_t{86401}, std::int64_t{89000}, kToGo - 30, kToGo - 1}) {
      engine.clock().SetUtcNowSeconds(static_cast<double>(kNow + later));
      // Called directly with no frame in between, so the text belongs to exactly the clock value
      // just set.
      dialog->UpdatePopup();
      EXPECT_EQ(label->text(), expected()) << later << " s later";
    }
    const int writes = label->textWrites();
    dialog->UpdatePopup();
    EXPECT_EQ(label->textWrites(), writes) << "the same text is not set again";
#ifdef ASHVALE_COUNTS_ALLOCATIONS
    // Without the counting hook in place, a count of 0 would prove nothing.
    ASSERT_TRUE(testing_support::AllocationCount::Installed());
    testing_support::AllocationCount count;
    // From 999 down to 950 seconds left, 16:39 to 15:50, so each of the 50 refreshes has a new
    // text. Longer texts were shown before, so the label already has the room.
    for (int second = 1; second <= 50; ++second) {
      engine.clock().SetUtcNowSeconds(static_cast<double>(kNow + 89000 + second));
      dialog->UpdatePopup();
    }
    // Counting stops before expected() is called, since that builds strings of its own.
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(label->textWrites(), writes + 50) << "minutes and seconds: a new text every second";
    EXPECT_EQ(label->text(), expected());
#endif
    dialog->Hide();
    Seconds(0.1);
  }
}

}  // namespace
}  // namespace ashvale::liveevents_test
