// The live event dialog of the older toolkit as the player sees it (UI dumps): the track and the
// points of the current tier, every tier reached, the locked requirement, events of one or two
// tiers, the play button into the event's level and the dialog closing itself once the event ends.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/DialogScene.h"

#include "support/AllocationCount.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Dialog = Component_NGUI_ModalLiveEvent;

std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// The shape FeaturesFlagService::OnLoad is handed here: SetUp gives it a fresh record, TearDown a
// null one.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// Starts from the shipped harvest event and replaces its id, dates, power threshold and tiers. The
// teaser began two hours ago and the event one hour ago, so it is live as long as endFromNow is
// positive; -10 gives an event that ended ten seconds ago.
Json Record(const std::vector<int>& thresholds, std::int64_t endFromNow = 86400) {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_dialog";
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = Now() + endFromNow;
  record["CustomParameters"]["dragonPowerThreshold"] = 25;
  record["RewardData"]["Tiers"] = Json::array();
  const char* rewards[] = {"Chest_Red_1", "Dreamflower_3", "Magic_Coin_2_Root", "Magic_Coin_3_Root"};
  // Thresholds must rise, as a definition with falling tiers is refused. Reward names repeat after
  // four: a fifth threshold would get Chest_Red_1 again.
  for (std::size_t i = 0; i < thresholds.size(); ++i)
    record["RewardData"]["Tiers"].push_back(Json{{"Tier", thresholds[i]}, {"RewardObjectID", rewards[i % 4]}});
  return record;
}

class LiveEventDialog : public ::testing::Test {
 protected:
  // First member, so it is in place before SetUp loads the content terms and is destroyed after
  // the engine and the event manager.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    QVEventManager::Services services;
    // The hooks capture the fixture and read its members when called, so a test can change
    // dragonPower or level after SetUp and before Open.
    services.campDragonPower = [this] { return dragonPower; };
    services.totalDragonPower = [this] { return dragonPower; };
    services.currentLevelId = [this] { return level; };
    // Entering a level is recorded and reported as successful; no level is loaded.
    services.enterLevel = [this](const std::string& id) {
      entered.push_back(id);
      return true;
    };
    eventManager.emplace(services);
  }
  void TearDown() override {
    // The service is reached through Instance() and outlives the fixture, so the record loaded in
    // SetUp is replaced by null.
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  // The event with its save record at these points, and its dialog opened as the map's button does.
  Dialog* Open(const Json& record, int points) {
    // The order matters: the response is finalized, the event is made current, its save record is
    // looked up through that current event, and the points are written before the popup opens, so
    // the dialog's first layout already sees them. Without a save record the points are skipped
    // and the dialog opens regardless.
    const auto definition =
        std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    if (SaveData_Event* save = QVEventManager::GetEventSaveDataForCurrentEvent()) save->m_eventProgress = points;
    QVEventManager::ShowLiveEventPopup(PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Dialog>();
  }
  // The dump's line of the named object; "" when it is not shown.
  std::string Line(const std::string& name) const {
    // The name is searched with a space on both sides, so "Label" does not match inside
    // "TitleLabel"; the first match wins. The result runs from the name to the end of its line: in
    // " Track x\n" the match is at 0 and the newline at 8, which gives the 7 characters "Track x".
    const std::string dump = platform::UIDump::Text(engine);
    const std::size_t at = dump.find(" " + name + " ");
    return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at) - at - 1);
  }
  // The quotes are part of the search, so the whole text must match: "20/100" is not found in a
  // label that reads "120/100".
  static bool Shows(const std::string& line, const std::string& text) {
    return line.find("\"" + text + "\"") != std::string::npos;
  }
  // Steps of a sixtieth of a second: 30 frames are half a second, 60 a full one.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  static std::vector<bool> Completed(const Dialog& dialog) {
    std::vector<bool> ticks;
    for (const auto& disc : dialog.RewardDiscs()) ticks.push_back(disc.Get()->IsCompleted());
    return ticks;
  }
  static std::vector<bool> Highlighted(const Dialog& dialog) {
    std::vector<bool> lights;
    for (const auto& disc : dialog.RewardDiscs()) lights.push_back(disc.Get()->IsHighlighted());
    return lights;
  }

  // Optional because its services are put together in SetUp. Declared before the engine, so it is
  // destroyed after the engine and the scene.
  std::optional<OwnEventManager> eventManager;
  // Mutable so that the const Line can pass the engine to the dump.
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
  std::int32_t dragonPower = 1000;
  std::optional<std::string> level;
  std::vector<std::string> entered;
};

TEST_F(LiveEventDialog, ShowsTheTrackAtTheCurrentTierAndThePlayButtonEntersTheEvent) {
  // 70 points with tiers at 50, 150 and 400: the first tier is passed and 20 of the 100 points
  // between 50 and 150 are gathered, hence "20/100", one completed disc and the second one
  // highlighted.
  Dialog* dialog = Open(Record({50, 150, 400}), 70);
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  EXPECT_TRUE(Shows(Line("ProgressLabel"), "20/100")) << platform::UIDump::Text(engine);
  EXPECT_TRUE(Shows(Line("TitleLabel"), "Harvest Festival")) << Line("TitleLabel");
  EXPECT_TRUE(Shows(Line("Label"), "Play")) << platform::UIDump::Text(engine);
  EXPECT_EQ(Line("EntryRequirement"), "");
  EXPECT_EQ(Line("RewardsCollectedContainer"), "");
  EXPECT_NE(Line("Track"), "");
  EXPECT_EQ(dialog->ProgressDividers().size(), 2u);
  EXPECT_EQ(dialog->ProgressFullWidth(), 234) << "the track's 260 toolkit pixels less its margin";
  EXPECT_EQ(Completed(*dialog), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Highlighted(*dialog), (std::vector<bool>{false, true, false}));
  // Fill: floor(78 x 1 + 0.2 x 78) = 93 pixels from the track's left edge (three tiers of 78).
  EXPECT_EQ(Dialog::FillWidth(dialog->DividerDistance(), 234, 1, 20, 100), 93);
  EXPECT_EQ(dialog->progressFillImage.Get()->width(), 93);
  // The first two tiers take 50 + 100 points, which is the second threshold.
  EXPECT_EQ(dialog->GetTotalResourceUntilTier(2), 150);
  // The discs stand at the dividers and one spacing past the last.
  const auto x = [&](std::size_t i) { return dialog->RewardDiscs()[i].Get()->transform().position().x; };
  EXPECT_FLOAT_EQ(x(1) - x(0), x(2) - x(1));
  dialog->OnAffirmativeButtonClick();
  EXPECT_EQ(entered, std::vector<std::string>{"Level_Event_Harvest_1"});
  // Half a second lets the dialog finish closing after the click.
  Frames(30);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
}

TEST_F(LiveEventDialog, EveryTierReachedShowsTheCollectedRewardsInsteadOfTheTrack) {
  // Exactly the last threshold: reaching it is enough to complete the tier, and no disc is left to
  // highlight as the current one.
  Dialog* dialog = Open(Record({50, 150, 400}), 400);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(Line("RewardsCollectedContainer"), "") << platform::UIDump::Text(engine);
  EXPECT_TRUE(Shows(Line("RewardsCollectedLabel"), "All rewards collected!"));
  EXPECT_EQ(Line("Track"), "");
  EXPECT_EQ(Completed(*dialog), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Highlighted(*dialog), (std::vector<bool>{false, false, false}));
}

TEST_F(LiveEventDialog, LockedEventsShowTheRequirementAndTheButtonOnlyCloses) {
  // Below the 25 that Record asks for, and set before Open because the dialog reads it through the
  // services.
  dragonPower = 3;
  Dialog* dialog = Open(Record({50, 150, 400}), 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shows(Line("EntryRequirementLabel"), "Reach 25 Dragon Power to play!")) << platform::UIDump::Text(engine);
  EXPECT_TRUE(Shows(Line("Label"), "Okay"));
  dialog->OnAffirmativeButtonClick();
  EXPECT_TRUE(entered.empty());
}

TEST_F(LiveEventDialog, InsideTheEventLevelTheButtonReadsOkay) {
  // The player already stands in the event's level. Dragon power stays at 1000, so "Okay" comes
  // from the level here and not from a locked event.
  level = "Level_Event_Harvest_1";
  Dialog* dialog = Open(Record({50, 150, 400}), 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shows(Line("Label"), "Okay"));
  dialog->OnAffirmativeButtonClick();
  EXPECT_TRUE(entered.empty());
}

TEST_F(LiveEventDialog, EventsOfOneOrTwoTiersLayTheirDiscsAlongTheTrack) {
  // The discs are spaced by the track's width of 234 divided by the tiers. One tier: -117 + 234 =
  // 117. Two tiers: -117 + 117 = 0 for the first and 117 for the last.
  for (const std::vector<int>& tiers : {std::vector<int>{100}, std::vector<int>{100, 250}}) {
    SCOPED_TRACE(tiers.size());
    Dialog* dialog = Open(Record(tiers), 120);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->RewardDiscs().size(), tiers.size());
    // The rewards' container lies over the track: local x from -117 to 117.
    const float last = dialog->RewardDiscs().back().Get()->transform().localPosition().x;
    EXPECT_NEAR(last, 117.0f, 0.01f) << "the last disc at the track's end";
    if (tiers.size() == 2) EXPECT_NEAR(dialog->RewardDiscs()[0].Get()->transform().localPosition().x, 0.0f, 0.01f);
    // Closed and given time to go, so that the next pass finds its own dialog and not this one.
    dialog->Hide();
    Frames(30);
  }
}

TEST_F(LiveEventDialog, ClosesItselfWithinASecondOnceTheEventIsOver) {
  Dialog* dialog = Open(Record({50, 150, 400}, 600), 0);
  ASSERT_NE(dialog, nullptr);
  const std::string left = Line("TimeLeftLabel");
  EXPECT_NE(left, "");
  // 70 frames are about 1.17 seconds, enough for one refresh to run while the event still has
  // minutes left; the dialog must survive it.
  Frames(70);
  ASSERT_NE(testing_support::ShownDialog(), nullptr) << "still live";
  // The clock passes the end: the next refresh closes the dialog.
  eventManager->Manager().SetCurrentEventForTests(std::make_shared<QVEventDefinition>(
      std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(Record({50, 150, 400}, -10)))));
  // 65 frames are about 1.08 seconds, so a once-a-second refresh falls within them.
  Frames(65);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
}

TEST_F(LiveEventDialog, TheOnceASecondRefreshAllocatesNothing) {
#ifndef ASHVALE_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocations are counted by the sanitizer builds";
#else
  Dialog* dialog = Open(Record({50, 150, 400}), 70);
  ASSERT_NE(dialog, nullptr);
  dialog->UpdatePopup();  // the first refresh keeps its strings
  // Without the counter installed, a count of 0 would prove nothing.
  ASSERT_TRUE(testing_support::AllocationCount::Installed());
  testing_support::AllocationCount count;
  // The refresh is called directly, not through engine frames, so the count covers nothing else.
  for (int i = 0; i < 50; ++i) dialog->UpdatePopup();
  EXPECT_EQ(count.Stop(), 0);
  // Checked after Stop(), since building the dump allocates strings of its own.
  EXPECT_NE(Line("TimeLeftLabel"), "");
#endif
}

}  // namespace
}  // namespace ashvale::liveevents_test
