/*
 * Startup check of the A/B-test service: Start only tests that the four handler lists are filled,
 * and subscribes nothing itself.
 */
#include "services/ABTestService.h"

#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

void ABTestService::Start() {
  // One empty list is enough: three filled and one empty still throws.
  if (m_onRegisterTestSuccess.Empty() || m_onRegisterTestFail.Empty() || m_onExitTest.Empty() ||
      m_onBootFlowCompleted.Empty()) {
    const QVException error = QVExceptionHelper::CreateException(
        QVCoreErrors::ServiceInternalError,
        "Events were not assigned, they must be assigned beforeloading the service through the ServiceLocator");
    platform::EngineLog::LogError(error.what());
    throw error;
  }
}

}  // namespace ashvale
