// The program on saves it cannot fully trust: saved rows and database files damaged before a start
// (each ends on the error screen with a non-zero exit, or in a restore from the last good copy, and
// none writes over the player's row), the object counter across runs, and kills at random moments of
// auto-play.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

#include "TermsAccepted.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileText;
using Rows = std::map<std::string, std::string>;

constexpr int kSaveFailureExit = 3;

// One start of the program on a data folder; its exit code, its log in logFile.
int RunHost(const fs::path& data, const std::string& arguments, const fs::path& logFile) {
  host_test::StoreTermsAccepted(data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' " + arguments + " --data-dir '" +
                              data.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" + logFile.string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path DbFile(const fs::path& data) {
  return data / "files" / "av_db.db";
}
fs::path LastGoodCopy(const fs::path& data) {
  return data / "files" / "av_db_lastgood.db";
}

// The file's rows and the integrity check, read as the game opens the file (a write cut short is
// rolled back); integrity holds the reason when the file does not open.
struct Stored {
  std::string integrity;
  Rows rows;
};

Stored Read(const fs::path& dbFile) {
  Stored stored;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(dbFile.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    stored.integrity = std::string("open failed: ") + sqlite3_errmsg(handle);
    sqlite3_close(handle);
    return stored;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check;", -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW)
      stored.integrity += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  } else {
    stored.integrity = sqlite3_errmsg(handle);
  }
  sqlite3_finalize(statement);
  if (sqlite3_prepare_v2(handle, "SELECT file, data FROM storage;", -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW)
      stored.rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
  }
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return stored;
}

void Sql(const fs::path& dbFile, const std::string& sql) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open_v2(dbFile.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(handle);
}

// The GUID counter saved in the player file; 0 when there is none.
unsigned long long GuidCounter(const Rows& rows) {
  const auto found = rows.find("_playerData");
  if (found == rows.end()) return 0;
  const nlohmann::json player = nlohmann::json::parse(found->second, nullptr, false);
  if (!player.is_object() || !player.contains("3")) return 0;
  const nlohmann::json& counter = player["3"];
  return counter.is_string() ? std::stoull(counter.get<std::string>()) : counter.get<unsigned long long>();
}

// How often a level was won and lost by its saved stats ("<level>_stats"); 0 without them.
long long TimesEnded(const Rows& rows, const std::string& level) {
  const auto found = rows.find(level + "_stats");
  if (found == rows.end()) return 0;
  const nlohmann::json stats = nlohmann::json::parse(found->second, nullptr, false);
  if (!stats.is_object()) return 0;
  long long ended = 0;
  for (const char* key : {"0", "1"})
    if (stats.contains(key) && stats[key].is_number_integer()) ended += stats[key].get<long long>();
  return ended;
}

// The rewards waiting to be carried home were placed in the camp: the camp was saved since, and the
// file that held them goes with the delivery.
bool CarriedHomeSince(const Rows& now, const Rows& last, const std::string& file) {
  if (file != "_BringHome") return false;
  const auto camp = now.find("Level_Home");
  const auto before = last.find("Level_Home");
  return camp != now.end() && (before == last.end() || before->second != camp->second);
}

// The GUIDs of a saved level's objects.
std::set<std::string> Guids(const Rows& rows, const std::string& level) {
  std::set<std::string> guids;
  const auto found = rows.find(level);
  if (found == rows.end()) return guids;
  const nlohmann::json record = nlohmann::json::parse(found->second);
  if (!record.contains("2")) return guids;
  for (const auto& [guid, object] : record["2"].items()) guids.insert(guid);
  return guids;
}

// A data folder played twice: the first start plays part of the first level by itself (it is not
// won yet) and saves it, the
// second loads that save (which makes it the last good copy) and saves again. Made once.
class SaveSafetyHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_root = testing_support::UniqueTempPath("ashvale-save-safety");
    fs::create_directories(s_root);
    s_played = s_root / "played";
    s_firstExit = RunHost(s_played, "--frames 300 --dt 0.1 --seed 7 --auto-play", s_root / "first.log");
    s_firstSave = Read(DbFile(s_played));
    s_secondExit = RunHost(s_played, "--frames 200 --dt 0.1 --seed 8", s_root / "second.log");
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(s_root, ignored);
  }
  void SetUp() override {
    ASSERT_EQ(s_firstExit, 0) << ReadFileText(s_root / "first.log");
    ASSERT_EQ(s_secondExit, 0) << ReadFileText(s_root / "second.log");
  }

  // A copy of the played folder to damage.
  fs::path Copy(const std::string& name) const {
    const fs::path data = s_root / name;
    fs::remove_all(data);
    fs::copy(s_played, data, fs::copy_options::recursive);
    return data;
  }

  static inline fs::path s_root;
  static inline fs::path s_played;
  // The save the second start loaded.
  static inline Stored s_firstSave;
  static inline int s_firstExit = -1;
  static inline int s_secondExit = -1;
};

TEST_F(SaveSafetyHost, ThePlayedSaveHoldsTheObjectCounterAndALastGoodCopy) {
  const Stored saved = Read(DbFile(s_played));
  ASSERT_EQ(saved.integrity, "ok");
  const std::set<std::string> guids = Guids(saved.rows, "Level_Start_1");
  ASSERT_FALSE(guids.empty());
  unsigned long long highest = 0;
  for (const std::string& guid : guids) highest = std::max(highest, std::stoull(guid));
  EXPECT_GT(GuidCounter(saved.rows), highest) << "the counter is past every saved object";
  const Stored copy = Read(LastGoodCopy(s_played));
  EXPECT_EQ(copy.integrity, "ok");
  EXPECT_EQ(Guids(copy.rows, "Level_Start_1"), Guids(s_firstSave.rows, "Level_Start_1"))
      << "the copy is the save the second start loaded";
  EXPECT_NE(ReadFileText(s_root / "second.log").find("Kept the last good copy of the save database"),
            std::string::npos);
}

TEST_F(SaveSafetyHost, TwoNewLevelsBuiltInTwoRunsShareNoGuid) {
  const fs::path data = s_root / "two-levels";
  ASSERT_EQ(RunHost(data, "--frames 200 --dt 0.1 --seed 3 --level Level_Start_1", s_root / "level1.log"), 0);
  ASSERT_EQ(RunHost(data, "--frames 200 --dt 0.1 --seed 4 --level Level_Grasslands_1", s_root / "level2.log"), 0);
  const Stored saved = Read(DbFile(data));
  const std::set<std::string> first = Guids(saved.rows, "Level_Start_1");
  const std::set<std::string> second = Guids(saved.rows, "Level_Grasslands_1");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  for (const std::string& guid : second) EXPECT_FALSE(first.contains(guid)) << "GUID " << guid << " is taken twice";
}

enum class Damage {
  PlayerRowNotJson,
  PlayerRowEmptyObject,
  LevelRowNotJson,
  PlayerWalletAnObject,
  PlayerWalletAnEmptyText,
  LevelVersionAnObject,
  LevelVersionAnEmptyText,
  UnopenedLevelVersionAnObject,
  RandomLastPage,
  Truncated,
  ZeroBytes,
  ZeroBytesWithoutCopy,
  RandomLastPageWithoutCopy,
  FolderInItsPlace,
};

struct DamageCase {
  const char* name;
  Damage damage;
  bool restored;       // restored from the last good copy and played on; else the error screen
  const char* logged;  // the log line that says what happened
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c) {
  return out << c.name;
}

class DamagedSaveHost : public SaveSafetyHost, public ::testing::WithParamInterface<DamageCase> {
 protected:
  static void Spoil(const fs::path& data, Damage damage) {
    const fs::path db = DbFile(data);
    const auto rewrite = [&db](auto&& change) {
      std::string bytes = ReadFileText(db);
      change(bytes);
      std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;
    };
    const auto randomLastPage = [](std::string& bytes) {
      std::mt19937 random(93);
      for (std::size_t at = bytes.size() - 4096; at < bytes.size(); ++at) bytes[at] = static_cast<char>(random());
    };
    switch (damage) {
      case Damage::PlayerRowNotJson:
        Sql(db, "UPDATE storage SET data = substr(data, 1, 40) WHERE file = '_playerData';");
        break;
      case Damage::PlayerRowEmptyObject:
        Sql(db, "UPDATE storage SET data = '{}' WHERE file = '_playerData';");
        break;
      case Damage::LevelRowNotJson:
        Sql(db, "UPDATE storage SET data = substr(data, 1, 100) WHERE file = 'Level_Start_1';");
        break;
      // Rows that parse, with key 8 (the player's wallet, a level's map version) of the wrong type.
      case Damage::PlayerWalletAnObject:
        Sql(db, "UPDATE storage SET data = json_set(data, '$.8', json('{}')) WHERE file = '_playerData';");
        break;
      case Damage::PlayerWalletAnEmptyText:
        Sql(db, "UPDATE storage SET data = json_set(data, '$.8', '') WHERE file = '_playerData';");
        break;
      case Damage::LevelVersionAnObject:
        Sql(db, "UPDATE storage SET data = json_set(data, '$.8', json('{}')) WHERE file = 'Level_Start_1';");
        break;
      case Damage::LevelVersionAnEmptyText:
        Sql(db, "UPDATE storage SET data = json_set(data, '$.8', '') WHERE file = 'Level_Start_1';");
        break;
      case Damage::UnopenedLevelVersionAnObject:
        Sql(db, "INSERT INTO storage (file, data) VALUES ('Level_Grasslands_3', '{\"8\":{}}');");
        break;
      case Damage::RandomLastPageWithoutCopy:
        fs::remove(LastGoodCopy(data));
        [[fallthrough]];
      case Damage::RandomLastPage:
        rewrite(randomLastPage);
        break;
      case Damage::Truncated:
        rewrite([](std::string& bytes) { bytes.resize(bytes.size() / 2); });
        break;
      case Damage::ZeroBytesWithoutCopy:
        fs::remove(LastGoodCopy(data));
        [[fallthrough]];
      case Damage::ZeroBytes:
        rewrite([](std::string& bytes) { bytes.clear(); });
        break;
      case Damage::FolderInItsPlace:
        fs::remove(db);
        fs::create_directories(db / "something");
        break;
    }
  }
};

TEST_P(DamagedSaveHost, EndsOnTheErrorScreenOrInARestoreAndNeverWritesOverTheSave) {
  const DamageCase& c = GetParam();
  const fs::path data = Copy(c.name);
  const Stored played = Read(DbFile(data));
  const Stored copy = Read(LastGoodCopy(data));
  Spoil(data, c.damage);
  const bool hasCopy = fs::exists(LastGoodCopy(data));
  const std::string damaged = fs::is_regular_file(DbFile(data)) ? ReadFileText(DbFile(data)) : std::string();

  const fs::path logFile = s_root / (std::string(c.name) + ".log");
  const int exit = RunHost(data, "--frames 250 --dt 0.1 --seed 9", logFile);
  const std::string log = ReadFileText(logFile);
  EXPECT_NE(log.find(c.logged), std::string::npos) << c.logged << "\n" << log;

  if (c.restored) {
    EXPECT_EQ(exit, 0) << log;
    EXPECT_NE(log.find("restored the last good copy"), std::string::npos);
    EXPECT_NE(log.find("Session: playing Level_Start_1 (from its save)"), std::string::npos) << "not a new game";
    const Stored now = Read(DbFile(data));
    EXPECT_EQ(now.integrity, "ok");
    // The level goes on from the copy: all its objects are still there (its flower patch grows more
    // while it plays).
    const std::set<std::string> restored = Guids(now.rows, "Level_Start_1");
    for (const std::string& guid : Guids(copy.rows, "Level_Start_1")) EXPECT_EQ(restored.count(guid), 1u) << guid;
    EXPECT_GE(GuidCounter(now.rows), GuidCounter(copy.rows)) << "the player's progress, not a new player's";
    // The damaged file is kept beside the quarantined rows.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(data / "files" / "av_db_quarantine"))
      kept = kept || (entry.path().filename().string().rfind("av_db.db-damaged-", 0) == 0 &&
                      ReadFileText(entry.path()) == damaged);
    EXPECT_TRUE(kept);
    return;
  }
  EXPECT_EQ(exit, kSaveFailureExit) << log;
  EXPECT_NE(log.find("Terminate the app! Go to SceneID.Scene__Error"), std::string::npos);
  EXPECT_NE(log.find("Host: the game stopped on a save failure"), std::string::npos);
  EXPECT_NE(log.find("Session: wallet not loaded"), std::string::npos);
  EXPECT_EQ(log.find("Session: saved before quitting"), std::string::npos);
  EXPECT_EQ(log.find("a new game starts with its first player record"), std::string::npos);
  if (c.damage == Damage::FolderInItsPlace) {
    EXPECT_TRUE(fs::is_directory(DbFile(data) / "something")) << "left as it is";
  } else {
    EXPECT_EQ(ReadFileText(DbFile(data)), damaged) << "the save is left exactly as it was";
  }
  // A save that does not read never becomes the copy to restore.
  if (hasCopy)
    EXPECT_EQ(Read(LastGoodCopy(data)).rows, copy.rows) << "the last good copy is kept";
  else
    EXPECT_FALSE(fs::exists(LastGoodCopy(data))) << "no copy is made of a save that does not read";
  (void)played;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveHost,
    ::testing::Values(
        DamageCase{"player_row_not_json", Damage::PlayerRowNotJson, false, "the saved file _playerData does not parse"},
        DamageCase{"player_row_empty_object", Damage::PlayerRowEmptyObject, false,
                   "the saved file _playerData is an empty object ({})"},
        DamageCase{"level_row_not_json", Damage::LevelRowNotJson, false, "the saved file Level_Start_1 does not parse"},
        DamageCase{"player_wallet_an_object", Damage::PlayerWalletAnObject, false,
                   "[Save] The saved file _playerData could not be read (key 8): "},
        DamageCase{"player_wallet_an_empty_text", Damage::PlayerWalletAnEmptyText, false,
                   "[Save] The saved file _playerData could not be read (key 8): "},
        DamageCase{"level_version_an_object", Damage::LevelVersionAnObject, false,
                   "[Save] The saved file Level_Start_1 could not be read (key 8): "},
        DamageCase{"level_version_an_empty_text", Damage::LevelVersionAnEmptyText, false,
                   "[Save] The saved file Level_Start_1 could not be read (key 8): "},
        DamageCase{"unopened_level_version_an_object", Damage::UnopenedLevelVersionAnObject, false,
                   "[Save] The saved file Level_Grasslands_3 could not be read (key 8): "},
        DamageCase{"random_last_page", Damage::RandomLastPage, true, "The save database was damaged ("},
        DamageCase{"truncated", Damage::Truncated, true, "The save database was damaged ("},
        DamageCase{"zero_bytes", Damage::ZeroBytes, true, "The save database was damaged (the file is empty"},
        DamageCase{"zero_bytes_without_copy", Damage::ZeroBytesWithoutCopy, false,
                   "is damaged (the file is empty (0 bytes)) and was not restored (there is no last good copy)"},
        DamageCase{"random_last_page_without_copy", Damage::RandomLastPageWithoutCopy, false,
                   "and was not restored (there is no last good copy); it is left as it is."},
        DamageCase{"folder_in_its_place", Damage::FolderInItsPlace, false, "cannot be used: it is not a file"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The program killed with SIGKILL at random moments of auto-play on one data folder. After every
// kill the database is whole, no row it held before is gone (but the board of a level ended since),
// and the saved progress (the object counter, which every object made raises) never goes back.
// ASHVALE_HOST_KILLS sets the number of kills (default 8 in the test run) and
// ASHVALE_HOST_KILL_EXECUTABLE the program (for example a release build); ASHVALE_HOST_KILL_MAX_MS
// the longest wait before a kill once the level plays.
int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

TEST(HostKillTest, KilledAtRandomMomentsOfAutoPlayTheSaveIsWholeAndNeverGoesBack) {
  const int kills = EnvInt("ASHVALE_HOST_KILLS", 8);
  const int maxWaitMs = EnvInt("ASHVALE_HOST_KILL_MAX_MS", 4000);
  const char* program = std::getenv("ASHVALE_HOST_KILL_EXECUTABLE");
  const std::string executable = program && *program ? program : ASHVALE_EXECUTABLE;
  const fs::path root = testing_support::UniqueTempPath("ashvale-host-kill");
  const fs::path data = root / "data";
  host_test::StoreTermsAccepted(data);
  std::mt19937 random(20261228);
  std::uniform_int_distribution<int> wait(0, maxWaitMs);

  Stored last;
  unsigned long long firstCounter = 0;
  int playing = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    testing_support::ChildProcess child({executable, "--data-dir", data.string(), "--content", ASHVALE_CONTENT_DIR,
                                         "--auto-play", "--dt", "0.5", "--seed", std::to_string(kill), "--frames",
                                         "100000000"});
    ASSERT_TRUE(child.Started());
    // The kill lands at a random moment once the level plays (or at once when it never gets there).
    bool inLevel = false;
    child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(120),
                         [&inLevel](const std::string& line) {
                           inLevel = line.find("Session: playing ") != std::string::npos;
                           return inLevel || line.find("Host: the game stopped") != std::string::npos;
                         });
    if (inLevel) ++playing;
    child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(wait(random)),
                         [](const std::string&) { return false; });
    child.Kill();

    const Stored now = Read(DbFile(data));
    ASSERT_EQ(now.integrity, "ok");
    // A level's board goes once the level has ended (won or lost since), as a finished level does.
    for (const auto& [file, text] : last.rows)
      EXPECT_TRUE(now.rows.contains(file) || TimesEnded(now.rows, file) > TimesEnded(last.rows, file) ||
                  CarriedHomeSince(now.rows, last.rows, file))
          << file << " is gone";
    EXPECT_GE(GuidCounter(now.rows), GuidCounter(last.rows)) << "the saved progress went back";
    EXPECT_EQ(Read(LastGoodCopy(data)).integrity, "ok");
    if (kill == 0) firstCounter = GuidCounter(now.rows);
    last = now;
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::printf("[host kill test] kills=%d in_level=%d rows=%zu guid_counter=%llu (after the first kill %llu) %llds\n",
              kills, playing, last.rows.size(), GuidCounter(last.rows), firstCounter, static_cast<long long>(seconds));
  EXPECT_EQ(playing, kills) << "every start reached the level";
  EXPECT_GT(GuidCounter(last.rows), firstCounter) << "the runs saved progress";
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
