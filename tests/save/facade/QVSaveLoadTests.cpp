/*
 * Drives the static save facade on a fresh data folder for each test and compares the answer a
 * caller gets with the rows in the SQLite file and the uploads recorded by a fake cloud. Most
 * tests start the manager first, then save, clear or load through QVSaveLoad, with older binary
 * files planted beside the database to show which source wins. A save answers true only when it
 * was also uploaded, so setup saves without an upload are asserted to be false. Accessors, hooks
 * and switches live in the facade's static state, which the fixture's slot holds for the length of
 * one test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "save/facade/FacadeTestSupport.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "save/sync/QVSaveStorage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using facade_test::FacadeFixture;
using facade_test::NumberRecord;
using Rows = std::map<std::string, std::string>;

// Joins the engine fixture with one fake cloud, which the facade does not use until InstallCloud
// hands it over.
class SaveLoadTest : public ::testing::Test {
 protected:
  SaveLoadTest() : fixture(testing_support::UniqueTempPath("save-facade")) {}
  ~SaveLoadTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(fixture.dir, ignored);
  }

  // Shows what reached the database file, whatever the manager's snapshot says.
  Rows StoredRows() const { return sync_test::ReadRows(fixture.DbFile()); }
  // The essential files' getters, each giving a record of that number.
  void RegisterEssentials(std::int32_t number) {
    // The getters capture the number by value, so a later call with another number makes the next
    // save write new contents. The ids are string literals and outlive the loop.
    for (const char* id : {"_playerData", "_Settings", "Tutorial"}) {
      QVSaveLoad::SetSaveAccessor(id, [id, number] { return FacadeFixture::Number(id, number); });
    }
  }
  // The same fake stays in place and only its answer changes, so uploads recorded earlier remain
  // until a test clears them.
  void InstallCloud(CloudSaveResult answer) {
    cloud->answer = answer;
    QVSaveLoad::SetCloudSaveManager(cloud);
  }

  FacadeFixture fixture;
  // Must stay declared before cloudUploads, which is bound to a list inside this object when the
  // members are initialised in order.
  std::shared_ptr<facade_test::FakeCloudSave> cloud = std::make_shared<facade_test::FakeCloudSave>();
  // The ids of each upload asked for, as they were marked pending.
  std::vector<std::vector<std::string>>& cloudUploads = cloud->marked;
};

TEST_F(SaveLoadTest, ASaveSetIsWrittenWholeOrNotAtAllAndAFailedFlushIsReportedTriedAgainAndNotTakenAsSaved) {
  fixture.StartManager();
  RegisterEssentials(1);
  // The records carry empty ids, so the row names come from the level name: 11 goes to Level_1 and
  // 12 to Level_1_stats. The null fourth record adds no row.
  EXPECT_FALSE(fixture.Await(QVSaveLoad::SaveLevel({"Level_1", FacadeFixture::Number("", 11), FacadeFixture::Number("", 12), nullptr}, false)))
      << "saved, but without cloud upload the answer is false";
  Rows rows = StoredRows();
  // The essential files travel with each level save, although the caller passed only the level's
  // own records.
  EXPECT_EQ(rows["_playerData"], R"({"0":1})");
  EXPECT_EQ(rows["Level_1"], R"({"0":11})");
  EXPECT_EQ(rows["Level_1_stats"], R"({"0":12})");

  // Storage refuses the level row: none of the set's rows may change.
  sync_test::RunSql(fixture.DbFile(), "CREATE TRIGGER refuse BEFORE INSERT ON storage WHEN NEW.file = 'Level_1' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // The essentials now give 2. If _playerData were written before the level row is refused and not
  // rolled back, its row would change from 1 to 2.
  RegisterEssentials(2);
  testing_support::LogCapture log;
  EXPECT_FALSE(fixture.Await(QVSaveLoad::SaveLevel({"Level_1", FacadeFixture::Number("", 21), FacadeFixture::Number("", 22), nullptr}, true)));
  EXPECT_EQ(StoredRows(), rows) << "the old set stays whole";
  // The report names the whole set, including ids such as EggBank for which no getter was
  // registered here. The text is matched letter for letter.
  const std::string ids = "FildIDs=EggBank ,_InnerMetrics ,_ObjectDefState ,_playerData ,PurchaseHistory ,_Settings ,"
                          "Tutorial ,_ownedMonsters ,Level_1 ,Level_1_stats";
  EXPECT_NE(std::find(fixture.reports.begin(), fixture.reports.end(),
                      "SaveLoadException -- Trying to save while QVSyncManager is disabled " + ids),
            fixture.reports.end())
      << ::testing::PrintToString(fixture.reports);
  // The trigger refuses the second flush too, so the retry leaves a report of its own beside the
  // one for the first failure.
  EXPECT_NE(std::find(fixture.reports.begin(), fixture.reports.end(),
                      "SaveLoadException -- The save was not written after a second flush " + ids),
            fixture.reports.end());
  EXPECT_TRUE(cloudUploads.empty());
}

TEST_F(SaveLoadTest, TrySaveAnswersTrueOnlyWhenWrittenAndUploaded) {
  fixture.StartManager();
  struct Case {
    const char* name;
    // An empty value also means that no cloud is installed for the case, which works because the
    // local case runs first.
    std::optional<CloudSaveResult> cloud;  // none: no upload asked
    bool expected;
  };
  const Case cases[] = {{"local_only", std::nullopt, false},
                        {"uploaded", CloudSaveResult::Success, true},
                        {"upload_failed", CloudSaveResult::ErrorCantSave, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloudUploads.clear();
    if (c.cloud) InstallCloud(*c.cloud);
    // Each case has its own file and number, so a row left by an earlier case cannot pass for this
    // one: upload_failed must find 3.
    const std::string id = std::string("file_") + c.name;
    EXPECT_EQ(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number(id, ++n), c.cloud.has_value())), c.expected);
    EXPECT_EQ(StoredRows()[id], "{\"0\":" + std::to_string(n) + "}") << "written in every case";
    // The ids are marked pending before the upload answers, so a failed upload still counts as
    // one.
    EXPECT_EQ(cloudUploads.size(), c.cloud ? 1u : 0u);
  }
  // The last case left the fake answering with an error.
  InstallCloud(CloudSaveResult::Success);
  cloudUploads.clear();
  SaveSet set;
  set.Add("with_null", nullptr);
  set.Add("CloudState", FacadeFixture::Number("CloudState", 5));
  EXPECT_TRUE(fixture.Await(QVSaveLoad::TrySaveAsync(set, true)));
  EXPECT_EQ(StoredRows().count("with_null"), 0u) << "a null record is skipped";
  EXPECT_EQ(StoredRows()["CloudState"], R"({"0":5})");
  // The two lists differ in both directions: the null record has no row but its id is still
  // uploaded, while CloudState has a row but is held back.
  EXPECT_EQ(cloudUploads, std::vector<std::vector<std::string>>{{"with_null"}}) << "CloudState never leaves the device";
}

TEST_F(SaveLoadTest, WithTheManagerOffSavesAnswerFalseSilentlyAndLoadsReadTheOlderFiles) {
  IQVSyncManager& manager = fixture.StartManager();
  fixture.PutBinary("_Settings", 7);
  manager.SetEnabled(false, false);
  // The refused save must leave 7 in the older file, which the load below shows. It also adds no
  // report, unlike a failed flush.
  EXPECT_FALSE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("_Settings", 1), true)));
  EXPECT_TRUE(fixture.reports.empty());
  EXPECT_TRUE(QVSaveLoad::HasGameData("_Settings"));
  EXPECT_EQ(QVSaveLoad::Load<NumberRecord>("_Settings")->value, 7);
  // With the manager off there is no row to clear, so the clear has to remove the older file
  // itself.
  fixture.Await(QVSaveLoad::ClearGameData("_Settings", true));
  EXPECT_FALSE(QVSaveLoad::HasGameData("_Settings"));
  EXPECT_EQ(QVSaveLoad::Load<NumberRecord>("_Settings"), nullptr);
}

TEST_F(SaveLoadTest, LoadTakesTheSnapshotThenTheOlderFileAndReportsAFileItCannotRead) {
  fixture.StartManager();
  ASSERT_FALSE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("in_db", 3), false)));
  // The numbers differ so that the result names its source: 3 comes from the snapshot, 99 would
  // come from the file.
  fixture.PutBinary("in_db", 99);
  fixture.PutBinary("only_binary", 4);
  // One byte, where the record reads a four-byte number.
  std::ofstream(fixture.dir / "save" / "broken.txt") << "x";

  EXPECT_EQ(QVSaveLoad::Load<NumberRecord>("in_db")->value, 3) << "the snapshot wins";
  EXPECT_EQ(QVSaveLoad::Load<NumberRecord>("only_binary")->value, 4) << "absent from the snapshot";
  EXPECT_EQ(QVSaveLoad::Load<NumberRecord>("nowhere"), nullptr);
  testing_support::LogCapture log;
  EXPECT_EQ(QVSaveLoad::Load<NumberRecord>("broken"), nullptr);
  EXPECT_TRUE(log.Contains("[Save] Error while deserializing broken."));
  // The one report belongs to the broken file. A file that does not exist gives null without a
  // report.
  EXPECT_EQ(fixture.reports.size(), 1u);
}

// A stored row whose value does not read as its record's type: the typed reads answer what their
// contract says for it (-1 for a level's version; the row and key for a record) and throw past no
// caller, the log names the row and the key, and the row stays as stored. Only Load, whose callers
// must not take a damaged row for an absent one, fails, with an error naming the row.
TEST_F(SaveLoadTest, ATypedReadOfADamagedRowNamesTheRowAndTheKey) {
  struct Case {
    const char* label;
    const char* text;  // the same value under key 0 (the record's number) and key 8 (a level's version)
    const char* why;   // part of the reason
  };
  // The first and last cases fail on the kind of value, while the empty text is of a readable kind
  // but holds no number, hence the different reason.
  const Case cases[] = {
      {"an object", R"({"0":{},"8":{}})", "Specified cast is not valid"},
      {"an empty text", R"({"0":"","8":""})", "Input string was not in a correct format"},
      {"a list", R"({"0":[1],"8":[1]})", "Specified cast is not valid"},
  };
  fixture.StartManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QVSyncObject damaged(c.text);
    // One damaged object serves both files, because each reader looks only at its own key. Each
    // case replaces both rows, so none depends on the case before.
    for (const char* id : {"Level_4", "_playerData"}) {
      ASSERT_TRUE(QVSyncManager::Peek()->ApplyActionToGameState(SyncType::Offline,
                                                                std::make_shared<SyncAction_ReplaceFile>(id, damaged)));
    }
    // Taken before the reads, so that the last check of the case can show they wrote nothing.
    const std::string stored = QVSaveLoad::GetFileJson("Level_4");

    testing_support::LogCapture log;
    EXPECT_EQ(QVSaveLoad::LoadLevelVersion("Level_4"), -1);
    EXPECT_TRUE(log.Contains("[Save] The saved file Level_4 could not be read (key 8): ")) << log.Errors().front();

    const QVSaveLoad::LoadResult<NumberRecord> read = QVSaveLoad::TryLoad<NumberRecord>("_playerData");
    EXPECT_EQ(read.record, nullptr);
    // Must stop the test on failure, since the lines below look inside the value.
    ASSERT_TRUE(read.unreadable);
    EXPECT_EQ(read.unreadable->fileId, "_playerData");
    EXPECT_EQ(read.unreadable->key, "0");
    EXPECT_NE(read.unreadable->message.find(c.why), std::string::npos) << read.unreadable->message;
    EXPECT_TRUE(log.Contains("[Save] The saved file _playerData could not be read (key 0): "));

    // Caught by hand and not with EXPECT_THROW, because the row, the key and the start of the
    // message are checked too.
    try {
      (void)QVSaveLoad::Load<NumberRecord>("_playerData");
      ADD_FAILURE() << "Load took the damaged row for a record";
    } catch (const QVUnreadableRowError& error) {
      EXPECT_EQ(error.Row().fileId, "_playerData");
      EXPECT_EQ(error.Row().key, "0");
      EXPECT_EQ(std::string(error.what()).rfind("The saved file _playerData, key 0: ", 0), 0u) << error.what();
    }
    EXPECT_EQ(QVSaveLoad::GetFileJson("Level_4"), stored) << "nothing is written over the damaged row";
  }
}

TEST_F(SaveLoadTest, AClearedFileNeverComesBackFromAStaleOlderFile) {
  fixture.StartManager();
  InstallCloud(CloudSaveResult::Success);
  ASSERT_TRUE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("Level_2", 5), true)));
  // Planted after the save, as an old copy with another number. Load falls back to such a file
  // once the row is gone, so a clear that removed only the row would bring back 1.
  fixture.PutBinary("Level_2", 1);
  cloudUploads.clear();
  fixture.Await(QVSaveLoad::ClearLevelData("Level_2", true));
  EXPECT_EQ(StoredRows().count("Level_2"), 0u);
  EXPECT_FALSE(QVSaveLoad::HasGameData("Level_2"));
  EXPECT_EQ(QVSaveLoad::Load<NumberRecord>("Level_2"), nullptr);
  EXPECT_FALSE(fixture.local->HasBinaryFile("Level_2"));
  // The level's own clear and the removal of the older file must not each ask for an upload.
  EXPECT_EQ(cloudUploads, std::vector<std::vector<std::string>>{{"Level_2"}}) << "one upload of that id";
}

TEST_F(SaveLoadTest, CarriedItemsAreClearedInTheSameTransactionAsTheLevelThatTookThem) {
  fixture.StartManager();
  InstallCloud(CloudSaveResult::Success);
  // Two sets of carried items are stored, one for Level_3 and one for home, so that each save
  // below can be seen to clear only its own.
  ASSERT_TRUE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("_BringToLevel_Level_3", 1), true)));
  ASSERT_TRUE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("_BringHome", 1), true)));
  cloudUploads.clear();
  EXPECT_TRUE(fixture.Await(QVSaveLoad::SaveLevel({"Level_3", FacadeFixture::Number("", 30), nullptr, nullptr}, true)));
  Rows rows = StoredRows();
  EXPECT_EQ(rows.count("_BringToLevel_Level_3"), 0u);
  EXPECT_EQ(rows["Level_3"], R"({"0":30})");
  EXPECT_EQ(rows.count("_BringHome"), 1u) << "another level's carried items stay";
  ASSERT_EQ(cloudUploads.size(), 1u);
  // The cleared id goes up in the same upload as the level's files, placed after them.
  EXPECT_EQ(cloudUploads[0].back(), "_BringToLevel_Level_3");

  // The answer is false because the camp itself is not uploaded, yet clearing _BringHome still
  // asks for one upload, which takes the count from 1 to 2.
  EXPECT_FALSE(fixture.Await(QVSaveLoad::SaveCamp({"Level_Home", nullptr, nullptr, FacadeFixture::Number("_homeStats", 8)}, false)));
  rows = StoredRows();
  EXPECT_EQ(rows.count("_BringHome"), 0u);
  EXPECT_EQ(rows["_homeStats"], R"({"0":8})");
  EXPECT_EQ(cloudUploads.size(), 2u) << "the cleared carried items are uploaded as their clear would";
}

TEST_F(SaveLoadTest, FileIdsAndLevelVersions) {
  // Home has a carried items file with a name of its own, while its statistics follow the same
  // pattern as other levels.
  EXPECT_EQ(QVSaveLoad::GetBringItemsFilename("Level_Home"), "_BringHome");
  EXPECT_EQ(QVSaveLoad::GetBringItemsFilename("Level_1"), "_BringToLevel_Level_1");
  EXPECT_EQ(QVSaveLoad::GetLevelStatsFileName("Level_Home"), "Level_Home_stats");
  EXPECT_EQ(QVSaveLoad::GetLevelFileName("Level_1"), "Level_1");
  EXPECT_FALSE(QVSaveLoad::IsCoreFile("TreasureTower"));
  EXPECT_TRUE(QVSaveLoad::IsCoreFile("_BringHome"));

  fixture.StartManager();
  // The same -1 stands for a level never saved and, further down, for an older file that no reader
  // can handle.
  EXPECT_EQ(QVSaveLoad::LoadLevelVersion("Level_Never"), -1);
  QVSyncObject level;
  level.SetValue(QVSaveLoad::kLevelMapVersionKey, 3);
  ASSERT_TRUE(QVSyncManager::Peek()->ApplyActionToGameState(
      SyncType::Offline, std::make_shared<SyncAction_ReplaceFile>("Level_4", level)));
  EXPECT_EQ(QVSaveLoad::LoadLevelVersion("Level_4"), 3);
  fixture.PutBinary("Level_5", 6);
  EXPECT_EQ(QVSaveLoad::LoadLevelVersion("Level_5"), -1) << "without a reader of older level files";
  QVSaveLoad::SetLevelVersionReader([](const std::vector<std::uint8_t>& bytes) -> std::optional<std::int32_t> {
    return static_cast<std::int32_t>(bytes.size());
  });
  // The reader above answers with the byte count. The file holds one four-byte number, so 4, and
  // not the stored 6, shows that it was given the raw bytes.
  EXPECT_EQ(QVSaveLoad::LoadLevelVersion("Level_5"), 4);
  EXPECT_EQ(QVSaveLoad::GetFileJson("absent"), "{}");
  EXPECT_EQ(QVSaveLoad::GetFileMd5("absent"), "99914b932bd37a50b983c5e7c90ae93b");

  // Saving starts out disabled, and either flag is enough to keep it so: clearing the first
  // enables it, and setting the second disables it again.
  EXPECT_TRUE(QVSaveLoad::SAVE_DISABLED());
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
  EXPECT_FALSE(QVSaveLoad::SAVE_DISABLED());
  QVSaveLoad::DISABLE_SAVE_FOR_SAVE_DELETION = true;
  EXPECT_TRUE(QVSaveLoad::SAVE_DISABLED());
}

TEST_F(SaveLoadTest, TheDeveloperWipeRunsOnlyInADevelopmentBuildAndThenDeletesEverythingAndReloads) {
  fixture.StartManager();
  ASSERT_FALSE(fixture.Await(QVSaveLoad::TrySave(FacadeFixture::Number("_Settings", 1), false)));
  fixture.PutBinary("Level_6", 1);
  std::vector<std::string> dialogs;
  std::function<void()> confirm;
  // The hook keeps the callback instead of running it, so the test can look at the dialog before
  // it confirms.
  QVSaveLoad::SetConfirmDialog([&](const std::string& title, const std::string& text, const std::string& action,
                                   std::function<void()> onConfirm) {
    dialogs.push_back(title + "|" + text + "|" + action);
    confirm = std::move(onConfirm);
  });
  int reloads = 0;
  QVSaveLoad::SetReloadFromSave([&] { ++reloads; });

  platform::EngineLog::SetDevelopmentBuild(false);
  QVSaveLoad::DELETE_ALL_SAVES();
  // Calling the confirmed step directly must not get round the build check either.
  QVSaveLoad::DELETE_ALL_SAVES_CONFIRMED();
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(StoredRows().count("_Settings"), 1u);

  platform::EngineLog::SetDevelopmentBuild(true);
  QVSaveLoad::DELETE_ALL_SAVES();
  // Without a dialog the callback would be empty, and calling it below would throw, so a mismatch
  // stops the test here.
  ASSERT_EQ(dialogs, std::vector<std::string>{
                         "WARNING!|Do you want to delete ALL SAVE DATA? This includes your balance of currencies!|DELETE SAVES"});
  confirm();
  // No frames are run after the confirmation, so the rows, the older files and the reload must all
  // be dealt with by the time the callback returns.
  EXPECT_TRUE(StoredRows().empty());
  EXPECT_FALSE(fixture.local->HasBinaryFile("Level_6"));
  EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace ashvale
