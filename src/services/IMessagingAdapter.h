#pragma once

namespace ashvale {

// One push-contact registration behind the messaging service, with the service's life-cycle steps.
class IMessagingAdapter {
 public:
  virtual ~IMessagingAdapter() = default;
  virtual void SavePushNotificationContact() = 0;
  virtual void Start() = 0;
  virtual void Awake() = 0;
  virtual void Destroy() = 0;
};

// The base of the adapters: its life-cycle steps do nothing.
class AbstractMessagingAdapter : public IMessagingAdapter {
 public:
  void Start() override {}
  void Awake() override {}
  void Destroy() override {}
};

}  // namespace ashvale
