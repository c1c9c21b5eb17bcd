#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/INMBRCoreComplianceService.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

// The player's choice on the onboarding screen: go on to the system prompt, or not.
enum class NMBRAppleTrackingOnboardingStatus { Ok = 0, Cancel = 1 };

inline std::string FormatText(NMBRAppleTrackingOnboardingStatus status) {
  return status == NMBRAppleTrackingOnboardingStatus::Ok ? "Ok" : "Cancel";
}

struct NBMRAppleTrackingOnboardingCompleteEventArgs {
  explicit NBMRAppleTrackingOnboardingCompleteEventArgs(NMBRAppleTrackingOnboardingStatus status) : Status(status) {}
  NMBRAppleTrackingOnboardingStatus Status;
};

class INMBRAppleTrackingOnboardingViewController;
using OnboardingCompleteHandler = platform::Delegate<void(INMBRAppleTrackingOnboardingViewController* sender,
                                                          const NBMRAppleTrackingOnboardingCompleteEventArgs& args)>;

// Why an onboarding was shown; its text is the "type" of the onboarding's analytics events.
class INMBRAppleTrackingOnboardingLaunchReason {
 public:
  virtual ~INMBRAppleTrackingOnboardingLaunchReason() = default;
  virtual std::string ToAnalyticsEventType() const = 0;
};

// A screen of the game that explains the coming tracking prompt. The core compliance service shows
// it, listens for the player's choice and disposes it once the flow is over.
class INMBRAppleTrackingOnboardingViewController {
 public:
  virtual ~INMBRAppleTrackingOnboardingViewController() = default;
  virtual void AddOnComplete(const OnboardingCompleteHandler& handler) = 0;
  virtual void RemoveOnComplete(const OnboardingCompleteHandler& handler) = 0;
  virtual void Show(INMBRCoreComplianceServiceAppleAppTracking& service) = 0;
  // popupRequested: whether the system prompt was asked; finalStatus: the answer at the end.
  virtual void Dispose(bool popupRequested, AppTrackingAuthorizationStatus finalStatus) = 0;
};

}  // namespace ashvale
