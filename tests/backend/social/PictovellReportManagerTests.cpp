// The report manager: the reporting switch, bans and mutes against the server clock, the change
// event, warnings, the den leader's state, reason texts and the rate of state fetches.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ServiceLocator.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/TermTable.h"
#include "features/social/ModerationDialogDefinitions.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/PictovellServiceDouble.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Manager = PictovellReportManager;
using Pictovell::GroupStateData;
using Pictovell::UserStateData;
using Rights = QVNakamaGroupApi::Member::Rights;

// Device time, in UTC seconds, at which each test starts. Ends of bans and mutes are written as
// offsets from it, so no result depends on the real date.
constexpr double kNow = 1'800'000'000.0;

class ReportManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is one instance for the whole process, so what an earlier test left in it is
    // dropped before this one switches reporting on.
    Manager::Instance().ResetForTests();
    Manager::Instance().SetEnabledForTests(true);
    engine.clock().SetUtcNowSeconds(kNow);
    ServiceBatch batch;
    batch.Add<IPictovellService>(service);
    batch.Add<ITimerService>(clock);
    // A fatal failure here makes the framework skip the test body, so no test asks the manager
    // without its services.
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    // Listening starts before any test calls Init, so a change raised inside Init would be counted
    // too.
    Manager::OnUserStateChange().AddListener(QuorAction<>([this] { ++changes; }));
  }
  void TearDown() override {
    // The manager is reset and the den service ended while the locator still holds its services.
    // The engine and the scene are members, so they outlive all these steps.
    Manager::Instance().ResetForTests();
    groupService.reset();
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }
  // Runs whole frames until the time is covered: Step(2.0) is about 120 frames of 1/60 s. Rounding
  // in the sum can add a frame, so callers stay well clear of the limit they test.
  void Step(double seconds, double dt = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds; t += dt) engine.Advance(dt);
  }
  // Puts the player into den-1 with the given role, which may also be a plain member's. The slot
  // must hold a den service, since the member record is set through it after connecting.
  void LeadADen(Rights role) {
    auto den = std::make_shared<QVNakamaGroupApi::Group>();
    den->Id = "den-1";
    den->Name = "Moss";
    QVNakamaGroupService::ConnectToGroup(den);
    QVNakamaGroupApi::Member me;
    me.Role = role;
    (*groupService)->SetMyMemberForTests(me);
  }

  // The den service of the test (a new start of the game: emplace again).
  std::optional<testing_support::OwnSlot<QVNakamaGroupService>> groupService{std::in_place};
  platform::Engine engine;
  // Built from the engine, so it has to be declared after it; members are destroyed in reverse
  // order.
  testing_support::DialogScene scene{engine};
  // Shared with the locator, so a test can change the answers and read the counters after the
  // services are loaded.
  std::shared_ptr<testing_support::PictovellServiceDouble> service =
      std::make_shared<testing_support::PictovellServiceDouble>();
  std::shared_ptr<testing_support::ServerClockDouble> clock = std::make_shared<testing_support::ServerClockDouble>();
  int changes = 0;
};

TEST_F(ReportManagerTest, WithReportingOffEveryQueryAnswersNoAndNothingIsAskedOrOpened) {
  Manager& manager = Manager::Instance();
  manager.SetEnabledForTests(false);
  // The player is banned without an end and leads a warned den, so each "no" below comes from the
  // switch and not from a lack of data.
  service->held = UserStateData({"t1"}, false, {"other"}, "BANNED", std::nullopt);
  LeadADen(Rights::SuperAdmin);
  service->groups["den-1"] = GroupStateData({"t2"}, false, std::nullopt, "WARNED", "den-1");
  manager.Init(QVNakamaGroupService::Current());
  EXPECT_FALSE(manager.IsBanned());
  EXPECT_FALSE(manager.IsMuted());
  EXPECT_FALSE(manager.ShouldWarnPlayer());
  EXPECT_FALSE(manager.ShouldWarnDen());
  EXPECT_EQ(manager.GetUserState(), std::nullopt);
  EXPECT_EQ(manager.GetDenState(), std::nullopt);
  // Init and six queries have run by now, so a zero shows that the switch is looked at before the
  // service is asked.
  EXPECT_EQ(service->userFetches, 0);
  EXPECT_TRUE(service->groupFetches.empty());
  QVUserModel user;
  user.NimbrelId = "n-7";
  manager.ReportMember(user);
  // Both places are checked, because a dialog could be waiting in the queue or already be the
  // current one.
  EXPECT_TRUE(PopupManager::Queue().empty());
  EXPECT_FALSE(PopupManager::CurrentDefinition());
  // The cooldowns still answer.
  EXPECT_TRUE(manager.CanReportUser(user));
  service->reported["n-7"] = true;
  EXPECT_FALSE(manager.CanReportUser(user));
}

TEST_F(ReportManagerTest, ATimedBanOrMuteCountsUntilItsEndByTheServerClockAndAlwaysWhileTheClockIsUnsynced) {
  struct Case {
    const char* state;
    bool banned, muted;
  };
  // The permanent states get an end as well and are expected to run out at it like the others: the
  // end decides here, not the state's name.
  for (const Case& c : {Case{"BANNED", true, false}, Case{"BANNED_PERMANENTLY", true, false},
                        Case{"MUTED", false, true}, Case{"MUTED_PERMANENTLY", false, true}}) {
    SCOPED_TRACE(c.state);
    Manager::Instance().ResetForTests();
    Manager::Instance().SetEnabledForTests(true);
    engine.clock().SetUtcNowSeconds(kNow);
    clock->dirty = false;
    clock->delta = 100.0;  // the server is 100 s ahead of the device
    // Server time is device time plus 100 s, so an end at kNow + 101 leaves one second. After two
    // seconds of frames the server stands at kNow + 102, past the end.
    service->held = UserStateData({"tag"}, false, std::nullopt, c.state, static_cast<std::int64_t>(kNow) + 101);
    Manager& manager = Manager::Instance();
    EXPECT_EQ(manager.IsBanned(), c.banned);
    EXPECT_EQ(manager.IsMuted(), c.muted);
    // Taken before time moves, so the equal count later shows that the held end was compared with
    // the clock again and no new answer was needed.
    const int fetches = service->userFetches;
    Step(2.0);
    EXPECT_FALSE(manager.IsBanned()) << "the end has passed";
    EXPECT_FALSE(manager.IsMuted());
    EXPECT_EQ(service->userFetches, fetches) << "without a new fetch";
    clock->dirty = true;
    // The ban or mute that had just run out counts again, because an unsynced clock cannot prove
    // that its end has passed.
    EXPECT_EQ(manager.IsBanned(), c.banned) << "an unsynced clock keeps it";
    EXPECT_EQ(manager.IsMuted(), c.muted);
  }
  // Without an end it stays in force.
  Manager::Instance().ResetForTests();
  Manager::Instance().SetEnabledForTests(true);
  clock->dirty = false;
  service->held = UserStateData({"tag"}, false, std::nullopt, "BANNED", std::nullopt);
  EXPECT_TRUE(Manager::Instance().IsBanned());
}

TEST_F(ReportManagerTest, TheChangeEventIsRaisedOncePerChangeOfTheBannedOrMutedFlag) {
  Manager& manager = Manager::Instance();
  service->held = UserStateData("CLEAR", std::nullopt);
  manager.Init(QVNakamaGroupService::Current());
  EXPECT_EQ(changes, 0) << "clear is no change";
  service->Answer(UserStateData({"m1"}, false, std::nullopt, "MUTED", static_cast<std::int64_t>(kNow) + 600));
  EXPECT_EQ(changes, 1);
  // The tag and the end differ from the last answer but the muted flag does not, so the count
  // stays at 1.
  service->Answer(UserStateData({"m2"}, false, std::nullopt, "MUTED", static_cast<std::int64_t>(kNow) + 900));
  EXPECT_EQ(changes, 1) << "another mute is no change";
  service->Answer(UserStateData({"m3"}, false, std::nullopt, "BANNED", std::nullopt));
  // Muted goes off and banned goes on in the same answer, and this counts as one change: 1 becomes
  // 2, not 3.
  EXPECT_EQ(changes, 2);
}

TEST_F(ReportManagerTest, OnlyAWarningNotYetSeenWarnsThePlayer) {
  struct Case {
    const char* state;
    bool informed, warn;
  };
  for (const Case& c : {Case{"WARNED", false, true}, Case{"WARNED", true, false}, Case{"BANNED", false, false},
                        Case{"CLEAR", false, false}}) {
    SCOPED_TRACE(std::string(c.state) + (c.informed ? " informed" : ""));
    // Without the reset the state of the previous case could still be held, since queries in quick
    // succession do not fetch again.
    Manager::Instance().ResetForTests();
    Manager::Instance().SetEnabledForTests(true);
    service->held = UserStateData({"w"}, c.informed, std::nullopt, c.state, std::nullopt);
    EXPECT_EQ(Manager::Instance().ShouldWarnPlayer(), c.warn);
  }
}

TEST_F(ReportManagerTest, OnlyTheDensLeaderHoldsADenStateAndLeavingTheDenDropsIt) {
  Manager& manager = Manager::Instance();
  // The den has a warning ready from the start, so the empty answers for a member and an admin
  // come from the role alone.
  service->groups["den-1"] = GroupStateData({"g"}, false, {"inappropriate_name"}, "WARNED", "den-1");
  for (Rights role : {Rights::Member, Rights::Admin}) {
    LeadADen(role);
    EXPECT_EQ(manager.GetDenState(), std::nullopt);
    EXPECT_FALSE(manager.ShouldWarnDen());
    EXPECT_TRUE(service->groupFetches.empty());
    // Replaces the den service with a new one, so the next role starts outside any den.
    groupService.emplace();
  }
  // Comes after the loop so that the manager is tied to the den service now in the slot, the one
  // whose leave event is raised below.
  manager.Init(QVNakamaGroupService::Current());
  LeadADen(Rights::SuperAdmin);
  EXPECT_TRUE(manager.ShouldWarnDen());
  ASSERT_TRUE(manager.GetDenState());
  EXPECT_EQ(manager.GetDenState()->groupId, "den-1");
  // The player leaves the den: the state goes with it.
  QVNakamaGroupService::DisconnectFromGroup();
  (*groupService)->SetMyMemberForTests(std::nullopt);
  // Raised by hand once the den and the member record are gone, so the manager finds no den when
  // it hears of the leaving.
  QVNakamaGroupService::Current().Event_LeftGroup.Invoke(RpcResponseCode::Success, "den-1");
  EXPECT_FALSE(manager.ShouldWarnDen());
  EXPECT_EQ(manager.GetDenState(), std::nullopt);
}

TEST_F(ReportManagerTest, ReasonTextsComeFromTheirTermsAndAnUnknownReasonShowsAsItIs) {
  ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
      "Dialogs/Report_Option2": {"en": "Rude name"}}})",
                                      "report terms"));
  platform::LocalizationRuntime::MarkInitialized();
  struct Case {
    std::optional<std::string> reasonId;
    const char* shown;
  };
  // "inappropriate_name" leads to the key Dialogs/Report_Option2 and from there to "Rude name".
  // "spam" has no key and comes back unchanged, and a missing reason gives an empty text.
  for (const Case& c : {Case{"spam", "spam"}, Case{"inappropriate_name", "Rude name"}, Case{std::nullopt, ""}}) {
    const UserStateData state({"t"}, false, c.reasonId, "WARNED", std::nullopt);
    EXPECT_EQ(Manager::GetReportReason(state), c.shown) << c.reasonId.value_or("none");
  }
  EXPECT_EQ(Manager::GetReasonLocalizationKey("offensive_camp"), "Dialogs/Report_Option5");
  EXPECT_EQ(Manager::GetReasonLocalizationKey("spam"), "spam");
  // Given a whole reason with an unknown id, the lookup falls back on its second text, "Spam",
  // where the call with the id alone gives back "spam".
  EXPECT_EQ(Manager::GetReasonLocalizationKey(Pictovell::ReportReason{"spam", "Spam", ""}), "Spam");
  ASSERT_EQ(Manager::REPORT_REASONS_USER().size(), 3u);
  EXPECT_EQ(Manager::REPORT_REASONS_USER()[1].id, "offensive_camp");
  EXPECT_EQ(Manager::REPORT_REASONS_DEN()[0].id, "inappropriate_message");
}

TEST_F(ReportManagerTest, AScreenAskingEveryFrameStartsAStateFetchAtMostOnceEvery30Seconds) {
  Manager& manager = Manager::Instance();
  service->held = UserStateData({"b"}, false, std::nullopt, "BANNED", std::nullopt);
  for (int frame = 0; frame < 600; ++frame) {
    EXPECT_TRUE(manager.IsBanned());
    engine.Advance(1.0 / 60.0);
  }
  EXPECT_EQ(service->userFetches, 1) << "600 frames of 10 s";
  // Ten seconds have passed in the loop, so 21 more make 31 and bring the next query just past the
  // 30 second limit.
  Step(21.0);
  (void)manager.IsBanned();
  EXPECT_EQ(service->userFetches, 2) << "past 30 s";
  // After the player was told, the next question asks again.
  manager.RequestStateRefresh();
  (void)manager.ShouldWarnPlayer();
  // No time has passed since the second fetch, so the third shows that a requested refresh
  // overrides the 30 second limit.
  EXPECT_EQ(service->userFetches, 3);
}

}  // namespace
}  // namespace ashvale
