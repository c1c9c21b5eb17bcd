#pragma once

// Starts the host's start-up scenes in an engine of the bench, as the `ashvale` executable does:
// the built-in content read from the packed bundles, no content network, the world map scene, on a
// data folder whose player accepted the terms.

#include <filesystem>
#include <utility>

#include "features/worldmap/WorldMapScene.h"
#include "game/Game.h"
#include "game/StartupScenes.h"
#include "game/chinaterms/Modal_ChinaTOS.h"
#include "host/Host.h"
#include "host/HostContent.h"
#include "platform/engine/Engine.h"

namespace bench_support {

// Registers the start-up scenes with the boot (with the program's feature front doors unless the
// boot names its own) and loads the first one; frames do the rest.
inline void StartHost(platform::Engine& engine, ashvale::Game::Boot boot) {
  if (boot.features.empty()) boot.features = ashvale::host::FeatureFrontDoors();
  platform::FillFromHost(engine.application());
  (void)ashvale::host::InstallPackagedContent(ashvale::host::DefaultPackagedDir());
  ashvale::host::AllowContentNetwork(false);
  ashvale::StartupScenes::Register(engine, std::move(boot));
  ashvale::WorldMapScene::Install(engine);
  // A player who accepted the terms on an earlier start: the benches measure the game behind them.
  engine.preferences().SetInt(ashvale::Modal_ChinaTOS::ACCEPTED_TOS_KEY, 1);
  engine.LoadScene(ashvale::host::kFirstScene);
}

}  // namespace bench_support
