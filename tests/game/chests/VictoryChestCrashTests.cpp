// Children add and collect victory chests against one save database and are killed with SIGKILL at
// random moments, collecting away from the camp and in it; after every kill the database must hold
// every chest ever added exactly once (in the room, in the camp's bring-home rewards or on the camp)
// and exactly the gems of the chests opened for gems.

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
#include <sstream>
#include <string>

#include "board/data/SaveData_BringHome.h"
#include "crash_child/VictoryChestCrashShared.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_VictoryChest.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

// What a child reported last: the coins (chests added) and chests delivered of its last save that
// answered true.
struct Confirmed {
  bool ready = false;
  long long added = -1;
  long long delivered = -1;
};

template <class F>
void ReadLines(int fd, std::string& pending, std::chrono::steady_clock::time_point deadline, F&& onLine) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd descriptor{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (onLine(line)) return;
    }
  }
}

Confirmed RunAndKill(const fs::path& dir, unsigned seed, int killAfterMicros) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    const std::string seedText = std::to_string(seed);
    ::execl(ASHVALE_CHEST_CRASH_CHILD, ASHVALE_CHEST_CRASH_CHILD, dir.c_str(), seedText.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  Confirmed run;
  std::string pending;
  bool stopAtFirstSave = true;
  const auto parse = [&run, &stopAtFirstSave](const std::string& line) {
    if (line == "ready") {
      run.ready = true;
      return false;
    }
    std::istringstream numbers(line);
    numbers >> run.added >> run.delivered;
    return stopAtFirstSave;
  };
  // The kill lands at a random moment after the run's first save, so every run makes progress.
  ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::seconds(20), parse);
  stopAtFirstSave = false;
  if (run.ready) ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterMicros), parse);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ReadLines(fds[0], pending, std::chrono::steady_clock::now() + std::chrono::milliseconds(50), parse);
  ::close(fds[0]);
  return run;
}

// The saved room, wallet and camp rewards.
struct SavedState {
  std::string integrity;
  long long gems = 0;
  long long added = 0;  // one coin per chest added
  int inRoom = 0;
  int deliveredFree = 0;
  int deliveredPaid = 0;
  int paidChestsUnpaid = 0;  // delivered chests whose tap is not paid: none may be
};

SavedState Inspect(const fs::path& dbFile) {
  SavedState state;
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
  std::map<std::string, std::string> files;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, "SELECT file, data FROM storage;", -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW)
    files[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
  sqlite3_finalize(rows);
  sqlite3_close(db);

  if (files.contains("_playerData")) {
    const SaveData_PlayerData player{QVSyncObject(files["_playerData"])};
    state.gems = player.m_premium;
    state.added = player.m_emblems;
    for (const QVSyncObject& slot : player.victoryChestsInventory)
      state.inRoom += SaveData_VictoryChest(slot).m_chestPrefabName.value_or("Empty") != "Empty" ? 1 : 0;
  }
  // Delivered chests: in orbs of the camp's bring-home rewards, and on the camp (in orbs, or as they are).
  const auto count = [&state](const SaveData_DrawnObject& chest) {
    const std::string name = chest.m_prefabName.value_or("");
    if (name == chest_crash::kPaidChest) ++state.deliveredPaid;
    if (name == chest_crash::kFreeChest) ++state.deliveredFree;
    if (!chest.m_onTapCostPaid) ++state.paidChestsUnpaid;
  };
  for (const char* file : {"_BringHome", chest_crash::kCampFile}) {
    if (!files.contains(file)) continue;
    const SaveData_BringHome objects{QVSyncObject(files[file])};
    for (const SaveData_DrawnObject& object : objects.m_drawnObjectsData.value_or(std::vector<SaveData_DrawnObject>{})) {
      if (!object.m_customLootData || !object.m_customLootData->m_instanceLoot) {
        count(object);
        continue;
      }
      for (const auto& chest : *object.m_customLootData->m_instanceLoot) count(*chest);
    }
  }
  return state;
}

TEST(VictoryChestCrashTest, KilledAtRandomPointsOfCollectingNoChestOrChargeIsLostOrDoubled) {
  constexpr int kKills = 120;
  constexpr unsigned kSeed = 20261227;
  const fs::path dir = testing_support::UniqueTempPath("chest-crash");
  fs::create_directories(dir);
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> killAfter(0, 15000);

  SavedState last;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const Confirmed run = RunAndKill(dir, kSeed + static_cast<unsigned>(kill), killAfter(random));
    ASSERT_TRUE(run.ready) << "the child did not start";
    const SavedState state = Inspect(dir / "av_db.db");
    ASSERT_EQ(state.integrity, "ok");
    const int delivered = state.deliveredFree + state.deliveredPaid;
    ASSERT_EQ(state.inRoom + delivered, state.added) << "a chest was lost or doubled";
    ASSERT_EQ(chest_crash::kStartGems - state.gems, static_cast<long long>(state.deliveredPaid) * chest_crash::kPaidChestGems)
        << "gems charged without their chest, or a chest delivered without its charge";
    ASSERT_EQ(state.paidChestsUnpaid, 0);
    ASSERT_GE(state.added, run.added) << "a save that answered true was lost";
    ASSERT_GE(delivered, run.delivered);
    ASSERT_GE(state.added, last.added) << "the database went back";
    ASSERT_GE(delivered, last.deliveredFree + last.deliveredPaid);
    last = state;
  }
  std::printf("[chest crash test] kills=%d chests_added=%lld delivered_free=%d delivered_paid=%d in_room=%d\n", kKills,
              last.added, last.deliveredFree, last.deliveredPaid, last.inRoom);
  EXPECT_GE(last.deliveredPaid + last.deliveredFree, kKills / 4) << "the runs got through many collections";
  EXPECT_GT(last.deliveredPaid, 0);
  EXPECT_GT(last.deliveredFree, 0);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace ashvale
