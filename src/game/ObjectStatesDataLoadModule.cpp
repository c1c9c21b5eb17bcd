/*
 * Moves discovery states and tap-arrow flags between the save record and the shared definition
 * table. ProtectedRun restores a saved record if there is one, then registers an accessor that
 * builds a new record from the live table whenever it is called.
 */
#include "game/ObjectStatesDataLoadModule.h"

#include <memory>
#include <string>

#include "board/data/MatchObjectDefinition.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

SaveData_ObjectDefState ObjectStatesDataLoadModule::GetSaveDataObject() {
  SaveData_ObjectDefState record;
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    // The table can hold null entries, which have no state to save.
    if (!definition) continue;
    // A definition goes into at most one of the two lists; one in any other state goes into
    // neither.
    if (definition->DiscoveryState() == DiscoveryItemStateID::JustDiscoveredAndUnlockable) {
      record.m_justDiscoveredItems.push_back(name);
    } else if (definition->DiscoveryState() == DiscoveryItemStateID::Discovered) {
      record.m_discoveredItems.push_back(name);
    }
  }
  record.m_everTappedForTapArrows = MatchObjectDefinition::TapArrow_EverTappedList;
  return record;
}

int ObjectStatesDataLoadModule::InitObjectDefStateFromSaveData(const SaveData_ObjectDefState& record) {
  auto& definitions = MatchObjectDefinition::Definitions;
  // Must run before the just-discovered loop: a name in both lists is set to Discovered here and
  // then overwritten there.
  for (const std::string& name : record.m_discoveredItems) {
    if (auto* found = definitions.Find(name); found && *found)
      (*found)->SetDiscoveryState(DiscoveryItemStateID::Discovered);
  }
  int justDiscovered = 0;
  // The menu's new-discovery list is the saved just-discovered types, after those of this run.
  for (const std::string& name : record.m_justDiscoveredItems) {
    if (auto* found = definitions.Find(name); found && *found) {
      (*found)->SetDiscoveryState(DiscoveryItemStateID::JustDiscoveredAndUnlockable);
      // The membership test keeps a type already listed in this run from being added twice; it is
      // still counted below.
      if (!Menu_ItemsDiscovered::InNewDiscoveryList(**found)) Menu_ItemsDiscovered::AddToNewDiscoveryList(*found);
      ++justDiscovered;
    }
  }
  auto& everTapped = MatchObjectDefinition::TapArrow_EverTappedList;
  // The shared list is rebuilt from the record, so names it held before are dropped, while
  // EverTapped flags already set on definitions stay set.
  everTapped.clear();
  for (const std::string& name : record.m_everTappedForTapArrows) {
    if (auto* found = definitions.Find(name); found && *found) {
      (*found)->EverTapped = true;
      everTapped.push_back(name);
    }
  }
  return justDiscovered;
}

platform::Promise ObjectStatesDataLoadModule::ProtectedRun() {
  if (const std::shared_ptr<SaveData_ObjectDefState> saved =
          QVSaveLoad::Load<SaveData_ObjectDefState>(SaveData_ObjectDefState::ID)) {
    InitObjectDefStateFromSaveData(*saved);
  }
  // Registered after the restore, so a record built through it includes the restored states, and
  // also when nothing was saved.
  QVSaveLoad::SetSaveAccessor(SaveData_ObjectDefState::ID, []() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_ObjectDefState>(GetSaveDataObject());
  });
  return platform::Promise::Resolved();
}

}  // namespace ashvale
