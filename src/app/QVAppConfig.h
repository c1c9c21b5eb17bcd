/*
 * Carries the app's identity, callbacks and boot options into the core app as one object. The
 * constructor moves its arguments into private members, and const accessors hand them out by
 * reference or as plain flags, so a returned reference is valid only while the configuration
 * lives. Validation is a separate step: an object with an empty app id can be built, and
 * QVApp::Init rejects it.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/IABTestService.h"
#include "app/IApplicationInfo.h"
#include "app/INMBRAppleTrackingOnboardingViewController.h"

namespace ashvale {

// The handler of a request (from a compliance service) to delete the player's data from the device.
using DeleteDataFromDeviceHandler = std::function<void()>;

// What the app gives the core app to boot. Read-only after construction.
class QVAppConfig {
 public:
  // The first six arguments have no default, so the app must state each callback. The others may
  // be left out and then mean no mode, false, no culture or no view.
  QVAppConfig(std::string appId, ABTestEventHandler onABTestRegisterSuccess,
              ABTestErrorEventHandler onABTestRegisterFail, ABTestEventHandler onABTestExitTest,
              ABTestBootFlowHandler onABTestBootFlowCompleted, DeleteDataFromDeviceHandler onDeleteDataFromDevice,
              std::optional<ashvale::Mode> mode = std::nullopt, bool skipUsingFutureDatabaseAdapters = false,
              std::optional<std::string> forceCultureThreadInfo = std::nullopt,
              std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboardingView = nullptr,
              bool displayOnboardingOnEachStartIfNotResponded = false)
      : m_appId(std::move(appId)),
        m_mode(mode),
        m_onABTestRegisterSuccess(std::move(onABTestRegisterSuccess)),
        m_onABTestRegisterFail(std::move(onABTestRegisterFail)),
        m_onABTestExitTest(std::move(onABTestExitTest)),
        m_onABTestBootFlowCompleted(std::move(onABTestBootFlowCompleted)),
        m_onDeleteDataFromDevice(std::move(onDeleteDataFromDevice)),
        m_skipUsingFutureDatabaseAdapters(skipUsingFutureDatabaseAdapters),
        m_onboardingView(std::move(onboardingView)),
        m_displayOnboardingOnEachStartIfNotResponded(displayOnboardingOnEachStartIfNotResponded) {
    // An empty text is folded into none, so readers need a single test: "" leaves the member unset
    // and Init skips the culture step, while "invariant" is kept.
    if (forceCultureThreadInfo && !forceCultureThreadInfo->empty()) m_forceCultureThreadInfo = forceCultureThreadInfo;
  }

  const std::string& QVAppId() const { return m_appId; }
  // None means that the app gave no mode. The type is written ashvale::Mode because this
  // accessor's name hides it inside the class.
  const std::optional<ashvale::Mode>& Mode() const { return m_mode; }
  const ABTestEventHandler& OnABTestRegisterSuccessCallback() const { return m_onABTestRegisterSuccess; }
  const ABTestErrorEventHandler& OnABTestRegisterFailCallback() const { return m_onABTestRegisterFail; }
  const ABTestEventHandler& OnABTestExitTestCallback() const { return m_onABTestExitTest; }
  const ABTestBootFlowHandler& OnABTestBootFlowCompletedCallback() const { return m_onABTestBootFlowCompleted; }
  // Handed to the factory when the compliance service is created in tier 3.
  const DeleteDataFromDeviceHandler& OnDeleteDataFromDeviceCallback() const { return m_onDeleteDataFromDevice; }
  bool SkipUsingFutureDatabaseAdapters() const { return m_skipUsingFutureDatabaseAdapters; }
  // The culture to force on the main thread; none when it was not given or empty.
  const std::optional<std::string>& ForceCultureThreadInfo() const { return m_forceCultureThreadInfo; }
  // Null when the app supplies no view, so test it before use.
  const std::shared_ptr<INMBRAppleTrackingOnboardingViewController>& AppleTrackingOnboardingViewController() const {
    return m_onboardingView;
  }
  bool DisplayAppleTrackingOnboardingViewControllerOnEachStartIfNotResponded() const {
    return m_displayOnboardingOnEachStartIfNotResponded;
  }

  // True when the app id is not empty.
  bool Validate() const { return !m_appId.empty(); }

 private:
  std::string m_appId;
  std::optional<ashvale::Mode> m_mode;
  ABTestEventHandler m_onABTestRegisterSuccess;
  ABTestErrorEventHandler m_onABTestRegisterFail;
  ABTestEventHandler m_onABTestExitTest;
  ABTestBootFlowHandler m_onABTestBootFlowCompleted;
  DeleteDataFromDeviceHandler m_onDeleteDataFromDevice;
  // Has no initializer of its own; any further constructor must set it.
  bool m_skipUsingFutureDatabaseAdapters;
  std::optional<std::string> m_forceCultureThreadInfo;
  std::shared_ptr<INMBRAppleTrackingOnboardingViewController> m_onboardingView;
  bool m_displayOnboardingOnEachStartIfNotResponded;
};

}  // namespace ashvale
