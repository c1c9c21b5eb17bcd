#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/IComplianceService.h"
#include "core/AbstractService.h"
#include "platform/engine/Object.h"
#include "services/compliance/ComplianceServiceConsts.h"
#include "services/compliance/IComplianceAdapter.h"
#include "services/compliance/ui/ComplianceDialogController.h"

namespace platform {
class Engine;
}

namespace ashvale {

class IAnalyticsService;
class IInstrumentsService;
class INMBRCoreComplianceService;
class IPersistencyService;
class IUserService;
class Logger;
namespace compliance_ui {
class ApplicationPauseNotifier;
}

// The compliance service that talks to the compliance server. At start it decides which legal
// dialogs the player answers before the game goes on (the terms notice, and in the European
// Economic Area the GDPR consent), has the dialog controller show them, records every answer in
// the preferences and raises OnBootChecksCompleted one frame after the start-up checks end, whatever
// the dialogs or the network did. Each answer is sent to the server with a synced flag that is set
// only when the server confirms it, so an answer that failed to go out is sent again at the next
// trigger. On demand it opens the privacy settings and the personal-data requests. Main thread only.
class ComplianceService final : public AbstractService, public IComplianceService {
 public:
  static constexpr const char* kSdkVersion = "4.3.0";

  // Preference keys.
  static constexpr const char* kTermsStatus = "data_policy_terms_of_services_status";
  static constexpr const char* kTermsSynced = "terms_of_services_status_synced";
  static constexpr const char* kConsentStatus = "data_policy_consent_status";
  static constexpr const char* kConsentSynced = "consent_status_synced";
  static constexpr const char* kConsentShowedOnce = "data_policy_consent_showed_once";
  static constexpr const char* kCcpaStatus = "ccpa_status";
  static constexpr const char* kCcpaSynced = "ccpa_status_synced";
  static constexpr const char* kCcpaAdjustSynced = "ccpa_status_adjust_synced";
  static constexpr const char* kOriginalLocale = "data_policy_original_locale";
  static constexpr const char* kLastLocale = "data_policy_last_locale";
  static constexpr const char* kAcceptedLegalVersions = "accepted_legal_versions";
  static constexpr const char* kLegalSyncedOnce = "legal_version_synced_with_server_once";
  static constexpr const char* kLastReadNetworkList = "consent_last_read_ad_network_list";
  static constexpr const char* kNetworkListAppVersion = "consent_last_controlled_app_version_network_list";

  // Configuration keys of the "GDPRClientService" context.
  static constexpr const char* kRollbackTimeScaleKey = "RollbackTimeScaleValue";
  static constexpr const char* kGDPRSkipConsentKey = "GDPRSkipConsentApproval";
  static constexpr const char* kCCPASkipConsentKey = "CCPASkipConsentApproval";

  // The REST client the service makes in its awake phase.
  using AdapterFactory = std::function<std::unique_ptr<IComplianceAdapter>()>;

  ComplianceService();
  explicit ComplianceService(ComplianceServiceConsts::DeleteDataFromDevice onDeleteDataFromDevice);
  ~ComplianceService() override;

  // Replaces the REST client made in the awake phase (none: the server client over the engine's web
  // requests). Call before the service locator loads the service.
  void SetAdapterFactory(AdapterFactory factory) { m_adapterFactory = std::move(factory); }

  void Awake() override;
  void Start() override;
  void Destroy() override;

  void AddOnBootChecksCompleted(const ComplianceEventHandler& handler) override { m_onBootChecksCompleted.Add(handler); }
  void RemoveOnBootChecksCompleted(const ComplianceEventHandler& handler) override {
    m_onBootChecksCompleted.Remove(handler);
  }
  void AddOnCCPAConsentChanged(const ComplianceEventHandler& handler) override { m_onCCPAConsentChanged.Add(handler); }
  void RemoveOnCCPAConsentChanged(const ComplianceEventHandler& handler) override {
    m_onCCPAConsentChanged.Remove(handler);
  }
  void AddOnGDPRConsentChanged(const ComplianceEventHandler& handler) override { m_onGDPRConsentChanged.Add(handler); }
  void RemoveOnGDPRConsentChanged(const ComplianceEventHandler& handler) override {
    m_onGDPRConsentChanged.Remove(handler);
  }

  // Opens the privacy settings: by the public address's location, the GDPR switch and, in
  // California or with a CCPA answer, the CCPA switch. Offline: the connection-error dialog.
  void ShowPrivacyPolicySettings() override;
  void OverrideRollbackTimeScaleValue(float rollbackValue) override { m_rollbackTimeScale = rollbackValue; }
  ConsentStatus GetCCPAConsentStatus() override;
  ConsentStatus GetGDPRConsentStatus() override;
  bool IsGDPRApplies() override;
  bool IsEeaUser() { return IsGDPRApplies(); }
  bool IsCCPADenied() override;
  bool IsAnyComplianceApplies() override;
  ConsentStatus GetCurrentComplianceConsentStatus() override;

  float RollbackTimeScale() const { return m_rollbackTimeScale; }
  // The dialog controller of the compliance canvas; none before it is made or once it is gone.
  ComplianceDialogController* DialogController() const { return m_controller.Get(); }
  // The legal versions held as accepted, with one the server reported as newer.
  const std::vector<std::string>& AmendedLegalVersions() const { return m_amendedLegalVersions; }

  // Builds the dialog queue of the start-up checks; false when nothing needs to be shown.
  bool BuildDialogQueue(bool localTermsOfServiceStatus, ConsentStatus localGDPRConsentStatus, bool isLegalAmended);

 private:
  using DialogType = ComplianceDialogController::DialogType;
  using DialogOptions = ComplianceDialogController::DialogOptions;
  using Options = ComplianceDialogController::Options;

  // --- start-up (the notice and the consent queue) ---
  bool ResolveDependencies();
  bool CreateDialog();
  void SubscribeController(ComplianceDialogController& controller, bool subscribe);
  void ShowDialogueOrCompleteProcess(bool terms, ConsentStatus gdpr, bool isLegalAmended);
  bool IsAdNetworksChanged();
  void SetLastReadAdNetworks();
  bool IsGDPRConsentDialogSkippingNeeded() const;
  bool IsCCPAConsentDialogSkippingNeeded() const;
  void CompleteProcess();
  void WatchResume();
  void OnActiveSceneChanged();
  void OnApplicationPauseStatus(bool paused);
  void RaiseBootChecksCompleted(ConsentStatus status);
  void SendGdprClientAnalyticsEvent(const std::string& type, const std::string& step,
                                    const std::string& legalVersion = {});

  void OnTermOfServiceResult(bool accepted);
  void OnConsentResult(bool allowed);
  void OnDialogShow(DialogType type);
  void OnDialogHide(DialogType type, bool closeAction);

  // --- server sync and legal versions ---
  // A request of the server with the envelope and the system language filled.
  template <class TRequest>
  TRequest MakeRequest() const {
    TRequest request;
    FillEnvelope(request);
    request.language = SystemLanguage();
    return request;
  }
  void FillEnvelope(RestBaseRequest& request) const;
  static std::string SystemLanguage();
  void ShowDialogueOrCompleteProcessAccordingToLegalVersion(bool terms, ConsentStatus gdpr);
  void SyncTermsOfService();
  void SyncAfterTermsOfService();
  void syncGDPRStatusIfNecessary();
  void syncCCPAStatusIfNecessary();
  void syncCCPAStatusWithAdjustIfNecessary();
  void setAdjustEnabled(ConsentStatus status);
  void syncLegalVersionOnce();
  void handleLegalVersionSyncAction(const std::string& version);
  void StoreAmendedLegalVersions();

  // --- privacy settings and personal-data requests ---
  bool ConnectionErrorOccured();
  void OnConsentResultWithImmediateSync(bool changed, ConsentStatus consentStatus);
  void OnCCPAResultWithImmediateSync(bool changed, ConsentStatus status);
  void OnShowMyDataRequest();
  void OnShowMyData(const std::string& email);
  void OnConfirmation(const std::string& email, const std::string& code);
  void OnRequestCode(const std::optional<std::string>& email);
  void handleRequestCodeAction(const std::optional<std::string>& email);
  void OnRequestNewCode(const std::string& email);
  void OnDeleteDataRequest(bool confirmed);
  void OnDeleteDataConfirmedRequest(bool confirmed);
  void OnDeletedDataRequest();
  void OnPrivacyPolicyOpenRequest(DialogType type);
  void OnTermsOfServiceOpenRequest(DialogType type);
  void OnQuorPrivacyPolicyOpenRequest(DialogType type);
  void OnLegalAdsOpenRequest(DialogType type);
  void OpenLegalPage(const char* key);
  void ShowOnController(DialogType type, std::optional<Options> options = std::nullopt);
  void ShowLoading();
  void HideLoading();
  void QuitApplication();

  // --- helpers ---
  static bool InternetReachable();
  void DelayedCall(double amount, std::function<void()> callback);
  bool Pref(const char* key, bool fallback = false) const;
  void SetPref(const char* key, bool value, bool flush = true);
  ConsentStatus StoredStatus(const char* key) const;
  void StoreStatus(const char* key, ConsentStatus status);
  std::string PrefText(const char* key) const;
  void RaiseConsentEvent(const EventHandlerList<IComplianceService*, const ComplianceEventArgs&>& event,
                         ConsentStatus status);

  Logger& m_logger;
  ComplianceServiceConsts::DeleteDataFromDevice m_onDeleteDataFromDevice;
  AdapterFactory m_adapterFactory;
  std::unique_ptr<IComplianceAdapter> m_adapter;
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analyticsService = nullptr;
  IInstrumentsService* m_instrumentsService = nullptr;
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
  bool m_landscape = false;
  float m_rollbackTimeScale = 1.0f;
  platform::Handle<ComplianceDialogController> m_controller;
  platform::Handle<compliance_ui::ApplicationPauseNotifier> m_pauseNotifier;
  int m_sceneListener = -1;
  platform::Engine* m_sceneListenerEngine = nullptr;
  std::string m_originalLocale;
  std::string m_currentLocale;
  std::vector<std::string> m_amendedLegalVersions;
  bool m_processCompleted = false;
  // Cleared when the service goes: its delayed actions then do nothing.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  EventHandlerList<IComplianceService*, const ComplianceEventArgs&> m_onBootChecksCompleted;
  EventHandlerList<IComplianceService*, const ComplianceEventArgs&> m_onGDPRConsentChanged;
  EventHandlerList<IComplianceService*, const ComplianceEventArgs&> m_onCCPAConsentChanged;
};

}  // namespace ashvale
