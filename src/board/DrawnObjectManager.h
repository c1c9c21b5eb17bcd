#pragma once

#include <functional>
#include <string_view>

#include "board/DrawnObjectPlaceholderManager.h"

namespace ashvale {

// The game's manager of board objects: it holds the placeholder manager and lets the creatures'
// manager run every frame.
class DrawnObjectManager {
 public:
  DrawnObjectManager();

  DrawnObjectPlaceholderManager& PlaceholderManager() { return m_placeholderManager; }
  const DrawnObjectPlaceholderManager& PlaceholderManager() const { return m_placeholderManager; }
  // The creatures' per-frame update, installed by the creatures' layer (none: nothing).
  std::function<void()> MonsterManagerUpdate;

  // Each frame, from the game's per-frame update: placeholders, then creatures.
  void Update();
  static void LogAdhoc(std::string_view message);

 private:
  DrawnObjectPlaceholderManager m_placeholderManager;
};

}  // namespace ashvale
