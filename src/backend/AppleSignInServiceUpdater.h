#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/support/AppleAuthPackage.h"

namespace ashvale {

// Delivers the sign-in package's answers: calls its manager's update every frame. Its scene object
// survives scene loads.
class AppleSignInServiceUpdater final : public platform::Component {
 public:
  AppleSignInServiceUpdater() : Component(platform::Ticks::Update) {}
  void Init(std::weak_ptr<platform::AppleAuthManager> manager);
  // Destroys its scene object.
  void Destroy();

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::weak_ptr<platform::AppleAuthManager> m_appleAuthManager;
};

}  // namespace ashvale
