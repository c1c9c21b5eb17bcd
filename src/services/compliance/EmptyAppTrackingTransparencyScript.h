#pragma once

#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"
#include "services/compliance/IAppTrackingTransparencyScript.h"

namespace ashvale {

// The script of a platform without a tracking prompt (this one): it reports itself initialised when
// it starts, the prompt unsupported and tracking authorised.
class EmptyAppTrackingTransparencyScript final : public platform::Component, public IAppTrackingTransparencyScript {
 public:
  EmptyAppTrackingTransparencyScript() : platform::Component(platform::Ticks::None) {}

  void AddOnInitialized(const TrackingScriptInitializedHandler& handler) override { m_onInitialized.Add(handler); }
  void RemoveOnInitialized(const TrackingScriptInitializedHandler& handler) override {
    m_onInitialized.Remove(handler);
  }
  bool IsInitialized() const override { return m_isInitialized; }
  void RequestTrackingAuthorization(const TrackingAuthorizationCallback& callback) override {
    if (callback) callback(AppTrackingAuthorizationStatus::Authorized);
  }
  AppTrackingAuthorizationStatus TrackingAuthorizationStatus() override {
    return AppTrackingAuthorizationStatus::Authorized;
  }
  void OpenTrackingPreferences() override {}
  bool IsSupported() override { return false; }

 protected:
  void Start() override {
    m_isInitialized = true;
    m_onInitialized.Invoke();
  }

 private:
  EventHandlerList<> m_onInitialized;
  bool m_isInitialized = false;
};

}  // namespace ashvale
