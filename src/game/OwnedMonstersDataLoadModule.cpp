/*
 * Hands the saved monsters to the game's register first and only then gives later saves a getter
 * for them; a second module loads the shouts. Both steps return promises that are already
 * resolved.
 */
#include "game/OwnedMonstersDataLoadModule.h"

#include <memory>

#include "app/ILoadingGameRoot.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/creatures/Shouts.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

platform::Promise OwnedMonstersDataLoadModule::ProtectedRun() {
  OwnedMonsterManager* owned = m_game != nullptr ? m_game->OwnedMonsters() : nullptr;
  // Without a root or a register the load still goes on, and no save accessor is set.
  if (owned == nullptr) return platform::Promise::Resolved();
  owned->Init(QVSaveLoad::Load<SaveData_OwnedMonsters>(SaveData_OwnedMonsters::ID));
  // The lambda copies this pointer and does not capture the module, so it can run after the module
  // is gone.
  ILoadingGameRoot* game = m_game;
  // Through the root each time: a reload from the save gives the root a new register.
  QVSaveLoad::SetSaveAccessor(SaveData_OwnedMonsters::ID, [game]() -> QVSaveLoad::Record {
    OwnedMonsterManager* current = game->OwnedMonsters();
    return current != nullptr ? current->GetSaveData() : nullptr;
  });
  return platform::Promise::Resolved();
}

platform::Promise ShoutsScriptLoadModule::ProtectedRun() {
  (void)Shouts::LoadShouts();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
