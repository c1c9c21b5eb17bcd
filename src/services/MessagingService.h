#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/IMessagingService.h"
#include "core/AbstractService.h"
#include "services/IMessagingAdapter.h"

namespace ashvale {

// The push-contact service: saving the contact, and each life-cycle step, reach every adapter in
// list order (an adapter that throws stops the walk, and the error reaches the caller). Created
// with no list, it has none, and saving reaches no adapter.
class MessagingService final : public AbstractService, public IMessagingService {
 public:
  explicit MessagingService(std::vector<std::shared_ptr<IMessagingAdapter>> implementations = {})
      : m_implementations(std::move(implementations)) {}

  void Awake() override {
    for (const auto& adapter : m_implementations)
      if (adapter) adapter->Awake();
  }
  void Start() override {
    for (const auto& adapter : m_implementations)
      if (adapter) adapter->Start();
  }
  void Destroy() override {
    for (const auto& adapter : m_implementations)
      if (adapter) adapter->Destroy();
  }

  void SavePushNotificationContact() override {
    for (const auto& adapter : m_implementations)
      if (adapter) adapter->SavePushNotificationContact();
  }

 private:
  std::vector<std::shared_ptr<IMessagingAdapter>> m_implementations;
};

}  // namespace ashvale
