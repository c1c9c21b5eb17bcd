#pragma once

// What the host benches share: a data folder of their own with a copy of the built-in content whose
// time endpoint is a loopback server (removed again at the end), and whether a level is being played.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>

#include "HostBoot.h"
#include "LoopbackTimeServer.h"
#include "game/Game.h"
#include "game/Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace bench_support {

class HostBenchFolder {
 public:
  explicit HostBenchFolder(const std::string& name)
      : m_folder(std::filesystem::temp_directory_path() / name), m_options(Prepare(m_folder)) {
    m_options.contentDir = ContentWithTimeEndpoint(m_folder, m_timeServer.Url());
  }
  ~HostBenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  HostBenchFolder(const HostBenchFolder&) = delete;
  HostBenchFolder& operator=(const HostBenchFolder&) = delete;

  // The engine options over the folder's data and content.
  const platform::EngineOptions& options() const { return m_options; }

 private:
  static platform::EngineOptions Prepare(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    platform::EngineOptions options;
    options.dataDir = folder / "data";
    return options;
  }

  std::filesystem::path m_folder;
  platform::EngineOptions m_options;
  LoopbackTimeServer m_timeServer;
};

// The host boots once per process: its start-up sets up process-wide services (the service locator,
// the game's statics, the packaged content) that a second boot in the same process would find
// already set. A host bench run again in one process (--benchmark_repetitions) reports that instead
// of measuring a host that did not start afresh; repeat the program to repeat it.
inline bool FirstHostBootOfProcess(benchmark::State& state) {
  static bool booted = false;
  if (booted) {
    state.SkipWithError(
        "the host boots once per process and cannot be measured again in it: run the program again instead of "
        "--benchmark_repetitions");
    return false;
  }
  booted = true;
  return true;
}

// The game's current level is the given one and is being played.
inline bool LevelPlaying(std::string_view levelId) {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return level && level->ID() == levelId && level->State() == ashvale::LevelStateID::Playing;
}

// Starts the host over the folder with the level as its start level and steps frames until the level
// is played or the frames run out; whether it is played.
inline bool BootIntoLevel(platform::Engine& engine, const HostBenchFolder& folder, const std::string& levelId,
                          int maxFrames, double frame) {
  ashvale::Game::Boot boot = ashvale::Game::DefaultBoot(folder.options().contentDir);
  boot.startLevel = levelId;
  StartHost(engine, std::move(boot));
  for (int i = 0; i < maxFrames && !LevelPlaying(levelId); ++i) engine.Advance(frame);
  return LevelPlaying(levelId);
}

// A host bench in a level: the host starts in a folder of its own and plays until `levelId` is
// being played, `run` takes the engine there, and the host saves and quits at the end. A host that
// never reaches the level fails the run.
template <class Run>
void InLevel(benchmark::State& state, const char* folderName, const std::string& levelId, int maxFrames, double frame,
             Run&& run) {
  if (!FirstHostBootOfProcess(state)) return;
  platform::EngineLog::SetConsoleEcho(false);
  const HostBenchFolder folder(folderName);
  platform::Engine engine(folder.options());
  if (!BootIntoLevel(engine, folder, levelId, maxFrames, frame)) {
    state.SkipWithError("the host did not reach the level");
  } else {
    run(engine);
  }
  (void)ashvale::host::SaveAndQuit(engine, frame);
}

// The baseline of the host benches: a frame of an engine with nothing in it.
inline void EmptyEngineFrames(benchmark::State& state, double frame) {
  platform::Engine engine;
  engine.Advance(frame);
  for (auto _ : state) engine.Advance(frame);
}

}  // namespace bench_support
