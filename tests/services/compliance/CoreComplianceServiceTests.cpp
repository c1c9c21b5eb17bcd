#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComplianceFixture.h"
#include "app/DataAccessLinks.h"
#include "platform/android/AndroidDeviceIdClasses.h"
#include "services/compliance/INMBRAppleAppTrackingComplianceService.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_test {
namespace {

using Status = AppTrackingAuthorizationStatus;
using testing_support::LogCapture;

// This platform: no tracking prompt, so consent counts as given and nothing is denied.
TEST_F(ComplianceTest, OnThisPlatformTrackingIsUnsupportedAndCountsAsAuthorised) {
  WriteContext();
  Boot();
  Frame();
  ASSERT_EQ(readySignals, 1);

  EXPECT_FALSE(service->IsAppleAppTrackingSupportedOnCurrentDevice());
  EXPECT_EQ(service->AppleAppTrackingTransparencyUserConsentStatus(), Status::NotDetermined);
  EXPECT_TRUE(service->IsAppleAppTrackingTransparencyConsentAuthorized());
  EXPECT_TRUE(service->IsAnalyticsMMPSDKLoadAuthorized());
  EXPECT_FALSE(service->IsAppleAppTrackingTransparencyConsentDeniedOrRestricted());
  EXPECT_TRUE(service->IsIDFAAccessAuthorized());
  EXPECT_EQ(service->AppStartConsentStatus(), Status::NotDetermined);
  EXPECT_FALSE(service->IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore());
  ASSERT_NE(service->PersonalDataAccessService(), nullptr);
  EXPECT_EQ(service->PersonalDataAccessService(), &ServiceLocator::Instance().GetService<INMBRPersonalDataAccessService>());

  // The flows leave a caller's onboarding view untouched and raise nothing.
  int completed = 0;
  int consentSignals = 0;
  service->AddOnAppleAppTrackingTransparencyConsentChanged(
      [&](INMBRCoreComplianceService*, Status) { ++consentSignals; });
  const auto onboarding = std::make_shared<RecordingOnboarding>();
  onboarding->onDispose = [&] { ++completed; };
  service->RequestUserConsentForAppleAppTrackingTransparency(onboarding);
  service->ShowAppleAppTrackingTransparencyPopup(nullptr);
  EXPECT_EQ(onboarding->shows, 0);
  service->OpenAppleAppTrackingTransparencyPreferencesInSettings();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(consentSignals, 0);
}

// The identifiers through the data links: the advertising id is empty (not absent), the device and
// vendor ids are the Android id of the device.
TEST_F(ComplianceTest, TheDataLinksGiveTheDevicesAndroidIdAndAnEmptyAdvertisingId) {
  platform::AndroidBridgeSettings device;
  device.androidId = "a1b2c3d4e5f60718";
  androidDevice.Configure(device);
  WriteContext();
  Boot();
  Frame();

  const DataAccessLinks& links = service->PersonalDataAccessService()->DataLinks();
  EXPECT_EQ(links.PlatformAdvertisingId(), std::optional<std::string>(""));
  EXPECT_EQ(links.DeviceId(), std::optional<std::string>("a1b2c3d4e5f60718"));
  EXPECT_EQ(links.PlatformVendorId(), std::optional<std::string>("a1b2c3d4e5f60718"));
  EXPECT_EQ(links.DefaultDeviceId, "00000000-0000-0000-0000-000000000000");
}

// A failing Android id call makes both ids that read it absent, each with its own Fatal line; the
// advertising id does not read it.
TEST_F(ComplianceTest, AFailingAndroidIdCallGivesNoDeviceOrVendorIdWithTheirFatalLines) {
  platform::AndroidBridgeSettings device;
  device.failingCalls = {platform::AndroidCall::AndroidId};
  androidDevice.Configure(device);
  WriteContext();
  Boot();
  Frame();

  LogCapture log;
  const DataAccessLinks& links = service->PersonalDataAccessService()->DataLinks();
  EXPECT_EQ(links.DeviceId(), std::nullopt);
  EXPECT_EQ(links.PlatformVendorId(), std::nullopt);
  EXPECT_EQ(links.PlatformAdvertisingId(), std::optional<std::string>(""));
  EXPECT_EQ(log.Count("Error getting Android device id."), 1);
  EXPECT_EQ(log.Count("Error getting Android IDFV - ANDROID_ID."), 1);
}

// The two ids are read from the Java classes by their names: the maker's utility class for the
// device id, the secure settings' "android_id" for the vendor id.
TEST_F(ComplianceTest, TheIdsAreReadFromTheirJavaClassesByName) {
  platform::AndroidDeviceIdClasses::EnsureRegistered();
  platform::JavaClassDefinition utilities;
  utilities.staticMethods["GetAndroidID"] = [](const platform::JavaArgs& args) -> platform::JavaValue {
    return args.size() == 1 && args[0].AsObject() ? "utility-id" : "no-activity";
  };
  platform::JavaBridge::RegisterClass(platform::AndroidDeviceIdClasses::kUtilitiesClass, std::move(utilities));
  platform::JavaClassDefinition secure;
  secure.staticMethods["getString"] = [](const platform::JavaArgs& args) -> platform::JavaValue {
    if (args.size() != 2 || !args[0].AsObject()) return "no-resolver";
    return args[1].AsString() == std::optional<std::string>("android_id") ? "secure-id" : "other-setting";
  };
  platform::JavaBridge::RegisterClass(platform::AndroidDeviceIdClasses::kSecureSettingsClass, std::move(secure));
  WriteContext();
  Boot();
  Frame();

  const DataAccessLinks& links = service->PersonalDataAccessService()->DataLinks();
  EXPECT_EQ(links.DeviceId(), std::optional<std::string>("utility-id"));
  EXPECT_EQ(links.PlatformVendorId(), std::optional<std::string>("secure-id"));

  // A Java exception from the utility class leaves the device id absent, with its Fatal line.
  platform::JavaClassDefinition failing;
  failing.staticMethods["GetAndroidID"] = [](const platform::JavaArgs&) -> platform::JavaValue {
    throw platform::AndroidJavaException("java.lang.SecurityException", "no access");
  };
  platform::JavaBridge::RegisterClass(platform::AndroidDeviceIdClasses::kUtilitiesClass, std::move(failing));
  LogCapture log;
  EXPECT_EQ(links.DeviceId(), std::nullopt);
  EXPECT_TRUE(log.Contains("Error getting Android device id."));
}

// The data access is ready within the start, the tracking bridge a frame later when its script
// starts; the readiness signal comes once, from the later of the two.
TEST_F(ComplianceTest, TheReadinessSignalComesOnceWhenTheBridgeIsReadyAFrameAfterTheDataAccess) {
  WriteContext();
  LogCapture log;
  Boot();

  EXPECT_TRUE(service->Initialized());
  EXPECT_EQ(readySignals, 0);
  EXPECT_TRUE(log.Contains("Loading core-compliance core services..."));
  EXPECT_TRUE(log.Contains("Personal Data Access Service is initialized."));
  EXPECT_TRUE(log.Contains("Apple Tracking Service is not initialized yet. Core Compliance Service is not ready."));
  EXPECT_FALSE(log.Contains("Core Compliance Service is now ready."));
  EXPECT_TRUE(ServiceLocator::Instance().HasService<INMBRPersonalDataAccessService>());
  EXPECT_TRUE(ServiceLocator::Instance().HasService<INMBRAppleAppTrackingComplianceService>());
  // The bridge is not up yet: asking it throws.
  EXPECT_ANY_THROW((void)service->IsAppleAppTrackingSupportedOnCurrentDevice());

  Frame();
  EXPECT_EQ(readySignals, 1);
  EXPECT_EQ(log.Count("Core Compliance Service is now ready."), 1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(readySignals, 1);
}

// Without its context the service is still usable: the Fatal line is written, every switch reads
// off, and it gets ready, so the boot goes on to the next tier.
TEST_F(ComplianceTest, WithoutItsContextTheServiceLogsFatalAndStillGetsReady) {
  LogCapture log;
  Boot();
  Frame();

  EXPECT_GE(log.Count("The context 'NMBRCoreComplianceService' is not defined. NMBRCoreCompliance will not be "
                      "initialized."),
            1);
  EXPECT_TRUE(service->Initialized());
  EXPECT_EQ(readySignals, 1);
  EXPECT_FALSE(service->DisableComplianceAppleATT());
  EXPECT_TRUE(service->IsAnalyticsMMPSDKLoadAuthorized());
}

// The switches and the onboarding flag come from the context and the preferences at start.
TEST_F(ComplianceTest, TheSwitchesAndTheOnboardingFlagAreReadAtStart) {
  WriteContext({{NMBRCoreComplianceService::DisableGDPRKey, true}, {NMBRCoreComplianceService::DisableCCPAKey, true}});
  preferences->bools["nmbr-compiance-att-onboarding-displayed-app-boot"] = true;
  Boot();
  EXPECT_TRUE(service->DisableComplianceGDPR());
  EXPECT_TRUE(service->DisableComplianceCCPA());
  EXPECT_FALSE(service->DisableComplianceAppleATT());
  EXPECT_TRUE(service->IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore());
}

// On a device with the prompt, the answers follow the player's status.
TEST_F(ComplianceTest, OnADeviceWithThePromptTheAnswersFollowTheStatus) {
  struct Case {
    Status status;
    bool authorized;
    bool deniedOrRestricted;
  };
  const Case cases[] = {{Status::NotDetermined, false, false},
                        {Status::Restricted, false, true},
                        {Status::Denied, false, true},
                        {Status::Authorized, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatText(c.status));
    ServiceLocator::Instance().Destroy();
    WriteContext();
    ScriptedTrackingScript* script = nullptr;
    Boot(Scripted(c.status, script));
    Frame();
    EXPECT_TRUE(service->IsAppleAppTrackingSupportedOnCurrentDevice());
    EXPECT_EQ(service->AppleAppTrackingTransparencyUserConsentStatus(), c.status);
    EXPECT_EQ(service->AppStartConsentStatus(), c.status);
    EXPECT_EQ(service->IsAppleAppTrackingTransparencyConsentAuthorized(), c.authorized);
    EXPECT_EQ(service->IsAnalyticsMMPSDKLoadAuthorized(), c.authorized);
    EXPECT_EQ(service->IsAppleAppTrackingTransparencyConsentDeniedOrRestricted(), c.deniedOrRestricted);
  }
}

// Switched off on a device that has the prompt: nothing is asked, consent counts as given, and a
// request answers NotDetermined at once.
TEST_F(ComplianceTest, SwitchedOffOnADeviceWithThePromptNothingIsAskedAndConsentCountsAsGiven) {
  WriteContext({{NMBRCoreComplianceService::DisableAppleATTKey, true}});
  ScriptedTrackingScript* script = nullptr;
  Boot(Scripted(Status::Denied, script));
  Frame();
  ASSERT_EQ(readySignals, 1);

  EXPECT_FALSE(service->IsAppleAppTrackingSupportedOnCurrentDevice());
  EXPECT_EQ(service->AppleAppTrackingTransparencyUserConsentStatus(), Status::NotDetermined);
  EXPECT_TRUE(service->IsAppleAppTrackingTransparencyConsentAuthorized());
  EXPECT_FALSE(service->IsAppleAppTrackingTransparencyConsentDeniedOrRestricted());

  auto& tracking = ServiceLocator::Instance().GetService<INMBRAppleAppTrackingComplianceService>();
  std::vector<Status> answers;
  tracking.RequestTrackingAuthorization([&](Status s) { answers.push_back(s); });
  tracking.OpenTrackingPreferences();
  EXPECT_EQ(answers, std::vector<Status>{Status::NotDetermined});
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->requests, 0);
  EXPECT_EQ(script->preferencesOpened, 0);
}

// Asking the player on a device with the prompt raises the consent change with the answer.
TEST_F(ComplianceTest, ThePlayersAnswerToThePromptRaisesTheConsentChange) {
  WriteContext();
  ScriptedTrackingScript* script = nullptr;
  Boot(Scripted(Status::NotDetermined, script, Status::Denied));
  Frame();
  std::vector<Status> changes;
  service->AddOnAppleAppTrackingTransparencyConsentChanged(
      [&](INMBRCoreComplianceService* sender, Status s) {
        EXPECT_EQ(sender, service.get());
        changes.push_back(s);
      });
  const auto onboarding = std::make_shared<RecordingOnboarding>();
  service->RequestUserConsentForAppleAppTrackingTransparency(onboarding);
  onboarding->Answer(NMBRAppleTrackingOnboardingStatus::Ok);
  EXPECT_EQ(onboarding->disposals.size(), 1u);
  EXPECT_EQ(changes, std::vector<Status>{Status::Denied});
  EXPECT_TRUE(service->IsAppleAppTrackingTransparencyConsentDeniedOrRestricted());
}

}  // namespace
}  // namespace ashvale::compliance_test
