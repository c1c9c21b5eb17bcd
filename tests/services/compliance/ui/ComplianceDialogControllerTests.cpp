/*
 * Checks how the controller shows, replaces, hides and queues dialogs, comparing the whole event
 * log so that a missing, extra or misplaced event fails. A show makes a dialog current; a hide
 * clears it and goes on to the next queue entry if a queue was built, and a queue found empty is
 * announced with QueueCompleted. Other tests cover the spinner, which shares the canvas root with
 * the dialogs. The last three build their own engine, because they need a canvas without panels,
 * an engine without templates or a lone notifier object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ComplianceCanvasScene.h"
#include "platform/engine/Transform.h"
#include "services/compliance/Phrase.h"
#include "services/compliance/ui/ApplicationPauseNotifier.h"
#include "services/compliance/ui/LoadingIndicator.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_ui_test {
namespace {

using Events = std::vector<std::string>;

class ComplianceDialogControllerTest : public ComplianceCanvasScene {};

TEST_F(ComplianceDialogControllerTest, TheCanvasStartsHiddenAndTheBootQueueShowsTheNoticeThenTheConsent) {
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(RootShown()) << "nothing shows before a dialog does";
  // Adding entries shows nothing. Dequeue takes the first one, shows it and returns its type.
  controller->BuildQueue()
      .Add(Type::Notice, Controller::Options{{Option::ExistingPlayerFirstTimeAfterBrellix, false}})
      .Add(Type::GDPRConsent, Controller::Options{{Option::ShowWithAllowDeny, true}});
  EXPECT_EQ(controller->Dequeue(), Type::Notice);
  EXPECT_TRUE(Shown("NoticeDialog"));
  EXPECT_EQ(controller->CurrentDialogType(), Type::Notice);

  // Nothing here calls Dequeue again: accepting hides the notice, and that hide brings up the
  // consent.
  Tap("NoticeDialog/AcceptButton");
  EXPECT_TRUE(Shown("ConsentDialog/FooterAllowDeny/AcceptButton"));
  EXPECT_FALSE(Shown("NoticeDialog"));
  Tap("ConsentDialog/FooterAllowDeny/AcceptButton");
  // Each result comes before its dialog's hide, which goes straight on to the next entry.
  EXPECT_EQ(TakeEvents(), (Events{"Show Notice", "TermsOfService true", "Hide Notice", "Show GDPRConsent",
                                  "Consent true", "Hide GDPRConsent", "QueueCompleted"}));
  EXPECT_FALSE(RootShown());
  EXPECT_EQ(controller->CurrentDialogType(), Type::None);
}

TEST_F(ComplianceDialogControllerTest, ShowingTheDialogAlreadyShownKeepsItAndItsOptions) {
  // The second call passes no options. Had it set the dialog up again, the title would be the
  // plain Error_Title and the log would hold a second Show.
  controller->ShowDialog(Type::Error, Controller::Options{{Option::ConnectionError, true}});
  controller->ShowDialog(Type::Error);
  EXPECT_EQ(LabelText("ErrorDialog/Title"), Text(Phrase::Connection_Error_Title));
  EXPECT_EQ(TakeEvents(), (Events{"Show Error"}));
}

TEST_F(ComplianceDialogControllerTest, ShowingAnotherDialogReplacesTheCurrentWithoutHidingOrDequeueing) {
  // Success is queued but not dequeued, so the direct shows below run ahead of it.
  controller->BuildQueue().Add(Type::Success);
  controller->ShowDialog(Type::DeleteMyData);
  controller->ShowDialog(Type::Error);
  EXPECT_FALSE(Shown("DeleteMyDataDialog"));
  EXPECT_TRUE(Shown("ErrorDialog"));
  EXPECT_EQ(TakeEvents(), (Events{"Show DeleteMyData", "Show Error"}));
  // The queued entry waits for the next hide.
  Tap("ErrorDialog/OkButton");
  EXPECT_TRUE(Shown("SuccessDialog"));
  EXPECT_EQ(TakeEvents(), (Events{"Hide Error", "Show Success"}));
}

TEST_F(ComplianceDialogControllerTest, HidingWithNoDialogDoesNothing) {
  // The queue is built on purpose. If hiding without a dialog still went on to dequeue, the empty
  // queue would log QueueCompleted.
  controller->BuildQueue();
  controller->HideDialog(true);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ComplianceDialogControllerTest, AQueueFoundEmptyIsReportedEachTimeButANeverMadeQueueIsNot) {
  // With no queue built, Dequeue returns None just as for an empty queue, but without the event.
  EXPECT_EQ(controller->Dequeue(), Type::None);
  EXPECT_TRUE(TakeEvents().empty()) << "no queue yet";

  controller->BuildQueue().Add(Type::Success);
  controller->Dequeue();
  Tap("SuccessDialog/OkButton");
  // This dialog does not come from the queue, yet its hide also looks there, finds it still empty
  // and raises the second QueueCompleted.
  controller->ShowDialog(Type::DeletedData);
  Tap("DeletedDataDialog/OkButton");
  EXPECT_EQ(TakeEvents(), (Events{"Show Success", "Hide Success", "QueueCompleted", "Show DeletedData", "DeletedData",
                                  "Hide DeletedData", "QueueCompleted"}));
}

TEST_F(ComplianceDialogControllerTest, AQueuedNoneIsConsumedAndReportedAsAnEmptyQueue) {
  // The None entry is removed and treated like the end of the queue, so QueueCompleted comes
  // although Success is still waiting.
  controller->BuildQueue().Add(Type::None).Add(Type::Success);
  EXPECT_EQ(controller->Dequeue(), Type::None);
  EXPECT_EQ(TakeEvents(), (Events{"QueueCompleted"}));
  // A further BuildQueue call hands back the existing queue with its remaining entry, not a new
  // one.
  EXPECT_EQ(controller->BuildQueue().Count(), 1u);
  EXPECT_EQ(controller->Dequeue(), Type::Success);
}

// Promoting puts the notice in front, giving Notice, Success. The error then replaces the notice
// on screen, and hiding the error brings the notice back.
TEST_F(ComplianceDialogControllerTest, APromotedDialogComesBackWithTheOptionsItWasFirstShownWith) {
  controller->BuildQueue().Add(Type::Success);
  controller->ShowDialog(Type::Notice, Controller::Options{{Option::ExistingPlayerFirstTimeAfterBrellix, true}});
  const std::string existingBody = LabelText("NoticeDialog/Body");
  controller->PromoteCurrentIntoQueue();
  controller->ShowDialog(Type::Error, Controller::Options{{Option::ConnectionError, true}});
  Tap("ErrorDialog/OkButton");
  EXPECT_TRUE(Shown("NoticeDialog"));
  // The equal body shows that the promoted entry kept its options. Without them the notice would
  // show the text for new players.
  EXPECT_EQ(LabelText("NoticeDialog/Body"), existingBody);
  Tap("NoticeDialog/AcceptButton");
  EXPECT_TRUE(Shown("SuccessDialog")) << "the promoted entry went before the one queued earlier";
}

// The queue becomes Success, DeleteMyData. The two hides pass different close flags, and both move
// on to the next entry.
TEST_F(ComplianceDialogControllerTest, PutCurrentIntoQueueAppendsBehindTheQueuedDialogs) {
  controller->BuildQueue().Add(Type::Success);
  controller->ShowDialog(Type::DeleteMyData);
  controller->PutCurrentIntoQueue();
  controller->HideDialog(true);
  EXPECT_TRUE(Shown("SuccessDialog"));
  controller->HideDialog(false);
  EXPECT_TRUE(Shown("DeleteMyDataDialog"));
}

// An entry with a callback still returns its type from Dequeue, but the controller leaves the
// showing to the callback. This one only records the address it was given, so the root stays
// hidden.
TEST_F(ComplianceDialogControllerTest, AQueuedCallbackIsCalledWithTheControllerInsteadOfAShow) {
  Controller* called = nullptr;
  controller->BuildQueue().Add(Type::PrivacySettings, [&called](Controller& it) { called = &it; });
  EXPECT_EQ(controller->Dequeue(), Type::PrivacySettings);
  EXPECT_EQ(called, controller);
  EXPECT_FALSE(RootShown());
}

TEST_F(ComplianceDialogControllerTest, TheOnLoadActionRunsOnceTheDialogShows) {
  int loads = 0;
  controller->ShowDialog(Type::Success, std::nullopt, [&loads] { ++loads; });
  EXPECT_EQ(loads, 1);
  // A dialog that declines to show runs no on-load action (the confirmation without an address).
  controller->ShowDialog(Type::Confirmation, std::nullopt, [&loads] { ++loads; });
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(controller->CurrentDialogType(), Type::ShowMyData);
}

// The root is shared: it may be hidden only when neither the spinner nor a dialog needs it. Each
// case removes one of the two first, checks that the root is still up, then removes the other.
TEST_F(ComplianceDialogControllerTest, TheSpinnerAndADialogEachKeepTheCanvasUp) {
  struct Case {
    const char* name;
    bool loadingFirst;
  };
  for (const Case& c : {Case{"hide the spinner under a dialog", false}, Case{"hide a dialog over the spinner", true}}) {
    SCOPED_TRACE(c.name);
    if (c.loadingFirst) {
      controller->ShowLoading();
      controller->ShowDialog(Type::Success);
      controller->HideDialog(false);
      EXPECT_TRUE(RootShown());
      EXPECT_TRUE(Shown("LoadingIndicator"));
      controller->HideLoading();
    } else {
      controller->ShowDialog(Type::Success);
      controller->ShowLoading();
      controller->HideLoading();
      EXPECT_TRUE(RootShown());
      EXPECT_TRUE(Shown("SuccessDialog"));
      EXPECT_FALSE(Shown("LoadingIndicator"));
      controller->HideDialog(false);
    }
    EXPECT_FALSE(RootShown());
  }
}

// The turn is 200 x 30 x 1/60 = 100. The tolerance of 0.5 leaves room for rounding summed over
// thirty frames.
TEST_F(ComplianceDialogControllerTest, TheSpinnerTurnsBySpeedTimesFrameTime) {
  controller->ShowLoading();
  platform::GameObject* spinner = Object("LoadingIndicator");
  ASSERT_NE(spinner, nullptr);
  const float before = spinner->transform().localRotationZ();
  Frames(30);
  EXPECT_NEAR(spinner->transform().localRotationZ() - before, 200.0f * 30.0f * static_cast<float>(kFrame), 0.5f);
}

TEST_F(ComplianceDialogControllerTest, ANullClientServiceIsRefusedNamingTheParameter) {
  // Written as try and catch because the test inspects the exception's contents. FAIL is reached
  // only when nothing is thrown, and the last check shows that the refused call left the service
  // unset.
  try {
    controller->SetClientService(nullptr);
    FAIL() << "no throw";
  } catch (const ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "clientService");
    EXPECT_NE(std::string(error.what()).find("clientService"), std::string::npos);
  }
  EXPECT_EQ(controller->ClientService(), nullptr);
}

// A canvas whose template lacks panels: each missing one is reported once when the controller wakes,
// and a missing panel shows nothing.
TEST(ComplianceDialogControllerPanels, EachMissingPanelIsReportedAtCreationAndShowsNothing) {
  // Must exist before the controller is added below, since the missing panels are logged while
  // AddComponent runs.
  testing_support::LogCapture log;
  platform::Engine engine;
  platform::GameObject* canvas = engine.CreateGameObject("Canvas");
  // Only the root is filled in, so each dialog's panel is missing.
  Controller::Fields fields;
  platform::GameObject* root = engine.CreateGameObject("Root", &canvas->transform());
  root->SetActive(false);
  fields.root = root;
  Controller* controller = canvas->AddComponent<Controller>(std::move(fields));
  for (const char* name : {"Notice", "GDPRConsent", "Error"})
    EXPECT_EQ(log.Count(std::string("Dialog Object is not defined for: ") + name), 1) << name;
  // Counting by the shared prefix covers the reports for all types together: twelve in total, with
  // None left out because it is no dialog.
  EXPECT_EQ(log.Count("Dialog Object is not defined for: "), 12);
  EXPECT_EQ(log.Count("Dialog Object is not defined for: None"), 0);
  int shows = 0;
  controller->AddOnShow([&shows](Type) { ++shows; });
  // The show stops without raising the event and without activating the root, so no empty canvas
  // appears.
  controller->ShowDialog(Type::Notice);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(root->activeSelf());
}

// The inner scope destroys the first engine before the second is made. Templates are registered
// per engine, and only the second one gets them.
TEST(ComplianceCanvasTemplate, WithoutTheTemplateNoCanvasIsMadeAndAnEventSystemComesWithIt) {
  {
    platform::Engine engine;
    testing_support::LogCapture log;
    EXPECT_EQ(ComplianceCanvas::Create(engine, false), nullptr);
  }
  platform::Engine engine;
  ComplianceCanvas::RegisterTemplates(engine);
  // The fixture passes false here. With true, an EventSystem object is expected in the engine too.
  Controller* controller = ComplianceCanvas::Create(engine, true);
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(engine.Find("EventSystem"), nullptr);
  EXPECT_NE(engine.Find("ComplianceCanvas"), nullptr);
}

TEST(ComplianceUIPauseNotifier, ThePauseAndTheResumeReachItsSubscribers) {
  platform::Engine engine;
  auto* notifier = engine.CreateGameObject(compliance_ui::ApplicationPauseNotifier::kObjectName)
                       ->AddComponent<compliance_ui::ApplicationPauseNotifier>();
  std::vector<bool> heard;
  // Kept in a variable so that the same handler can be given to both the add and the remove call.
  // The last pause comes after the removal and must not be heard, which leaves true, false.
  const EventHandlerList<bool>::Handler handler = [&heard](bool paused) { heard.push_back(paused); };
  notifier->AddOnApplicationPauseStatus(handler);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  notifier->RemoveOnApplicationPauseStatus(handler);
  engine.SetApplicationPaused(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ashvale::compliance_ui_test
