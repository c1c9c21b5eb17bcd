#pragma once

#include <map>
#include <string>

#include "app/IPushNotificationService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The push service of this edition, registered under its own class: its calls only log "[Mock call]";
// it has no permission, is not available and has no token.
class MockPushNotificationService final : public AbstractService, public IPushNotificationService {
 public:
  MockPushNotificationService() = default;

  void Awake() override;
  void Start() override;
  void Destroy() override;

  // The callback is never called.
  void SetExternalUserId(const std::string& userId, const std::map<std::string, std::string>& attributes,
                         ExternalUserIdCallback onDone) override;
  void Register() override;
  bool HasPermission() override;
  bool IsAvailable() override;
  std::optional<std::string> GetToken() override;
};

}  // namespace ashvale
