// The save step of the game-data load over save folders as players have them: the events it sends,
// whether it resolves, and what the database and the older binary files hold afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/AshvaleAppConfig.h"
#include "app/ILoadingGameRoot.h"
#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "game/LevelRecordReaders.h"
#include "game/SaveEssentialsLoadModule.h"
#include "game/SaveLoadScriptLoadModule.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Settings.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnErrorBackend.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;
using Rows = std::map<std::string, std::string>;
using Bytes = std::vector<std::uint8_t>;

// What the sync manager is made to do wrong.
enum class Inject { None, ManagerOff, LoadAnswersFalse, LoadThrows, MigrationThrows, StorageRefuses, ReadThrows };

// The real SQLite manager with single steps made to fail; with no matching injection each override
// hands on to the base class. ManagerOff and StorageRefuses have no branch here: the first is the
// enabled flag given to CreateLegacyInstance, the second a trigger put into the database file.
class InjectingManager final : public QVSyncManagerSQLite {
 public:
  using QVSyncManagerSQLite::ApplyActionToGameState;
  InjectingManager(std::string path, std::string name, Inject inject)
      : QVSyncManagerSQLite(std::move(path), std::move(name)), m_inject(inject) {}

  // The two failures differ for the caller: one answers false through the callback before
  // returning, the other throws and never calls the callback.
  void LoadGameState(std::function<void(bool)> callback) override {
    if (m_inject == Inject::LoadAnswersFalse) return callback(false);
    if (m_inject == Inject::LoadThrows) throw std::runtime_error("the load broke");
    QVSyncManagerSQLite::LoadGameState(std::move(callback));
  }
  // A database whose pages cannot be read fails the first query, the one that asks whether it is empty.
  bool IsEmpty() override {
    if (m_inject == Inject::ReadThrows) throw std::runtime_error("database disk image is malformed");
    return QVSyncManagerSQLite::IsEmpty();
  }
  // Throws before the base class sees the action, so nothing of the migration reaches the storage
  // table. The using declaration above keeps the base's other overloads of this name visible,
  // which an override would otherwise hide.
  bool ApplyActionToGameState(const std::shared_ptr<QVSyncAction>& transaction, FlushRequest flush) override {
    if (m_inject == Inject::MigrationThrows) throw std::runtime_error("the migration broke");
    return QVSyncManagerSQLite::ApplyActionToGameState(transaction, flush);
  }

 private:
  Inject m_inject;
};

// Gives the load step a game root that ignores what it is told and reports no earlier session and
// no loaded scene.
struct NullRoot final : ILoadingGameRoot {
  void SetLastSavedTime(std::int64_t) override {}
  std::int64_t LastSessionTime() const override { return 0; }
  void SetLastSessionTime(std::int64_t) override {}
  bool DidFirstSceneLoad() const override { return false; }
};
// An empty component, there because CreateLegacyInstance takes a host that lives on a game object.
struct Host : platform::Component {};

// The tip marks where a record came from: tip_binary, tip_database and tip_partial tell the
// sources apart once the record has been loaded.
SaveData_Tutorial Tips(const std::string& tip) {
  SaveData_Tutorial record;
  record.m_tipsShownBefore = std::vector<std::string>{tip};
  return record;
}
// Binary form of the same record that TutorialJson writes as text, so a file and a row can hold
// equal content.
Bytes TutorialBytes(const std::string& tip) {
  return WriteBinaryRecord(Tips(tip)).Value();
}
std::string TutorialJson(const std::string& tip) {
  return Tips(tip).Export().WriteToJson();
}
Bytes SettingsBytes() {
  SaveData_Settings record;
  record.m_soundOn = true;
  record.m_playerName = "not stored";
  return WriteBinaryRecord(record).Value();
}
// A level board and statistics have no binary reader in this library: they are kept as they were.
const Bytes kLevelBytes{1, 2, 3, 4, 5};
const Bytes kGarbage{0x01};  // cut short inside its first field

// The state of the save folder and the database before the step runs; Prepare builds each one.
enum class Folder { NewInstall, BinaryOnly, DatabaseOnly, MarkerAndLeftovers, HalfMigrated, Unreadable };

// A starting folder, one injected fault and all that is expected afterwards. For rows, an empty
// set is not the same as no value: the empty set demands a database file whose storage table has
// no rows, as in migration_throws. With ManagerOff no value means that the database must be
// unchanged.
struct BootCase {
  const char* name;
  Folder folder;
  Inject inject;
  std::vector<std::string> events;
  bool resolves;
  bool fatalShown;
  // After the step: the file ids in storage (none: the database file is gone), the binary files
  // left, the files backed up, and the tip the loaded tutorial record holds (empty: not checked).
  std::optional<std::set<std::string>> rows;
  std::set<std::string> binaryLeft;
  std::set<std::string> backedUp;
  std::string loadedTip;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the message
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const BootCase& c) { return out << c.name; }

constexpr const char* kMarker = QVSyncManagerSQLite::kMigrationMarkerFile;
// The five files that Prepare writes for BinaryOnly; a case that expects this set says that the
// step removed none of them.
const std::set<std::string> kAllBinary{"Tutorial", "_Settings", "Level_Home_homeStats", "Level_7", "Level_7_stats"};

class SaveBootTest : public ::testing::TestWithParam<BootCase> {
 protected:
  // Builds the surroundings of the step in a fresh folder. The save folder must exist before
  // PutBinary writes into it, and the popup starts inactive so that an active one later proves the
  // step showed it.
  SaveBootTest() : dir(testing_support::UniqueTempPath("save-boot")) {
    fs::create_directories(dir / "save");
    engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
    AshvaleAppConfig::InitApplicationSettings();
    host = engine->CreateGameObject("Game")->AddComponent<Host>();
    popup = engine->CreateGameObject("FatalFailurePopup");
    popup->SetActive(false);
    engine->Advance(0.1);
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // Flattens a report into one line, the message followed by each key and value, for example
    // "... filename=Level_7", so that tests can compare plain strings.
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      std::string line = message;
      if (keys) {
        for (const auto& [key, value] : *keys) line += " " + key + "=" + value;
      }
      reports.push_back(line);
    };
    errorBackend.emplace(backend);
    // Keeps the type of the analytics events named "save" in the order they arrive. The listener
    // captures this fixture, so the destructor has to remove it.
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      if (event.name == "save") events.push_back(event.data.at("type"));
    });
    QVSaveLoad::SetLocalManager(std::make_shared<QVLocalSaveManager>(dir, "save"));
  }
  // The order matters: the listener goes first because it writes into this fixture, then the
  // manager, whose host belongs to the engine, then the engine, and the folder last. The error
  // code keeps a failed removal from throwing out of the destructor.
  ~SaveBootTest() override {
    AnalyticsRecorder::Listen(nullptr);
    syncManager.reset();
    engine.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  fs::path DbFile() const { return dir / "av_db.db"; }
  fs::path SaveFolder() const { return dir / "save"; }
  // The file id plus ".txt" is the file's name. Binary mode keeps the bytes from being changed by
  // newline translation.
  void PutBinary(const std::string& fileId, const Bytes& bytes) const {
    std::ofstream out(SaveFolder() / (fileId + ".txt"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Returns file ids, so "Level_7.txt" gives "Level_7". The backup folder lies inside the save
  // folder and is left out by the test for regular files.
  std::set<std::string> BinaryFiles() const {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(SaveFolder())) {
      if (entry.is_regular_file()) files.insert(entry.path().stem().string());
    }
    return files;
  }
  // A missing backup folder means that nothing was backed up. It is checked first because the
  // directory iterator throws on a path that does not exist.
  std::set<std::string> BackedUp() const {
    std::set<std::string> files;
    if (!fs::exists(SaveFolder() / QVSaveLoad::kMigrationBackupFolder)) return files;
    for (const auto& entry : fs::directory_iterator(SaveFolder() / QVSaveLoad::kMigrationBackupFolder))
      files.insert(entry.path().stem().string());
    return files;
  }
  static std::string Md5(const Bytes& bytes) {
    return CryptoExtensions::ToMD5(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  // Must run before the manager is created, so that the step finds the files and rows as an
  // earlier run would have left them.
  void Prepare(Folder folder) const {
    const std::string createTable = "CREATE TABLE storage ('file' TEXT PRIMARY KEY, 'data' TEXT NOT NULL);";
    switch (folder) {
      case Folder::NewInstall:
        break;
      case Folder::BinaryOnly:
        PutBinary("Tutorial", TutorialBytes("tip_binary"));
        PutBinary("_Settings", SettingsBytes());
        PutBinary("Level_Home_homeStats", kLevelBytes);
        PutBinary("Level_7", kLevelBytes);
        PutBinary("Level_7_stats", kLevelBytes);
        break;
      case Folder::DatabaseOnly:
        // The JSON is pasted between single quotes, so a tip used here must not contain one.
        sync_test::RunSql(DbFile(), createTable + "INSERT INTO storage VALUES ('_WorldMap', '{}'), ('Tutorial', '" +
                                        TutorialJson("tip_database") + "');");
        break;
      case Folder::MarkerAndLeftovers:
        // The migration committed, then the app stopped before the binary file was deleted.
        PutBinary("Tutorial", TutorialBytes("tip_binary"));
        // The marker row lists the MD5 of each migrated file. It is taken from the same bytes as
        // the leftover Tutorial file, so the two match, and the case expects the step to delete
        // the leftover without migrating again.
        sync_test::RunSql(DbFile(), createTable + "INSERT INTO storage VALUES ('Tutorial', '" + TutorialJson("tip_binary") +
                                        "'), ('" + kMarker + R"(', '{"files":{"Tutorial":")" +
                                        Md5(TutorialBytes("tip_binary")) + R"("},"kept":{}}');)");
        break;
      case Folder::HalfMigrated:
        // An earlier build wrote some rows and stopped; the binary files are still the save.
        PutBinary("Tutorial", TutorialBytes("tip_binary"));
        PutBinary("_Settings", SettingsBytes());
        // The row's tip differs from the file's. The case expects tip_binary after the step, which
        // shows that the binary file replaced the half-written row.
        sync_test::RunSql(DbFile(), createTable + "INSERT INTO storage VALUES ('_WorldMap', '{}'), ('Tutorial', '" +
                                        TutorialJson("tip_partial") + "');");
        break;
      case Folder::Unreadable:
        PutBinary("Tutorial", kGarbage);
        PutBinary("_Settings", kGarbage);
        break;
    }
  }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  // The facade's hooks and switches of the test's own, gone after everything that uses them.
  testing_support::OwnSlot<QVSaveLoad::State> saveLoad;
  // Optional so that the destructor can end it before the engine. Left to the member order it
  // would go after the engine, since members are destroyed in reverse order of declaration.
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  fs::path dir;
  std::unique_ptr<platform::Engine> engine;
  // This pointer and the popup belong to objects of the engine and must not be used once the
  // engine is reset.
  Host* host = nullptr;
  platform::GameObject* popup = nullptr;
  std::vector<std::string> reports;
  std::vector<std::string> events;
  NullRoot root;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// Prepares the folder, records what it holds, runs the step to its end and compares events,
// promise, popup, manager, rows, files and backups with the case.
TEST_P(SaveBootTest, EveryOutcomeSendsItsEventsAndLeavesTheSaveWhole) {
  const BootCase& c = GetParam();
  Prepare(c.folder);
  // The trigger aborts only the insert of _Settings, so a migration fails while other rows, such
  // as Tutorial, are accepted. The expected rows then show that none of those stayed behind. IF
  // NOT EXISTS is needed because the half-migrated folder already has the table.
  if (c.inject == Inject::StorageRefuses) {
    sync_test::RunSql(DbFile(), "CREATE TABLE IF NOT EXISTS storage ('file' TEXT PRIMARY KEY, 'data' TEXT NOT NULL);"
                                "CREATE TRIGGER refuse BEFORE INSERT ON storage WHEN NEW.file = '_Settings' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  // Copies the bytes before the step can delete or move files; the later checks of leftover files
  // and backups compare against this copy.
  const std::map<std::string, Bytes> before = [&] {
    std::map<std::string, Bytes> files;
    const auto listing = QVSaveLoad::LocalManager()->LoadAllBinaryData();
    for (const auto& [key, bytes] : *listing.value) files[key] = *bytes;
    return files;
  }();
  const Rows rowsBefore = fs::exists(DbFile()) ? sync_test::ReadRows(DbFile()) : Rows{};

  QVSyncManager::CreateLegacyInstance(std::make_unique<InjectingManager>(DbFile().string(), "av_db", c.inject), host,
                                      c.inject != Inject::ManagerOff);
  LoadGameDataParameters p;
  p.Game = &root;
  p.FatalFailurePopup = popup;
  auto module = std::make_shared<SaveLoadScriptLoadModule>(p);
  platform::Promise step = module->Run();
  // Runs at most 50 frames of 0.1 seconds, 5 seconds of engine time, and stops as soon as the
  // promise settles. A step that hangs stays Pending, which matches neither expected state, so the
  // test fails instead of blocking.
  for (int frame = 0; frame < 50 && step.State() == platform::PromiseState::Pending; ++frame) engine->Advance(0.1);

  EXPECT_EQ(events, c.events);
  EXPECT_EQ(step.State(), c.resolves ? platform::PromiseState::Resolved : platform::PromiseState::Rejected);
  // Not the opposite of resolves: when the load of an already migrated database fails, the popup
  // is shown and the step still resolves.
  EXPECT_EQ(popup->activeSelf(), c.fatalShown);
  // A migration that answered false, or whose load failed, switches saving off for this run.
  const bool switchedOff = !c.resolves && c.inject != Inject::MigrationThrows;
  EXPECT_EQ(QVSyncManager::Peek()->IsEnabled(), !switchedOff && c.inject != Inject::ManagerOff);

  if (c.rows) {
    ASSERT_TRUE(fs::exists(DbFile()));
    std::set<std::string> ids;
    // Only the ids are compared here; the content of a row is checked through loadedTip.
    for (const auto& [file, data] : sync_test::ReadRows(DbFile())) ids.insert(file);
    EXPECT_EQ(ids, *c.rows);
  } else if (c.inject == Inject::ManagerOff) {
    // Compares the rows with their data, not just the ids. If there was no database before, there
    // must be none with rows now.
    EXPECT_EQ(fs::exists(DbFile()) ? sync_test::ReadRows(DbFile()) : Rows{}, rowsBefore) << "untouched";
  } else {
    EXPECT_FALSE(fs::exists(DbFile())) << "a database that held nothing is deleted after a failed migration";
  }
  EXPECT_EQ(BinaryFiles(), c.binaryLeft);
  // Every binary file that is left holds exactly what it held; none is lost unless it was moved.
  for (const std::string& file : c.binaryLeft) {
    const std::optional<Bytes> bytes = QVSaveLoad::LocalManager()->LoadBinaryData(file);
    ASSERT_TRUE(bytes.has_value()) << file;
    if (before.contains(file)) EXPECT_EQ(*bytes, before.at(file)) << file;
  }
  EXPECT_EQ(BackedUp(), c.backedUp);
  for (const std::string& file : c.backedUp) {
    // Reads the backup byte by byte through the stream buffer, which skips no whitespace, and
    // expects the content the file had before the step.
    std::ifstream in(SaveFolder() / QVSaveLoad::kMigrationBackupFolder / (file + ".txt"), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), before.at(file)) << "the backup of " << file;
  }
  // Loads through the facade rather than from the table, so the check covers what the game itself
  // would get. Cases in which loading fails leave the tip empty and skip this.
  if (!c.loadedTip.empty()) {
    const auto tutorial = QVSaveLoad::Load<SaveData_Tutorial>("Tutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->m_tipsShownBefore, std::vector<std::string>{c.loadedTip});
  }
}

// Of the five binary files just two become rows. Level_7 and Level_7_stats stay as files and are
// backed up, while Level_Home_homeStats is expected in neither the rows, the leftover files nor
// the backups.
const std::set<std::string> kMigratedRows{"Tutorial", "_Settings", kMarker};
const std::set<std::string> kKeptLevelFiles{"Level_7", "Level_7_stats"};
const std::set<std::string> kDatabaseRows{"_WorldMap", "Tutorial"};
// The migration is committed before the load answers false, so these events start with a success
// and the case still expects the migrated rows.
const std::vector<std::string> kLoadFalseAfterMigration{"migrate_success",  "migrate_load_fail", "fatal_error",
                                                        "migrate_exception", "unknown_exception", "fatal_error"};
// Shared by two cases with different ends: the database that held no rows is gone, while the
// half-migrated one keeps the rows it had.
const std::vector<std::string> kMigrationRefused{"delete_db", "migrate_fail", "unknown_exception", "fatal_error"};

// The cases run from folders that load normally to injected faults. A new install and unreadable
// files both end with fresh _WorldMap and _playerData rows, but only the second also gets the
// marker and keeps its files, with backups. The two refused migrations and the thrown one leave
// every binary file in place, so the old save survives a failed run.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SaveBootTest,
    ::testing::Values(
        BootCase{"new_install", Folder::NewInstall, Inject::None, {"no_binary", "migrate_success"}, true, false,
                 std::set<std::string>{"_WorldMap", "_playerData"}, {}, {}, ""},
        BootCase{"binary_files_only", Folder::BinaryOnly, Inject::None, {"migrate_success"}, true, false,
                 kMigratedRows, kKeptLevelFiles, kKeptLevelFiles, "tip_binary"},
        BootCase{"database_only", Folder::DatabaseOnly, Inject::None, {"already_migrated"}, true, false, kDatabaseRows,
                 {}, {}, "tip_database"},
        BootCase{"marker_and_leftover_binary_files", Folder::MarkerAndLeftovers, Inject::None, {"already_migrated"},
                 true, false, std::set<std::string>{"Tutorial", kMarker}, {}, {}, "tip_binary"},
        BootCase{"half_migrated_database", Folder::HalfMigrated, Inject::None, {"migrate_success"}, true, false,
                 std::set<std::string>{"_WorldMap", "Tutorial", "_Settings", kMarker}, {}, {}, "tip_binary"},
        BootCase{"unreadable_binary_files", Folder::Unreadable, Inject::None, {"syncdata_fail", "migrate_success"},
                 true, false, std::set<std::string>{"_WorldMap", "_playerData", kMarker}, {"Tutorial", "_Settings"},
                 {"Tutorial", "_Settings"}, ""},
        BootCase{"sync_manager_off", Folder::BinaryOnly, Inject::ManagerOff, {"syncmanager_disabled"}, true, false,
                 std::nullopt, kAllBinary, {}, ""},
        BootCase{"migrated_load_answers_false", Folder::DatabaseOnly, Inject::LoadAnswersFalse,
                 {"already_migrated", "load_fail", "fatal_error", "load_exception", "fatal_error"}, true, true,
                 kDatabaseRows, {}, {}, ""},
        BootCase{"migrated_load_fails", Folder::DatabaseOnly, Inject::LoadThrows,
                 {"already_migrated", "load_exception", "fatal_error"}, true, true, kDatabaseRows, {}, {}, ""},
        BootCase{"database_unreadable_at_the_first_question", Folder::DatabaseOnly, Inject::ReadThrows,
                 {"load_exception", "fatal_error"}, false, true, kDatabaseRows, {}, {}, ""},
        BootCase{"migration_then_load_answers_false", Folder::BinaryOnly, Inject::LoadAnswersFalse,
                 kLoadFalseAfterMigration, false, true, kMigratedRows, kKeptLevelFiles, kKeptLevelFiles, ""},
        BootCase{"storage_refuses_the_migration", Folder::BinaryOnly, Inject::StorageRefuses, kMigrationRefused, false,
                 true, std::nullopt, kAllBinary, kKeptLevelFiles, ""},
        BootCase{"storage_refuses_a_half_migrated_database", Folder::HalfMigrated, Inject::StorageRefuses,
                 kMigrationRefused, false, true, kDatabaseRows, {"Tutorial", "_Settings"}, {}, ""},
        BootCase{"migration_throws", Folder::BinaryOnly, Inject::MigrationThrows, {"unknown_exception", "fatal_error"},
                 false, true, std::set<std::string>{}, kAllBinary, kKeptLevelFiles, ""}),
    [](const ::testing::TestParamInfo<BootCase>& info) { return std::string(info.param.name); });

// Calls the facade directly, without a manager or a load step.
TEST_F(SaveBootTest, FilesAreTypedByTheirIdAndUnconvertedOnesAreReportedAndKept) {
  EXPECT_EQ(QVSaveLoad::GetDataType("_playerData"), "SaveData_PlayerData");
  EXPECT_EQ(QVSaveLoad::GetDataType("Level_7_stats"), "SaveData_LevelStats");
  EXPECT_EQ(QVSaveLoad::GetDataType("SomethingNew"), "SaveData_Level") << "an unknown id is a level board";
  // Level_Home_homeStats is never converted; a level board that does not read is reported and kept.
  LevelRecordReaders::Register();
  // Four files go in and one comes out: _Settings is the only one that converts. One bad file
  // therefore does not stop the others.
  const auto converted = QVSaveLoad::DeserializeBinarySaveDataIntoSyncObjects(
      {{"Level_Home_homeStats", kLevelBytes}, {"Level_7", kLevelBytes}, {"_Settings", SettingsBytes()},
       {"_playerData", kGarbage}});
  // Asserted rather than expected, because the next line reads the first element.
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0].first, "_Settings");
  EXPECT_THAT(reports, ::testing::Contains("MigrationSerializeFail -- Failed to deserialize filename=Level_7"));
  EXPECT_THAT(reports, ::testing::Contains("MigrationSerializeFail -- Failed to deserialize filename=_playerData"));
  // The files above were passed in memory and none was written to the save folder, so the count is
  // zero.
  EXPECT_EQ(QVSaveLoad::GetBinaryFileCount(), 0);
  fs::remove_all(SaveFolder());
  // A regular file now has the folder's path, so listing it fails. The temporary stream closes at
  // the end of the statement, before the count is taken. The result of -1 keeps this failure apart
  // from an empty folder's 0.
  std::ofstream(SaveFolder()) << "a file where the folder should be";
  EXPECT_EQ(QVSaveLoad::GetBinaryFileCount(), -1) << "a folder that cannot be read";
}

// Guards the boot against a save that does not succeed: the step must resolve anyway, or the steps
// waiting for it would not go on.
TEST_F(SaveBootTest, TheEssentialSaveStepGoesOnWhateverTheSaveAnswered) {
  QVSyncManager::CreateLegacyInstance(std::make_unique<InjectingManager>(DbFile().string(), "av_db", Inject::None),
                                      host, true);
  // Left at its defaults, with neither a game root nor a popup, unlike the parameters of the save
  // load step above.
  LoadGameDataParameters p;
  auto module = std::make_shared<SaveEssentialsLoadModule>(p);
  EXPECT_EQ(module->LoadScriptID(), LoadScriptID::SaveEssentials);
  EXPECT_EQ(module->ScriptNumber(), 37);
  // No essential getter and no cloud save: the save answers false; the step still resolves.
  platform::Promise step = module->Run();
  for (int frame = 0; frame < 20 && step.State() == platform::PromiseState::Pending; ++frame) engine->Advance(0.1);
  EXPECT_EQ(step.State(), platform::PromiseState::Resolved);
}

}  // namespace
}  // namespace ashvale
