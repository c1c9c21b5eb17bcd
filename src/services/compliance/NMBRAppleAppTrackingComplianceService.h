#pragma once

#include <memory>
#include <string>

#include "app/EventHandlerList.h"
#include "core/AbstractService.h"
#include "services/compliance/AppTrackingTransparencyController.h"
#include "services/compliance/INMBRAppleAppTrackingComplianceService.h"

namespace ashvale {

// The tracking-authorisation sub-service: a thin wrapper over the bridge. It creates the bridge
// when it wakes, initialises it when it starts and reports itself initialised once the bridge is.
// Asking whether tracking is supported before then throws the bridge's error.
class NMBRAppleAppTrackingComplianceService final : public AbstractService,
                                                    public INMBRAppleAppTrackingComplianceService,
                                                    public IComplianceImplementationService {
 public:
  static constexpr const char* kName = "Apple-AppTrackingTransparency";

  explicit NMBRAppleAppTrackingComplianceService(bool enabled,
                                                 AppTrackingTransparencyController::ScriptFactory scriptFactory = {});

  void Awake() override;
  void Start() override;
  void Destroy() override;

  void AddOnInitialized(const TrackingComplianceInitializedHandler& handler) override { m_onInitialized.Add(handler); }
  void RemoveOnInitialized(const TrackingComplianceInitializedHandler& handler) override {
    m_onInitialized.Remove(handler);
  }
  AppTrackingAuthorizationStatus TrackingAuthorizationStatus() const override;
  void RequestTrackingAuthorization(const TrackingAuthorizationCallback& callback) override;
  void OpenTrackingPreferences() override;

  std::string Name() const override { return kName; }
  bool IsEnabled() const override { return _enabled; }
  bool IsInitialized() const override { return m_isInitialized; }
  // The bridge's answer; false before the bridge is created.
  bool IsSupported() const override;

 private:
  bool IsEnabledAndSupported() const { return _enabled && IsSupported(); }
  void OnBridgeInitialized();

  AppTrackingTransparencyController::ScriptFactory m_scriptFactory;
  std::unique_ptr<AppTrackingTransparencyController> _attController;
  bool _enabled;
  bool m_isInitialized = false;
  EventHandlerList<> m_onInitialized;
};

}  // namespace ashvale
