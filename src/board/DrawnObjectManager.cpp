#include "board/DrawnObjectManager.h"

#include <string>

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

}  // namespace ashvale
