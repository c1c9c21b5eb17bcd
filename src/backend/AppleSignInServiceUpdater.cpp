/*
 * Ties the sign-in manager to the engine's frame loop: Init hands over a weak reference, and
 * Update polls through it.
 */
#include "backend/AppleSignInServiceUpdater.h"

#include <utility>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void AppleSignInServiceUpdater::Init(std::weak_ptr<platform::AppleAuthManager> manager) {
  Logger::Factory::Create<AppleSignInServiceUpdater>().Debug("{0}", "Init Scheduler");
  m_appleAuthManager = std::move(manager);
}

void AppleSignInServiceUpdater::Destroy() {
  engine().Destroy(&gameObject());
}

void AppleSignInServiceUpdater::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
}

void AppleSignInServiceUpdater::Update() {
  // Before Init, or once the manager's owner has released it, the lock gives null and the frame
  // does nothing.
  if (const auto manager = m_appleAuthManager.lock()) manager->Update();
}

}  // namespace ashvale
