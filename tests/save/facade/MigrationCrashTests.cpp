// The migration of the older binary save files killed with SIGKILL at random points: after every
// kill the folder holds the untouched binary files or a whole migrated database, and the next start
// always ends with the whole save in the database and no file lost.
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

#include "core/ErrorReporting.h"
#include "save/facade/MigrationCrashSupport.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "support/OwnErrorBackend.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;
using facade_test::Bytes;
using Clock = std::chrono::steady_clock;

// What one child run showed. The time is measured in runs without a kill, and done stays false in
// a killed run.
struct ChildEnd {
  bool ready = false;
  bool done = false;
  double secondsAfterReady = 0;
};

// Runs the child on dir; with a delay, kills it that long after it said "ready".
ChildEnd RunChild(const fs::path& dir, std::optional<std::chrono::microseconds> killAfter) {
  int fds[2];
  // Without a pipe the default result goes back, and its ready of false fails the caller's
  // assertion.
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(ASHVALE_SAVE_MIGRATION_CHILD, ASHVALE_SAVE_MIGRATION_CHILD, dir.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  ChildEnd end;
  std::string output;
  Clock::time_point readyAt;
  // Output gathers across both calls, so if "ready\n" and "done\n" arrive in a single read, the
  // second call finds its word without reading again. The parent has already closed its write end,
  // so a child that exits ends the wait through a read of 0 bytes.
  const auto readUntil = [&](const std::string& word, Clock::time_point deadline) {
    while (output.find(word) == std::string::npos) {
      // The deadline is a fixed point in time, so output that trickles in does not lengthen the
      // wait.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd descriptor{fds[0], POLLIN, 0};
      if (left <= 0 || ::poll(&descriptor, 1, static_cast<int>(left)) <= 0) return false;
      char buffer[256];
      const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
      if (got <= 0) return false;
      output.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  };
  end.ready = readUntil("ready\n", Clock::now() + std::chrono::seconds(20));
  readyAt = Clock::now();
  if (end.ready && killAfter) {
    // The child may finish before the delay is over. It has not been waited for yet, so its pid
    // cannot have gone to another process when the signal is sent.
    std::this_thread::sleep_for(*killAfter);
    ::kill(child, SIGKILL);
  } else if (end.ready) {
    end.done = readUntil("done\n", Clock::now() + std::chrono::seconds(20));
    end.secondsAfterReady = std::chrono::duration<double>(Clock::now() - readyAt).count();
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  // The word alone is not enough: a child that prints it and then crashes on the way out counts as
  // not done.
  if (!killAfter) end.done = end.done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return end;
}

// The defaults describe a folder with no database yet: nothing stored and nothing damaged.
struct Stored {
  std::string integrity = "ok";
  std::map<std::string, std::string> rows;
};

Stored ReadDatabase(const fs::path& dbFile) {
  Stored stored;
  if (!fs::exists(dbFile)) return stored;
  sqlite3* db = nullptr;
  // Opened for writing so that SQLite can roll back a journal left by a killed process, and
  // without the create flag so that the check never makes a database itself.
  if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    stored.integrity = std::string("open failed: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return stored;
  }
  // The check's rows are joined onto this text, so it must start empty. A sound database gives the
  // single row "ok", and a damaged one gives its messages instead.
  stored.integrity.clear();
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr);
  while (sqlite3_step(check) == SQLITE_ROW) stored.integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  sqlite3_stmt* rows = nullptr;
  // A kill can come before the table exists. The statement then does not prepare, the rows stay
  // empty, and finalizing the null statement below does nothing.
  if (sqlite3_prepare_v2(db, "SELECT file, data FROM storage;", -1, &rows, nullptr) == SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      stored.rows[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return stored;
}

std::map<std::string, Bytes> ReadFolder(const fs::path& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The stem drops ".txt", so the keys match the ids given to WriteBinarySave: "Level_7.txt" is
    // read back as "Level_7".
    files[entry.path().stem().string()] = Bytes(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// What the database must hold once the save of that seed is migrated: every file a reader converts.
std::map<std::string, std::string> ExpectedRows(const std::map<std::string, Bytes>& save) {
  std::map<std::string, std::string> rows;
  for (const auto& [fileId, bytes] : save) {
    if (fileId == QVSaveLoad::kSkippedHomeStatsFile) continue;
    // Uses the facade's own conversion in this process, so the level reader must be registered
    // first. A file that gives no object, such as kUnconvertibleFile, gets no expected row.
    if (std::optional<QVSyncObject> object = QVSaveLoad::DeserializeBinaryFileIntoSyncObject(fileId, bytes))
      rows[fileId] = object->WriteToJson();
  }
  return rows;
}

TEST(MigrationCrashTest, KilledAtRandomPointsTheNextStartAlwaysEndsWithTheWholeSaveMigrated) {
  constexpr int kKills = 100;
  constexpr unsigned kSeed = 20240917;
  std::optional<testing_support::OwnErrorBackend> errorBackend(std::in_place);
  facade_test::RegisterTestLevelReader();
  const fs::path root = testing_support::UniqueTempPath("migration-crash");
  const char* marker = QVSyncManagerSQLite::kMigrationMarkerFile;

  // How long one whole start takes here, so the kills spread over all of it.
  double wholeRun = 0;
  {
    const fs::path dir = root / "calibration";
    facade_test::WriteBinarySave(dir / "save", facade_test::MakeBinarySave(kSeed));
    const ChildEnd end = RunChild(dir, std::nullopt);
    ASSERT_TRUE(end.done) << "an unkilled start migrates and loads";
    wholeRun = end.secondsAfterReady;
  }
  std::mt19937 random(kSeed);
  // The delay is in microseconds and reaches a fifth beyond the measured run: a run of 0.5 s gives
  // 0 to 600000. Some kills can thus land after the work is over.
  std::uniform_int_distribution<int> killAfter(0, static_cast<int>(wholeRun * 1.2e6));

  int beforeCommit = 0, committedFilesLeft = 0, committedAllDeleted = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const fs::path dir = root / std::to_string(kill);
    // Each round has its own seed, so a row or file from another round would not compare equal.
    const std::map<std::string, Bytes> save = facade_test::MakeBinarySave(kSeed + static_cast<unsigned>(kill));
    const std::map<std::string, std::string> expected = ExpectedRows(save);
    facade_test::WriteBinarySave(dir / "save", save);

    const ChildEnd killed = RunChild(dir, std::chrono::microseconds(killAfter(random)));
    ASSERT_TRUE(killed.ready) << "the child did not start";

    // Right after the kill: the whole migration or none of it, and every binary file that is left
    // holds what it held.
    const Stored after = ReadDatabase(dir / "av_db.db");
    ASSERT_EQ(after.integrity, "ok");
    const std::map<std::string, Bytes> left = ReadFolder(dir / "save");
    // A file that was not in the save fails too, because at() throws for an unknown id.
    for (const auto& [fileId, bytes] : left) ASSERT_EQ(bytes, save.at(fileId)) << fileId << " changed";
    ASSERT_TRUE(left.contains(facade_test::kUnconvertibleFile)) << "a file that does not convert is never deleted";
    if (after.rows.contains(marker)) {
      for (const auto& [fileId, json] : expected) ASSERT_EQ(after.rows.at(fileId), json) << fileId;
      // The unconvertible file was just found, so a count of one means that all the others are
      // gone. Any higher count means the kill fell between the commit and the last deletion.
      if (left.size() == 1) {
        ++committedAllDeleted;
      } else {
        ++committedFilesLeft;
      }
    } else {
      ASSERT_TRUE(after.rows.empty()) << "files in the database without the marker";
      ASSERT_EQ(left.size(), save.size()) << "a binary file went before the migration committed";
      ++beforeCommit;
    }

    // The next start.
    const ChildEnd next = RunChild(dir, std::nullopt);
    ASSERT_TRUE(next.done) << "the next start did not load the save";
    const Stored migrated = ReadDatabase(dir / "av_db.db");
    ASSERT_TRUE(migrated.rows.contains(marker));
    for (const auto& [fileId, json] : expected) ASSERT_EQ(migrated.rows.at(fileId), json) << fileId;
    const std::map<std::string, Bytes> remaining = ReadFolder(dir / "save");
    // The home statistics must be gone as well, though they have no expected row.
    ASSERT_EQ(remaining.size(), 1u) << "every migrated binary file is deleted";
    ASSERT_EQ(remaining.at(facade_test::kUnconvertibleFile), save.at(facade_test::kUnconvertibleFile));
    std::error_code ignored;
    // Reached only when the round passed: a failed assertion returns earlier and leaves its folder
    // in place.
    fs::remove_all(dir, ignored);
  }
  std::printf("[migration crash test] kills=%d killed_before_commit=%d committed_with_binary_files_left=%d "
              "committed_and_deleted=%d whole_start_ms=%.1f\n",
              kKills, beforeCommit, committedFilesLeft, committedAllDeleted, wholeRun * 1000);
  // If all the kills fell on one side of the commit, the other branch above was never tried, so
  // such a run must not pass.
  EXPECT_GT(beforeCommit, 0);
  EXPECT_GT(committedFilesLeft + committedAllDeleted, 0);
  errorBackend.reset();
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace ashvale
