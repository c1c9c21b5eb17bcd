#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "save/records/SaveData_ObjectDefState.h"

namespace ashvale {

// Module 40: the object definition states. Loads "_ObjectDefState" and, when there is a record,
// puts its discovery states and tap-arrow flags back on the object definitions; from then on every
// essential save writes the definitions' live states.
class ObjectStatesDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit ObjectStatesDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "ObjectDefState"; }
  int ScriptNumber() const override { return 29; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadObjectDefState; }
  float LoadScriptWeight() const override { return 2.0f; }

  // A new record from the definition table, in its order: the names of the definitions just
  // discovered and of those discovered, and the shared list of the kinds ever tapped for a tap arrow.
  static SaveData_ObjectDefState GetSaveDataObject();
  // Puts a loaded record back on the definitions: the discovered names, then the just-discovered
  // ones (so a name in both lists ends just discovered, and joins the items-discovered menu's
  // new-discovery list), then the ever-tapped list. Names no definition has are skipped;
  // definitions no list names keep their state. Returns how many definitions became just
  // discovered.
  static int InitObjectDefStateFromSaveData(const SaveData_ObjectDefState& record);

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
