#pragma once

#include <string>

#include "app/INMBRCoreComplianceService.h"
#include "core/IService.h"
#include "platform/engine/Delegate.h"
#include "services/compliance/IAppTrackingTransparencyScript.h"

namespace ashvale {

using TrackingComplianceInitializedHandler = platform::Delegate<void()>;

// What every compliance sub-service tells about itself.
class IComplianceImplementationService {
 public:
  virtual ~IComplianceImplementationService() = default;
  virtual std::string Name() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsSupported() const = 0;
};

// The tracking-authorisation sub-service of the core compliance service.
class INMBRAppleAppTrackingComplianceService : public IService {
 public:
  virtual void AddOnInitialized(const TrackingComplianceInitializedHandler& handler) = 0;
  virtual void RemoveOnInitialized(const TrackingComplianceInitializedHandler& handler) = 0;
  // NotDetermined while switched off or unsupported.
  virtual AppTrackingAuthorizationStatus TrackingAuthorizationStatus() const = 0;
  // Switched off or unsupported: the callback gets NotDetermined at once.
  virtual void RequestTrackingAuthorization(const TrackingAuthorizationCallback& callback) = 0;
  virtual void OpenTrackingPreferences() = 0;
};

}  // namespace ashvale
