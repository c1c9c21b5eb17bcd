/*
 * Lets callers read consent through getters or hear of it through three events, each with an add
 * and remove pair. CCPA and GDPR have separate status getters and change events. A handler gets
 * the raising service and a read-only argument object, so it can query the sender further.
 */
#pragma once

#include <string>
#include <utility>

#include "core/IService.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

// NoResponse is 0, so a value-initialised status reads as unanswered, not as a denial.
enum class ConsentStatus { NoResponse = 0, Accept = 1, Deny = 2 };

// Arguments of the compliance events.
class ComplianceEventArgs {
 public:
  ComplianceEventArgs(ashvale::ConsentStatus consentStatus, std::string sdkVersion)
      : m_consentStatus(consentStatus), m_sdkVersion(std::move(sdkVersion)) {}
  // Inside this class the accessor's name hides the enum's, so the type has to be written as
  // ashvale::ConsentStatus.
  ashvale::ConsentStatus ConsentStatus() const { return m_consentStatus; }
  // The reference lives only as long as this object; copy the string to keep it longer.
  const std::string& SdkVersion() const { return m_sdkVersion; }

 private:
  ashvale::ConsentStatus m_consentStatus;
  std::string m_sdkVersion;
};

class IComplianceService;

// A handler of a compliance event: the service that raised it and the arguments.
using ComplianceEventHandler = platform::Delegate<void(IComplianceService* sender, const ComplianceEventArgs& args)>;

// The framework's compliance service: consent questions and the boot checks of privacy laws.
class IComplianceService : public IService {
 public:
  virtual void AddOnBootChecksCompleted(const ComplianceEventHandler& handler) = 0;
  virtual void RemoveOnBootChecksCompleted(const ComplianceEventHandler& handler) = 0;
  virtual void AddOnCCPAConsentChanged(const ComplianceEventHandler& handler) = 0;
  virtual void RemoveOnCCPAConsentChanged(const ComplianceEventHandler& handler) = 0;
  virtual void AddOnGDPRConsentChanged(const ComplianceEventHandler& handler) = 0;
  virtual void RemoveOnGDPRConsentChanged(const ComplianceEventHandler& handler) = 0;
  virtual void ShowPrivacyPolicySettings() = 0;
  virtual void OverrideRollbackTimeScaleValue(float rollbackValue) = 0;
  virtual ashvale::ConsentStatus GetCCPAConsentStatus() = 0;
  virtual ashvale::ConsentStatus GetGDPRConsentStatus() = 0;
  virtual bool IsGDPRApplies() = 0;
  virtual bool IsCCPADenied() = 0;
  virtual bool IsAnyComplianceApplies() = 0;
  virtual ashvale::ConsentStatus GetCurrentComplianceConsentStatus() = 0;
};

}  // namespace ashvale
