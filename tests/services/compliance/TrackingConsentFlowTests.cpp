/*
 * Drives the tracking consent flow of the compliance service from the request to the disposal of
 * its screen, with a scripted system prompt and screens that the tests answer by hand or by timer.
 * The fixture's constructor collects the application events as text maps, and BootWith then starts
 * the service and subscribes to consent changes. A test requests consent with a screen, answers
 * through that screen, and compares disposals, consent changes, events and the script's counters.
 * The collected lists belong to the fixture and outlive a boot, so a test that boots or loops more
 * than once clears what it compares.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ComplianceFixture.h"
#include "core/EventDispatcher.h"
#include "core/QVException.h"
#include "services/compliance/ApplicationPauseNotifier.h"
#include "services/compliance/NMBRAbstractAppleTrackingOnboardingViewController.h"
#include "services/compliance/NMBRCoreComplianceAnalyticsHelper.h"
#include "services/compliance/NMBRMockAppleTrackingOnboardingViewController.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::compliance_test {
namespace {

using Status = AppTrackingAuthorizationStatus;
using Choice = NMBRAppleTrackingOnboardingStatus;
using Disposal = RecordingOnboarding::Disposal;
using testing_support::LogCapture;

// The flow on a device with the prompt, with the events the flow sends ("analytics_event_track")
// as texts.
class TrackingConsentFlowTest : public ComplianceTest {
 protected:
  // The event registrations of the test's own; none at first.
  testing_support::OwnSlot<EventDispatcherListeners> eventListeners;
  // Registers before any boot, so events sent during start-up are caught as well. eventListeners
  // is constructed before this body runs, so the registration goes into the test's own set. The
  // handler captures this and must not be called after the fixture is gone.
  TrackingConsentFlowTest() {
    (void)EventDispatcher::AddEventListener(
        NMBRCoreComplianceAnalyticsHelper::kApplicationEvent,
        EventDispatcher::EventDispatchAction([this](const std::string&, const EventDispatcher::Payload& payload) {
          std::map<std::string, std::string> event;
          // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an
          // entry that holds anything but a std::string is left out. An event without text entries
          // is still recorded, as an empty map.
          for (const auto& [key, value] : payload)
            if (const auto* text = std::any_cast<std::string>(&value)) event[key] = *text;
          events.push_back(event);
        }));
  }

  // The ready count is reset first, so a second boot in one test counts only its own signal, which
  // is there after one frame. The subscription comes last, so changes reported during start-up do
  // not land in the list. A failed ASSERT_EQ leaves only this helper: the subscription is then
  // missing, but the calling test goes on.
  void BootWith(Status status, Status promptAnswer) {
    readySignals = 0;
    WriteContext();
    Boot(Scripted(status, script, promptAnswer));
    Frame();
    ASSERT_EQ(readySignals, 1);
    service->AddOnAppleAppTrackingTransparencyConsentChanged(
        [this](INMBRCoreComplianceService*, Status s) { changes.push_back(s); });
  }

  // The events of one name with one step ("" for any).
  std::vector<std::map<std::string, std::string>> Events(const std::string& name, const std::string& step = "") const {
    std::vector<std::map<std::string, std::string>> found;
    for (const auto& event : events) {
      const auto n = event.find("event_name");
      const auto s = event.find("step");
      // An empty step also matches events that carry no step entry, while a given step needs the
      // entry to be present and equal. The comparisons with end() must come first, since an end
      // iterator cannot be dereferenced.
      if (n != event.end() && n->second == name && (step.empty() || (s != event.end() && s->second == step)))
        found.push_back(event);
    }
    return found;
  }

  // Null until the first BootWith, so read it only after booting. Each boot sets it again, and the
  // loop over the cases relies on its counters starting from zero each time.
  ScriptedTrackingScript* script = nullptr;
  std::vector<Status> changes;
  std::vector<std::map<std::string, std::string>> events;
};

// The flows a player can take from the consent request, each to its end.
TEST_F(TrackingConsentFlowTest, EachWayThroughTheConsentRequestEndsWithItsDisposalAndConsentChange) {
  // One path through the flow: the state at the start, what the player does, and what must be seen
  // afterwards. An empty settingsTo means that the player never left for the settings; a value
  // equal to the old status means a visit that changed nothing.
  struct Case {
    const char* name;
    Status status;
    Status promptAnswer;
    std::optional<Choice> choice;        // none: the screen is never answered
    std::optional<Status> settingsTo;    // the player's change in the settings, if sent there
    int shows;
    int prompts;
    int settingsOpened;
    std::vector<Disposal> disposals;
    std::vector<Status> changes;
    const char* logLine;
  };
  // The first member of a disposal is true only in the row whose flow ran the system prompt. Ok
  // from a denied start opens the settings instead, so that row has 0 prompts and 1 opening. A
  // cancel reports a consent change even when the status stays the same, whereas a visit to the
  // settings that changed nothing reports none.
  const Case cases[] = {
      {"authorised: disposed unshown", Status::Authorized, Status::Authorized, std::nullopt, std::nullopt, 0, 0, 0,
       {{false, Status::Authorized}}, {}, "ATT already requested and allowed."},
      {"denied, Ok, settings changed to authorised", Status::Denied, Status::Denied, Choice::Ok, Status::Authorized, 1,
       0, 1, {{false, Status::Authorized}}, {Status::Authorized},
       "Onboarding UI is active and redirected to Privacy Settings. Finalizing the result."},
      {"denied, Ok, settings left as they were", Status::Denied, Status::Denied, Choice::Ok, Status::Denied, 1, 0, 1,
       {{false, Status::Denied}}, {}, "Application goes to Resume state. In and Out Authorization values are the same."},
      {"not determined, Ok, prompt denied", Status::NotDetermined, Status::Denied, Choice::Ok, std::nullopt, 1, 1, 0,
       {{true, Status::Denied}}, {Status::Denied}, "Requesting authorization..."},
      {"not determined, cancel", Status::NotDetermined, Status::Denied, Choice::Cancel, std::nullopt, 1, 0, 0,
       {{false, Status::NotDetermined}}, {Status::NotDetermined},
       "Onboarding UI returned Cancel for requesting Tracking Authorization. Canceled."},
      {"denied, cancel", Status::Denied, Status::Denied, Choice::Cancel, std::nullopt, 1, 0, 0,
       {{false, Status::Denied}}, {Status::Denied}, "Canceled."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through the whole loop, so each case takes down the previous service and
    // empties the lists. Without this, a consent change from one case would count in the
    // comparison of the next. Clearing after Destroy also drops anything that the teardown itself
    // might report.
    ServiceLocator::Instance().Destroy();
    changes.clear();
    events.clear();
    // Made anew in each pass and before the boot, so a line logged by an earlier case cannot
    // satisfy the check of this one.
    LogCapture log;
    BootWith(c.status, c.promptAnswer);
    const auto onboarding = std::make_shared<RecordingOnboarding>();
    service->RequestUserConsentForAppleAppTrackingTransparency(onboarding);
    if (c.choice) onboarding->Answer(*c.choice);
    if (c.settingsTo) {
      // Back from the settings: the app went to the background and came back with the new answer.
      EXPECT_TRUE(service->IsOnboardingInProgress()) << "the flow waits for the return from the settings";
      engine.SetApplicationPaused(true);
      // The status must change between pause and resume, because the flow compares the status on
      // return with the one it left with: Denied to Authorized reports a change, Denied to Denied
      // reports none.
      script->SetStatus(*c.settingsTo);
      engine.SetApplicationPaused(false);
    }
    EXPECT_EQ(onboarding->shows, c.shows);
    EXPECT_EQ(script->requests, c.prompts);
    EXPECT_EQ(script->preferencesOpened, c.settingsOpened);
    EXPECT_EQ(onboarding->disposals, c.disposals);
    EXPECT_EQ(changes, c.changes);
    EXPECT_FALSE(service->IsOnboardingInProgress());
    EXPECT_FALSE(onboarding->Listened()) << "the service no longer listens to a finished screen";
    EXPECT_TRUE(log.Contains(c.logLine));
  }
}

// The prompt's answer is reported in the funnel: the prompt shown, then its result with the new
// status and the status at start; the onboarding shown on this start is remembered.
TEST_F(TrackingConsentFlowTest, ThePromptAndItsResultAreReportedInTheFunnel) {
  BootWith(Status::NotDetermined, Status::Denied);
  // This first screen is never answered. Showing it is enough to set the preference, but sends no
  // att_funnel event.
  service->RequestUserConsentForAppleAppTrackingTransparency(std::make_shared<RecordingOnboarding>());
  EXPECT_TRUE(preferences->bools["nmbr-compiance-att-onboarding-displayed-app-boot"]);
  EXPECT_TRUE(Events("att_funnel").empty()) << "nothing is asked before the player chose";
  ServiceLocator::Instance().Destroy();
  // The events need no clearing here: the check above found no att_funnel event, so the counts of
  // one below belong to the second start.
  changes.clear();
  BootWith(Status::NotDetermined, Status::Denied);
  const auto onboarding = std::make_shared<RecordingOnboarding>();
  service->RequestUserConsentForAppleAppTrackingTransparency(onboarding);
  onboarding->Answer(Choice::Ok);

  const auto shown = Events("att_funnel", "att_popup_show");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].at("status"), "shown");
  EXPECT_EQ(shown[0].at("source"), "app_start");
  const auto result = Events("att_funnel", "att_popup_result");
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].at("att_status_new"), "denied");
  EXPECT_EQ(result[0].at("att_status_appstart"), "notdetermined");

  // Opening the settings needs no onboarding in progress and reports a funnel step of its own. The
  // script's count of one also shows that the flow above, which went through the prompt, did not
  // open them.
  service->OpenAppleAppTrackingTransparencyPreferencesInSettings();
  EXPECT_EQ(Events("att_funnel", "att_settings_open").size(), 1u);
  EXPECT_EQ(script->preferencesOpened, 1);
}

// One onboarding at a time: a second one is refused and the first goes on untouched.
TEST_F(TrackingConsentFlowTest, ASecondOnboardingWhileOneIsShownIsRefusedAndTheFirstGoesOn) {
  BootWith(Status::NotDetermined, Status::Authorized);
  const auto first = std::make_shared<RecordingOnboarding>();
  const auto second = std::make_shared<RecordingOnboarding>();
  service->RequestUserConsentForAppleAppTrackingTransparency(first);
  // The catch block reads the message and both codes, which EXPECT_THROW would not hand over.
  // Without ADD_FAILURE, a call that returned normally would skip the checks on the error
  // unnoticed.
  try {
    service->RequestUserConsentForAppleAppTrackingTransparency(second);
    ADD_FAILURE() << "the second onboarding was accepted";
  } catch (const QVException& error) {
    EXPECT_STREQ(error.what(), "There is already Apple Tracking Onboarding in progress. Wait for it to finish.");
    EXPECT_EQ(error.Error().ErrorCode, 0);
    EXPECT_EQ(error.Error().SubErrorCode, 0);
  }
  EXPECT_EQ(second->shows, 0);
  EXPECT_TRUE(service->IsOnboardingInProgress());
  first->Answer(Choice::Ok);
  // The outer parentheses are needed, because the preprocessor would otherwise split the macro's
  // arguments at the comma inside the braces.
  EXPECT_EQ(first->disposals, (std::vector<Disposal>{{true, Status::Authorized}}));
  EXPECT_EQ(changes, std::vector<Status>{Status::Authorized});

  // Runs after the first flow has ended, so the exception is about the null screen and not about
  // an onboarding in progress; its type differs from the refusal above.
  EXPECT_THROW(service->RequestUserConsentForAppleAppTrackingTransparency(nullptr), std::invalid_argument);
}

// A screen that cannot open is logged, reported and ended with the current status, so whoever waits
// for its end (the game-data load) goes on; a screen whose disposal throws still ends the flow.
TEST_F(TrackingConsentFlowTest, AScreenThatThrowsIsEndedWithTheCurrentStatusAndTheFlowIsFree) {
  BootWith(Status::Denied, Status::Denied);
  LogCapture log;
  const auto broken = std::make_shared<RecordingOnboarding>();
  broken->throwOnShow = true;
  // The exception from the screen does not reach the caller: this call returns normally, with the
  // screen already disposed.
  service->RequestUserConsentForAppleAppTrackingTransparency(broken);
  EXPECT_TRUE(log.Contains("Cannot show Apple Tracking Onboarding UI due to unexpected exception."));
  EXPECT_EQ(broken->disposals, (std::vector<Disposal>{{false, Status::Denied}}));
  EXPECT_TRUE(changes.empty()) << "no answer came, so no consent change";
  EXPECT_FALSE(service->IsOnboardingInProgress());

  // Uses the same service as the broken screen, so a flow left open by that screen would refuse
  // this one.
  const auto next = std::make_shared<RecordingOnboarding>();
  next->onDispose = [] { throw std::runtime_error("cannot close"); };
  service->RequestUserConsentForAppleAppTrackingTransparency(next);
  next->Answer(Choice::Cancel);
  EXPECT_TRUE(log.Contains("Apple Tracking Onboarding View Controller cannot be disposed and throwed an exception."));
  EXPECT_FALSE(service->IsOnboardingInProgress());
  // The consent change arrives although the disposal threw. It is the only entry, as the broken
  // screen added none.
  EXPECT_EQ(changes, std::vector<Status>{Status::Denied});
}

// The base of the game's screens reports its show, then the player's choice, with its launch
// reason and extra entries.
class ReasonOf final : public INMBRAppleTrackingOnboardingLaunchReason {
 public:
  // This text arrives as the "type" entry of the pre_att_popup events.
  std::string ToAnalyticsEventType() const override { return "retention"; }
};
// The least a concrete screen needs: it counts its displays and passes on a choice made by the
// test, while the reporting is left to the base class.
class ScreenWithExtras final : public NMBRAbstractAppleTrackingOnboardingViewController {
 public:
  ScreenWithExtras() : NMBRAbstractAppleTrackingOnboardingViewController(std::make_shared<ReasonOf>()) {}
  void Dispose(bool, AppTrackingAuthorizationStatus) override {}
  void Choose(Choice choice) { RaiseOnComplete(choice); }
  int displays = 0;

 protected:
  void _Show(INMBRCoreComplianceServiceAppleAppTracking&) override { ++displays; }
  std::optional<NMBRCoreComplianceAnalyticsHelper::EventMap> GetCustomEventDataMap() override {
    // The value is a std::string because the fixture's listener keeps only that type; a bare
    // literal held in a std::any would be a const char* and would be missing from the recorded
    // event.
    return NMBRCoreComplianceAnalyticsHelper::EventMap{{"level", std::string("7")}};
  }
};

TEST_F(TrackingConsentFlowTest, TheScreensBaseReportsItsShowAndThePlayersChoice) {
  BootWith(Status::NotDetermined, Status::Authorized);
  struct Case {
    Choice choice;
    const char* action;
  };
  // Cancel first: it leaves the question open for the next screen.
  for (const Case c : {Case{Choice::Cancel, "close"}, Case{Choice::Ok, "allow"}}) {
    SCOPED_TRACE(c.action);
    events.clear();
    const auto screen = std::make_shared<ScreenWithExtras>();
    service->RequestUserConsentForAppleAppTrackingTransparency(screen);
    screen->Choose(c.choice);
    const auto popup = Events("pre_att_popup");
    ASSERT_EQ(popup.size(), 2u);
    // Compares the whole map, so an additional text entry on the show event would fail too. For
    // the choice, only the action and the type are checked.
    EXPECT_EQ(popup[0], (std::map<std::string, std::string>{
                            {"event_name", "pre_att_popup"}, {"level", "7"}, {"type", "retention"}, {"action", "show"}}));
    EXPECT_EQ(popup[1].at("action"), c.action);
    EXPECT_EQ(popup[1].at("type"), "retention");
    EXPECT_EQ(screen->displays, 1);
  }
}

// The scripted screen answers five seconds of real time after it is shown, whatever the game speed.
TEST_F(TrackingConsentFlowTest, TheScriptedScreenAnswersAfterFiveSecondsOfRealTime) {
  BootWith(Status::NotDetermined, Status::Denied);
  // With the scale at zero game time stands still, so an answer timed by it would never come.
  engine.clock().SetTimeScale(0.0f);
  const auto screen = std::make_shared<NMBRMockAppleTrackingOnboardingViewController>(Choice::Cancel);
  service->RequestUserConsentForAppleAppTrackingTransparency(screen);
  // 240 frames make four seconds, short of the five. The 120 after them bring the total to six, so
  // the test does not depend on the exact frame of the answer.
  for (int frame = 0; frame < 4 * 60; ++frame) Frame();
  EXPECT_TRUE(service->IsOnboardingInProgress()) << "four seconds in, no answer yet";
  for (int frame = 0; frame < 2 * 60; ++frame) Frame();
  EXPECT_FALSE(service->IsOnboardingInProgress());
  // The screen answers Cancel, so the scripted Denied of the prompt is never used and the status
  // stays as it was.
  EXPECT_EQ(changes, std::vector<Status>{Status::NotDetermined});
}

}  // namespace
}  // namespace ashvale::compliance_test
