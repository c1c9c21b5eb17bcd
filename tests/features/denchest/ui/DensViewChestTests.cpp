// The den chest panel's rules: the state of what is known (first match wins), the progress
// groups' level labels and bar, and the member rows' order. The panel shown, frame by frame: the
// configuration fetched again a second after it shows without one, the connection issue ten seconds
// on, the countdown to the event's end and what its end asks for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../DenChestFixture.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVNakamaCompetitionApi.h"
#include "core/TermTable.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/ui/DensViewChest.h"
#include "features/denchest/ui/Modal_DenChestInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "support/FriendServiceDouble.h"
#include "support/TermsForTests.h"

namespace ashvale {
namespace {

using State = DenChestPanelState;
using Facts = DensViewChest::Facts;

TEST(DensViewChestRules, TheStateIsTheFirstRuleThatApplies) {
  const struct {
    const char* what;
    Facts facts;
    State state;
  } cases[] = {
      {"a stored chest, even offline", {.claimable = true, .internet = false}, State::ClaimReward},
      {"offline", {.internet = false, .configHeld = true, .eventActive = true}, State::ConnectionIssue},
      {"no configuration", {}, State::NoData},
      {"no event", {.configHeld = true}, State::NoEvent},
      {"leave-blocked",
       {.configHeld = true, .eventActive = true, .leaveBlocked = true, .eligible = true},
       State::LeaveDen},
      {"complete and eligible",
       {.configHeld = true, .eventActive = true, .denCompleted = true, .eligible = true},
       State::WaitToClaim},
      {"complete, not eligible", {.configHeld = true, .eventActive = true, .denCompleted = true}, State::Eligibility},
      {"eligible", {.configHeld = true, .eventActive = true, .eligible = true}, State::InProgress},
      {"not yet eligible", {.configHeld = true, .eventActive = true}, State::Eligibility},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(DenChestPanelStateName(DensViewChest::StateFor(c.facts)), DenChestPanelStateName(c.state));
  }
}

TEST(DensViewChestRules, TheProgressGroupsShowTheLevelsAroundTheDensTotalAndFillTheBarWithinTheLevel) {
  const std::vector<std::int32_t> thresholds{100, 200, 300};
  // A den total of 350 is level 2 with 50 of the next 300.
  const DensViewChest::Progress inProgress =
      DensViewChest::ProgressFor(State::InProgress, thresholds, 2, 120, 350, true);
  EXPECT_EQ(inProgress.currentLevel, 2);
  EXPECT_EQ(inProgress.nextLevel, 3);
  EXPECT_FLOAT_EQ(inProgress.fill, 50.0f / 300.0f);
  // At the top the left end steps back one level and the bar is full.
  const DensViewChest::Progress top = DensViewChest::ProgressFor(State::InProgress, thresholds, 3, 120, 600, true);
  EXPECT_EQ(top.currentLevel, 2);
  EXPECT_EQ(top.nextLevel, 3);
  EXPECT_FLOAT_EQ(top.fill, 1.0f);
  // Not yet eligible: the player's own points over the first threshold, the next level at least 1.
  const DensViewChest::Progress eligibility =
      DensViewChest::ProgressFor(State::Eligibility, thresholds, 0, 40, 90, false);
  EXPECT_EQ(eligibility.nextLevel, 1);
  EXPECT_FLOAT_EQ(eligibility.fill, 0.4f);
  EXPECT_FLOAT_EQ(DensViewChest::ProgressFor(State::Eligibility, {}, 0, 40, 90, false).fill, 0.0f) << "no thresholds";
}

TEST(DensViewChestRules, MembersWithPointsComeFirstThenTheOthersByDragonPower) {
  const auto member = [](const char* id, std::int32_t power) {
    DensViewChest::Member m;
    m.User.id = id;
    m.User.display_name = id;
    m.User.metadata.dragon_power = power;
    return m;
  };
  const DensViewChest::MemberList members{member("weak", 10), member("low", 900), member("strong", 500),
                                          member("top", 1)};
  const std::vector<DensViewChest::Row> rows = DensViewChest::OrderMembers(members, {{"low", 4}, {"top", 30}});
  std::vector<std::string> order;
  std::vector<std::int32_t> points;
  for (const auto& row : rows) {
    order.push_back(row.member.User.id);
    points.push_back(row.points);
  }
  EXPECT_THAT(order, ::testing::ElementsAre("top", "low", "strong", "weak"));
  EXPECT_THAT(points, ::testing::ElementsAre(30, 4, 0, 0));
}

TEST(DenChestInfoText, TheThresholdFillsTheTextAndNoThresholdsLeaveItOut) {
  EXPECT_EQ(Modal_DenChestInfo::InfoText("Earn {0} points", 5), "Earn 5 points");
  EXPECT_EQ(Modal_DenChestInfo::InfoText("Earn {0} points", DenChestConfigManager::NO_THRESHOLD), "Earn  points");
}

// The stored notices the panel asks the friend service for, by code; each list answers empty.
class NoticeRequests final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  void GetRequestsList(std::int32_t code, RequestsCallback done, Callback) override {
    codes.push_back(code);
    if (done) done({});
  }
  std::vector<std::int32_t> codes;
};

constexpr double kStep = 0.1;
constexpr std::int32_t kEndNotice =
    static_cast<std::int32_t>(QVNakamaCompetitionApi::NotificationCode::CompetitionEnd_DenChest);

// The panel on its template over the den chest of the fixture, shown as the dens show it; the game's
// clock and the engine's go on together in fixed steps.
class DensViewChestPanel : public denchest_test::DenChestFixture {
 protected:
  void SetUp() override {
    DenChestFixture::SetUp();
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Time_Second_Unit": {"en": "{0}s"}, "Script/Time_Minute_Unit": {"en": "{0}m"},
        "Script/StarterPack_TimeLeft": {"en": "Time left"}}})",
                                        "test terms"));
    TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(notices);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    DensViewChest::RegisterTemplate(engine);
  }

  DensViewChest& Show() {
    platform::GameObject* root = engine.InstantiateTemplate(DensViewChest::kTemplateName);
    panel = root ? root->GetComponent<DensViewChest>() : nullptr;
    EXPECT_NE(panel, nullptr);
    return *panel;
  }

  // Seconds of play in fixed steps.
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
      Advance(kStep);
      engine.RunFrames(1, kStep);
    }
  }

  State Shown() const { return panel ? panel->State() : State::NotInitialized; }
  std::string TimerText() const { return panel && panel->_timerText.Get() ? panel->_timerText.Get()->text() : ""; }

  testing_support::OwnTerms ownTerms;
  std::shared_ptr<NoticeRequests> notices = std::make_shared<NoticeRequests>();
  DensViewChest* panel = nullptr;
};

// What the re-fetch of a panel shown without a configuration brings, and the states the panel shows
// right after the re-fetch and once the fetch's ten seconds are over.
struct Refetch {
  const char* what;
  std::optional<DenChestExperimentData> fetched;
  State afterRefetch;
  State tenSecondsOn;
};

DenChestExperimentData EndedEvent() {
  DenChestExperimentData ended = denchest_test::Event();
  ended.Config.IsEventActive = false;
  return ended;
}

void PrintTo(const Refetch& c, std::ostream* out) { *out << c.what; }

class DensViewChestRefetch : public DensViewChestPanel, public ::testing::WithParamInterface<Refetch> {};

TEST_P(DensViewChestRefetch, WithoutAConfigurationThePanelFetchesAgainAfterASecondAndShowsWhatTheFetchBrings) {
  const Refetch& c = GetParam();
  experiment.reset();
  StartWithPoints();
  ASSERT_EQ(DenChestConfigManager::GetCurrentEventData(), nullptr);
  Show();
  EXPECT_STREQ(DenChestPanelStateName(Shown()), "NoData");
  experiment = c.fetched;
  Play(0.8);
  EXPECT_STREQ(DenChestPanelStateName(Shown()), "NoData");
  EXPECT_TRUE(refetchTimes.empty()) << "not before a second";
  Play(0.4);
  EXPECT_EQ(refetchTimes.size(), 1u) << "fetched again after a second";
  EXPECT_STREQ(DenChestPanelStateName(Shown()), DenChestPanelStateName(c.afterRefetch));
  Play(9.6);
  EXPECT_STREQ(DenChestPanelStateName(Shown()), DenChestPanelStateName(c.afterRefetch))
      << "the fetch's ten seconds are not over";
  Play(0.4);
  EXPECT_STREQ(DenChestPanelStateName(Shown()), DenChestPanelStateName(c.tenSecondsOn));
  EXPECT_EQ(refetchTimes.size(), 1u) << "one re-fetch";
}

INSTANTIATE_TEST_SUITE_P(
    Fetched, DensViewChestRefetch,
    ::testing::Values(
        Refetch{"nothing: the connection issue once the fetch has had its time", std::nullopt, State::NoData,
                State::ConnectionIssue},
        // A loaded configuration ends the fetch at once.
        Refetch{"a running event", denchest_test::Event(), State::Eligibility, State::Eligibility},
        Refetch{"an event that no longer runs", EndedEvent(), State::NoData, State::NoEvent}),
    [](const ::testing::TestParamInfo<Refetch>& info) {
      return std::string(info.index == 0 ? "Nothing" : info.index == 1 ? "RunningEvent" : "EndedEvent");
    });

TEST_F(DensViewChestPanel, TheTimeLeftCountsDownAndTheEventsEndAsksForTheEndNoticeAndFetchesAgain) {
  // The event ends 11.5 s after the panel shows.
  experiment = denchest_test::Event("E1", denchest_test::kNow - 100, denchest_test::kNow + 12);
  StartWithPoints();
  Advance(0.5);
  Show();
  ASSERT_STREQ(DenChestPanelStateName(Shown()), "Eligibility");
  EXPECT_EQ(panel->_timerTitleText.Get()->text(), "Time left");
  Play(2.0);
  EXPECT_EQ(TimerText(), "9s");
  Play(2.0);
  EXPECT_EQ(TimerText(), "7s");
  Play(7.0);
  EXPECT_EQ(TimerText(), "0s");
  EXPECT_STREQ(DenChestPanelStateName(Shown()), "Eligibility");
  EXPECT_TRUE(notices->codes.empty());
  refetchTimes.clear();
  // The end passes: the panel asks for the stored end notices and fetches its configuration again,
  // which the experiment now gives without a running event.
  experiment->Config.IsEventActive = false;
  Play(0.6);
  EXPECT_THAT(notices->codes, ::testing::ElementsAre(kEndNotice));
  EXPECT_STREQ(DenChestPanelStateName(Shown()), "NoData");
  Play(1.5);
  EXPECT_EQ(refetchTimes.size(), 1u);
  Play(10.0);
  EXPECT_STREQ(DenChestPanelStateName(Shown()), "NoEvent");
  EXPECT_THAT(notices->codes, ::testing::ElementsAre(kEndNotice)) << "asked once";
}

TEST_F(DensViewChestPanel, AHiddenPanelRunsNoCountdownAndNoFetch) {
  experiment.reset();
  StartWithPoints();
  DensViewChest& shown = Show();
  ASSERT_STREQ(DenChestPanelStateName(Shown()), "NoData");
  shown.gameObject().SetActive(false);
  Play(12.0);
  EXPECT_TRUE(refetchTimes.empty());
  EXPECT_STREQ(DenChestPanelStateName(Shown()), "NoData");
}

}  // namespace
}  // namespace ashvale
