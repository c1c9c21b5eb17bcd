/*
 * Exercises the move of the save database from its external place, directly in the data folder, to
 * an internal one under files, and the path DatabaseInfo hands out before and after it. A
 * migration test lays out files in a temporary folder, calls Run, then reads three traces: the
 * migrated flag in the in-memory preferences, the analytics events, and the files on disk. Calling
 * Run again on the same fixture stands for the next start of the game, because folder and
 * preferences outlive the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "core/ErrorReporting.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "save/sync/QVSaveStorage.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using sync_test::MakeFixtureDatabase;
using sync_test::ReadRows;
using sync_test::ReadWholeFile;
using sync_test::RunSql;

// Integer preferences kept in memory, with the flushes counted.
class IntPreferences : public testing_support::PreferenceStoreDouble {
 public:
  // The value is stored whatever the flush mode is; only a Now write raises the counter, so a test
  // can tell a flag saved at once from one left for later.
  void SetInt(std::string_view key, int value, PreferenceFlush flush) override {
    values[std::string(key)] = value;
    if (flush == PreferenceFlush::Now) ++flushes;
  }
  int GetInt(std::string_view key, int d) const override {
    const auto found = values.find(std::string(key));
    return found == values.end() ? d : found->second;
  }
  bool HasKey(std::string_view key) const override { return values.contains(std::string(key)); }

  // Public so that a test can plant the flag by hand or clear it, as when the preferences are
  // lost.
  std::map<std::string, int> values;
  int flushes = 0;
};

class SaveStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = testing_support::UniqueTempPath("save-storage");
    std::filesystem::create_directories(m_dir);
    // The data folder is m_dir itself, which is why External() lies directly in it.
    m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = m_dir, .contentDir = {}});
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      // An event is kept as its type and step joined by a space, so a failed verify reads "fail
      // verify". A missing field makes at throw instead of leaving half an entry.
      if (event.name == "android_migration") events.push_back(event.data.at("type") + " " + event.data.at("step"));
    });
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    errorBackend.emplace(backend);
  }
  void TearDown() override {
    // The listener captures this fixture, so it is detached before the fixture goes away.
    AnalyticsRecorder::Listen(nullptr);
    m_engine.reset();
    std::filesystem::remove_all(m_dir);
  }

  std::filesystem::path External() const { return m_dir / "av_db.db"; }
  // Made absolute because the tests compare it as text with the path DatabaseInfo returns.
  std::filesystem::path Internal() const { return std::filesystem::absolute(m_dir / "files" / "av_db.db"); }
  std::filesystem::path Copy() const { return Internal().string() + QVSaveStorage::kCopySuffix; }
  bool Migrated() const { return QVSaveStorage::IsMigrated(prefs); }
  // The switch guards only the move of an existing external database: with enabled false, a fresh
  // install is still marked as migrated.
  void Run(bool enabled = true) { QVSaveStorage::RunAndroidMigration(prefs, enabled); }

  platform::AndroidDevice m_device;  // the device the test's calls reach
  std::filesystem::path m_dir;
  // The internal directory the test's engine gives, found afresh.
  testing_support::OwnSlot<QVSaveStorage::CachedPaths> cachedPaths;
  std::unique_ptr<platform::Engine> m_engine;
  IntPreferences prefs;
  std::vector<std::string> events;
  std::vector<std::string> reports;
  // Declared last and so destroyed first: its callback appends to reports, which must still exist.
  // It is optional because the backend is only put together in SetUp.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(SaveStorageTest, AFreshInstallGoesStraightToTheInternalLocation) {
  EXPECT_TRUE(QVSaveStorage::IsNewInstall());
  EXPECT_EQ(QVSaveStorage::DatabaseInfo(prefs).dbPath, std::filesystem::absolute(External()).string());
  // The switch is off, yet the flag is set, since there is no external database to move.
  Run(false);
  EXPECT_TRUE(Migrated());
  EXPECT_EQ(prefs.values.at(QVSaveStorage::MigratedFlagKey), 1);
  EXPECT_EQ(prefs.flushes, 1) << "saved at once";
  const SqliteDatabaseInfo info = QVSaveStorage::DatabaseInfo(prefs);
  EXPECT_EQ(info.dbPath, Internal().string());
  EXPECT_EQ(info.dbName, "av_db");
  EXPECT_FALSE(std::filesystem::exists(Internal())) << "the sync manager creates it";
  EXPECT_TRUE(events.empty());
}

TEST_F(SaveStorageTest, WithTheSwitchOffTheExternalDatabaseStaysInUse) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, External());
  // Two starts, so that a first run that quietly changed something would show in the second.
  for (int start = 0; start < 2; ++start) Run(false);
  EXPECT_FALSE(Migrated());
  EXPECT_EQ(QVSaveStorage::DatabaseInfo(prefs).dbPath, std::filesystem::absolute(External()).string());
  EXPECT_FALSE(std::filesystem::exists(Internal()));
  EXPECT_TRUE(events.empty());
}

TEST_F(SaveStorageTest, TheMoveDeletesALeftoverCopyThenCopiesVerifiesTagsAndDeletesTheOriginal) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, External());
  // Read before the move, because a successful move deletes this file.
  const auto rows = ReadRows(External());
  std::filesystem::create_directories(Internal().parent_path());
  // This text is no database, so reusing it instead of copying afresh would fail the row
  // comparison below.
  std::ofstream(Copy()) << "a copy left by an earlier attempt";
  Run();
  EXPECT_TRUE(Migrated());
  EXPECT_EQ(ReadRows(Internal()), rows);
  EXPECT_FALSE(std::filesystem::exists(External()));
  EXPECT_FALSE(std::filesystem::exists(Copy()));
  EXPECT_EQ(events, std::vector<std::string>{"success success"});
  EXPECT_EQ(QVSaveStorage::DatabaseInfo(prefs).dbPath, Internal().string());
}

TEST_F(SaveStorageTest, AFailedVerifyKeepsTheOriginalAndTheNextStartTriesAgain) {
  // An original that cannot be read as a save database: the copy cannot match it.
  std::ofstream(External(), std::ios::binary) << "not a database yet";
  Run();
  EXPECT_EQ(events, std::vector<std::string>{"fail verify"});
  EXPECT_FALSE(Migrated());
  EXPECT_TRUE(std::filesystem::exists(External()));
  EXPECT_EQ(QVSaveStorage::DatabaseInfo(prefs).dbPath, std::filesystem::absolute(External()).string());

  std::filesystem::remove(External());
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, External());
  const auto rows = ReadRows(External());
  // Cleared so that the next comparison sees the second run's event alone.
  events.clear();
  Run();
  EXPECT_EQ(events, std::vector<std::string>{"success success"});
  EXPECT_EQ(ReadRows(Internal()), rows);
}

TEST_F(SaveStorageTest, VerifyComparesEveryRowAndFailsOnAnUnreadableTable) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, m_dir / "a.db");
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, m_dir / "b.db");
  EXPECT_TRUE(QVSaveStorage::Verify((m_dir / "a.db").string(), (m_dir / "b.db").string()));
  // The file names and the row count stay the same and only one value changes, so comparing names
  // or counts would not notice it.
  RunSql(m_dir / "b.db", "UPDATE storage SET data = '{\"8\":121}' WHERE file = '_playerData';");
  EXPECT_FALSE(QVSaveStorage::Verify((m_dir / "a.db").string(), (m_dir / "b.db").string()));
  // A valid database without a storage table: it opens, but the read fails and is reported once.
  RunSql(m_dir / "c.db", "CREATE TABLE other (x TEXT);");
  reports.clear();
  EXPECT_EQ(QVSaveStorage::GetStorageTable((m_dir / "c.db").string()), std::nullopt);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(QVSaveStorage::GetStorageTable((m_dir / "missing.db").string()), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "missing.db")) << "reading never creates a database";
}

TEST_F(SaveStorageTest, AnInternalDatabaseWithRowsIsKept) {
  // An internal save in use (its flag lost with the preferences) and an older original beside it.
  MakeFixtureDatabase(sync_test::kOneRowDatabase, External());
  std::filesystem::create_directories(Internal().parent_path());
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, Internal());
  const std::string internalBefore = ReadWholeFile(Internal());
  Run();
  EXPECT_TRUE(Migrated());
  // Whole bytes are compared, not rows, to show that the file was not rewritten even with equal
  // content.
  EXPECT_EQ(ReadWholeFile(Internal()), internalBefore);
  EXPECT_FALSE(std::filesystem::exists(External()));
}

TEST_F(SaveStorageTest, AnEmptyInternalDatabaseIsReplacedByTheMove) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, External());
  const auto rows = ReadRows(External());
  std::filesystem::create_directories(Internal().parent_path());
  // The storage table is there but holds no rows, so nothing is lost by replacing the file.
  MakeFixtureDatabase(sync_test::kEmptyDatabase, Internal());
  Run();
  EXPECT_TRUE(Migrated());
  EXPECT_EQ(ReadRows(Internal()), rows);
}

TEST_F(SaveStorageTest, AnOriginalLeftAfterTheMoveIsDeletedAtTheNextStart) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, External());
  Run();
  ASSERT_TRUE(Migrated());
  // As when its delete failed: the file is back at the old location.
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, External());
  // A journal left beside a deleted database could later be applied to a new file of the same
  // name, so it has to go too.
  std::ofstream(External().string() + "-journal") << "stale";
  Run();
  EXPECT_FALSE(std::filesystem::exists(External()));
  EXPECT_FALSE(std::filesystem::exists(External().string() + "-journal"));
  EXPECT_EQ(ReadRows(Internal()).size(), 2u);
}

TEST_F(SaveStorageTest, AFolderThatCannotBeFoundIsNeverTheRootFolder) {
  MakeFixtureDatabase(sync_test::kTwoRowDatabase, External());
  platform::AndroidBridgeSettings settings;
  settings.failingCalls = {platform::AndroidCall::FilesDir};
  m_device.Configure(settings);
  // No value, not an empty folder: an empty text joined with "/av_db.db" would name a file in the
  // root folder.
  EXPECT_EQ(QVSaveStorage::GetInternalStoragePath(), std::nullopt);
  EXPECT_EQ(QVSaveStorage::DatabasePathInternal(), std::nullopt);
  Run();
  // The run stops at this step with the flag unset and the original in place, so a later start can
  // try again.
  EXPECT_EQ(events, std::vector<std::string>{"fail int_db_del"});
  EXPECT_FALSE(Migrated());
  EXPECT_TRUE(std::filesystem::exists(External()));

  // With the flag set by hand, the answer must be empty and not fall back to the external path.
  prefs.values[QVSaveStorage::MigratedFlagKey] = 1;
  EXPECT_EQ(QVSaveStorage::DatabaseInfo(prefs).dbPath, "") << "an empty path: the start is fatal";

  // Without an engine the persistent data folder is unknown too.
  prefs.values.clear();
  m_engine.reset();
  EXPECT_EQ(QVSaveStorage::DatabaseInfo(prefs).dbPath, "");
  Run();
  EXPECT_FALSE(Migrated());

  // Nothing was cached: once the platform answers, the directory is found.
  m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = m_dir, .contentDir = {}});
  m_device.Configure({});
  // The cached paths have lived through the failed lookups above, so a remembered failure would
  // show here.
  EXPECT_EQ(QVSaveStorage::DatabasePathInternal(), Internal().string());
}

}  // namespace
}  // namespace ashvale
