#pragma once

#include <functional>

#include "app/EventHandlerList.h"
#include "app/INMBRAppleTrackingOnboardingViewController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Logger;

// A scripted onboarding screen for trying the flow: it answers a chosen status five seconds of
// real time (not scaled by game speed) after it is shown.
class NMBRMockAppleTrackingOnboardingViewController final : public INMBRAppleTrackingOnboardingViewController {
 public:
  static constexpr double kAnswerDelaySeconds = 5.0;

  explicit NMBRMockAppleTrackingOnboardingViewController(NMBRAppleTrackingOnboardingStatus responseStatus);
  ~NMBRMockAppleTrackingOnboardingViewController() override;
  NMBRMockAppleTrackingOnboardingViewController(const NMBRMockAppleTrackingOnboardingViewController&) = delete;
  NMBRMockAppleTrackingOnboardingViewController& operator=(const NMBRMockAppleTrackingOnboardingViewController&) =
      delete;

  void AddOnComplete(const OnboardingCompleteHandler& handler) override { m_onComplete.Add(handler); }
  void RemoveOnComplete(const OnboardingCompleteHandler& handler) override { m_onComplete.Remove(handler); }
  void Show(INMBRCoreComplianceServiceAppleAppTracking& service) override;
  void Dispose(bool popupRequested, AppTrackingAuthorizationStatus finalStatus) override;

  // Runs the task once after the delay, counted in real or in game time, by a routine of the
  // engine's current scene (nothing without an engine).
  static void DelayedCall(double delay, std::function<void()> task, bool realtime);

 private:
  EventHandlerList<INMBRAppleTrackingOnboardingViewController*, const NBMRAppleTrackingOnboardingCompleteEventArgs&>
      m_onComplete;
  Logger& _logger;
  INMBRCoreComplianceServiceAppleAppTracking* _service = nullptr;
  NMBRAppleTrackingOnboardingStatus _responseStatus;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale
