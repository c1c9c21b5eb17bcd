// The on-demand flows: the privacy settings with the GDPR and CCPA switches, the show-my-data and
// delete-my-data requests, the legal pages and the connection guard in front of them.
//
// The server binds show-my-data and delete-my-data to the user id the request carries; it must
// accept them only for the account that is signed in as that player.

#include "app/Context.h"
#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"
#include "net/InstrumentsService.h"
#include "net/Logger.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "services/compliance/ComplianceResponses.h"
#include "services/compliance/client/ComplianceService.h"

namespace ashvale {
namespace {

using namespace Compliance;

// The country and the region must both match before the CCPA switch is offered by location alone.
// The region code is not enough, since CA is also the country code of Canada.
constexpr const char* kCaliforniaCountry = "US";
constexpr const char* kCaliforniaLocation = "CA";

}  // namespace

// True tells the caller to stop, because the error dialog is already scheduled; false tells it to
// go on. Reachability is tested only at the moment of the call, so a request started afterwards
// still needs its own error handler.
bool ComplianceService::ConnectionErrorOccured() {
  if (InternetReachable()) return false;
  // The controller is looked up when the delayed action runs, not when it is scheduled, since it
  // may be gone by then. The caller has been stopped either way.
  DelayedCall(0.0, [this] {
    ComplianceDialogController* controller = m_controller.Get();
    if (!controller) return;
    const DialogType current = controller->CurrentDialogType();
    // The notice and the two consent dialogs wait for an answer, so the current one goes back into
    // the queue before the error replaces it. This has to come before ShowDialog, while the
    // current type is still theirs.
    if (current == DialogType::Notice || current == DialogType::CCPAConsent || current == DialogType::GDPRConsent)
      controller->PromoteCurrentIntoQueue();
    controller->ShowDialog(DialogType::Error, Options{{DialogOptions::ConnectionError, true}});
  });
  return true;
}

// Makes sure there is a dialog controller, looks up the player's country and region, and opens the
// settings from the reply. Once ShowLoading has run, the success and failure paths both end in
// HideLoading, unless the service has gone by the time the reply comes.
void ComplianceService::ShowPrivacyPolicySettings() {
  bool available = m_controller.Get() != nullptr;
  if (!available && m_persistencyService) available = CreateDialog();
  // Tested after the attempt to make a controller, so that the error has a place to appear.
  // ConnectionErrorOccured would show nothing and log nothing without a controller; here that case
  // is at least logged.
  if (!InternetReachable()) {
    if (available)
      ShowOnController(DialogType::Error, Options{{DialogOptions::ConnectionError, true}});
    else
      m_logger.Error("Internet is not reachable and DialogController is not instantiating.");
    return;
  }
  if (!available) return;
  ShowLoading();
  // Shared by a missing instruments service and a failed lookup. The flag is tested before any
  // member is touched, because the lookup can answer after the service has gone.
  const auto locationFailed = [this, alive = std::weak_ptr<bool>(m_alive)] {
    if (alive.expired() || !*alive.lock()) return;
    m_logger.Debug("Couldn't get ip and location.");
    ShowOnController(DialogType::Error);
    HideLoading();
  };
  if (!m_instrumentsService) {
    m_logger.Error("The privacy settings have no instruments service to locate the player");
    locationFailed();
    return;
  }
  m_instrumentsService->GetPublicIpAndLocation(
      [this, alive = std::weak_ptr<bool>(m_alive)](const std::string&, const std::string& country,
                                                   const std::string& location) {
        if (alive.expired() || !*alive.lock()) return;
        // The stored answers are read when the reply arrives, not before the lookup, so the
        // switches show the state at the time the dialog opens.
        const ConsentStatus gdpr = StoredStatus(kConsentStatus);
        const bool showedOnce = Pref(kConsentShowedOnce);
        // With no answer and a consent dialog that was never shown, the GDPR switch is left out.
        // An Accept, a Deny, or no answer after the dialog was shown once leaves the choice to
        // IsGDPRConsentDialogSkippingNeeded.
        const bool skipGdpr =
            gdpr == ConsentStatus::NoResponse && !showedOnce ? true : IsGDPRConsentDialogSkippingNeeded();
        const bool california = country == kCaliforniaCountry && location == kCaliforniaLocation;
        const ConsentStatus ccpa = StoredStatus(kCcpaStatus);
        // In California the switch appears even without an answer, and the skip setting is not
        // asked. Elsewhere no answer hides it, and a stored answer defers to the setting: US and
        // NY with a stored Deny calls IsCCPAConsentDialogSkippingNeeded, US and CA does not.
        const bool skipCcpa =
            california ? false : (ccpa == ConsentStatus::NoResponse ? true : IsCCPAConsentDialogSkippingNeeded());
        ShowOnController(DialogType::PrivacySettings, Options{{DialogOptions::SkipCcpaConsent, skipCcpa},
                                                              {DialogOptions::CcpaConsentStatus, ccpa},
                                                              {DialogOptions::SkipGdprConsent, skipGdpr},
                                                              {DialogOptions::GdprConsentStatus, gdpr}});
        HideLoading();
      },
      locationFailed);
}

// With changed false nothing is stored, raised or synced; only the closing "ok" event goes out. A
// change sends two events, first the new state and then "ok".
void ComplianceService::OnConsentResultWithImmediateSync(bool changed, ConsentStatus consentStatus) {
  if (changed) {
    // The flag is cleared and the status stored before the sync is called, because
    // syncGDPRStatusIfNecessary returns at once on a set flag and takes the answer from the
    // preferences, not from a parameter.
    SetPref(kConsentSynced, false);
    StoreStatus(kConsentStatus, consentStatus);
    RaiseConsentEvent(m_onGDPRConsentChanged, consentStatus);
    syncGDPRStatusIfNecessary();
    SendGdprClientAnalyticsEvent("change_consent_status",
                                 consentStatus == ConsentStatus::Accept ? "consent_on" : "consent_off");
  }
  SendGdprClientAnalyticsEvent("change_consent_status", "ok");
}

// One CCPA answer goes out through two independent requests, so it has two synced flags and either
// can fail and be repeated without the other. Both are cleared before the syncs run, which would
// otherwise return early.
void ComplianceService::OnCCPAResultWithImmediateSync(bool changed, ConsentStatus status) {
  if (changed) {
    SetPref(kCcpaSynced, false);
    SetPref(kCcpaAdjustSynced, false);
    StoreStatus(kCcpaStatus, status);
    RaiseConsentEvent(m_onCCPAConsentChanged, status);
    syncCCPAStatusIfNecessary();
    syncCCPAStatusWithAdjustIfNecessary();
    // The attribution adapters are switched here without waiting for the server, so the answer
    // takes effect on the device even when both requests fail.
    setAdjustEnabled(status);
    SendGdprClientAnalyticsEvent("change_ccpa_consent_status",
                                 status == ConsentStatus::Accept ? "consent_on" : "consent_off");
  }
  SendGdprClientAnalyticsEvent("ccpa_consent_notice", "close");
}

void ComplianceService::OnShowMyDataRequest() {
  if (ConnectionErrorOccured()) return;
  DelayedCall(0.0, [this] { ShowOnController(DialogType::ShowMyData); });
}

// First step of the show-my-data request: the address is submitted, and on success the
// Confirmation dialog opens with that same address, ready for the code that OnConfirmation sends.
void ComplianceService::OnShowMyData(const std::string& email) {
  if (ConnectionErrorOccured()) return;
  ShowLoading();
  auto request = MakeRequest<ShowPersonalDataRequestRequest>();
  request.email = email;
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->ShowPersonalDataRequest(
      request,
      [this, alive, email](const RestBaseResponse&, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        ShowOnController(DialogType::Confirmation, Options{{DialogOptions::ConfirmationEmail, email}});
        HideLoading();
      },
      [this, alive](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Warn("The show-my-data request failed: {0}", std::to_string(error.errorCode));
        ShowOnController(DialogType::Error);
        HideLoading();
      });
  // Sent outside the reply handlers, so it counts submissions, including those the server then
  // refuses.
  SendGdprClientAnalyticsEvent("show_my_data", "submit_email");
}

// Second step: the address and the code travel together in one request. Success here means that
// the server took the code; the personal data itself is not handled in this method.
void ComplianceService::OnConfirmation(const std::string& email, const std::string& code) {
  if (ConnectionErrorOccured()) return;
  ShowLoading();
  auto request = MakeRequest<VerifyEmailForShowPersonalDataRequest>();
  request.email = email;
  request.emailVerificationCode = code;
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->VerifyEmailForShowPersonalData(
      request,
      [this, alive](const RestBaseResponse&, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        ShowOnController(DialogType::Success);
        HideLoading();
      },
      [this, alive](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Warn("The e-mail verification failed: {0}", std::to_string(error.errorCode));
        ShowOnController(DialogType::Error);
        HideLoading();
      });
  SendGdprClientAnalyticsEvent("show_my_data", "submit_code");
}

void ComplianceService::OnRequestCode(const std::optional<std::string>& email) {
  SendGdprClientAnalyticsEvent("show_my_data", "enter_code");
  handleRequestCodeAction(email);
}

// A known address leads straight to the code entry. Without one the server's user data decides: a
// verified address gives Success, an unverified one gives Confirmation, and none gives ShowMyData
// with the enter-email error.
void ComplianceService::handleRequestCodeAction(const std::optional<std::string>& email) {
  if (email && !email->empty()) {
    // The address is copied into the action, since the referenced parameter need not outlive this
    // call.
    DelayedCall(0.0, [this, address = *email] {
      ShowOnController(DialogType::Confirmation, Options{{DialogOptions::ConfirmationEmail, address}});
    });
    return;
  }
  ShowLoading();
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->GetUserData(
      MakeRequest<GetUserDataRequest>(),
      [this, alive](const RestBaseResponse& response, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        const auto* user = dynamic_cast<const GetUserDataResponse*>(&response);
        // When the response is of another type the iterator is only a placeholder and must not be
        // compared, which is why the next condition tests the user pointer first.
        const auto found = user ? user->userdata.find("email") : UserData::const_iterator();
        if (user && found != user->userdata.end() && !found->second.is_null()) {
          const auto verified = user->userdata.find("emailIsVerified");
          // Only a boolean true counts as verified; a missing, false or non-boolean value leads to
          // Confirmation. The type is tested before the value is read, because get would throw on
          // a mismatch.
          if (verified != user->userdata.end() && verified->second.is_boolean() && verified->second.get<bool>()) {
            ShowOnController(DialogType::Success);
            HideLoading();
            return;
          }
          ShowOnController(DialogType::Confirmation,
                           Options{{DialogOptions::ConfirmationEmail, UserDataText(found->second)}});
          HideLoading();
          return;
        }
        // Reached when the address is absent or null, or when the response is not user data.
        ShowOnController(DialogType::ShowMyData, Options{{DialogOptions::ShowEnterEmailError, true}});
        HideLoading();
      },
      [this, alive](const RestErrorResponse&, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        ShowOnController(DialogType::Error);
        HideLoading();
      });
}

// Requests no code by itself and ignores the address: the player returns to the address entry, and
// submitting there runs OnShowMyData again.
void ComplianceService::OnRequestNewCode(const std::string&) {
  SendGdprClientAnalyticsEvent("show_my_data", "request_new_code");
  DelayedCall(0.0, [this] { ShowOnController(DialogType::ShowMyData); });
}

// First of two confirmations; nothing is sent to the server yet. A declined dialog is tested
// before the connection, so declining while offline raises no connection error.
void ComplianceService::OnDeleteDataRequest(bool confirmed) {
  if (!confirmed || ConnectionErrorOccured()) return;
  SendGdprClientAnalyticsEvent("delete_my_data", "confirm_first");
  DelayedCall(0.0, [this] { ShowOnController(DialogType::DeleteMyDataConfirmation); });
}

void ComplianceService::OnDeleteDataConfirmedRequest(bool confirmed) {
  if (!confirmed || ConnectionErrorOccured()) return;
  ShowLoading();
  const ConsentStatus gdpr = StoredStatus(kConsentStatus);
  auto request = MakeRequest<DeletePersonalDataRequestRequest>();
  request.locale = PrefText(kLastLocale);
  request.toSStatus = Pref(kTermsStatus);
  // Keeps three states apart for the server: no answer leaves the field empty, Accept gives true
  // and Deny gives false.
  request.gdprStatus = gdpr == ConsentStatus::NoResponse ? std::optional<bool>() : gdpr == ConsentStatus::Accept;
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->DeletePersonalDataRequest(
      request,
      [this, alive](const RestBaseResponse&, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        // The local answers are reset only after the server has confirmed, so a failed request
        // leaves them as they were.
        SetPref(kTermsStatus, false);
        StoreStatus(kConsentStatus, ConsentStatus::NoResponse);
        SendGdprClientAnalyticsEvent("delete_my_data", "confirm_second");
        if (m_onDeleteDataFromDevice) {
          try {
            m_onDeleteDataFromDevice();
          } catch (const std::exception& error) {
            // The quit still follows: the server has the deletion, and the next start asks again.
            ErrorReporting::RecordException(error, "The player's data on the device could not be erased");
          }
        }
        // The quit does not depend on the player: it is scheduled here, and OnDeletedDataRequest
        // can only bring it forward.
        DelayedCall(ComplianceServiceConsts::WaitTimeBeforeClose, [this] { QuitApplication(); });
        DelayedCall(0.0, [this] { ShowOnController(DialogType::DeletedData); });
      },
      [this, alive](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Warn("The delete-my-data request failed: {0}", std::to_string(error.errorCode));
        ShowOnController(DialogType::Error);
        HideLoading();
      });
}

void ComplianceService::OnDeletedDataRequest() {
  if (ConnectionErrorOccured()) return;
  SendGdprClientAnalyticsEvent("delete_my_data", "ok");
  QuitApplication();
}

void ComplianceService::OnPrivacyPolicyOpenRequest(DialogType) {
  if (ConnectionErrorOccured()) return;
  OpenLegalPage(ComplianceServiceConsts::Urls::PrivacyPolicyKey);
}

void ComplianceService::OnQuorPrivacyPolicyOpenRequest(DialogType) {
  if (ConnectionErrorOccured()) return;
  OpenLegalPage(ComplianceServiceConsts::Urls::QuorPrivacyPolicyKey);
}

void ComplianceService::OnLegalAdsOpenRequest(DialogType) {
  if (ConnectionErrorOccured()) return;
  OpenLegalPage(ComplianceServiceConsts::Urls::LegalAdsKey);
}

// The only legal page with an analytics event; it is sent after the connection guard, so a tap
// while offline is not counted.
void ComplianceService::OnTermsOfServiceOpenRequest(DialogType) {
  if (ConnectionErrorOccured()) return;
  SendGdprClientAnalyticsEvent("tos_notice", "terms_of_services");
  OpenLegalPage(ComplianceServiceConsts::Urls::TermsOfServiceKey);
}

// The key names a setting in the compliance context that holds the address. A missing and an empty
// setting are treated alike: logged, recorded and not opened.
void ComplianceService::OpenLegalPage(const char* key) {
  const auto* url = Context::GetInstance().GetDataAs<std::string>(ComplianceServiceConsts::ContextName, key);
  if (!url || url->empty()) {
    m_logger.Error("The legal page setting \"{0}\" is not set; nothing is opened", std::string(key));
    ErrorReporting::RecordException("ComplianceException", std::string("The legal page setting ") + key +
                                                               " is not set");
    return;
  }
  platform::Application::OpenURL(*url);
}

// Does nothing once the controller is gone, so replies and delayed actions can call it without a
// test of their own. ShowLoading and HideLoading follow the same rule.
void ComplianceService::ShowOnController(DialogType type, std::optional<Options> options) {
  if (ComplianceDialogController* controller = m_controller.Get()) controller->ShowDialog(type, std::move(options));
}

void ComplianceService::ShowLoading() {
  if (ComplianceDialogController* controller = m_controller.Get()) controller->ShowLoading();
}

void ComplianceService::HideLoading() {
  if (ComplianceDialogController* controller = m_controller.Get()) controller->HideLoading();
}

void ComplianceService::QuitApplication() {
  if (platform::Engine* engine = platform::Engine::Current()) engine->Quit();
}

}  // namespace ashvale
