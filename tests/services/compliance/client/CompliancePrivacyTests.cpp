// The privacy settings and the personal-data requests, after a start-up whose dialogs were answered.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComplianceServiceScene.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_client_test {
namespace {

using S = ComplianceService;
using Answer = loopback::ComplianceModule::ScriptedAnswer;
using Paths = std::vector<std::string>;

// Adds a returning player to the scene, along with a way to open the settings at a chosen place.
// The tests act through the dialog controller, run frames until the server's answer has been
// handled, and then read the preferences, the request paths and the funnel.
class CompliancePrivacy : public ComplianceServiceScene {
 protected:
  // A player who accepted the terms and answered the consent (synced), booted.
  void BootAnswered(ConsentStatus consent, ConsentStatus ccpa = ConsentStatus::NoResponse) {
    // Everything up to the boot is stored state, so the service starts as it would for a player
    // who has already answered.
    SetLocale("en", "US");
    preferences->bools[S::kTermsStatus] = true;
    preferences->bools[S::kTermsSynced] = true;
    preferences->bools[S::kLegalSyncedOnce] = true;
    preferences->strings[S::kOriginalLocale] = "en_US";
    preferences->strings[S::kAcceptedLegalVersions] = R"(["1"])";
    preferences->ints[S::kConsentStatus] = static_cast<int>(consent);
    // Kept in line with the answer: NoResponse stands for a player who was never shown the
    // consent.
    preferences->bools[S::kConsentShowedOnce] = consent != ConsentStatus::NoResponse;
    preferences->bools[S::kConsentSynced] = true;
    preferences->ints[S::kCcpaStatus] = static_cast<int>(ccpa);
    Boot();
    ASSERT_TRUE(PumpUntil([&] { return !boots.empty(); }));
    // Drops the requests and events of the start-up, so the exact lists compared in the tests hold
    // only what each test caused itself.
    server.Record().Clear();
    analytics->funnel.clear();
  }
  void OpenSettings(const char* country, const char* location) {
    // The place must be set before the settings are requested, because the request starts the
    // lookup that reads it.
    instruments->country = country;
    instruments->location = location;
    service->ShowPrivacyPolicySettings();
    Frames(2);
  }
};

TEST_F(CompliancePrivacy, OfflineTheSettingsShowTheConnectionErrorWithoutLocating) {
  StartServer();
  Online(true);
  BootAnswered(ConsentStatus::Accept);
  // Cut off only after the boot, so the error dialog comes from the settings request and not from
  // a start-up without a connection.
  Online(false);
  OpenSettings("US", "CA");
  EXPECT_EQ(Current(), Type::Error);
  EXPECT_EQ(instruments->calls, 0);
  EXPECT_EQ(ServerCalls(), 0u);
}

TEST_F(CompliancePrivacy, TheSwitchesOfferedFollowTheLocationAndTheAnswers) {
  StartServer();
  Online(true);
  // The CCPA switch needs either the US together with CA, or a stored CCPA answer: ES with CA does
  // not get it, while DE with a stored deny does. The GDPR switch depends only on a stored GDPR
  // answer, wherever the player is.
  const struct {
    const char* name;
    ConsentStatus gdpr;
    ConsentStatus ccpa;
    const char* country;
    const char* location;
    bool ccpaSwitch;
    bool gdprSwitch;
  } cases[] = {
      {"California without a CCPA answer", ConsentStatus::Accept, ConsentStatus::NoResponse, "US", "CA", true, true},
      {"Nevada without a CCPA answer", ConsentStatus::Accept, ConsentStatus::NoResponse, "US", "NV", false, true},
      {"a CA location elsewhere", ConsentStatus::Deny, ConsentStatus::NoResponse, "ES", "CA", false, true},
      {"elsewhere with a CCPA deny", ConsentStatus::Accept, ConsentStatus::Deny, "DE", "BE", true, true},
      {"no GDPR answer", ConsentStatus::NoResponse, ConsentStatus::NoResponse, "US", "CA", true, false},
  };
  BootAnswered(ConsentStatus::Accept);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The service is not restarted between the cases, so the settings must take up these stored
    // answers each time they open.
    preferences->ints[S::kConsentStatus] = static_cast<int>(c.gdpr);
    preferences->bools[S::kConsentShowedOnce] = c.gdpr != ConsentStatus::NoResponse;
    preferences->ints[S::kCcpaStatus] = static_cast<int>(c.ccpa);
    analytics->funnel.clear();
    OpenSettings(c.country, c.location);
    ASSERT_EQ(Current(), Type::PrivacySettings);
    EXPECT_EQ(Showing("PrivacySettingsDialog/CCPAButton"), c.ccpaSwitch);
    EXPECT_EQ(Showing("PrivacySettingsDialog/GDPRButton"), c.gdprSwitch);
    EXPECT_FALSE(Showing("LoadingIndicator"));
    EXPECT_EQ(analytics->funnel, Paths{"privacy_settings/visible"});
    // Closed before the next case, so the dialog checked there is the one which that case opened.
    Controller()->HideDialog(/*closeAction=*/true);
    Frames(2);
  }
}

TEST_F(CompliancePrivacy, AFailedLocationLookupShowsTheErrorDialog) {
  StartServer();
  Online(true);
  BootAnswered(ConsentStatus::Accept);
  // An empty country makes the lookup fail. It is still tried once, unlike the offline case, where
  // the count stays at 0.
  instruments->country.reset();
  service->ShowPrivacyPolicySettings();
  Frames(2);
  EXPECT_EQ(Current(), Type::Error);
  EXPECT_EQ(instruments->calls, 1);
}

TEST_F(CompliancePrivacy, TheGdprSwitchStoresSendsAndReportsTheChange) {
  StartServer();
  Online(true);
  BootAnswered(ConsentStatus::Accept);
  // Drops whatever the start-up reported, so the list below holds only the change made by the
  // switch.
  gdprChanges.clear();
  OpenSettings("DE", "BE");
  analytics->funnel.clear();
  Controller()->HideDialogWithConsentResultWithImmediateSync(true, ConsentStatus::Deny);
  // BootAnswered already stored this flag as true, so it is the check of the server's paths after
  // the wait that shows the request went out.
  ASSERT_TRUE(PumpUntil([&] { return preferences->bools[S::kConsentSynced]; }));
  EXPECT_EQ(ServerPaths(), Paths{"/consent/deny"});
  EXPECT_EQ(preferences->ints[S::kConsentStatus], static_cast<int>(ConsentStatus::Deny));
  EXPECT_EQ(gdprChanges, std::vector<ConsentStatus>{ConsentStatus::Deny});
  EXPECT_EQ(analytics->funnel, (Paths{"change_consent_status/consent_off", "change_consent_status/ok"}));

  // Reopened and closed without a change: only "ok".
  OpenSettings("DE", "BE");
  analytics->funnel.clear();
  Controller()->HideDialogWithConsentResultWithImmediateSync(false, ConsentStatus::Deny);
  Frames(3);
  EXPECT_EQ(analytics->funnel, Paths{"change_consent_status/ok"});
  // The record has not been cleared since the deny, so a count of one means that closing without a
  // change sent nothing.
  EXPECT_EQ(ServerCalls(), 1u);
}

TEST_F(CompliancePrivacy, ACcpaDenySendsTheDenyAndTheIdentifiersAndStopsEveryAttributionAdapter) {
  StartServer();
  Online(true);
  auto adjust = std::make_shared<testing_support::AnalyticsAdapterDouble>("Adjust");
  auto inUse = std::make_shared<testing_support::AnalyticsAdapterDouble>("AppsFlyer");
  analytics->adapters = {adjust, inUse};
  BootAnswered(ConsentStatus::Accept);
  OpenSettings("US", "CA");
  testing_support::LogCapture log;
  Controller()->HideDialogWithCCPAResultWithImmediateSync(true, ConsentStatus::Deny);
  // The deny and the identifiers go as two requests; both answers are handled before the checks,
  // so that neither lands in the accept below.
  ASSERT_TRUE(PumpUntil([&] {
    // The synced flag covers the deny alone. Either log line will do for the identifiers, because
    // what matters here is that their answer has been handled, not how it turned out.
    return preferences->bools[S::kCcpaSynced] &&
           (log.Contains("Deny CCPA Adjust Sync Succeed") || log.Contains("Deny CCPA Adjust sync failed"));
  })) << ::testing::PrintToString(ServerPaths());
  Frames(10);
  EXPECT_EQ(preferences->ints[S::kCcpaStatus], static_cast<int>(ConsentStatus::Deny));
  EXPECT_EQ(adjust->calls.back(), "Enable:False");
  EXPECT_EQ(inUse->calls.back(), "Enable:False") << "the attribution adapter in use stops too";
  EXPECT_TRUE(service->IsCCPADenied());
  // The GDPR answer is still the Accept from the boot, so a CCPA deny alone is enough to turn the
  // overall status into Deny.
  EXPECT_EQ(service->GetCurrentComplianceConsentStatus(), ConsentStatus::Deny);
  // Without the core compliance service no advertising id is read, and the server's check of its
  // record refuses the identifiers request; the deny itself is confirmed.
  EXPECT_TRUE(preferences->bools[S::kCcpaSynced]);
  const Paths paths = ServerPaths();
  // Each path is looked up on its own, so the check holds in whichever order the two requests
  // arrive.
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/ccpa/deny"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/ccpa/adjust/delete"), paths.end());

  // Accepting again switches both back on and sends no identifiers.
  server.Record().Clear();
  Controller()->HideDialogWithCCPAResultWithImmediateSync(true, ConsentStatus::Accept);
  ASSERT_TRUE(PumpUntil([&] { return preferences->bools[S::kCcpaSynced]; }));
  EXPECT_EQ(ServerPaths(), Paths{"/ccpa/accept"});
  // Nothing has confirmed the identifiers: the server refused them after the deny, and the accept
  // sends none.
  EXPECT_FALSE(preferences->bools[S::kCcpaAdjustSynced]);
  EXPECT_EQ(adjust->calls.back(), "Enable:True");
  EXPECT_EQ(inUse->calls.back(), "Enable:True");
}

TEST_F(CompliancePrivacy, ACompletedDeletionResetsTheAnswersErasesTheDeviceAndQuitsAfterTenSeconds) {
  StartServer();
  Online(true);
  SetLocale("de", "DE");
  BootAnswered(ConsentStatus::Accept);
  // Deletion takes two confirmations. This first one only opens the second dialog; the request
  // goes out with the second.
  Controller()->HideDialogWithDeleteMyDataRequestResult(true);
  Frames(2);
  ASSERT_EQ(Current(), Type::DeleteMyDataConfirmation);
  Controller()->HideDialogWithDeleteMyDataResult(true);
  ASSERT_TRUE(PumpUntil([&] { return deletions > 0; }));
  EXPECT_EQ(ServerPaths(), Paths{"/personal-data/delete"});
  EXPECT_FALSE(preferences->bools[S::kTermsStatus]);
  EXPECT_EQ(preferences->ints[S::kConsentStatus], static_cast<int>(ConsentStatus::NoResponse));
  // The wait ends as soon as there is one deletion, so this check would also catch a second one.
  EXPECT_EQ(deletions, 1);
  Frames(2);
  EXPECT_EQ(Current(), Type::DeletedData);
  EXPECT_EQ(analytics->funnel, (Paths{"delete_my_data/confirm_first", "delete_my_data/confirm_second"}));
  // Without a tap on OK the app quits 10 seconds of game time later.
  engine.RunFrames(9 * 60, kFrame);
  EXPECT_FALSE(engine.IsQuitRequested());
  engine.RunFrames(2 * 60, kFrame);
  EXPECT_TRUE(engine.IsQuitRequested());
}

TEST_F(CompliancePrivacy, AFailedDeletionShowsTheErrorAndKeepsTheAnswers) {
  StartServer();
  Online(true);
  BootAnswered(ConsentStatus::Accept);
  // Queued before the request goes out, so the deletion is answered with this error.
  server.QueueAnswer("/personal-data/delete", Answer::WithError(500, 500, "broken"));
  Controller()->HideDialogWithDeleteMyDataResult(true);
  ASSERT_TRUE(PumpUntil([&] { return Current() == Type::Error; }));
  EXPECT_TRUE(preferences->bools[S::kTermsStatus]);
  EXPECT_EQ(deletions, 0);
  EXPECT_FALSE(Showing("LoadingIndicator"));
  // Eleven seconds is past the ten after which a completed deletion quits, so this shows that a
  // failed one starts no countdown.
  engine.RunFrames(11 * 60, kFrame);
  EXPECT_FALSE(engine.IsQuitRequested());
}

TEST_F(CompliancePrivacy, ShowMyDataSendsTheAddressThenTheCode) {
  StartServer();
  Online(true);
  BootAnswered(ConsentStatus::Accept);
  Controller()->HideDialogWithShowMyDataRequest();
  Frames(2);
  ASSERT_EQ(Current(), Type::ShowMyData);
  Controller()->HideDialogWithShowMyDataResult("player@example.org");
  // The code dialog opens only once the server has answered the address, so waiting for it keeps
  // the two requests in order. The address is passed again together with the code.
  ASSERT_TRUE(PumpUntil([&] { return Current() == Type::Confirmation; }));
  Controller()->HideDialogWithConfirmationResult("player@example.org", "4711");
  ASSERT_TRUE(PumpUntil([&] { return Current() == Type::Success; }));
  EXPECT_EQ(ServerPaths(), (Paths{"/personal-data/show", "/personal-data/verify-email"}));
  EXPECT_EQ(analytics->funnel,
            (Paths{"show_my_data/visible", "show_my_data/submit_email", "show_my_data/submit_code"}));
}

TEST_F(CompliancePrivacy, TheLegalPagesOpenTheirSettingsAddress) {
  // No server is started here, so the boot of a player who has already answered must get through
  // without one.
  Online(true);
  BootAnswered(ConsentStatus::Accept);
  Controller()->HandleTermsOfServiceOpenRequest(Type::Notice);
  Controller()->HandleLegalAdsOpenRequest(Type::Notice);
  EXPECT_EQ(platform::Application::OpenedUrls(), std::vector<std::string>{"https://legal.example/terms"})
      << "a page without a setting opens nothing";
  // The page that opens nothing reports nothing either: the funnel holds the entry for the terms
  // alone.
  EXPECT_EQ(analytics->funnel, Paths{"tos_notice/terms_of_services"});
}

}  // namespace
}  // namespace ashvale::compliance_client_test
