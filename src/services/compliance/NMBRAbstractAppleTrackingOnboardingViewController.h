#pragma once

#include <memory>
#include <optional>

#include "app/EventHandlerList.h"
#include "app/INMBRAppleTrackingOnboardingViewController.h"
#include "services/compliance/NMBRCoreComplianceAnalyticsHelper.h"

namespace ashvale {

// The base of the game's onboarding screens: Show sends the "pre_att_popup" show event before the
// screen's own display, and the player's choice sends the allow or close event before any other
// completion handler runs.
class NMBRAbstractAppleTrackingOnboardingViewController : public INMBRAppleTrackingOnboardingViewController {
 public:
  explicit NMBRAbstractAppleTrackingOnboardingViewController(
      std::shared_ptr<INMBRAppleTrackingOnboardingLaunchReason> launchReason);
  ~NMBRAbstractAppleTrackingOnboardingViewController() override = default;
  NMBRAbstractAppleTrackingOnboardingViewController(const NMBRAbstractAppleTrackingOnboardingViewController&) = delete;
  NMBRAbstractAppleTrackingOnboardingViewController& operator=(const NMBRAbstractAppleTrackingOnboardingViewController&) =
      delete;

  void Show(INMBRCoreComplianceServiceAppleAppTracking& service) override;
  void AddOnComplete(const OnboardingCompleteHandler& handler) override { m_onComplete.Add(handler); }
  void RemoveOnComplete(const OnboardingCompleteHandler& handler) override { m_onComplete.Remove(handler); }

  const std::shared_ptr<INMBRAppleTrackingOnboardingLaunchReason>& LaunchReason() const { return m_launchReason; }
  void SetLaunchReason(std::shared_ptr<INMBRAppleTrackingOnboardingLaunchReason> reason) {
    m_launchReason = std::move(reason);
  }

 protected:
  // The real display.
  virtual void _Show(INMBRCoreComplianceServiceAppleAppTracking& service) = 0;
  virtual void SendShowEvent();
  virtual void SendAllowEvent();
  virtual void SendCloseEvent();
  // Extra entries of the "pre_att_popup" events; none by default.
  virtual std::optional<NMBRCoreComplianceAnalyticsHelper::EventMap> GetCustomEventDataMap() { return std::nullopt; }
  // Raises the completion with this screen as sender.
  void RaiseOnComplete(NMBRAppleTrackingOnboardingStatus status);

 private:
  void OnCompleted(INMBRAppleTrackingOnboardingViewController* sender,
                   const NBMRAppleTrackingOnboardingCompleteEventArgs& args);

  std::shared_ptr<INMBRAppleTrackingOnboardingLaunchReason> m_launchReason;
  EventHandlerList<INMBRAppleTrackingOnboardingViewController*, const NBMRAppleTrackingOnboardingCompleteEventArgs&>
      m_onComplete;
};

}  // namespace ashvale
