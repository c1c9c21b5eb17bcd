#pragma once

#include "core/IService.h"

namespace ashvale {

// The push-contact service.
class IMessagingService : public IService {
 public:
  // Asks every messaging adapter to save the push-notification contact.
  virtual void SavePushNotificationContact() = 0;
};

}  // namespace ashvale
