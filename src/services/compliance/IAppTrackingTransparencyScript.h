#pragma once

#include <functional>

#include "app/INMBRCoreComplianceService.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

using TrackingAuthorizationCallback = std::function<void(AppTrackingAuthorizationStatus status)>;
using TrackingScriptInitializedHandler = platform::Delegate<void()>;

// The platform's side of the tracking authorisation: a component on the bridge's carrier object
// that knows whether the system asks the player, the current answer, and how to ask.
class IAppTrackingTransparencyScript {
 public:
  virtual ~IAppTrackingTransparencyScript() = default;
  virtual void AddOnInitialized(const TrackingScriptInitializedHandler& handler) = 0;
  virtual void RemoveOnInitialized(const TrackingScriptInitializedHandler& handler) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void RequestTrackingAuthorization(const TrackingAuthorizationCallback& callback) = 0;
  virtual AppTrackingAuthorizationStatus TrackingAuthorizationStatus() = 0;
  virtual void OpenTrackingPreferences() = 0;
  virtual bool IsSupported() = 0;
};

}  // namespace ashvale
