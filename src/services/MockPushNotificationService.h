#pragma once

#include <map>
#include <string>

#include "app/IPushNotificationService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The push service of this edition, registered under its own class: its calls only log.
class MockPushNotificationService final : public AbstractService, public IPushNotificationService {
 public:
  MockPushNotificationService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // Writes "[Mock call]" to the engine log; the callback is never called.
  void SetExternalUserId(const std::string& userId, const std::map<std::string, std::string>& attributes,
                         ExternalUserIdCallback onDone) override;
};

}  // namespace ashvale
