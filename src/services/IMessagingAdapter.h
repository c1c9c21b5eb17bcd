#pragma once

namespace ashvale {

// One push-contact registration behind the messaging service.
class IMessagingAdapter {
 public:
  virtual ~IMessagingAdapter() = default;
  virtual void SavePushNotificationContact() = 0;
};

}  // namespace ashvale
