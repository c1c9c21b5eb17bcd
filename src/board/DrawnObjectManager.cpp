/*
 * Runs the placeholder retries and then the installed creature hook each frame, and picks which
 * manager BoardRegistries hands out.
 */
#include "board/DrawnObjectManager.h"

#include <string>

#include "board/BoardRegistries.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

DrawnObjectManager::DrawnObjectManager() = default;

void DrawnObjectManager::Update() {
  m_placeholderManager.Update();
  if (MonsterManagerUpdate) MonsterManagerUpdate();
}

void DrawnObjectManager::LogAdhoc(std::string_view message) {
  platform::EngineLog::Log("[DrawnObjectManager] " + std::string(message));
}

DrawnObjectManager& BoardRegistries::Manager() {
  if (installedManager) return *installedManager;
  // Made on the first request that finds no installed manager.
  if (!m_ownManager) m_ownManager = std::make_shared<DrawnObjectManager>();
  return *m_ownManager;
}

}  // namespace ashvale
