#include "services/MockPushNotificationService.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

void MockPushNotificationService::SetExternalUserId(const std::string&, const std::map<std::string, std::string>&,
                                                    ExternalUserIdCallback) {
  platform::EngineLog::Log("[Mock call]");
}

}  // namespace ashvale
