// The records the facade reads on demand (cloud state, experiment variants), the forced clear of a
// level file that cannot be read, and the developer log lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "save/facade/FacadeTestSupport.h"
#include "save/records/SaveData_Cloud.h"
#include "save/records/SaveData_Experiment.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using facade_test::FacadeFixture;
using Rows = std::map<std::string, std::string>;

class SaveLoadRecordsTest : public ::testing::Test {
 protected:
  SaveLoadRecordsTest() : fixture(testing_support::UniqueTempPath("save-records")) {}
  // The body runs before the fixture member is destroyed, so its path can still be read. With the
  // error code, a failed removal does not throw out of the destructor.
  ~SaveLoadRecordsTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(fixture.dir, ignored);
  }
  // Reads the database file and not the manager's snapshot, so a test must wait for the write
  // before it looks here.
  Rows StoredRows() const { return sync_test::ReadRows(fixture.DbFile()); }

  FacadeFixture fixture;
};

TEST_F(SaveLoadRecordsTest, TheCloudStateIsReadFromStorageWhenTheSnapshotDoesNotHoldIt) {
  fixture.StartManager();
  EXPECT_EQ(QVSaveLoad::LoadCloudData(), nullptr) << "no cloud state yet";

  SaveData_Cloud state;
  state.IsActive = true;
  state.PendingFiles = {"_playerData"};
  const std::string json = state.Export().WriteToJson();
  // Ends the first manager before the row is put in behind its back. The StartManager call that
  // follows then loads the database anew.
  fixture.syncManager.emplace();
  sync_test::RunSql(fixture.DbFile(), "INSERT OR REPLACE INTO storage (file, data) VALUES ('CloudState', '" + json + "')");
  fixture.StartManager();
  const std::shared_ptr<SaveData_Cloud> loaded = QVSaveLoad::LoadCloudData();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsActive);
  EXPECT_EQ(loaded->PendingFiles, (std::set<std::string>{"_playerData"}));
}

TEST_F(SaveLoadRecordsTest, AnExperimentVariantIsSavedOnlyWhenItChanges) {
  fixture.StartManager();
  EXPECT_EQ(QVSaveLoad::GetAssignmentVariant("exp_a"), std::nullopt) << "no record";
  EXPECT_TRUE(QVSaveLoad::SaveAssignmentVariant("exp_a", "B"));
  // The save only answers whether the variant changed, so the flush must complete before the
  // stored row can be checked.
  fixture.Await(QVSyncManager::Peek()->Flush());
  EXPECT_EQ(QVSaveLoad::GetAssignmentVariant("exp_a"), "B");
  EXPECT_EQ(QVSaveLoad::GetAssignmentVariant("exp_other"), std::nullopt);
  const std::string stored = StoredRows()["Assignments"];
  EXPECT_NE(stored.find("\"exp_a\":\"B\""), std::string::npos) << stored;

  // Goes from B to B and then to C: the repeat answers false, while a real change to a known
  // experiment still answers true.
  EXPECT_FALSE(QVSaveLoad::SaveAssignmentVariant("exp_a", "B")) << "the same variant is not saved again";
  EXPECT_TRUE(QVSaveLoad::SaveAssignmentVariant("exp_a", "C"));
  fixture.Await(QVSyncManager::Peek()->Flush());
  EXPECT_EQ(QVSaveLoad::GetAssignmentVariant("exp_a"), "C");
}

TEST_F(SaveLoadRecordsTest, ACorruptedLevelFileIsClearedAndFileProtectionIsPutBackAsItWas) {
  IQVSyncManager& manager = fixture.StartManager();
  // Each round saves the level again because the round before cleared it. The save is expected to
  // answer false, as no upload was asked for.
  for (const bool protection : {true, false}) {
    SCOPED_TRACE(protection);
    ASSERT_FALSE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("Level_3", 7), false)));
    manager.SetEnableFileProtection(protection);
    // Read back from the manager, so the later check compares with the state the clear really
    // found.
    const bool before = manager.EnableFileProtection();
    fixture.Await(QVSaveLoad::ForceDeleteCorruptedFile("Level_3"));
    EXPECT_EQ(StoredRows().count("Level_3"), 0u);
    EXPECT_FALSE(QVSaveLoad::HasGameData("Level_3"));
    EXPECT_EQ(manager.EnableFileProtection(), before);
  }

  // An id that names a path is refused: nothing outside the save is touched.
  ASSERT_FALSE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("Level_4", 1), false)));
  // Seen from the save folder, "../outside/victim" with ".txt" added leads to exactly this file,
  // so a clear that followed the path would delete it.
  std::filesystem::create_directories(fixture.dir / "outside");
  std::ofstream(fixture.dir / "outside" / "victim.txt") << "x";
  testing_support::LogCapture log;
  fixture.Await(QVSaveLoad::ForceDeleteCorruptedFile("../outside/victim"));
  EXPECT_TRUE(log.Contains("not a plain file id"));
  EXPECT_TRUE(std::filesystem::exists(fixture.dir / "outside" / "victim.txt"));
  // The refused id must not cost another level its row either.
  EXPECT_EQ(StoredRows().count("Level_4"), 1u);

  // With the manager off, the older binary file of the level goes.
  fixture.PutBinary("Level_5", 3);
  manager.SetEnabled(false, false);
  fixture.Await(QVSaveLoad::ForceDeleteCorruptedFile("Level_5"));
  EXPECT_FALSE(fixture.local->HasBinaryFile("Level_5"));
}

TEST_F(SaveLoadRecordsTest, TheLogHelpersWriteTheirPrefixes) {
  testing_support::LogCapture log;
  QVSaveLoad::LogAdhoc("hello");
  QVSaveLoad::LogCloudError("upload failed");
  QVSaveLoad::LogCloudAdhoc("nothing");
  EXPECT_TRUE(log.Contains("] [Save] hello"));
  EXPECT_TRUE(log.Contains("[SaveLoad] upload failed"));
  // This helper stays silent, while the two before it reach the log under their own prefixes.
  EXPECT_FALSE(log.Contains("nothing"));
}

TEST(FakeSyncActionPushTest, NamesItsKindAndCarriesThePayloadUnderOneFile) {
  QVSyncObject payload;
  payload.SetValue(0, 5);
  const QVSyncAction::FakeSyncAction_Push push(payload, false);
  const QVSyncAction::FakeSyncAction_Push flush(payload, true);
  EXPECT_EQ(push.Name(), "__push__");
  EXPECT_EQ(flush.Name(), "__flush__");
  EXPECT_EQ(push.ServerActionType(), SyncCommandType::patch);
  ASSERT_EQ(push.Patch().size(), 1u);
  EXPECT_EQ(push.Patch().begin()->first, "Payload");
  payload.SetValue(0, 6);
  // The payload went from 5 to 6 after the push was built, so a shared object would show 6 here.
  EXPECT_EQ(push.Patch().begin()->second->GetInt(0), 5) << "a private copy";
  // The queue is static and may hold entries from elsewhere in the process, so its size is
  // compared with the size before the call and not with zero.
  const std::size_t logged = QVSyncAction::JsonFileQueue().size();
  QVSyncAction::LogPushToJsonFileQueue(payload, true);
  EXPECT_EQ(QVSyncAction::JsonFileQueue().size(), logged) << "records nothing";
}

}  // namespace
}  // namespace ashvale
