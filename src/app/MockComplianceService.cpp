/*
 * Reports the boot checks as accepted at start, unless no handler is registered.
 */
#include "app/MockComplianceService.h"

namespace ashvale {

void MockComplianceService::Start() {
  if (m_bootChecksCompleted.Empty()) return;
  m_bootChecksCompleted.Invoke(this, ComplianceEventArgs(ConsentStatus::Accept, kSdkVersion));
}

}  // namespace ashvale
