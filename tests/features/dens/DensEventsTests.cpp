// The dens' events panel against the loopback game server's den, frame by frame: the loading, no-event
// and event groups by the live event's state, the den score against the score rewards (only the
// den's own records count), the board fetch failing, the competition updates for another
// tournament, the rows by the members' rights and a departed owner, the member popup of a row,
// the "open" report of the panel's own fetch and the countdown's pace.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DensFixture.h"
#include "core/TextFormat.h"
#include "features/dens/DensViewEvents.h"
#include "features/dens/DensViewMemberInfo.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Panel = DensUI::DensPanelType;
using Popup = DensUI::DensPopupType;
using Api = QVNakamaCompetitionApi;
using State = DensViewEvents::EventState;
using BoardPtr = DensViewEvents::BoardPtr;
// Given to the loopback server as the den's metadata; the raw string spares escaping its quotes.
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":1,"em":"b0,1;p0,0;f0,0;s0,0","mo":"","blk":null})";
// A fixed present for the synced clock. The event's start and end are counted from it, so the
// countdown does not depend on the machine's time.
constexpr std::int64_t kNow = 1'900'000'000;

// The den lives on the loopback server, but the event, the synced clock and the board fetch come
// from the fields of this fixture. A test changes a field, then refreshes the panel or runs frames
// to see the effect.
class DensEventsTest : public DensScreensFixture {
 protected:
  // The base fixture is set up first and torn down last; the panel's services are added on top of
  // it and removed before it goes.
  void SetUp() override {
    DensScreensFixture::SetUp();
    DensViewEvents::Services services;
    services.eventFetchInProgress = [this] { return fetchInProgress; };
    services.loadedEvent = [this]() -> std::optional<DensViewEvents::EventInfo> { return event; };
    services.syncedNowSeconds = [this] { return syncedNow; };
    // Plain seconds make the expected texts easy to work out, 7200 giving "7200s". A time already
    // past becomes "0s" here.
    services.formatTimeSpan = [](std::int64_t seconds) { return std::to_string(seconds < 0 ? 0 : seconds) + "s"; };
    // The ids are kept so that tests can count the fetches and compare the id asked for with the
    // panel's active tournament. The task is already finished with whatever answer holds at the
    // call.
    services.fetchLeaderboard = [this](std::string id, QVEventType) {
      fetchedIds.push_back(id);
      return platform::Task<RpcResponseT<BoardPtr>>::FromResult(answer);
    };
    // Folds a report into one string, so "evt_den:open:2/4" reads as second place among four
    // records.
    services.sendEventLeaderboard = [this](const std::string& id, const std::string& action, std::int32_t rank,
                                           std::int32_t count) {
      reports.push_back(id + ":" + action + ":" + std::to_string(rank) + "/" + std::to_string(count));
    };
    // Counts the loads by name, which shows whether the panel loads an icon again needlessly, and
    // uses the name as the sprite so that a test can read which icon is set.
    services.loadTemplateIcon = [this](platform::Image& image, const std::string& name) {
      ++iconLoads[name];
      image.SetSprite(name);
    };
    DensViewEvents::SetServices(std::move(services));
  }
  void TearDown() override {
    // The lambdas hold the fixture's address, so they are dropped before anything else is taken
    // down.
    DensViewEvents::SetServices({});
    DensScreensFixture::TearDown();
  }

  // The player and two others in the player's den: "Lead" the leader, "Helper" an admin, the player a
  // plain member.
  void Den() {
    // The order matters: the den is made with its leader, and its id is needed to add the other
    // two. The last argument of AddDenMember is the rank, 1 for the admin and 2 for the plain
    // member.
    lead = OtherPlayer("device-lead", 50);
    helper = OtherPlayer("device-helper", 30);
    server.SetUserProfile(playerId, "Me", R"({"dragon_power":20})");
    denId = server.AddDen(lead, "Hollow", kMeta);
    server.AddDenMember(denId, helper, 1);
    server.AddDenMember(denId, playerId, 2);
  }

  // A live den competition with score rewards 100, 250 and 500.
  static DensViewEvents::EventInfo Event(State state) {
    DensViewEvents::EventInfo info;
    info.id = "evt_den";
    info.name = "Harvest";
    info.type = QVEventType::WishingWell;
    // The state is set on its own and not worked out from the times below, so an event given as
    // Finished still ends 7200 seconds after kNow until a test moves the clock.
    info.state = state;
    Api::CompetitionConfig config;
    config.PrimaryType = 3;
    config.EventId = std::string("evt_den");
    config.LeaderboardType = 1;
    config.ScoreType = 1;
    config.StartTime = kNow - 3600;
    config.EndTime = kNow + 7200;
    // In rising order, so the first threshold above a score is the nearest one.
    config.ScoreRewards = std::vector<Api::RewardItem>{{100, "Reward_100"}, {250, "Reward_250"}, {500, "Reward_500"}};
    info.competition = config;
    // This icon turns up beside the subscore of each row, where the rows test looks for "Coin".
    info.wishCostIcon = "Coin";
    return info;
  }

  std::shared_ptr<LeaderboardRecord> Record(const std::string& owner, std::int64_t score, std::int32_t rank,
                                            const std::string& group) {
    auto record = std::make_shared<LeaderboardRecord>();
    record->OwnerId = owner;
    record->Score = score;
    // Tied to the rank so that a row's subscore can be foretold: the first row shows 2.
    record->Subscore = rank * 2;
    record->Rank = rank;
    // The den's id in the metadata is what lets the panel tell its own den's records from others
    // when it adds up the den score.
    record->Metadata = R"({"gid":")" + group + R"("})";
    return record;
  }
  // A board of the records, answered Success.
  void Answer(const std::vector<std::shared_ptr<LeaderboardRecord>>& records) {
    answer = RpcResponseT<BoardPtr>::Create(RpcResponseCode::Success,
                                            std::make_shared<QVNakamaCompetition::Board>("t", records));
  }

  DensViewEvents& EventsPanel() {
    DensUI& ui = Opened();
    // A member's dens open on the chest, which asks for the den's members; their answer refreshes
    // the events panel (a new board fetch), so it is waited for before the panel is looked at.
    if (QVNakamaGroupService::MyGroup())
      EXPECT_TRUE(Pump([this] {
        // Here events is the fixture's list of event names seen so far; the local variable of the
        // same name further down is the panel.
        return std::any_of(events.begin(), events.end(),
                           [](const std::string& seen) { return seen.starts_with("RetrievedMembers:"); });
      }));
    ui.Event_Button_Tab_Events();
    engine.RunFrames(2, 0.016);
    auto* events = dynamic_cast<DensViewEvents*>(ui.View(Panel::Events));
    EXPECT_NE(events, nullptr);
    // The board may still be loading when the tab has opened, so the panel is handed out after its
    // fetch has answered.
    Settle(*events);
    return *events;
  }
  // Frames until the panel's board fetch has answered.
  void Settle(const DensViewEvents& panel) {
    // The wait also ends on a failed answer, since a failure finishes the loading just as a board
    // does.
    EXPECT_TRUE(Pump([&panel] { return !panel.IsLoading(); }));
  }
  // A handle to nothing counts as hidden. This overload hides the base fixture's Shown, which is
  // why the popup check below names that one in full.
  static bool Shown(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeInHierarchy();
  }
  // A missing label reads as an empty text, so a test fails on the comparison and does not crash.
  static std::string TextOf(const platform::Handle<platform::TextLabel>& label) {
    return label.Get() ? label.Get()->text() : std::string();
  }

  bool fetchInProgress = false;
  std::optional<DensViewEvents::EventInfo> event;
  std::int64_t syncedNow = kNow;
  // Until a test calls Answer, the fetch fails. The countdown test leaves it so, as the timer does
  // not need a board.
  RpcResponseT<BoardPtr> answer = RpcResponseT<BoardPtr>::EmptyResponse(RpcResponseCode::NetworkNotReachable);
  std::vector<std::string> fetchedIds;
  std::vector<std::string> reports;
  std::map<std::string, int> iconLoads;
  std::string lead, helper, denId;
};

// One panel goes through all the cases, so each also checks that the group shown before it is
// hidden again. In the first case an event is live while the event fetch runs, and loading has to
// win.
TEST_F(DensEventsTest, TheEventsStateChoosesLoadingNoEventOrTheBoard) {
  Den();
  struct Case {
    const char* name;
    bool fetching;
    // Empty means there is no event at all, which is a different case from an event that is still
    // pending.
    std::optional<State> state;
    bool loading, noEvent, active;
    std::size_t rows;
  };
  const Case cases[] = {
      {"fetch running", true, State::Live, true, false, false, 0},
      {"no event", false, std::nullopt, false, true, false, 0},
      {"pending", false, State::Pending, false, true, false, 0},
      {"countdown", false, State::Countdown, false, true, false, 0},
      {"live", false, State::Live, false, false, true, 3},
      {"finished", false, State::Finished, false, false, true, 3},
  };
  // The owner "gone" is not a member of the den, yet three rows are expected: a record is listed
  // even when its owner cannot be found.
  Answer({Record(lead, 200, 1, "den"), Record(helper, 60, 2, "den"), Record("gone", 40, 3, "den")});
  DensViewEvents& panel = EventsPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fetchInProgress = c.fetching;
    event.reset();
    if (c.state) event = Event(*c.state);
    panel.Refresh();
    // While the event fetch is running the panel is meant to stay on loading, so there is no
    // finished board to wait for.
    if (!c.fetching) Settle(panel);
    engine.RunFrames(2, 0.5);
    EXPECT_EQ(Shown(panel._loadingContainer), c.loading);
    EXPECT_EQ(Shown(panel._noEventContainer), c.noEvent);
    EXPECT_EQ(Shown(panel._activeEventContainer), c.active);
    // Three rows after Live and still three after Finished: a refresh replaces the rows and does
    // not add to them.
    EXPECT_EQ(panel.Items().size(), c.rows);
    if (c.active) {
      // One tournament: neither page button.
      EXPECT_FALSE(Shown(panel._prevButton));
      EXPECT_FALSE(Shown(panel._nextButton));
      EXPECT_EQ(TextOf(panel._leaderboardNameText), Term("Dialogs/Den_Leaderboard_Title"));
      EXPECT_THAT(Dump(), HasSubstr("\"Harvest\""));
    }
  }
  // A finished event's countdown reads zero.
  syncedNow = kNow + 9000;
  // Each frame is longer than the countdown's 0.98 second pace, so the timer text is certain to
  // have been renewed.
  engine.RunFrames(2, 1.0);
  EXPECT_EQ(TextOf(panel._eventTimerText), "0s");
  EXPECT_THAT(Dump(), HasSubstr("EventTimer TextLabel \"0s\""));
}

TEST_F(DensEventsTest, TheGoalIsTheFirstThresholdAboveTheDensScoreAndOnlyTheDensRecordsCount) {
  Den();
  event = Event(State::Live);
  struct Case {
    const char* name;
    std::int64_t leadScore;
    std::int32_t goal;
    // The score's share of the goal, cut off at the full bar: 300 of 500 gives 0.6 of 700, or 420,
    // and so does 60 of 100. A score of 600 would pass the end and stays at 700.
    float fillWidth;  // of 700
    // At 500 exactly no threshold lies above, so the goal stays at the last one and its icon still
    // shows. The icon is hidden once the score is past it, at 600, though its sprite is kept.
    bool iconShown;
    const char* icon;
  };
  const Case cases[] = {
      {"300 of 100/250/500", 240, 500, 420.0f, true, "Reward_500"},
      {"600: past the last", 540, 500, 700.0f, false, "Reward_500"},
      {"500 exactly: the icon stays", 440, 500, 700.0f, true, "Reward_500"},
      {"60: the first threshold", 0, 100, 420.0f, true, "Reward_100"},
  };
  DensViewEvents* panel = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Another den's record on the list adds nothing.
    Answer(
        {Record(lead, c.leadScore, 1, denId), Record(helper, 60, 2, denId), Record("stranger", 900, 3, "other-den")});
    // The panel is opened once and then refreshed, because the icon counts at the end rely on one
    // panel remembering which icon it has loaded.
    if (!panel) {
      panel = &EventsPanel();
    } else {
      panel->Refresh();
    }
    Settle(*panel);
    // The helper's 60 is added in each case, so the 240 of the first makes 300. Counting the
    // stranger's 900 would make it 1200.
    EXPECT_EQ(panel->DenScore(), c.leadScore + 60);
    EXPECT_EQ(TextOf(panel->_scoreMaxText), TextFormat::Format("{0:n0}", c.goal));
    EXPECT_EQ(TextOf(panel->_scoreActualText), TextFormat::Format("{0:n0}", c.leadScore + 60));
    EXPECT_FLOAT_EQ(panel->_progressFill.Get()->sizeDelta().x, c.fillWidth);
    EXPECT_EQ(Shown(platform::Handle<platform::GameObject>(&panel->_nextRewardIcon.Get()->gameObject())), c.iconShown);
    EXPECT_EQ(panel->_nextRewardIcon.Get()->sprite(), c.icon);
  }
  // Each reward's icon is loaded once per change of id: 500, then 100.
  EXPECT_EQ(iconLoads["Reward_500"], 1);
  EXPECT_EQ(iconLoads["Reward_100"], 1);
  // With an empty list there is no last threshold to fall back on, so the result has to be 0.
  EXPECT_EQ(DensViewEvents::GoalScore({}, 10), 0) << "no thresholds, no goal";
}

TEST_F(DensEventsTest, AFailedFetchShowsNoRowsAndTheFirstThresholdAsTheGoal) {
  Den();
  event = Event(State::Live);
  // The default answer already fails, but the test says so itself, since the failure is what it is
  // about.
  answer = RpcResponseT<BoardPtr>::EmptyResponse(RpcResponseCode::NetworkNotReachable);
  DensViewEvents& panel = EventsPanel();
  EXPECT_TRUE(panel.Items().empty());
  EXPECT_EQ(panel.DenScore(), 0);
  // Without records the score is 0, and the first threshold above it is 100; the bar is then 0 of
  // 100 and has no width.
  EXPECT_EQ(TextOf(panel._scoreMaxText), "100");
  EXPECT_EQ(TextOf(panel._scoreActualText), "0");
  EXPECT_FLOAT_EQ(panel._progressFill.Get()->sizeDelta().x, 0.0f);
  EXPECT_FALSE(Shown(panel._prevButton));
  EXPECT_FALSE(Shown(panel._nextButton));
  EXPECT_FALSE(Shown(panel._loadingContainer));
  EXPECT_TRUE(reports.empty()) << "no report without a board";
}

// The steps build on one another: the one-row board is the starting point, and each update is sent
// to the same panel, first shown and then hidden.
TEST_F(DensEventsTest, AnUpdateForAnotherTournamentIsIgnoredWhileShownAndFillsTheBoardWhileHidden) {
  Den();
  event = Event(State::Live);
  Answer({Record(lead, 10, 1, denId)});
  DensViewEvents& panel = EventsPanel();
  ASSERT_EQ(panel.Items().size(), 1u);
  ASSERT_EQ(fetchedIds.size(), 1u);
  const std::string active = *panel.ActiveTournamentId();
  // The panel's active tournament is the very id it fetched with, so the other id used below is
  // certain to be foreign to it.
  EXPECT_EQ(active, fetchedIds.front());
  // Two records against the one on show, so the row count alone tells whether an update was taken.
  const auto other = std::make_shared<QVNakamaCompetition::Board>(
      "other",
      std::vector<std::shared_ptr<LeaderboardRecord>>{Record(lead, 10, 1, denId), Record(helper, 5, 2, denId)});

  QVNakamaCompetition::Event_UpdatedCompetition().Invoke(RpcResponseCode::Success, "other-tournament", other,
                                                       QVEventType::WishingWell);
  engine.RunFrames(1, 0.016);
  EXPECT_EQ(panel.Items().size(), 1u) << "shown: another tournament's update is ignored";

  // The den chest's updates never reach the panel.
  DensUI::Instance()->Event_Button_Tab_Members();
  engine.RunFrames(1, 0.016);
  // ASSERT, because the steps after this mean nothing if the panel is still on show.
  ASSERT_FALSE(panel.gameObject().activeInHierarchy());
  // Sent while the panel is hidden, when it would accept another tournament's update. The next one
  // differs just in its type and does fill the board, so it is the type that is refused here.
  QVNakamaCompetition::Event_UpdatedCompetition().Invoke(RpcResponseCode::Success, "other-tournament", other,
                                                       QVEventType::DenChest);
  EXPECT_EQ(panel.Items().size(), 1u);
  QVNakamaCompetition::Event_UpdatedCompetition().Invoke(RpcResponseCode::Success, "other-tournament", other,
                                                       QVEventType::WishingWell);
  engine.RunFrames(1, 0.016);
  EXPECT_EQ(panel.Items().size(), 2u) << "hidden: the update fills the board";
  // A failed update comes with no board, so the panel has to clear its rows from the response code
  // without reading the null.
  QVNakamaCompetition::Event_UpdatedCompetition().Invoke(RpcResponseCode::NetworkNotReachable, active, nullptr,
                                                       QVEventType::WishingWell);
  engine.RunFrames(1, 0.016);
  EXPECT_TRUE(panel.Items().empty()) << "a failed update removes the rows";
  EXPECT_TRUE(reports.empty()) << "the player has no record on the board";
}

TEST_F(DensEventsTest, RowsFollowTheMembersRightsAndADepartedOwnerShowsAQuestionMark) {
  Den();
  event = Event(State::Live);
  Answer({Record(lead, 300, 1, denId), Record(playerId, 200, 2, denId), Record(helper, 100, 3, denId),
          Record("departed", 50, 4, denId)});
  DensViewEvents& panel = EventsPanel();
  // The rows are kept as bare pointers through the tap below, so nothing before it may refresh the
  // panel.
  const std::vector<DensLeaderboardItem*> rows = panel.Items();
  // ASSERT, since the loop runs over the rows and would read past the four expected entries if
  // there were more.
  ASSERT_EQ(rows.size(), 4u);
  struct Expect {
    bool member, leader, you, unknown;
    int rankImage;
    const char* name;
  };
  const Expect expected[] = {
      {false, true, false, false, 0, "P-device-lead"},
      {true, false, true, false, 1, "Me"},
      {false, false, false, false, 2, "P-device-helper"},  // an admin shows neither group
      {false, false, false, true, 3, ""},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const DensLeaderboardItem& row = *rows[i];
    EXPECT_EQ(Shown(row._memberObjects[0]), expected[i].member);
    EXPECT_EQ(Shown(row._leaderObjects[0]), expected[i].leader);
    EXPECT_EQ(Shown(row._youObjects[0]), expected[i].you);
    EXPECT_EQ(Shown(row._unknownMemberIcon), expected[i].unknown);
    // All four images are checked, so a row passes when its own shows and the other three do not:
    // rank 1 has image 0 and the fourth row image 3.
    for (int image = 0; image < 4; ++image) EXPECT_EQ(Shown(row._rankImage[image]), image == expected[i].rankImage);
    EXPECT_EQ(TextOf(row._nameText), expected[i].name);
    EXPECT_EQ(TextOf(row._rankText), std::to_string(i + 1));
    EXPECT_EQ(row._subscoreIcon.Get()->sprite(), "Coin");
  }
  EXPECT_EQ(TextOf(rows[0]->_scoreText), "300");
  EXPECT_EQ(TextOf(rows[0]->_subscoreText), "2");
  // The panel's own fetch reports the player's place once.
  EXPECT_THAT(reports, ::testing::ElementsAre("evt_den:open:2/4"));

  // A tap on the second row opens the member popup on that member.
  rows[1]->Event_Select_MemberInfo();
  engine.RunFrames(1, 0.016);
  auto* info = dynamic_cast<DensViewMemberInfo*>(DensUI::Instance()->Popup(Popup::MemberInfo));
  ASSERT_TRUE(DensScreensFixture::Shown(info));
  EXPECT_THAT(Dump(), HasSubstr("\"Me\""));

  // An update of the same board reports nothing more.
  QVNakamaCompetition::Event_UpdatedCompetition().Invoke(RpcResponseCode::Success, *panel.ActiveTournamentId(),
                                                       answer.Data, QVEventType::WishingWell);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DensEventsTest, TheCountdownChangesAtMostOnceEvery098Seconds) {
  Den();
  event = Event(State::Live);
  DensViewEvents& panel = EventsPanel();
  const std::string first = TextOf(panel._eventTimerText);
  EXPECT_EQ(first, "7200s");
  // The text comes from the synced clock, but when it is renewed depends on the time the frames
  // add up to. The clock moves by one second at once, and the label has to lag behind.
  syncedNow += 1;
  engine.RunFrames(5, 0.15);  // 0.75 s
  EXPECT_EQ(TextOf(panel._eventTimerText), first);
  // Seven frames of 0.15 make 1.05 seconds, past 0.98, so the label catches up: 7200 less the one
  // second is 7199.
  engine.RunFrames(2, 0.15);  // past 0.98 s
  EXPECT_EQ(TextOf(panel._eventTimerText), "7199s");
}

}  // namespace
}  // namespace ashvale::testing_dens
