#pragma once

#include <memory>

#include "app/LoadGameDataParameters.h"
#include "app/PromiseGameModuleLoader.h"

namespace ashvale {

// The game's data load: its 65 load modules in run order, and the entry the game root calls once
// (when the core boot has completed) to start it:
//
//   m_loader = GameDataLoad::Start(GetLoadGameDataParams());   // once
//   if (m_loader) m_loader->Tick(deltaTime);                   // every frame, from that frame on
//
// The game learns that the data is loaded through the parameters' OnGameDataLoaded (called with
// true by the last module); a failing module stops the load and OnGameDataLoaded is never called.
class GameDataLoad {
 public:
  static constexpr int kModuleCount = 65;

  // Installs the game's match-data settings, creates the loader and its modules.
  static std::unique_ptr<PromiseGameModuleLoader> Start(const LoadGameDataParameters& parameters);

  // Appends the 65 modules: 1 to 9 as pre-load, 10 to 62 as script, 63 to 65 as post-load modules.
  static void AddModules(PromiseGameModuleLoader& loader, const LoadGameDataParameters& parameters);
};

}  // namespace ashvale
