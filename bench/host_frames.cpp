// A steady frame of the host once it has booted through the start-up scenes to the world map (the
// same scenes, content and frame step as `ashvale --dt`), with its heap allocations per frame
// ("allocs_per_frame", expected 0), against an empty engine's frame. The time service's endpoint is
// a server on this machine, as a reachable one would be: with the endpoint unreachable the service
// retries (its back-off ends at one request each 30 s), and a frame sending a request is not steady.

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "HostBoot.h"
#include "game/Game.h"
#include "game/GameStateID.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBootFrames = 1800;  // the start-up scenes reach the world map in about 450

// Answers the time service's requests with this machine's clock, on a loopback port.
class TimeServer {
 public:
  TimeServer() {
    m_server.set_keep_alive_max_count(1);
    m_server.Get("/", [](const httplib::Request&, httplib::Response& res) {
      const auto now =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
      res.set_content(R"({"status":"ok","responseTimestamp":)" + std::to_string(now.count()) + "}",
                      "application/json");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    for (int i = 0; i < 500 && !m_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~TimeServer() {
    m_server.stop();
    m_thread.join();
  }
  TimeServer(const TimeServer&) = delete;
  TimeServer& operator=(const TimeServer&) = delete;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  httplib::Server m_server;
  int m_port = -1;
  std::thread m_thread;
};

// The built-in content copied under the folder, with the time endpoint set to the given URL.
std::filesystem::path ContentWithTimeEndpoint(const std::filesystem::path& folder, const std::string& url) {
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

void BM_HostWorldMapFrame(benchmark::State& state) {
  platform::EngineLog::SetConsoleEcho(false);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench-host-frames";
  const std::filesystem::path dataDir = folder / "data";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(dataDir);
  {
    const TimeServer timeServer;
    platform::EngineOptions options = bench_support::HostEngineOptions(dataDir);
    options.contentDir = ContentWithTimeEndpoint(folder, timeServer.Url());
    platform::Engine engine(options);
    bench_support::StartHost(engine, ashvale::Game::DefaultBoot(options.contentDir));
    for (int frame = 0; frame < kBootFrames && ashvale::Game::GameState() != ashvale::GameStateID::WorldMap; ++frame)
      engine.Advance(kFrame);
    engine.RunFrames(60, kFrame);  // the map's opening moves settle
    if (ashvale::Game::GameState() != ashvale::GameStateID::WorldMap) {
      state.SkipWithError(("the host did not reach the world map (state " +
                           ashvale::ToString(ashvale::Game::GameState()) + ")")
                              .c_str());
    } else {
      const bench_support::AllocationScope allocations;
      for (auto _ : state) engine.Advance(kFrame);
      state.counters["allocs_per_frame"] =
          static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
      state.counters["objects"] = static_cast<double>(engine.ObjectCount());
    }
    engine.Quit();
  }
  std::filesystem::remove_all(folder);
}
// One boot per program: the start-up scenes set up process-wide services.
BENCHMARK(BM_HostWorldMapFrame)->Iterations(600);

void BM_EmptyEngineFrame(benchmark::State& state) {
  platform::Engine engine;
  engine.Advance(kFrame);
  for (auto _ : state) engine.Advance(kFrame);
}
BENCHMARK(BM_EmptyEngineFrame);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_HostWorldMapFrame", "BM_EmptyEngineFrame"}});
}
