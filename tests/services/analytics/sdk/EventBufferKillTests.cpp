#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EventSdkFixture.h"
#include "services/analytics/sdk/BufferAsyncThreadOptimized.h"

namespace {

using namespace ashvale;
using namespace event_sdk_test;

// Accepts every upload a frame later, noting the accepted event in a log first (as the service
// would have it), so a kill right after the answer shows as an event both accepted and kept.
class AcceptingSender final : public IHttpAdapter {
 public:
  explicit AcceptingSender(std::string log) : m_log(std::move(log)) {}
  void SendEvent(const GAConfig&, const Event& event, Callback onSuccess, FailureCallback) override {
    m_open.push_back({NameOf(event), std::move(onSuccess)});
  }
  void SendAttribution(const GAConfig& c, const Event& e, Callback s, FailureCallback f) override {
    SendEvent(c, e, std::move(s), std::move(f));
  }
  void AnswerAll() {
    auto open = std::move(m_open);
    m_open.clear();
    for (auto& [name, onSuccess] : open) {
      std::ofstream(m_log, std::ios::app) << name << '\n' << std::flush;
      onSuccess();
    }
  }

 private:
  std::string m_log;
  std::vector<std::pair<std::string, Callback>> m_open;
};

// The child: tracks numbered events as fast as it can while uploads are accepted, until killed.
[[noreturn]] void TrackUntilKilled(const fs::path& dir) {
  PathProvider::SetInstance(std::make_shared<FixedPaths>(dir));
  platform::Engine engine;
  auto* adapter = engine.CreateGameObject("_kill")->AddComponent<SceneAdapter>();
  GAConfig config(kSettings);
  AcceptingSender sender((dir / "accepted.log").string());
  BufferOptions options;
  options.eagerRewriteEvents = 8;  // rewrites both eager and deferred happen within the run
  options.rewriteInterval = std::chrono::milliseconds(20);
  BufferAsyncThreadOptimized buffer((dir / "quor_analytics_buffer").string(), kSettings.fileCipher, config, *adapter,
                                    sender, options);
  for (int i = 0;; ++i) {
    buffer.Send(CustomEvent("e" + std::to_string(i)));
    if (i % 3 == 0) {
      engine.RunFrames(1, 0.016);
      sender.AnswerAll();
    }
  }
}

// Waits (up to ten seconds) until the child has written its buffer file or its first acceptance.
void WaitForFirstWrite(const fs::path& dir) {
  const auto written = [](const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return !error && size > 0;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!written(dir / "quor_analytics_buffer") && !written(dir / "accepted.log") &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::vector<int> Numbers(const std::vector<std::string>& names) {
  std::vector<int> numbers;
  for (const auto& name : names)
    if (name.size() > 1 && name[0] == 'e') numbers.push_back(std::stoi(name.substr(1)));
  return numbers;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Killed at any point of its appends, rewrites and uploads, the buffer loses no event it had
// written: the events accepted and the events in its file together are every event from the first
// up to the last one kept, in order; only events not yet written at the kill may be missing, at
// the end. A later start loads the file (a cut-off last line skipped).
TEST_F(EventSdkTest, AKillDuringWritesAndUploadsLosesNoWrittenEvent) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const fs::path roundDir = dir / ("round" + std::to_string(round));
    fs::create_directories(roundDir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) TrackUntilKilled(roundDir);
    // The kill falls at the round's point after the child's first write: a slow start (a loaded
    // machine, the sanitizers) would otherwise end the child before it wrote anything.
    WaitForFirstWrite(roundDir);
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + 23 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::vector<int> accepted = Numbers(Lines(roundDir / "accepted.log"));
    PathProvider::SetInstance(std::make_shared<FixedPaths>(roundDir));
    GAConfig config(kSettings);
    ScriptedSender sender;
    BufferAsyncThreadOptimized reloaded((roundDir / "quor_analytics_buffer").string(), kSettings.fileCipher, config,
                                        *sceneAdapter, sender);
    const std::vector<int> kept = Numbers(NamesOf(reloaded.Events()));
    ASSERT_FALSE(accepted.empty() && kept.empty());
    for (std::size_t i = 1; i < accepted.size(); ++i) ASSERT_EQ(accepted[i], accepted[i - 1] + 1);
    for (std::size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i], kept[i - 1] + 1);
    if (!accepted.empty()) EXPECT_EQ(accepted.front(), 0);
    if (!kept.empty() && !accepted.empty()) {
      // The file starts at or before the first event not accepted yet.
      EXPECT_LE(kept.front(), accepted.back() + 1);
    } else if (!kept.empty()) {
      EXPECT_EQ(kept.front(), 0);
    }
    reloaded.DestroyBuffer();
  }
  PathProvider::SetInstance(std::make_shared<FixedPaths>(dir));
}

}  // namespace
