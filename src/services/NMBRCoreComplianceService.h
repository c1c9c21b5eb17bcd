/*
 * Combines a small start-up step with fixed consent answers. Before Start the personal-data
 * pointer is null and Initialized() is false; Start fills the pointer and then calls the
 * subscribed handlers. Consent questions are answered by constants, so they give the same result
 * before and after Start.
 */
#pragma once

#include <vector>

#include "app/EventHandlerList.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The core compliance service of the first core tier. Its start registers its personal-data access
// sub-service and then reports that its sub-services are initialised.
class NMBRCoreComplianceService final : public AbstractService, public INMBRCoreComplianceService {
 public:
  // The service's configuration context.
  static constexpr const char* ContextName = "NMBRCoreComplianceService";

  NMBRCoreComplianceService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService)};
  }
  void Awake() override {}
  void Start() override;
  void Destroy() override {}

  // Start raises this event once per run, so a handler belongs here before Start. Code that comes
  // later can ask Initialized() instead.
  void AddOnServiceInitialized(const ComplianceInitializedHandler& handler) override {
    m_onServiceInitialized.Add(handler);
  }
  void RemoveOnServiceInitialized(const ComplianceInitializedHandler& handler) override {
    m_onServiceInitialized.Remove(handler);
  }
  void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) override {
    m_onTrackingConsentChanged.Add(handler);
  }
  void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) override {
    m_onTrackingConsentChanged.Remove(handler);
  }

  // Null until Start has run, so callers check it or wait for the initialised event.
  INMBRPersonalDataAccessService* PersonalDataAccessService() const override { return m_personalData; }
  // Derived from the pointer rather than kept as a flag, so the two cannot disagree.
  bool Initialized() const override { return m_personalData != nullptr; }
  bool IsAnalyticsMMPSDKLoadAuthorized() const override { return true; }
  bool IsIDFAAccessAuthorized() const override { return true; }
  bool IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore() const override { return false; }

  // Apple's tracking prompt is reported as unsupported, and the calls that would show it or open
  // its settings do nothing.
  bool IsAppleAppTrackingSupportedOnCurrentDevice() const override { return false; }
  void ShowAppleAppTrackingTransparencyPopup(const AppleTrackingOnboardingView*) override {}
  void RequestUserConsentForAppleAppTrackingTransparency(const AppleTrackingOnboardingView&) override {}
  void OpenAppleAppTrackingTransparencyPreferencesInSettings() override {}
  bool IsAppleAppTrackingTransparencyConsentAuthorized() const override { return true; }
  bool IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const override { return false; }
  AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const override {
    return AppTrackingAuthorizationStatus::NotDetermined;
  }

 private:
  EventHandlerList<> m_onServiceInitialized;
  EventHandlerList<INMBRCoreComplianceService*, AppTrackingAuthorizationStatus> m_onTrackingConsentChanged;
  IPersistencyService* m_persistencyService = nullptr;
  // Not owned: Start hands the service to the locator as a shared pointer and keeps only this
  // address.
  INMBRPersonalDataAccessService* m_personalData = nullptr;
};

}  // namespace ashvale
