// A restore killed (SIGKILL) at seeded points: a separate process installs a remote save over a
// local one and is killed after a random delay. Right after the kill, and at the next start, the
// database holds either the whole local save with cloud save inactive, or the whole remote save
// with cloud save active: never a mix.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "InstallKillSupport.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_Cloud.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Rows = std::map<std::string, std::string>;

struct ChildEnd {
  bool ready = false;
  bool done = false;
  std::string output;
  double secondsAfterReady = 0;
};

ChildEnd RunChild(const fs::path& dir, const char* mode, std::optional<std::chrono::microseconds> killAfter) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(ASHVALE_CLOUD_INSTALL_CHILD, ASHVALE_CLOUD_INSTALL_CHILD, dir.c_str(), mode, nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  ChildEnd end;
  const auto readUntil = [&](const std::string& word, Clock::time_point deadline) {
    while (end.output.find(word) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd descriptor{fds[0], POLLIN, 0};
      if (left <= 0 || ::poll(&descriptor, 1, static_cast<int>(left)) <= 0) return false;
      char buffer[256];
      const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
      if (got <= 0) return false;
      end.output.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  };
  if (std::string(mode) == "install") {
    end.ready = readUntil("ready\n", Clock::now() + std::chrono::seconds(30));
    const Clock::time_point readyAt = Clock::now();
    if (end.ready && killAfter) {
      std::this_thread::sleep_for(*killAfter);
      ::kill(child, SIGKILL);
    } else if (end.ready) {
      end.done = readUntil("done\n", Clock::now() + std::chrono::seconds(30));
      end.secondsAfterReady = std::chrono::duration<double>(Clock::now() - readyAt).count();
    }
  } else {
    end.ready = true;
    end.done = readUntil("\n", Clock::now() + std::chrono::seconds(30));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  if (!killAfter) end.done = end.done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return end;
}

struct Stored {
  std::string integrity;
  Rows rows;
};

Stored ReadDatabase(const fs::path& dbFile) {
  Stored stored;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    stored.integrity = "open failed";
    sqlite3_close(db);
    return stored;
  }
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr);
  while (sqlite3_step(check) == SQLITE_ROW) stored.integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT file, data FROM storage;", -1, &rows, nullptr) == SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW)
      stored.rows[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return stored;
}

// "local" (the whole local save, cloud save not active) or "remote" (the whole remote save, active);
// anything else names what is wrong.
std::string Which(const Stored& stored) {
  if (stored.integrity != "ok") return "integrity: " + stored.integrity;
  Rows files = stored.rows;
  if (!files.contains(SaveData_Cloud::ID)) return "no cloud state";
  const SaveData_Cloud state{QVSyncObject(files.at(SaveData_Cloud::ID))};
  files.erase(SaveData_Cloud::ID);
  const bool linked = state.IsActive && !state.FirstLinkPending;
  if (files == install_kill::LocalSave()) return linked ? "local save but linked" : "local";
  if (files == install_kill::RemoteFiles()) return linked ? "remote" : "remote save but not linked";
  return "a mix of " + std::to_string(files.size()) + " files";
}

TEST(CloudInstallKillTest, ARestoreKilledAtRandomPointsLeavesTheWholeOldSaveOrTheWholeNewOne) {
  constexpr int kKills = 40;
  constexpr int kMaxKills = 120;
  constexpr unsigned kSeed = 20261229;
  const fs::path root = testing_support::UniqueTempPath("cloud-install-kill");

  // How long one install takes here, so the kills spread over all of it.
  double wholeInstall = 0;
  {
    const fs::path dir = root / "calibration";
    fs::create_directories(dir);
    ASSERT_TRUE(RunChild(dir, "seed", std::nullopt).done);
    const ChildEnd end = RunChild(dir, "install", std::nullopt);
    ASSERT_TRUE(end.done) << end.output;
    wholeInstall = end.secondsAfterReady;
    ASSERT_EQ(Which(ReadDatabase(dir / "av_db.db")), "remote");
  }
  std::mt19937 random(kSeed);
  // The kills spread over an install's length, which the machine's load changes from run to run:
  // while one outcome is still missing after the planned kills, the range doubles (no install ended
  // before its kill) or halves (every install ended first) every ten more kills.
  double range = wholeInstall * 1.3e6;
  std::map<std::string, int> outcomes;
  const auto bothSeen = [&] { return outcomes["local"] > 0 && outcomes["remote"] > 0; };
  for (int kill = 0; kill < kKills || (!bothSeen() && kill < kMaxKills); ++kill) {
    if (kill >= kKills && kill % 10 == 0) range = outcomes["remote"] == 0 ? range * 2 : range / 2;
    std::uniform_int_distribution<int> killAfter(0, static_cast<int>(range));
    SCOPED_TRACE("kill " + std::to_string(kill));
    const fs::path dir = root / std::to_string(kill);
    fs::create_directories(dir);
    ASSERT_TRUE(RunChild(dir, "seed", std::nullopt).done);
    ASSERT_TRUE(RunChild(dir, "install", std::chrono::microseconds(killAfter(random))).ready);
    const std::string after = Which(ReadDatabase(dir / "av_db.db"));
    ASSERT_TRUE(after == "local" || after == "remote") << after;
    ++outcomes[after];

    // The next start holds the same save, and says so.
    const ChildEnd next = RunChild(dir, "start", std::nullopt);
    ASSERT_TRUE(next.done) << next.output;
    EXPECT_EQ(next.output, after == "remote" ? "active=1\n" : "active=0\n");
    EXPECT_EQ(Which(ReadDatabase(dir / "av_db.db")), after);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::printf("[restore kill test] kills=%d whole_local_save=%d whole_remote_save=%d install_ms=%.1f\n",
              outcomes["local"] + outcomes["remote"], outcomes["local"], outcomes["remote"], wholeInstall * 1000);
  EXPECT_GT(outcomes["local"], 0);
  EXPECT_GT(outcomes["remote"], 0);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace ashvale
