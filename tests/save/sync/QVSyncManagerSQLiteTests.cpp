/*
 * Runs the SQLite save manager against real files in a temporary folder and checks what it loads,
 * writes, refuses and restores. A test typically plants a fixture database, starts the manager
 * with Create, calls Load, and compares the answer, the collected error codes and the rows or
 * bytes left on disk. Tests of a failed load run a few frames with Step before they read the error
 * codes. Emplacing the syncManager slot again ends one run of the game and begins the next over
 * the same files, which is how the last good copy is tested.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "save/sqlite/SqliteException.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using sync_test::MakeFixtureDatabase;
using sync_test::ReadRows;
using sync_test::ReadWholeFile;
using testing_support::LogCapture;
using ReturnCode = LegacyQVSyncManager::ReturnCode;
using Rows = std::map<std::string, std::string>;

// The manager is created with a component of the engine as its host; an empty one is enough here.
struct Host : platform::Component {};

// The manager with its command entry reachable, and a storage that can hang for a number of commands.
class TestManager : public QVSyncManagerSQLite {
 public:
  using QVSyncManagerSQLite::QVSyncManagerSQLite;

  // Counts the calls as well as keeping the last answer, so a command that is never answered (0)
  // or answered twice (2) can be told from a proper one.
  struct Answer {
    int calls = 0;
    LegacyQVSyncManager::ResponseStatus response;
    LegacyQVSyncManager::ErrorStatus error;
  };

  // Each command that arrives through the virtual entry takes one off until it reaches 0. Run does
  // not pass through that entry and is not affected.
  int hangingCommands = 0;

  Answer Run(const ISyncCommand& command) {
    Answer answer;
    // The qualified name goes straight to the real implementation, past the override below. The
    // callback writes to a local by reference, so the command has to be answered before this call
    // returns.
    QVSyncManagerSQLite::ExecuteSyncCommand(command, [&answer](const ResponseStatus& r, const ErrorStatus& e) {
      ++answer.calls;
      answer.response = r;
      answer.error = e;
    });
    return answer;
  }

 protected:
  void ExecuteSyncCommand(const ISyncCommand& command, AnswerCallback answer) override {
    if (hangingCommands > 0) {
      --hangingCommands;
      // Returns without calling answer: the command is neither carried out nor refused, and its
      // sender is left waiting.
      return;
    }
    QVSyncManagerSQLite::ExecuteSyncCommand(command, std::move(answer));
  }
};

std::shared_ptr<ISyncCommand> Save(std::vector<QVKeyValuePair> data) {
  auto command = std::make_shared<SaveServerAction>();
  command->Data = std::move(data);
  return command;
}

std::shared_ptr<ISyncCommand> Clear(std::vector<std::string> files) {
  auto command = std::make_shared<ClearFileServerAction>();
  // A clear names files and carries no data, so the value of each pair stays empty.
  for (auto& file : files) command->Data.push_back({std::move(file), ""});
  return command;
}

class SqliteSyncManagerTest : public ::testing::Test {
 protected:
  // Engine time per frame; 60 frames of 0.5 move the engine on by 30.
  static constexpr double kFrame = 0.5;

  void SetUp() override {
    m_dir = testing_support::UniqueTempPath("sqlite-sync-manager");
    std::filesystem::create_directories(m_dir);
    AshvaleAppConfig::InitApplicationSettings();
    m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = m_dir, .contentDir = {}});
    m_host = m_engine->CreateGameObject("Game")->AddComponent<Host>();
    m_engine->Advance(kFrame);
  }
  void TearDown() override {
    // The slot is declared before m_engine, so leaving it to the destructors would let the manager
    // outlive the engine and the host it was given. It is therefore emptied first.
    syncManager.reset();
    // The hook and the copy setting are static and would carry over into the next test. A hook may
    // also hold references to a finished test's locals, such as walletResets.
    QVSyncManagerSQLite::SetNewGameHook({});
    QVSyncManagerSQLite::SetCopyOnLoad(true);
    m_engine.reset();
    std::filesystem::remove_all(m_dir);
  }

  std::filesystem::path DbFile() const { return m_dir / "av_db.db"; }

  // Created and started as the game does; its sync errors are collected in errors.
  TestManager& Create(std::string path = {}) {
    auto created = std::make_unique<TestManager>(path.empty() ? DbFile().string() : path, "av_db");
    // Taken before the move, because created is empty afterwards. The reference returned is good
    // only until syncManager is emplaced again or reset.
    TestManager* manager = created.get();
    QVSyncManager::CreateLegacyInstance(std::move(created), m_host, true);
    manager->SubscribeSyncError([this](const std::string& code, const std::string&) { errors.push_back(code); });
    return *manager;
  }
  // Returns no value when the callback has not run by the time LoadGameState returns, so comparing
  // the result with true or false also checks that the answer came at once.
  std::optional<bool> Load(TestManager& manager) {
    std::optional<bool> result;
    manager.LoadGameState([&result](bool ok) { result = ok; });
    return result;
  }
  void Step(int frames = 1) { m_engine->RunFrames(frames, kFrame); }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  std::filesystem::path m_dir;
  std::unique_ptr<platform::Engine> m_engine;
  Host* m_host = nullptr;
  std::vector<std::string> errors;
};

TEST_F(SqliteSyncManagerTest, OnlyAnEmptyTableStartsANewPlayerAndBothFilesAreWrittenAtOnce) {
  MakeFixtureDatabase(sync_test::kEmptyDatabase, DbFile());
  int walletResets = 0;
  // The first function is called once for a new player, and the second supplies the object that
  // must end up unchanged as the _playerData row.
  QVSyncManagerSQLite::SetNewGameHook(
      {[&walletResets] { ++walletResets; }, [] { return QVSyncObject(R"({"8":50})"); }});
  TestManager& manager = Create();
  EXPECT_TRUE(manager.IsEmpty());
  EXPECT_EQ(Load(manager), true) << "answered before LoadGameState returns";
  EXPECT_EQ(walletResets, 1);
  const Rows rows = ReadRows(DbFile());
  ASSERT_EQ(rows.size(), 2u);
  // The row is compared as exact text, so a change in key order or number format of the new world
  // map fails here too.
  EXPECT_EQ(rows.at("_WorldMap"), R"({"0":{"0":{"x":1.96,"y":21.41,"z":-10},"1":3},"1":null,"2":{}})");
  EXPECT_EQ(rows.at("_playerData"), R"({"8":50})");
  EXPECT_EQ(manager.GetGameState("_playerData")->WriteToJson(), R"({"8":50})");
  // Both files went straight to the database and nothing is left in the queue for a later frame.
  EXPECT_EQ(manager.PendingTransactionCount(), 0u);
  Step(2);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(manager.IsConnected());
}

TEST_F(SqliteSyncManagerTest, WithoutTheEconomyTheNewPlayerFileStartsAsAnEmptyObject) {
  TestManager& manager = Create();  // no file yet: the manager creates the table
  EXPECT_EQ(Load(manager), true);
  // No hook is set in this test, so there is no starting data to write and the file is an object
  // without keys.
  EXPECT_EQ(ReadRows(DbFile()).at("_playerData"), "{}");
}

TEST_F(SqliteSyncManagerTest, ASavedGameLoadsEveryRowAndWritesNothing) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, DbFile());
  const std::string before = ReadWholeFile(DbFile());
  // Capturing starts before the manager exists, so that the lines of the start and the load are
  // both in it.
  LogCapture log;
  TestManager& manager = Create();
  EXPECT_EQ(Load(manager), true);
  EXPECT_EQ(manager.GetGameState("_playerData")->WriteToJson(), R"({"8":120,"9":40,"10":25})");
  EXPECT_EQ(manager.GetGameState("_WorldMap")->GetString(1), "Level_Start_2");
  EXPECT_EQ(manager.PendingTransactionCount(), 0u);
  // Neither protected file holds data: one warning each, and the load goes on.
  EXPECT_EQ(log.Count("Protected file is empty after loading the game state: Level_Home"), 1);
  EXPECT_EQ(log.Count("Protected file is empty after loading the game state: _ownedMonsters"), 1);
  // Equal bytes show that the load did not even rewrite a row with the same content.
  EXPECT_EQ(ReadWholeFile(DbFile()), before);
}

// The device's cloud link alone is no player's save: an account's deletion leaves it (emptied), and
// the cloud save may write it before a new player's first save. The start is a new player's, and the
// link is kept as it was.
TEST_F(SqliteSyncManagerTest, ATableHoldingOnlyTheCloudLinkStartsANewPlayerAndKeepsTheLink) {
  // The two links stand for the states described above: one emptied by a deletion, and one already
  // filled by the cloud save.
  for (const std::string& link : {std::string("{}"), std::string(R"({"0":"token-1","3":true})")}) {
    SCOPED_TRACE(link);
    std::filesystem::remove(DbFile());
    MakeFixtureDatabase(sync_test::kEmptyDatabase, DbFile());
    sync_test::RunSql(DbFile(), "INSERT INTO storage (file, data) VALUES ('CloudState', '" + link + "');");
    // Each round needs a manager of its own; the one from the round before has already loaded its
    // game.
    syncManager.emplace();
    errors.clear();
    TestManager& manager = Create();
    EXPECT_EQ(Load(manager), true);
    Step(2);
    // The streamed part is evaluated only when the check fails, and then errors has a first
    // element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const Rows rows = ReadRows(DbFile());
    // The link's own row plus the two files of a new player.
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at("CloudState"), link);
    EXPECT_EQ(rows.count("_WorldMap"), 1u);
    EXPECT_EQ(rows.count("_playerData"), 1u);
    if (link != "{}") EXPECT_EQ(manager.GetGameState("CloudState")->WriteToJson(), link);
  }
}

// A database the manager cannot trust is never turned into a new game: the error state refuses every
// write, and the error reaches the game after its first frame.
struct UntrustedCase {
  const char* name;
  const char* fixture;  // none: a file that is not a database
  // The one error code expected, both from the subscriber and from ErrorCode().
  const char* code;
};

class UntrustedDatabaseTest : public SqliteSyncManagerTest, public ::testing::WithParamInterface<UntrustedCase> {};

TEST_P(UntrustedDatabaseTest, IsAnErrorAndTheFileIsLeftAsItIs) {
  const UntrustedCase& c = GetParam();
  if (c.fixture) {
    MakeFixtureDatabase(c.fixture, DbFile());
  } else {
    // Some text is needed: a file of zero bytes without a last good copy is taken for a first
    // start cut short and begins a new player instead.
    std::ofstream(DbFile(), std::ios::binary) << "this is not a database file, it is a text of some length...";
  }
  const std::string before = ReadWholeFile(DbFile());
  TestManager& manager = Create();
  EXPECT_EQ(Load(manager), false);
  Step(2);
  EXPECT_EQ(errors, std::vector<std::string>{c.code});
  EXPECT_EQ(manager.ErrorCode(), std::optional<std::string>(c.code));
  // The value offered is valid, so the refusal comes from the error state and not from the data.
  EXPECT_FALSE(manager.ApplyActionToGameState(
      SyncType::Synchronous, std::make_shared<SyncAction_ReplaceFile>("_playerData", QVSyncObject(R"({"8":1})"))));
  EXPECT_EQ(ReadWholeFile(DbFile()), before);
}

// One row is neither an empty table nor a whole save, so it has its own code, apart from that of a
// file SQLite cannot read.
INSTANTIATE_TEST_SUITE_P(Cases, UntrustedDatabaseTest,
                         ::testing::Values(UntrustedCase{"one_row", sync_test::kOneRowDatabase, "DB_INCOMPLETE"},
                                           UntrustedCase{"not_a_database", nullptr, "DB_DAMAGED"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSyncManagerTest, AFailedStartReachesASubscriberThatComesAfterIt) {
  // A folder at this path makes the open itself fail, before there is a table to look at.
  std::filesystem::create_directories(DbFile());  // a folder where the file should be
  // Create is not used, because it subscribes straight away, and here the subscriber has to come
  // after the failure.
  IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance(DbFile().string(), "av_db", m_host, true);
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> late;
  manager->SubscribeSyncError(
      [&late](const std::string& code, const std::string& message) { late.push_back(code + ": " + message); });
  // Checked before a frame has run: the stored error is handed over on subscribing. The two frames
  // below must not deliver it a second time.
  EXPECT_EQ(late, std::vector<std::string>{"DB_OPEN_FAILED: Failed to open the database"});
  Step(2);
  EXPECT_EQ(late.size(), 1u) << "told once";
}

TEST_F(SqliteSyncManagerTest, AnEmptyPathOpensNothing) {
  LogCapture log;
  // The empty path is passed on directly, because Create would replace it with DbFile().
  IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance("", "av_db", m_host, true);
  std::vector<std::string> seen;
  manager->SubscribeSyncError([&seen](const std::string& code, const std::string&) { seen.push_back(code); });
  EXPECT_EQ(seen, std::vector<std::string>{"DB_OPEN_FAILED"});
  // An empty folder joined with the file name would give this path in the root folder.
  EXPECT_FALSE(std::filesystem::exists("/av_db.db"));
  EXPECT_TRUE(log.Contains("[QVSyncManager] The database path is empty."));
}

TEST_F(SqliteSyncManagerTest, ARowThatDoesNotParseIsQuarantinedAndStopsTheLoad) {
  MakeFixtureDatabase(sync_test::kBadJsonDatabase, DbFile());
  const std::string before = ReadWholeFile(DbFile());
  std::vector<std::string> reports;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  backend.notifyCrashReporter = [&reports](const std::string& message, const ErrorKeys* keys) {
    // The file key is added to the message when there is one, so a single text shows both what
    // happened and which row it was.
    reports.push_back(message + (keys && keys->contains("file") ? " file=" + keys->at("file") : ""));
  };
  std::optional<testing_support::OwnErrorBackend> errorBackend(std::in_place, backend);
  LogCapture log;
  TestManager& manager = Create();
  EXPECT_EQ(Load(manager), false);
  // Reports stop here; the callback refers to the local list, so the backend must not outlive this
  // test. Those of the load are already collected.
  errorBackend.reset();
  Step(2);

  EXPECT_EQ(errors, std::vector<std::string>{"DB_ROW_UNREADABLE"});
  EXPECT_TRUE(log.Contains("the saved file _settings does not parse"));
  ASSERT_TRUE(std::filesystem::is_directory(manager.QuarantineFolder()));
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(manager.QuarantineFolder()))
    kept.push_back(entry.path());
  // Checked with ASSERT, because the lines below read the first element.
  ASSERT_EQ(kept.size(), 1u);
  // A search that may only match at position 0 is a prefix test. What follows the dash is left
  // open.
  EXPECT_EQ(kept[0].filename().string().rfind("_settings-", 0), 0u);
  // The text breaks off after the second key, and the quarantined file holds it unchanged, without
  // repair.
  EXPECT_EQ(ReadWholeFile(kept[0]), R"({"0":true,"1":)");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "QVSyncException -- A saved file does not parse and was quarantined file=_settings");
  // Even a valid replacement is refused, since it would overwrite the only row the player's data
  // could be recovered from.
  EXPECT_FALSE(manager.ApplyActionToGameState(
      SyncType::Synchronous, std::make_shared<SyncAction_ReplaceFile>("_settings", QVSyncObject(R"({"0":false})"))));
  EXPECT_EQ(ReadWholeFile(DbFile()), before) << "the row is never written over";
  EXPECT_FALSE(std::filesystem::exists(manager.LastGoodCopyPath())) << "a load that failed is no good copy";

  // Read on its own, the row is refused the same way.
  EXPECT_FALSE(manager.LoadFileImmediate("_settings"));
  // The file is also missing from the game state, so nothing can mistake it for a file without
  // data.
  EXPECT_FALSE(manager.Snapshot().HasFile("_settings"));
}

// A row the game cannot use stops the load; none is loaded as fresh data that the next save would
// write over the player's row.
struct DamagedRowCase {
  const char* name;
  const char* file;
  const char* data;
  // A part of the log line that names the file and the kind of damage; the error code is the same
  // in each case, so only the log tells them apart.
  const char* logged;
};

class DamagedRowTest : public SqliteSyncManagerTest, public ::testing::WithParamInterface<DamagedRowCase> {};

TEST_P(DamagedRowTest, StopsTheLoadAndIsLeftAsItIs) {
  const DamagedRowCase& c = GetParam();
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, DbFile());
  // Replaces the fixture's _playerData row, or adds a third row for a level. The values are put
  // into the SQL as they are, so a case must not contain a single quote.
  sync_test::RunSql(DbFile(), std::string("INSERT OR REPLACE INTO storage (file, data) VALUES ('") + c.file + "', '" +
                                  c.data + "');");
  const Rows before = ReadRows(DbFile());
  // The game makes its new players with values.
  QVSyncManagerSQLite::SetNewGameHook({[] {}, [] { return QVSyncObject(R"({"8":50})"); }});
  LogCapture log;
  TestManager& manager = Create();
  EXPECT_EQ(Load(manager), false);
  Step(2);
  EXPECT_EQ(errors, std::vector<std::string>{"DB_ROW_UNREADABLE"});
  EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  // The damaged row is among these, so the check covers it as well as the rows that are fine.
  EXPECT_EQ(ReadRows(DbFile()), before);
}

// The cases are JSON cut short, an empty object, no text, and an array where an object is
// expected. An empty object is also what a new player gets when no hook is set, so that case
// matters with a hook that supplies values, as above.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRowTest,
    ::testing::Values(
        DamagedRowCase{"player_not_json", "_playerData", R"({"8":12)", "the saved file _playerData does not parse"},
        DamagedRowCase{"player_empty_object", "_playerData", "{}", "the saved file _playerData is an empty object"},
        DamagedRowCase{"player_empty_text", "_playerData", "", "the saved file _playerData is empty"},
        DamagedRowCase{"level_not_json", "Level_Start_1", R"({"5":{"0":13904)",
                       "the saved file Level_Start_1 does not parse"},
        DamagedRowCase{"level_array", "Level_Start_1", "[1,2]", "the saved file Level_Start_1 does not parse"}),
    [](const auto& info) { return std::string(info.param.name); });

// A database file that is damaged is replaced by the copy the last successful load kept.
enum class Damage { LastPage, Truncated, ZeroBytes, NotADatabase };

struct RestoreCase {
  const char* name;
  Damage damage;
};

class RestoreTest : public SqliteSyncManagerTest, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  // Rewrites the database file with one kind of damage. No manager may have it open, so the caller
  // ends the first run beforehand.
  void DamageFile(Damage damage) {
    std::string bytes = ReadWholeFile(DbFile());
    switch (damage) {
      case Damage::LastPage: {
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        std::mt19937 random(93);
        // The file must be at least 4096 bytes long. With a shorter one the unsigned subtraction
        // wraps to a huge number, the loop does not run, and the file stays undamaged.
        for (std::size_t at = bytes.size() - 4096; at < bytes.size(); ++at)
          bytes[at] = static_cast<char>(random() & 0xFF);
        break;
      }
      case Damage::Truncated:
        // Half of the pages are gone while the header at the start still describes the full file.
        bytes.resize(bytes.size() / 2);
        break;
      case Damage::ZeroBytes:
        // With a last good copy beside it an empty file counts as damage; without one it is taken
        // for a new player's first start.
        bytes.clear();
        break;
      case Damage::NotADatabase:
        bytes = "this is not a database file, it is a text of some length...";
        break;
    }
    std::ofstream(DbFile(), std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_P(RestoreTest, FromTheLastGoodCopyWithAReport) {
  // Enough rows for several pages, so that the last page is a page of rows.
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, DbFile());
  // Twelve rows of more than 900 bytes come to over 10,800 bytes, which is more than two pages of
  // 4096. The 900 sevens form one long number, so each row is still valid JSON.
  for (int level = 1; level <= 12; ++level)
    sync_test::RunSql(DbFile(), "INSERT INTO storage (file, data) VALUES ('Level_" + std::to_string(level) +
                                    "', '{\"5\":" + std::string(900, '7') + "}');");
  const Rows saved = ReadRows(DbFile());
  {
    // The first run: its successful load leaves the last good copy that the second run needs. The
    // block ends with the manager's life, so first cannot be used after it is gone.
    TestManager& first = Create();
    ASSERT_EQ(Load(first), true);
    ASSERT_TRUE(std::filesystem::exists(first.LastGoodCopyPath()));
    syncManager.emplace();
  }
  const std::string copyBefore = ReadWholeFile(m_dir / "av_db_lastgood.db");
  DamageFile(GetParam().damage);
  // Read back now, because the restore will put another file in this place.
  const std::string damaged = ReadWholeFile(DbFile());

  LogCapture log;
  TestManager& manager = Create();
  // The load succeeds as if nothing had happened: the damage shows in the log and the quarantine
  // folder, not as an error to the game.
  EXPECT_EQ(Load(manager), true);
  Step(2);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(log.Contains("[QVSyncManager] The save database was damaged ("));
  EXPECT_TRUE(log.Contains("restored the last good copy"));
  EXPECT_EQ(ReadRows(DbFile()), saved);
  EXPECT_EQ(manager.GetGameState("_playerData")->WriteToJson(), R"({"8":120,"9":40,"10":25})");
  // The damaged file is kept, never deleted.
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(manager.QuarantineFolder()))
    if (entry.path().filename().string().rfind("av_db.db-damaged-", 0) == 0) kept.push_back(ReadWholeFile(entry.path()));
  // Comparing with a list of one checks two things: that exactly one damaged file was kept, and
  // that its bytes are those from before the restore.
  EXPECT_EQ(kept, std::vector<std::string>{damaged});
  // Only the sizes are compared, because the successful load renews the copy.
  EXPECT_EQ(ReadWholeFile(m_dir / "av_db_lastgood.db").size(), copyBefore.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreTest,
                         ::testing::Values(RestoreCase{"last_page", Damage::LastPage},
                                           RestoreCase{"truncated", Damage::Truncated},
                                           RestoreCase{"zero_bytes", Damage::ZeroBytes},
                                           RestoreCase{"not_a_database", Damage::NotADatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSyncManagerTest, ADamagedFileWithoutALastGoodCopyStopsTheGameAndIsLeftAsItIs) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, DbFile());
  std::string bytes = ReadWholeFile(DbFile());
  // The same damage as the truncated restore case, but no load has succeeded here, so there is no
  // copy to go back to.
  bytes.resize(bytes.size() / 2);
  std::ofstream(DbFile(), std::ios::binary | std::ios::trunc) << bytes;
  LogCapture log;
  TestManager& manager = Create();
  EXPECT_EQ(Load(manager), false);
  Step(2);
  EXPECT_EQ(errors, std::vector<std::string>{"DB_DAMAGED"});
  EXPECT_TRUE(log.Contains("was not restored (there is no last good copy); it is left as it is."));
  // The damaged bytes stay in place and no new game is written over them.
  EXPECT_EQ(ReadWholeFile(DbFile()), bytes);
}

TEST_F(SqliteSyncManagerTest, AnEmptyFileOfAFirstStartCutShortStartsANewPlayer) {
  // Opening the stream creates the file and nothing is written, which leaves zero bytes.
  std::ofstream(DbFile(), std::ios::binary).flush();
  TestManager& manager = Create();
  EXPECT_EQ(Load(manager), true);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ReadRows(DbFile()).size(), 2u);
}

TEST_F(SqliteSyncManagerTest, EverySuccessfulLoadRenewsTheLastGoodCopy) {
  TestManager& manager = Create();
  ASSERT_EQ(Load(manager), true);  // a new player
  EXPECT_EQ(ReadRows(manager.LastGoodCopyPath()), ReadRows(DbFile()));
  ASSERT_TRUE(manager.ApplyActionToGameState(
      SyncType::Synchronous, std::make_shared<SyncAction_ReplaceFile>("Level_Start_1", QVSyncObject(R"({"5":1})"))));
  // The database has three rows by now and the copy still has the two of the new player, as no
  // load has run since the save.
  EXPECT_EQ(ReadRows(manager.LastGoodCopyPath()).size(), 2u) << "a save alone is not a load";
  syncManager.emplace();
  TestManager& again = Create();
  ASSERT_EQ(Load(again), true);
  EXPECT_EQ(ReadRows(again.LastGoodCopyPath()), ReadRows(DbFile()));
  EXPECT_EQ(ReadRows(DbFile()).size(), 3u);
  // No temporary file may stay beside the finished copy.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "av_db_lastgood.db.tmp"));
}

// A caller that reads the loaded files further keeps the copy itself, once they have read.
TEST_F(SqliteSyncManagerTest, WithTheCopyLeftToTheCallerALoadKeepsTheOlderCopy) {
  TestManager& manager = Create();
  ASSERT_EQ(Load(manager), true);  // a new player: the copy holds its two files
  ASSERT_TRUE(manager.ApplyActionToGameState(
      SyncType::Synchronous, std::make_shared<SyncAction_ReplaceFile>("Level_Start_1", QVSyncObject(R"({"5":1})"))));
  syncManager.emplace();
  // Set before Load, which is what would otherwise renew the copy. TearDown turns it on again for
  // the next test.
  QVSyncManagerSQLite::SetCopyOnLoad(false);
  TestManager& again = Create();
  ASSERT_EQ(Load(again), true);
  EXPECT_EQ(ReadRows(again.LastGoodCopyPath()).size(), 2u) << "the load alone does not replace the copy";
  // Called by hand after the load, this brings the copy up to the three rows of the database.
  again.KeepLastGoodCopy();
  EXPECT_EQ(ReadRows(again.LastGoodCopyPath()), ReadRows(DbFile()));
}

struct CommandCase {
  const char* name;
  std::shared_ptr<ISyncCommand> command;
  // Whether file protection is on while the command runs; it decides if clearing Level_Home or
  // saving an empty _ownedMonsters is allowed.
  bool protection;
  const char* code;  // none: success
  // The complete table afterwards, not the difference, so a write to an unrelated row fails the
  // case too.
  Rows rowsAfter;
};

// The text keys are the step numbers and decide what runs, so a case can leave a number out to
// make a gap.
std::shared_ptr<ISyncCommand> Sequence(std::vector<std::pair<std::string, std::shared_ptr<ISyncCommand>>> items) {
  auto sequence = std::make_shared<SequenceServerAction>();
  for (auto& [key, item] : items) sequence->Items[key] = std::move(item);
  return sequence;
}

// The table before each command. The clear cases name these files, so a refused clear has rows it
// could have wrongly removed.
const Rows kStart = {{"Level_Home", R"({"2":{"a":1}})"}, {"_playerData", R"({"8":1})"}};

class CommandTest : public SqliteSyncManagerTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, IsAnsweredOnceBeforeItReturns) {
  const CommandCase& c = GetParam();
  TestManager& manager = Create();
  // The starting rows are written by a save command of their own, and the test stops if that one
  // is not answered once.
  ASSERT_EQ(
      manager.Run(*Save({{"Level_Home", kStart.at("Level_Home")}, {"_playerData", kStart.at("_playerData")}})).calls,
      1);
  // Set after the starting rows are in, so it applies to the command under test alone.
  manager.SetEnableFileProtection(c.protection);
  const TestManager::Answer answer = manager.Run(*c.command);
  EXPECT_EQ(answer.calls, 1);
  if (c.code) {
    EXPECT_EQ(answer.response.returnCode, ReturnCode::ERROR);
    EXPECT_EQ(answer.error.code, std::optional<std::string>(c.code));
  } else {
    EXPECT_EQ(answer.response.returnCode, ReturnCode::Success);
    EXPECT_EQ(answer.response.response, "ok");
    // A success must not carry an error code along.
    EXPECT_EQ(answer.error.code, std::nullopt);
  }
  EXPECT_EQ(ReadRows(DbFile()), c.rowsAfter);
}

// The rows are taken by value and the changed copy is returned, so calls can be nested and kStart
// stays as it is for the other cases.
Rows With(Rows rows, const std::string& file, const std::string& data) {
  rows[file] = data;
  return rows;
}
Rows Without(Rows rows, const std::string& file) {
  rows.erase(file);
  return rows;
}

// Clears of files without a row (they write nothing), then one save each at the last two indices.
std::vector<std::pair<std::string, std::shared_ptr<ISyncCommand>>> ManyCommands(int count) {
  std::vector<std::pair<std::string, std::shared_ptr<ISyncCommand>>> items;
  for (int i = 0; i < count; ++i) {
    const std::string file = "_file" + std::to_string(i);
    // For a count of 1001 the indices run from 0 to 1000, and the saves are at 999 and 1000: one
    // on each side of the limit.
    items.emplace_back(std::to_string(i), i >= count - 2 ? Save({{file, "{}"}}) : Clear({file}));
  }
  return items;
}

// Three rules are easy to break here. A save with one denied file writes none of its files, so _a
// and _b are absent. A sequence counts up from 0 and ends at the first missing number: with 0, 1
// and 3, the steps 0 and 1 run, 3 does not, and the answer is still success. A sequence that fails
// is not rolled back: _a from step 0 stays, the refused clear ends it, and _c is not written.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTest,
    ::testing::Values(
        CommandCase{"save_empty", Save({}), true, "SAVE_INVALID", kStart},
        CommandCase{"save_denied_writes_none", Save({{"_a", "{}"}, {"_ownedMonsters", ""}, {"_b", "{}"}}), true,
                    "SAVE_DENIED", kStart},
        CommandCase{"save_empty_unprotected", Save({{"_ownedMonsters", ""}}), false, nullptr,
                    With(kStart, "_ownedMonsters", "")},
        CommandCase{"save_quote_in_id", Save({{"it's", "{}"}}), true, nullptr, With(kStart, "it's", "{}")},
        CommandCase{"clear_empty", Clear({}), true, "CLEARFILE_INVALID", kStart},
        CommandCase{"clear_protected", Clear({"_playerData", "Level_Home"}), true, "CLEARFILE_DENIED", kStart},
        CommandCase{"clear_unprotected", Clear({"Level_Home"}), false, nullptr, Without(kStart, "Level_Home")},
        CommandCase{"clear_missing_row", Clear({"_none"}), true, nullptr, kStart},
        CommandCase{"patch", std::make_shared<PatchServerAction>(), true, "PATCH_UNSUPPORTED", kStart},
        CommandCase{"unsafe_patch", std::make_shared<UnsafePatchServerAction>(), true, "UNSAFE_PATCH_UNSUPPORTED",
                    kStart},
        CommandCase{"sequence_empty", Sequence({}), true, "SEQUENCE_INVALID", kStart},
        CommandCase{"sequence_stops_at_gap",
                    Sequence({{"0", Save({{"_a", "{}"}})}, {"1", Save({{"_b", "{}"}})}, {"3", Save({{"_c", "{}"}})}}),
                    true, nullptr, With(With(kStart, "_a", "{}"), "_b", "{}")},
        CommandCase{"sequence_without_0", Sequence({{"1", Save({{"_b", "{}"}})}}), true, nullptr, kStart},
        CommandCase{"sequence_failure",
                    Sequence({{"0", Save({{"_a", "{}"}})}, {"1", Clear({"Level_Home"})}, {"2", Save({{"_c", "{}"}})}}),
                    true, "SEQUENCE_FAILED", With(kStart, "_a", "{}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSyncManagerTest, ASequenceRunsAtMostOneThousandCommands) {
  TestManager& manager = Create();
  const TestManager::Answer answer = manager.Run(*Sequence(ManyCommands(1001)));
  // Reaching the limit is not an error: the steps past it are left out and the sequence still
  // reports success.
  EXPECT_EQ(answer.response.returnCode, ReturnCode::Success);
  EXPECT_EQ(ReadRows(DbFile()), (Rows{{"_file999", "{}"}})) << "index 999 runs, index 1000 does not";
}

TEST_F(SqliteSyncManagerTest, AnUnknownCommandKindIsAnsweredWithItsNumber) {
  struct Unknown final : ISyncCommand {
    // The number 42 has no handler in the manager, so it must come back unchanged in the message
    // and the log.
    SyncCommandType ActionID() const override { return static_cast<SyncCommandType>(42); }
  };
  LogCapture log;
  TestManager& manager = Create();
  const TestManager::Answer answer = manager.Run(Unknown{});
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.error.code, std::optional<std::string>("UNHANDLED_ACTION"));
  EXPECT_EQ(answer.error.message, std::optional<std::string>("unhandled server action: 42"));
  EXPECT_TRUE(log.Contains("Unhandled action type: 42"));
}

TEST_F(SqliteSyncManagerTest, ReadingOneFileNow) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, DbFile());
  TestManager& manager = Create();
  // Two ids where one is the start of the other, and one contains a quote. A lookup that
  // mishandled the quote could fail or fetch the wrong row.
  ASSERT_EQ(manager.Run(*Save({{"it's", R"({"1":2})"}, {"it", R"({"1":3})"}})).calls, 1);
  // A missing row is not a failure: the answer is true, but no empty file is added to the game
  // state.
  EXPECT_TRUE(manager.LoadFileImmediate("_absent"));
  EXPECT_FALSE(manager.Snapshot().HasFile("_absent"));
  EXPECT_TRUE(manager.LoadFileImmediate("it's"));
  EXPECT_EQ(manager.GetGameState("it's")->WriteToJson(), R"({"1":2})");
  // Reading one file must leave its neighbour unloaded.
  EXPECT_FALSE(manager.Snapshot().HasFile("it"));
  EXPECT_EQ(manager.PendingTransactionCount(), 0u);
}

TEST_F(SqliteSyncManagerTest, IsEmptyThrowsWithoutAConnection) {
  TestManager& manager = Create();
  // Shows that the same call works while the connection is open, so the exception below comes from
  // closing it.
  EXPECT_TRUE(manager.IsEmpty());
  LogCapture log;
  // Disabling the manager closes its connection, which is the state this test needs.
  manager.SetEnabled(false, false);
  EXPECT_TRUE(log.Contains("[SQLITE] OnSetEnabled=False"));
  EXPECT_FALSE(manager.IsConnectionOpen());
  try {
    (void)manager.IsEmpty();
    // Reached only when IsEmpty returns normally, which would let an unreadable database pass for
    // an empty or a filled one.
    FAIL() << "no exception";
  } catch (const SqliteException& error) {
    EXPECT_STREQ(error.what(), "no active connection");
  }
}

TEST_F(SqliteSyncManagerTest, ClearAllDataWritesWhatIsQueuedFirstThenDeletesEveryRow) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, DbFile());
  LogCapture log;
  TestManager& manager = Create();
  ASSERT_EQ(Load(manager), true);
  ASSERT_TRUE(manager.ApplyActionToGameState(
      SyncType::Asynchronous, std::make_shared<SyncAction_ReplaceFile>("_settings", QVSyncObject(R"({"0":1})"))));
  manager.ClearAllData();
  EXPECT_EQ(manager.PendingTransactionCount(), 0u);
  EXPECT_TRUE(manager.Snapshot().IsEmpty());
  EXPECT_TRUE(ReadRows(DbFile()).empty());
  // The fixture has no _settings row, so this line can appear only if the queued save was written
  // before the rows were deleted.
  EXPECT_TRUE(log.Contains("DELETE FILE: _settings"));
  // Gives a write still waiting somewhere the frames it would need to reach the database.
  Step(3);
  EXPECT_TRUE(ReadRows(DbFile()).empty()) << "nothing queued before the wipe comes back after it";
  EXPECT_TRUE(manager.IsEmpty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(SqliteSyncManagerTest, ClearAllDataOnAClosedConnectionDeletesTheFileAndItsJournalsAndStartsAnew) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, DbFile());
  TestManager& manager = Create();
  // With the connection closed, ClearAllData cannot delete row by row and has to remove the files
  // instead.
  manager.SetEnabled(false, false);
  // Planted after closing, so SQLite does not clean them up itself. Left beside a new database,
  // they could be taken for its own.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) std::ofstream(DbFile().string() + suffix) << "stale";
  manager.ClearAllData();
  // The new database's own journal is there, emptied after its first transaction.
  EXPECT_EQ(std::filesystem::file_size(DbFile().string() + "-journal"), 0u);
  for (const char* suffix : {"-wal", "-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(DbFile().string() + suffix)) << suffix;
  }
  // ClearAllData leaves the manager with an open connection to a new, empty database, although it
  // was disabled before.
  EXPECT_TRUE(manager.IsConnectionOpen());
  EXPECT_TRUE(manager.IsEmpty());
  EXPECT_TRUE(ReadRows(DbFile()).empty());
}

TEST_F(SqliteSyncManagerTest, AReconnectReopensTheDatabaseAndTheWaitingCommandIsSentAgain) {
  LogCapture log;
  TestManager& manager = Create();
  // The first command is swallowed and the counter drops to 0, so the same command goes through
  // when it is sent again.
  manager.hangingCommands = 1;
  std::optional<bool> flushed;
  ASSERT_TRUE(manager.ApplyActionToGameState(
      SyncType::Asynchronous, std::make_shared<SyncAction_ReplaceFile>("_settings", QVSyncObject(R"({"0":1})"))));
  manager.Flush(SyncType::Asynchronous, [&flushed](bool ok) { flushed = ok; });
  // Runs until the flush is answered, but for at most 60 frames, so a command that is never sent
  // again fails the test instead of hanging it.
  for (int frame = 0; frame < 60 && !flushed; ++frame) Step();
  EXPECT_EQ(flushed, true);
  EXPECT_TRUE(log.Contains("[QVSyncManager] Reconnecting to database..."));
  EXPECT_TRUE(log.Contains("Database connection closed. Reconnecting..."));
  // The reconnect must succeed before the manager gives up and raises this error.
  EXPECT_FALSE(log.Contains("CNX_TIMEOUT"));
  EXPECT_TRUE(manager.IsConnected());
  EXPECT_TRUE(manager.IsConnectionOpen());
  // The row can only come from the second sending, since the first never reached the database.
  EXPECT_EQ(ReadRows(DbFile()).at("_settings"), R"({"0":1})");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace ashvale
