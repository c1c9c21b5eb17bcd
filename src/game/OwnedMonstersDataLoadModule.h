#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class ILoadingGameRoot;

// Module 38: the owned dragons. Hands the record of "_ownedMonsters" (none for a new player) to the
// game root's register; from then on every essential save and auto-save writes the register's record.
class OwnedMonstersDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit OwnedMonstersDataLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_game(p.Game) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Owned Monsters"; }
  int ScriptNumber() const override { return 27; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadAllOwnedMonsters; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ILoadingGameRoot* m_game = nullptr;
};

// Module 27: the shouts of the creatures, from the sheet "_Data_Shouts". A missing sheet is reported
// and the creatures stay silent.
class ShoutsScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit ShoutsScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Shouts"; }
  int ScriptNumber() const override { return 17; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Shouts; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
