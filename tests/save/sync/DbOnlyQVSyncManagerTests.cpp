/*
 * Exercises the sync manager that writes steps straight to a SQLite file, by applying actions and
 * then reading the rows of that file back on their own. The fixture gives each test a fresh folder
 * and a started manager, and records the reports that this manager sends out. The tests go from
 * plain writes and reads to a refused step, which shuts the manager down, then to the creation of
 * a new player and to the shared holder behind QVSyncManager. Row contents, error code and report
 * lines are checked together, since a refusal must leave all three consistent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "platform/engine/Engine.h"
#include "save/sync/DbOnlyQVSyncManager.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "save/sync/SyncTestSupport.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using sync_test::ReadRows;
using sync_test::ReportLog;
using Rows = std::map<std::string, std::string>;

class DbOnlyQVSyncManagerTest : public ::testing::Test {
 protected:
  // The folder has to exist before the manager is started, because the database file lies in it.
  // Watching begins only after Start, so the tests see what their own actions cause.
  void SetUp() override {
    AshvaleAppConfig::InitApplicationSettings();
    m_folder = testing_support::UniqueTempPath("ashvale-dbonly");
    std::filesystem::create_directories(m_folder);
    m_manager = std::make_unique<DbOnlyQVSyncManager>(DbFile().string(), "av_db");
    m_manager->SetEnabled(true, false);
    m_manager->Start();
    reports.Watch(*m_manager);
  }
  // Both managers are dropped before the folder is deleted, so neither still has the database file
  // open at that moment. The error_code overload of remove_all keeps a failed cleanup from
  // throwing out of TearDown.
  void TearDown() override {
    m_manager.reset();
    syncManager.reset();
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }

  std::filesystem::path DbFile() const { return m_folder / "av_db.db"; }

  // Puts the value under key 0, so Object(5) is written to JSON as {"0":5}.
  static QVSyncObject Object(int value) {
    QVSyncObject object;
    object.SetValue(0, value);
    return object;
  }
  // A camp file that holds drawn objects, so the progress-loss guard protects it.
  static QVSyncObject Camp() {
    QVSyncObject objects;
    objects.SetValue(0, 1);
    QVSyncObject camp;
    camp.SetValue(2, objects);
    return camp;
  }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  platform::Engine engine;
  ReportLog reports;
  std::filesystem::path m_folder;
  std::unique_ptr<DbOnlyQVSyncManager> m_manager;
};

TEST_F(DbOnlyQVSyncManagerTest, StepsGoStraightToTheDatabaseAndReadsComeFromIt) {
  auto& manager = *m_manager;
  EXPECT_TRUE(manager.IsConnected());
  EXPECT_TRUE(manager.IsEmpty());
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Asynchronous);
  // The quote in the file name must survive both the write and the later reads as an ordinary
  // character.
  transaction->Add(std::make_shared<SyncAction_ReplaceFile>("a'1", Object(1)));
  transaction->Add(std::make_shared<SyncAction_ReplaceFile>("b", Object(2)));
  int flushed = 0;
  EXPECT_TRUE(manager.ApplyActionToGameState(transaction, [&flushed](bool) { ++flushed; }));
  EXPECT_TRUE(transaction->IsConsumed());
  // A transaction can be applied once: the first call consumed it, so the same object is refused
  // here, and the rows checked below are still those of the first call.
  EXPECT_FALSE(manager.ApplyActionToGameState(transaction, nullptr));
  // The callback has not been called by the time the apply returns, although the rows are already
  // in the file.
  EXPECT_EQ(flushed, 0);
  EXPECT_EQ(ReadRows(DbFile()), (Rows{{"a'1", R"({"0":1})"}, {"b", R"({"0":2})"}}));

  const auto first = manager.GetGameState("a'1");
  const auto second = manager.GetGameState("a'1");
  // Two reads of one file give two separate objects, so a caller can't count on pointer equality,
  // nor see changes made to another reader's copy.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->WriteToJson(), R"({"0":1})");
  // A missing file is answered with an empty object and not with null, which is why the result can
  // be used without a check.
  EXPECT_TRUE(manager.GetGameState("missing")->IsEmpty());
  EXPECT_TRUE(manager.LoadFileImmediate("b"));
  // Read as part of a statement this name would match rows; taken as plain text it matches none,
  // and false is the right answer.
  EXPECT_FALSE(manager.LoadFileImmediate("' OR '1'='1"));
  EXPECT_EQ(manager.GetFilenames(), (std::vector<std::string>{"a'1", "b"}));
  EXPECT_TRUE(manager.GameStateHasData("b"));
  EXPECT_TRUE(manager.Flush().Result());

  EXPECT_TRUE(manager.ApplyActionToGameState(SyncType::Offline, std::make_shared<SyncAction_ClearFile>("b")));
  // A patch is refused by this manager, and the row keeps its old content. Unlike the failed clear
  // in the next test, this refusal sends no report, as the empty list at the end shows.
  EXPECT_FALSE(
      manager.ApplyActionToGameState(SyncType::Offline, std::make_shared<SyncAction_PatchFile>("a'1", Object(5))));
  EXPECT_EQ(ReadRows(DbFile()), (Rows{{"a'1", R"({"0":1})"}}));
  // A null step is a caller's mistake and throws, where an unsuccessful step would return false.
  EXPECT_THROW(manager.ApplyActionToGameState(SyncType::Offline, QVSyncAction::Step()), std::invalid_argument);
  EXPECT_TRUE(reports.lines.empty());
}

TEST_F(DbOnlyQVSyncManagerTest, AFailedStepTurnsTheManagerOffAndKeepsTheStepsBeforeIt) {
  auto& manager = *m_manager;
  // The clear below fails only because this row holds drawn objects; a file such as Object(2) can
  // be cleared, as the first test does with "b".
  ASSERT_TRUE(manager.ApplyActionToGameState(SyncType::Offline,
                                             std::make_shared<SyncAction_ReplaceFile>("Level_Home", Camp())));
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Asynchronous);
  transaction->Add(std::make_shared<SyncAction_ReplaceFile>("first", Object(1)));
  transaction->Add(std::make_shared<SyncAction_ClearFile>("Level_Home"));
  transaction->Add(std::make_shared<SyncAction_ReplaceFile>("third", Object(3)));
  EXPECT_FALSE(manager.ApplyActionToGameState(transaction, nullptr));

  // Steps are written one by one and not rolled back: "first" is stored, the clear of "Level_Home"
  // fails, and "third" is never reached.
  const Rows rows = ReadRows(DbFile());
  EXPECT_TRUE(rows.contains("first"));
  EXPECT_TRUE(rows.contains("Level_Home"));
  EXPECT_FALSE(rows.contains("third"));
  EXPECT_EQ(manager.ErrorCode(), "ACTION_FAILED");
  EXPECT_EQ(manager.ErrorMessage(), "Failed to consume a sync action: DELETE");
  EXPECT_FALSE(manager.IsEnabled());
  EXPECT_FALSE(manager.IsConnected());
  EXPECT_EQ(reports.lines,
            (std::vector<std::string>{
                "exception QVSyncException sync_error=ACTION_FAILED sync_reason=Failed to consume a "
                "sync action: DELETE",
                "save ACTION_FAILED", "SyncErrorEvent ACTION_FAILED: Failed to consume a sync action: DELETE"}));
  // A late subscriber still hears of the error.
  std::string heard;
  // The handler is called during the subscription itself, with the stored error, so the order of
  // subscribing and failing doesn't matter.
  manager.SubscribeSyncError([&heard](const std::string& code, const std::string&) { heard = code; });
  EXPECT_EQ(heard, "ACTION_FAILED");
}

TEST_F(DbOnlyQVSyncManagerTest, AnEmptySaveOfAProtectedFileIsDenied) {
  auto& manager = *m_manager;
  ASSERT_TRUE(manager.ApplyActionToGameState(SyncType::Offline,
                                             std::make_shared<SyncAction_ReplaceFile>("Level_Home", Camp())));
  // The guard covers a replace by an empty object as well as a clear, since both would wipe the
  // file.
  EXPECT_FALSE(manager.ApplyActionToGameState(SyncType::Offline,
                                              std::make_shared<SyncAction_ReplaceFile>("Level_Home", QVSyncObject())));
  EXPECT_EQ(ReadRows(DbFile()).at("Level_Home"), Camp().WriteToJson());
  EXPECT_EQ(manager.ErrorCode(), "ACTION_FAILED");
}

TEST_F(DbOnlyQVSyncManagerTest, NewPlayerStartsBelowTwoRowsAndAnswersFromItsWrites) {
  auto& manager = *m_manager;
  // One row is still below the limit of two, so the load that follows treats the database as a new
  // player's.
  ASSERT_TRUE(
      manager.ApplyActionToGameState(SyncType::Offline, std::make_shared<SyncAction_ReplaceFile>("x", Object(1))));
  std::vector<bool> answers;
  manager.LoadGameState([&answers](bool ok) { answers.push_back(ok); });
  Rows rows = ReadRows(DbFile());
  EXPECT_TRUE(rows.contains("_WorldMap"));
  EXPECT_TRUE(rows.contains("_playerData"));
  EXPECT_EQ(rows.at("_WorldMap"), QVSyncManagerSQLite::NewPlayerWorldMap().WriteToJson());

  // Three rows now: nothing is written, the answer is true.
  manager.LoadGameState([&answers](bool ok) { answers.push_back(ok); });
  // The three rows are "x", "_WorldMap" and "_playerData".
  EXPECT_EQ(ReadRows(DbFile()).size(), 3u);

  // A manager whose database is closed cannot write a new player and says so.
  DbOnlyQVSyncManager closed((m_folder / "other.db").string(), "other");
  closed.Start();
  // Start comes first, so that this call closes a database that was open.
  closed.SetEnabled(false, false);
  closed.LoadGameState([&answers](bool ok) { answers.push_back(ok); });
  // One answer for each load in call order: new player written, nothing to write, write failed.
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(closed.ErrorCode(), "ACTION_FAILED");
}

TEST_F(DbOnlyQVSyncManagerTest, ClearAllDataAndTheHolder) {
  ASSERT_TRUE(
      m_manager->ApplyActionToGameState(SyncType::Offline, std::make_shared<SyncAction_ReplaceFile>("x", Object(1))));
  m_manager->ClearAllData();
  EXPECT_TRUE(m_manager->IsEmpty());
  // Gives up the fixture's manager before a second one opens the same file.
  m_manager.reset();

  // The pointer is borrowed: Peek returns the same object, and the test never deletes it.
  IQVSyncManager* instance = QVSyncManager::CreateDbOnlyInstance(DbFile().string(), "av_db", true);
  ASSERT_NE(dynamic_cast<DbOnlyQVSyncManager*>(instance), nullptr);
  EXPECT_EQ(QVSyncManager::Peek(), instance);
  EXPECT_TRUE(instance->IsConnected());
  EXPECT_TRUE(instance->IsEnabled());

  // A failed open still yields a manager, disabled and carrying its error, so callers must look at
  // the state and not for null.
  IQVSyncManager* broken = QVSyncManager::CreateDbOnlyInstance("", "none", true);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->ErrorCode(), "DB_OPEN_FAILED");
  EXPECT_FALSE(broken->IsEnabled());
}

}  // namespace
}  // namespace ashvale
