#pragma once

#include <string>
#include <utility>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "game/SheetDataSource.h"

namespace ashvale {

// Module 17: the projectile definitions ("_Data_Projectiles"), before the dragon and enemy sheets
// that name projectiles by id. A missing sheet stops the load.
class ProjectilesScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit ProjectilesScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Projectiles"; }
  int ScriptNumber() const override { return 8; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::ProjectileDefinitions; }
  float LoadScriptWeight() const override { return 2.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

// Module 19: the enemy definitions ("_Data_Enemy_Definitions"); the nexus calls of the object sheet
// are bound at start-up with the board hooks.
class EnemyDefinitionScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  EnemyDefinitionScriptLoadModule(const LoadGameDataParameters& p, SheetDataSource data)
      : APromiseScriptLoadModule(p.StepLabel), m_data(std::move(data)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Enemy Definitions"; }
  int ScriptNumber() const override { return 10; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::EnemyDefinitions; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  SheetDataSource m_data;
};

// Module 20: the enemy scenarios ("_Data_Enemy_Scenarios"), before the level data that names them.
class EnemyScenarioDefinitionScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit EnemyScenarioDefinitionScriptLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Enemy Scenarios"; }
  int ScriptNumber() const override { return 11; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::EnemyScenarioDefinitions; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
