#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ComplianceFixture.h"
#include "platform/ui/Selectable.h"
#include "support/LogCapture.h"
#include "ui/consent/AppleTrackingLaunchReasonWrapper.h"
#include "ui/consent/AppleTrackingOnboardingView.h"
#include "ui/consent/Modal_Consent.h"

namespace ashvale::compliance_test {
namespace {

using Status = AppTrackingAuthorizationStatus;
using Type = Modal_Consent::ModalType;
using testing_support::LogCapture;

TEST(AppleTrackingLaunchReasonWrapperTest, EachTypeHasItsEventTextAndAnyOtherValueIsUnknown) {
  const std::pair<Type, const char*> cases[] = {
      {Type::Regular, "regular"}, {Type::Retention, "retention"}, {Type::Cloud, "cloud"}, {static_cast<Type>(3), "unknown"}};
  for (const auto& [type, text] : cases) EXPECT_EQ(AppleTrackingLaunchReasonWrapper(type).ToAnalyticsEventType(), text);
}

// The game's onboarding screen driven by the core compliance service on a device with the prompt.
class TrackingOnboardingViewTest : public ComplianceTest {
 protected:
  void BootWith(Status status, Status answer) {
    WriteContext();
    Boot(Scripted(status, script, answer));
    Frame();
  }
  Modal_Consent* OpenDialog() const {
    platform::GameObject* object = engine.Find(std::string(Modal_Consent::kTemplateName) + "(Clone)");
    return object ? object->GetComponent<Modal_Consent>() : nullptr;
  }

  ScriptedTrackingScript* script = nullptr;
  int completions = 0;
};

// Allow on the dialog goes on to the system prompt, and the screen's completion runs once the
// answer is in; the dialog is gone.
TEST_F(TrackingOnboardingViewTest, AllowClosesTheDialogAndTheCompletionRunsAfterThePrompt) {
  Modal_Consent::RegisterTemplate(engine);
  BootWith(Status::NotDetermined, Status::Authorized);
  auto view = std::make_shared<AppleTrackingOnboardingView>(Type::Retention, [this] { ++completions; });
  service->RequestUserConsentForAppleAppTrackingTransparency(view);
  Frame();
  Modal_Consent* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->type, Type::Retention);
  EXPECT_TRUE(dialog->DragonVisualContainer.Get()->activeSelf());
  EXPECT_EQ(completions, 0) << "the load waits while the dialog is open";
  dialog->AllowButton.Get()->onClick().Invoke();
  Frame();
  EXPECT_EQ(script->requests, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_FALSE(service->IsOnboardingInProgress());
}

// The cloud dialog shows the icon instead of the dragon; its close button ends without the prompt.
TEST_F(TrackingOnboardingViewTest, TheCloudDialogShowsTheIconAndCloseEndsWithoutThePrompt) {
  Modal_Consent::RegisterTemplate(engine);
  BootWith(Status::NotDetermined, Status::Authorized);
  auto view = std::make_shared<AppleTrackingOnboardingView>(Type::Cloud, [this] { ++completions; });
  service->RequestUserConsentForAppleAppTrackingTransparency(view);
  Frame();
  Modal_Consent* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->DragonVisualContainer.Get()->activeSelf());
  EXPECT_TRUE(dialog->IconVisualContainer.Get()->activeSelf());
  // The screen refuses a second dialog while one is open.
  EXPECT_THROW(view->Show(*service), std::logic_error);
  dialog->CloseButton.Get()->onClick().Invoke();
  Frame();
  EXPECT_EQ(script->requests, 0);
  EXPECT_EQ(completions, 1);
}

// Without the dialog's template the screen cannot open: the service ends it with the current
// status, so its completion (the load step's) still runs; nothing is asked.
TEST_F(TrackingOnboardingViewTest, AMissingDialogEndsTheOnboardingSoItsCompletionStillRuns) {
  BootWith(Status::NotDetermined, Status::Authorized);
  LogCapture log;
  auto view = std::make_shared<AppleTrackingOnboardingView>(Type::Retention, [this] { ++completions; });
  service->RequestUserConsentForAppleAppTrackingTransparency(view);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(script->requests, 0);
  EXPECT_TRUE(log.Contains("Cannot show Apple Tracking Onboarding UI due to unexpected exception."));
  EXPECT_FALSE(service->IsOnboardingInProgress());
}

}  // namespace
}  // namespace ashvale::compliance_test
