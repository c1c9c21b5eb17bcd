// The moderation dialogs as the player sees them: the report dialog's reasons, detail and sending,
// the warning and ban notices with the ban's countdown, and the block-or-report and block-or-unblock
// dialogs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/ServiceLocator.h"
#include "core/TermTable.h"
#include "features/social/Component_NGUI_ModalBlockOrReport.h"
#include "features/social/Component_NGUI_ModalReport.h"
#include "features/social/Component_NGUI_ModalReportReceived.h"
#include "features/social/ModalBlockOrReportDefinition.h"
#include "features/social/ModalBlockUnBlockDefinition.h"
#include "features/social/ModerationDialogs.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "support/DialogScene.h"
#include "support/PictovellServiceDouble.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using testing::HasSubstr;
using testing::Not;
using Pictovell::UserStateData;

// A whole number of seconds, so the casts to int64 that build the ban end times below lose
// nothing.
constexpr double kNow = 1'800'000'000.0;

// Runs the real dialogs on an engine with doubles for the service and the server clock. The report
// manager, popup queue, service locator and analytics listener are process-wide, so what SetUp
// installs there TearDown has to undo, or one test would leak into the next.
class ModerationDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each listed term reads as its own key, so the tests can expect a key where the player would
    // see text. A test that needs real wording loads its own terms.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Report_Desc", "Dialogs/Report_Option2", "Dialogs/Report_Option5", "Dialogs/Report_Option_Others",
         "Dialogs/Block_Report_Question", "Dialogs/Block_Reporting_User_Already_Reported", "Dialogs/Block_Desc",
         "Dialogs/Unblock_Report_Desc", "Dialogs/Friend_Unblock_Button"}));
    platform::LocalizationRuntime::MarkInitialized();
    PictovellReportManager::Instance().ResetForTests();
    PictovellReportManager::Instance().SetEnabledForTests(true);
    engine.clock().SetUtcNowSeconds(kNow);
    ServiceBatch batch;
    batch.Add<IPictovellService>(service);
    batch.Add<ITimerService>(clock);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    ModerationDialogs::RegisterTemplates(engine);
    // Flattens an event to "name screen type", for example "ui ban_received_popup visible". Find
    // gives a pointer to a value that may itself be empty, hence the double test; a missing part
    // becomes an empty string and leaves its space behind.
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      const AnalyticsEventData::Value* screen = event.data.Find("screen");
      const AnalyticsEventData::Value* button = event.data.Find("type");
      events.push_back(event.name + " " + (screen && *screen ? **screen : "") + " " +
                       (button && *button ? **button : ""));
    });
    friendModel->Name = "Mossy";
    friendModel->NimbrelId = "n-42";
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture does. Removing it
    // first also keeps the closing of dialogs below out of events.
    AnalyticsRecorder::Listen(nullptr);
    PopupManager::CloseAll();
    PictovellReportManager::Instance().ResetForTests();
    ServiceLocator::Instance().Destroy();
  }
  // The small slack absorbs rounding in the summed steps: ten additions of 0.1 give slightly less
  // than 1.0, and without it Step(1.0) would run an eleventh frame.
  void Step(double seconds, double dt = 0.1) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt) engine.Advance(dt);
  }
  // Puts the dialog in front of anything waiting and runs half a second of frames before looking
  // for it. Callers check for null, and those that read a countdown must allow for that half
  // second.
  template <class T>
  T* Open(std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
    Step(0.5);
    return testing_support::ShownDialog<T>();
  }
  // Looks both among the waiting definitions and at the current one. The current definition counts
  // only while a dialog is really on show, so one left over after closing is not taken for an open
  // dialog.
  bool Queued(const char* name) const {
    for (const auto& definition : PopupManager::Queue())
      if (definition->PrefabName == name) return true;
    const auto& current = PopupManager::CurrentDefinition();
    return current && current->PrefabName == name && testing_support::ShownDialog();
  }
  std::string Dump() { return platform::UIDump::Text(engine); }

  platform::Engine engine;
  // Built from the engine, so it must stay declared after it; members are destroyed in reverse,
  // which takes the scene down while the engine still lives.
  testing_support::DialogScene scene{engine};
  // Shared with the service locator, so a test can script answers and read back what was sent
  // through the same object the dialogs use.
  std::shared_ptr<testing_support::PictovellServiceDouble> service =
      std::make_shared<testing_support::PictovellServiceDouble>();
  std::shared_ptr<testing_support::ServerClockDouble> clock = std::make_shared<testing_support::ServerClockDouble>();
  std::shared_ptr<QVUserModel> friendModel = std::make_shared<QVUserModel>();
  std::vector<std::string> events;
};

TEST_F(ModerationDialogsTest, TheReportDialogPreselectsTheFirstReasonAndSendsOnlyWithADetailOfMoreThanSpaces) {
  ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
      "Script/Report_Desc": {"en": "Report {0}?"}, "Dialogs/Report_Option2": {"en": "Rude name"}}})",
                                      "report terms"));
  // The manager opens the dialog itself here, so Open is not used and the frames are run by hand.
  PictovellReportManager::Instance().ReportMember(*friendModel);
  Step(0.5);
  auto* report = testing_support::ShownDialog<Component_NGUI_ModalReport>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->reportLabel->text(), "Report [c][851205]Mossy[-][/c]?");
  const std::string dump = Dump();
  for (const char* row : {"FriendReportReason0", "FriendReportReason1", "FriendReportReason2"})
    EXPECT_THAT(dump, HasSubstr(row));
  EXPECT_THAT(dump, Not(HasSubstr("FriendReportReason3")));
  // Collected in child order, so the first entry stands for the topmost reason in the list.
  std::vector<bool> selected;
  for (platform::Transform* row : report->reportListParent->transform().children())
    selected.push_back(row->gameObject().GetComponent<Component_NGUI_FriendReportReason>()->IsSelected());
  EXPECT_EQ(selected, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(report->SelectedReason(), "inappropriate_name");
  EXPECT_THAT(dump, HasSubstr("Rude name"));

  struct Case {
    const char* detail;
    bool enabled;
  };
  // Two different rules meet here. The button needs some character other than a space, and a tab
  // is enough; the placeholder goes as soon as there is any text. Three spaces therefore hide the
  // placeholder but leave the button disabled.
  for (const Case& c : {Case{"   ", false}, Case{"", false}, Case{"a", true}, Case{"\t", true}, Case{" x ", true}}) {
    report->detailInput->SetValue(c.detail);
    EXPECT_EQ(report->reportButton->isEnabled(), c.enabled) << "'" << c.detail << "'";
    EXPECT_EQ(report->detailPlaceholderLabel->gameObject().activeSelf(), std::string(c.detail).empty());
  }
  report->detailInput->SetValue("rude words");
  report->OnReportUserClicked();
  ASSERT_EQ(service->reports.size(), 1u);
  EXPECT_EQ(service->reports[0].kind, "user");
  EXPECT_EQ(service->reports[0].id, "n-42");
  EXPECT_EQ(service->reports[0].reason.id, "inappropriate_name") << "the first reason, never clicked";
  // The text sent is the reason's id, not the "Rude name" label the player reads.
  EXPECT_EQ(service->reports[0].reason.text, "inappropriate_name");
  EXPECT_EQ(service->reports[0].reason.userText, "rude words");
  Step(1.0);
  EXPECT_FALSE(Queued(ModalReportDefinition::kPrefabName));
  EXPECT_EQ(testing_support::ShownDialogName(), ModalReportOkay::kPrefabName);
}

TEST_F(ModerationDialogsTest, TheReasonClickedLastIsSentAndAFailedReportShowsTheFailureNotice) {
  service->outcome = testing_support::PictovellServiceDouble::Outcome::Fail;
  auto* report = Open<Component_NGUI_ModalReport>(
      std::make_shared<ModalReportDefinition>(ReportType::User, "n-42", "Mossy"));
  ASSERT_NE(report, nullptr);
  auto& rows = report->reportListParent->transform().children();
  ASSERT_EQ(rows.size(), 3u);
  // Clicking the third row and then the second shows that the selection moves: only the last click
  // counts, and the preselected first row is released.
  rows[2]->gameObject().GetComponent<Component_NGUI_FriendReportReason>()->OnReasonClicked();
  rows[1]->gameObject().GetComponent<Component_NGUI_FriendReportReason>()->OnReasonClicked();
  EXPECT_TRUE(rows[1]->gameObject().GetComponent<Component_NGUI_FriendReportReason>()->IsSelected());
  EXPECT_FALSE(rows[0]->gameObject().GetComponent<Component_NGUI_FriendReportReason>()->IsSelected());
  report->OnReportUserClicked();
  EXPECT_TRUE(service->reports.empty()) << "no detail, nothing sent";
  // Hands the detail straight to the dialog's change handler, without going through the input
  // field. The refused click before it has left the dialog usable.
  report->OnReasonDetailChanged("camp");
  report->OnReportUserClicked();
  ASSERT_EQ(service->reports.size(), 1u);
  EXPECT_EQ(service->reports[0].reason.id, "offensive_camp");
  // No frame runs between the click and these checks, so the failed answer must queue the notice
  // and remove the report dialog within the call itself.
  EXPECT_TRUE(Queued(ModalGeneric1ButtonDefinition::kPrefabName));
  EXPECT_FALSE(Queued(ModalReportDefinition::kPrefabName));
}

TEST_F(ModerationDialogsTest, ReportingFromTheBlockOrReportDialogLeavesNeitherQueuedAfterSending) {
  auto* choice = Open<Component_NGUI_ModalBlockOrReport>(
      std::make_shared<ModalBlockOrReportDefinition>(friendModel, [] {}));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->profileNameLabel->text(), "Mossy");
  EXPECT_EQ(choice->actionLabel->text(), "Dialogs/Block_Report_Question");
  EXPECT_TRUE(choice->reportButton->isEnabled());
  // A second block-or-report waiting behind, as a double tap would leave it.
  PopupManager::Show(std::make_shared<ModalBlockOrReportDefinition>(friendModel, [] {}), PopupAdditionMode::STACK);
  choice->OnReportUserClicked();
  Step(0.5);
  auto* report = testing_support::ShownDialog<Component_NGUI_ModalReport>();
  ASSERT_NE(report, nullptr);
  report->detailInput->SetValue("a");
  report->OnReportUserClicked();
  Step(1.0);
  EXPECT_FALSE(Queued(ModalReportDefinition::kPrefabName));
  // Covers both the dialog the report was started from and the duplicate behind it, since Queued
  // looks at the waiting ones too.
  EXPECT_FALSE(Queued(ModalBlockOrReportDefinition::kPrefabName));
  ASSERT_EQ(service->reports.size(), 1u);
}

TEST_F(ModerationDialogsTest, APlayerReportedWithinTheDayCannotBeReportedAgainFromTheBlockOrReportDialog) {
  // Keyed by the same id as friendModel's NimbrelId, which is how the dialog recognises the
  // player.
  service->reported["n-42"] = true;
  auto* choice = Open<Component_NGUI_ModalBlockOrReport>(
      std::make_shared<ModalBlockOrReportDefinition>(friendModel, [] {}));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->actionLabel->text(), "Dialogs/Block_Reporting_User_Already_Reported");
  EXPECT_FALSE(choice->reportButton->isEnabled());
}

TEST_F(ModerationDialogsTest, BlockAsksForTheConfirmationWhoseButtonAloneRunsTheAction) {
  int blocked = 0;
  auto* choice = Open<Component_NGUI_ModalBlockOrReport>(
      std::make_shared<ModalBlockOrReportDefinition>(friendModel, [&blocked] { ++blocked; }));
  ASSERT_NE(choice, nullptr);
  // Blocking only swaps in the confirmation, which carries the action along; leaving that by its
  // exit must keep the count at 0.
  choice->OnBlockUserClicked();
  Step(1.0);
  auto* confirm = testing_support::ShownDialog<Component_NGUI_ModalBlockUnBlock>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->description->text(), "Dialogs/Block_Desc");
  EXPECT_EQ(confirm->profileNameLabel->text(), "Mossy");
  EXPECT_FALSE(Queued(ModalBlockOrReportDefinition::kPrefabName)) << "replaced";
  confirm->OnExitClicked();
  EXPECT_EQ(blocked, 0);
  Step(1.0);
  // The false selects the unblock form, as its texts show. It shares the counter, so a final count
  // of 1 proves that this button alone ran an action.
  auto* unblock = Open<Component_NGUI_ModalBlockUnBlock>(
      std::make_shared<ModalBlockUnBlockDefinition>(false, friendModel, [&blocked] { ++blocked; }));
  ASSERT_NE(unblock, nullptr);
  EXPECT_EQ(unblock->description->text(), "Dialogs/Unblock_Report_Desc");
  EXPECT_EQ(unblock->actionButtonLabel->text(), "Dialogs/Friend_Unblock_Button");
  unblock->OnActionButtonClicked();
  EXPECT_EQ(blocked, 1);
}

TEST_F(ModerationDialogsTest, TheBanNoticeCountsDownByTheServerClockAndClosesWhenTheBanEnds) {
  // 86400 + 7200 + 180 = 93780 seconds, shown as 1d 2h 3m. Half a second has gone when the label
  // is read, and plain rounding down of 93779.5 would already show 2m.
  const std::int64_t left = 1 * 86400 + 2 * 3600 + 3 * 60;
  service->held = UserStateData({"b1"}, false, {"other"}, "BANNED", static_cast<std::int64_t>(kNow) + left);
  auto* ban = Open<Component_NGUI_ModalBanReceived>(std::make_shared<ModalBanReceivedDefinition>(*service->held));
  ASSERT_NE(ban, nullptr);
  EXPECT_EQ(ban->countDownLabel->text(), "1d 2h 3m") << "half a second after it opened";
  EXPECT_EQ(ban->reportReasonLabel->text(), "Dialogs/Report_Option_Others");
  EXPECT_EQ(service->userInformed, 1);
  EXPECT_THAT(events, testing::Contains("ui ban_received_popup visible"));
  PopupManager::CloseAll();
  Step(1.0);

  // The server is 10 s behind the device: 59 min 5 s are left by its clock.
  clock->delta = -10.0;
  // The device clock has moved 1.5 s, half a second in Open and one second in Step, and the cast
  // cuts that to kNow + 1. Subtracting 10 puts the end on the server's clock; a countdown by the
  // device's clock would come out ten seconds short.
  const auto ending = static_cast<std::int64_t>(kNow + 1.5) + 59 * 60 + 5 - 10;
  ban = Open<Component_NGUI_ModalBanReceived>(
      std::make_shared<ModalBanReceivedDefinition>(UserStateData({"b2"}, false, {}, "BANNED", ending)));
  ASSERT_NE(ban, nullptr);
  EXPECT_EQ(ban->countDownLabel->text(), "59m 5s");
  // 3530 of the 3545 seconds pass, leaving 15. The minutes stay in the text even at zero.
  Step(58 * 60 + 50);
  EXPECT_EQ(ban->countDownLabel->text(), "0m 15s");
  // One second more than the 15 left, so the end is surely passed.
  Step(16.0);
  EXPECT_EQ(testing_support::ShownDialog<Component_NGUI_ModalBanReceived>(), nullptr) << "closed at zero";
}

TEST_F(ModerationDialogsTest, APermanentBanShowsInfinityAndOneWithoutAnEndShowsDots) {
  struct Case {
    const char* state;
    const char* shown;
  };
  // Neither case has an end time, so the state alone decides between the two texts.
  for (const Case& c : {Case{"BANNED_PERMANENTLY", "\u221E"}, Case{"BANNED", "..."}}) {
    auto* ban = Open<Component_NGUI_ModalBanReceived>(
        std::make_shared<ModalBanReceivedDefinition>(UserStateData(c.state, std::nullopt)));
    ASSERT_NE(ban, nullptr) << c.state;
    EXPECT_EQ(ban->countDownLabel->text(), c.shown);
    Step(3.0);
    // Compares with the pointer from Open, so a notice that closed and opened again would not
    // pass.
    EXPECT_EQ(testing_support::ShownDialog<Component_NGUI_ModalBanReceived>(), ban) << "stays open";
    PopupManager::CloseAll();
    Step(1.0);
  }
}

TEST_F(ModerationDialogsTest, TheWarningNoticeTellsTheServiceItWasSeenAndShowsTheReason) {
  service->held = UserStateData({"w1"}, false, {"spam"}, "WARNED", std::nullopt);
  auto* warning = Open<Component_NGUI_ModalReportReceived>(
      std::make_shared<ModalReportReceivedDefinition>(*service->held, std::string()));
  ASSERT_NE(warning, nullptr);
  // This id is shown as it came, whereas "other" in the ban notice turns into a term key.
  EXPECT_EQ(warning->reportReasonLabel->text(), "spam");
  EXPECT_EQ(service->userInformed, 1);
  EXPECT_THAT(events, testing::Contains("ui warn_received_popup visible"));
  EXPECT_FALSE(PictovellReportManager::Instance().ShouldWarnPlayer()) << "asked again after being told";
  PopupManager::CloseAll();
  Step(1.0);
  warning = Open<Component_NGUI_ModalReportReceived>(std::make_shared<ModalReportReceivedDefinition>(
      Pictovell::GroupStateData({"g1"}, false, {"inappropriate_name"}, "WARNED", "den-1"), "den-1"));
  ASSERT_NE(warning, nullptr);
  // For a group the acknowledgement is recorded under the group's id, not just counted.
  EXPECT_EQ(service->groupInformed, (std::vector<std::string>{"den-1"}));
}

}  // namespace
}  // namespace ashvale
