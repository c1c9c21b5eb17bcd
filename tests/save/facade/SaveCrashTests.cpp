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
#include <random>
#include <set>
#include <string>
#include <thread>

#include "save/facade/CrashSet.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

// One run of the child: started, killed with SIGKILL at a random moment, its output read.
struct ChildRun {
  bool ready = false;
  int lastConfirmed = 0;  // the last generation whose save answered true; 0 for none
};

// Reads lines from fd until the deadline; calls onLine for each complete line, first those already
// read in an earlier call (a read can bring several lines, and an earlier call may have stopped at
// the first of them).
template <class F>
void ReadLines(int fd, std::string& pending, std::chrono::steady_clock::time_point deadline, F&& onLine) {
  const auto takeLines = [&pending, &onLine] {
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (onLine(line)) return true;
    }
    return false;
  };
  if (takeLines()) return;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd descriptor{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(got));
    if (takeLines()) return;
  }
}

ChildRun RunAndKill(const fs::path& dir, unsigned seed, int killAfterMicros) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    const std::string seedText = std::to_string(seed);
    ::execl(ASHVALE_SAVE_CRASH_CHILD, ASHVALE_SAVE_CRASH_CHILD, dir.c_str(), seedText.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  ChildRun run;
  std::string pending;
  bool stopAtFirstSave = true;
  const auto parse = [&run, &stopAtFirstSave](const std::string& line) {
    if (line == "ready") {
      run.ready = true;
      return false;
    }
    run.lastConfirmed = std::stoi(line);
    return stopAtFirstSave;
  };
  // The kill lands at a random moment after the run's first save, so every run makes progress
  // however loaded the machine is.
  ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::seconds(20), parse);
  stopAtFirstSave = false;
  if (run.ready) {
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterMicros);
    ReadLines(fds[0], pending, killAt, parse);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // What the child printed before it died.
  ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::milliseconds(50), parse);
  ::close(fds[0]);
  return run;
}

// The database after a kill: it opens, passes the integrity check, and every file of the set holds
// one and the same generation (none: the set was never written).
struct DatabaseState {
  std::string integrity;
  std::map<std::string, int> generations;
};

DatabaseState Inspect(const fs::path& dbFile) {
  DatabaseState state;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.integrity = std::string("open failed: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return state;
  }
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr);
  while (sqlite3_step(check) == SQLITE_ROW) state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, "SELECT file, json_extract(data, '$.\"0\"') FROM storage;", -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW) {
    // The new player's own files carry no generation.
    if (sqlite3_column_type(rows, 1) == SQLITE_NULL) continue;
    state.generations[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] = sqlite3_column_int(rows, 1);
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return state;
}

TEST(SaveCrashTest, KilledAtRandomPointsTheDatabaseAlwaysHoldsAWholeSet) {
  constexpr int kKills = 220;
  constexpr unsigned kSeed = 20240613;
  const fs::path dir = testing_support::UniqueTempPath("save-crash");
  fs::create_directories(dir);
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> killAfter(0, 12000);

  int lastWritten = 0;
  int noProgress = 0, confirmedOnly = 0, unconfirmedLanded = 0, notReady = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const ChildRun run = RunAndKill(dir, kSeed + static_cast<unsigned>(kill), killAfter(random));
    if (!run.ready) ++notReady;
    const DatabaseState state = Inspect(dir / "av_db.db");
    ASSERT_EQ(state.integrity, "ok");
    std::set<int> setGenerations;
    for (const char* file : facade_test::kCrashSetFiles) {
      const auto found = state.generations.find(file);
      setGenerations.insert(found == state.generations.end() ? -1 : found->second);
    }
    ASSERT_EQ(setGenerations.size(), 1u) << "a mix of two sets";
    int generation = *setGenerations.begin();
    if (generation == -1) {
      // Never written: only the new player's files exist, and the child confirmed nothing.
      ASSERT_EQ(lastWritten, 0);
      ASSERT_EQ(run.lastConfirmed, 0);
      generation = 0;
    }
    ASSERT_TRUE(run.ready) << "the child did not start";
    ASSERT_GE(generation, run.lastConfirmed) << "a save that answered true was lost";
    ASSERT_GE(generation, lastWritten) << "the database went back";
    ASSERT_LE(generation, std::max(run.lastConfirmed, lastWritten) + 1) << "more than the one save under way";
    if (generation == lastWritten) ++noProgress;
    else if (generation == run.lastConfirmed) ++confirmedOnly;
    else ++unconfirmedLanded;
    lastWritten = generation;
  }
  std::printf("[crash test] kills=%d sets_written=%d no_new_set=%d in_flight_set_rolled_back=%d "
              "unconfirmed_commit_landed=%d killed_before_ready=%d\n",
              kKills, lastWritten, noProgress, confirmedOnly, unconfirmedLanded, notReady);
  EXPECT_GE(lastWritten, kKills) << "every child saved a set before it was killed";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace ashvale
