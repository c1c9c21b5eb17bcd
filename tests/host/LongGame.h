#pragma once

// The long game as scripts/run plays it: starts of the program on one fresh data folder, each with
// every loopback service scripts/run starts, the auto-play on and a fixed step of 0.1 s, the next
// start a while of game time after the last (--away). A host test of what the auto-play reaches in
// a long game plays a few of these and reads their logs.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace host_test {

class LongGame {
 public:
  // Each start plays with its own seed, the same from one test run to the next, so that a test
  // plays the same game every time.
  static constexpr std::size_t kFirstSeed = 1000;

  explicit LongGame(const std::string& name)
      : m_dir(testing_support::UniqueTempPath("ashvale-host-" + name)), m_data(m_dir / "data") {
    std::filesystem::create_directories(m_data);
  }
  ~LongGame() { std::filesystem::remove_all(m_dir); }
  LongGame(const LongGame&) = delete;
  LongGame& operator=(const LongGame&) = delete;

  const std::filesystem::path& Data() const { return m_data; }
  const std::filesystem::path& Dir() const { return m_dir; }
  const std::vector<std::string>& Logs() const { return m_logs; }

  // One start of `frames` frames, `away` (an --away duration) after the last one; its log. A start
  // that fails or whose services do not start fails the test.
  std::string Play(int frames = 3600, const std::string& away = "8h", const std::string& extra = {}) {
    ShippedServices services(m_data);
    EXPECT_TRUE(services.Started()) << services.Output();
    StoreTermsAccepted(m_data);
    const std::filesystem::path log = m_dir / ("run" + std::to_string(m_logs.size() + 1) + ".log");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames " + std::to_string(frames) + " --dt 0.1 --auto-play --seed " +
                                std::to_string(kFirstSeed + m_logs.size()) +
                                (m_logs.empty() || away.empty() ? std::string() : " --away " + away) +
                                services.GameArguments() + extra + " --data-dir '" + m_data.string() + "' > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    m_logs.push_back(testing_support::ReadFileText(log));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << m_logs.back();
    EXPECT_TRUE(services.Stop()) << services.Output();
    return m_logs.back();
  }

  // Plays starts until one's log holds `text` or `starts` have been played; the number of the start
  // (from 1) that held it, 0 when none did.
  int PlayUntil(const std::string& text, int starts, int frames = 3600, const std::string& away = "8h") {
    for (int i = 0; i < starts; ++i)
      if (Play(frames, away).find(text) != std::string::npos) return static_cast<int>(m_logs.size());
    return 0;
  }

  // Every start's log, one after the other.
  std::string AllLogs() const {
    std::string all;
    for (std::size_t i = 0; i < m_logs.size(); ++i) all += "=== start " + std::to_string(i + 1) + "\n" + m_logs[i];
    return all;
  }

 private:
  std::filesystem::path m_dir;
  std::filesystem::path m_data;
  std::vector<std::string> m_logs;
};

}  // namespace host_test
