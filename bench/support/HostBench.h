#pragma once

// What the host benches share: a data folder of their own with a copy of the built-in content and
// the loopback services running beside the host as scripts/run runs them, the game's services
// pointed at them (the folder is removed again at the end), and whether a level is being played.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include <benchmark/benchmark.h>

#include "HostBoot.h"
#include "LoopbackServices.h"
#include "game/experiments/QVExperimentService.h"
#include "game/Game.h"
#include "game/Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace bench_support {

// The built-in content copied under the folder, with the time endpoint set to the given URL.
inline std::filesystem::path ContentWithTimeEndpoint(const std::filesystem::path& folder, const std::string& url) {
  const std::filesystem::path content = folder / "content";
  std::filesystem::copy(ASHVALE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::filesystem::path settingsPath = content / "config" / "settings.json";
  std::ifstream in(settingsPath);
  nlohmann::json settings = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  in.close();
  settings["timer"]["timeEndpointUrl"] = url;
  std::ofstream(settingsPath) << settings.dump(2);
  return content;
}

class HostBenchFolder {
 public:
  explicit HostBenchFolder(const std::string& name)
      : m_folder(std::filesystem::temp_directory_path() / name),
        m_options(Prepare(m_folder)),
        m_services(m_options.dataDir / "services") {
    if (!m_services.Started()) {
      m_problem = "the loopback services did not start: " + m_services.Output();
      return;
    }
    m_problem = m_services.ConnectGame();
    m_options.contentDir = ContentWithTimeEndpoint(m_folder, m_services.TimeEndpoint());
  }
  ~HostBenchFolder() {
    m_services.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  HostBenchFolder(const HostBenchFolder&) = delete;
  HostBenchFolder& operator=(const HostBenchFolder&) = delete;

  // The engine options over the folder's data and content.
  const platform::EngineOptions& options() const { return m_options; }
  // Whether the services run and the game points at them; otherwise the bench fails with the reason
  // (a host without them is not what a run plays).
  const std::string& problem() const { return m_problem; }
  bool Ready(benchmark::State& state) const {
    if (m_problem.empty()) return true;
    state.SkipWithError(m_problem.c_str());
    return false;
  }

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
  LoopbackServices m_services;
  std::string m_problem;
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

// Frames of the world map, once reached, before its resting frames are measured: its opening moves
// (about a second) and the experiments' delayed resolve, which runs once the time buffer after the
// map's last experiment request has passed (loading and saving the assignments, the player's id, an
// analytics event) and belongs to the start-up, not to a resting frame. Another second follows it.
constexpr int kMapSettleFrames = 60 * (1 + ashvale::QVExperimentService::TimeBuffer + 1);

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
  if (!folder.Ready(state)) return;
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
