#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The push-notification service.
class IPushNotificationService : public IService {
 public:
  using ExternalUserIdCallback = std::function<void()>;
  virtual void SetExternalUserId(const std::string& userId, const std::map<std::string, std::string>& attributes,
                                 ExternalUserIdCallback onDone) = 0;
};

}  // namespace ashvale
