#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The push-notification service.
class IPushNotificationService : public IService {
 public:
  using ExternalUserIdCallback = std::function<void()>;
  virtual void SetExternalUserId(const std::string& userId, const std::map<std::string, std::string>& attributes,
                                 ExternalUserIdCallback onDone) = 0;
  // Asks the device for the permission to show notifications.
  virtual void Register() = 0;
  virtual bool HasPermission() = 0;
  virtual bool IsAvailable() = 0;
  // The device's push token; none while there is none.
  virtual std::optional<std::string> GetToken() = 0;
};

}  // namespace ashvale
