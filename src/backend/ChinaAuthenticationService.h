#pragma once

#include <string>

#include "app/ErrorDescription.h"
#include "app/IAuthenticationService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The China edition's login service over the publishing partner's account system.
class ChinaAuthenticationService final : public AbstractService, public IAuthenticationService {
 public:
  ChinaAuthenticationService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // The partner's account system is not part of this build yet: nothing signs in.
  void Login(LoginCallback) override {}
  std::string PlayerId() const override { return m_playerId; }

  // Shows a partner error to the player. Until the popup queue exists the error goes to the
  // engine's error log.
  static void ShowErrorPopup(const ErrorDescription& error);

 private:
  std::string m_playerId;
};

}  // namespace ashvale
