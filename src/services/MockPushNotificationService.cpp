/*
 * Sends its entry points through one logging helper and returns fixed negative answers, with no
 * state behind them.
 */
#include "services/MockPushNotificationService.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {
// The text is the same for each caller, so the log shows that a call came but not which one.
void LogMockCall() { platform::EngineLog::Log("[Mock call]"); }
}  // namespace

void MockPushNotificationService::Awake() { LogMockCall(); }
void MockPushNotificationService::Start() { LogMockCall(); }
void MockPushNotificationService::Destroy() { LogMockCall(); }

void MockPushNotificationService::SetExternalUserId(const std::string&, const std::map<std::string, std::string>&,
                                                    ExternalUserIdCallback) {
  LogMockCall();
}

void MockPushNotificationService::Register() { LogMockCall(); }

bool MockPushNotificationService::HasPermission() {
  LogMockCall();
  return false;
}

bool MockPushNotificationService::IsAvailable() {
  LogMockCall();
  return false;
}

// No value, rather than an empty string, marks the missing token.
std::optional<std::string> MockPushNotificationService::GetToken() {
  LogMockCall();
  return std::nullopt;
}

}  // namespace ashvale
