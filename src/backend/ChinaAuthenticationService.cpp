#include "backend/ChinaAuthenticationService.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

void ChinaAuthenticationService::ShowErrorPopup(const ErrorDescription& error) {
  platform::EngineLog::LogError("[ChinaAuthenticationService] " + error.Title + ": " + error.Body);
}

}  // namespace ashvale
