// The install of a remote save and what it reads: the current JSON form, Base64 of gzip JSON,
// Base64 of an older binary file and the oldest "save_data" layout; the version gate; and the
// install itself, one database transaction that either replaces the whole save (with the cloud
// state active in the same commit) or leaves the database file byte-identical.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "backend/cloud/CloudSaveUtils.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "backend/cloud/QVCloudSaveVersionChecker.h"
#include "core/Base64.h"
#include "net/Logger.h"
#include "save/NkStorageUtility.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Cloud.h"
#include "save/records/SaveData_Experiment.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "save/sync/SaveDatabaseFixtures.h"
#include "services/QVAnalyticsHelper.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using facade_test::FacadeFixture;
using Rows = std::map<std::string, std::string>;
using Json = nlohmann::json;
using Version = QVCloudSaveVersionChecker::Result;

// Compresses text in a single deflate call. Adding 16 to the window bits makes zlib write a gzip
// header and trailer in place of the zlib ones, so the result is what "Base64 of gzip JSON" means
// in these tests.
std::string Gzip(const std::string& text) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The buffer is sized for the worst case up front, because one deflate call with Z_FINISH ends
  // the stream only if the whole output fits.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // Cuts the buffer to the bytes written. Otherwise its zero filler would follow the gzip trailer
  // and be encoded into the Base64 text.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string Base64Gzip(const std::string& text) {
  return Base64::Encode(Gzip(text));
}

// The older binary form of a level board holding one number.
std::string Base64Binary(int number) {
  // The name inside the record does not have to match the key it is filed under, and it does not
  // show in the exported JSON: the same bytes stored as Level_A with 21 read back as {"0":21}.
  const facade_test::NumberRecord record("Level_X", number);
  const auto bytes = WriteBinaryRecord(record);
  return Base64::Encode(std::span<const std::uint8_t>(bytes.Value()));
}

// Teaches the facade to turn a binary level record into JSON through NumberRecord. A failed read
// becomes an empty optional, which the conversion treats as an undecodable file. The fixture's
// constructor calls this, so it is in place before a test decodes anything.
void RegisterNumberLevelReader() {
  QVSaveLoad::RegisterBinaryRecordType(QVSaveLoad::kLevelRecordType, [](std::span<const std::uint8_t> bytes) {
    QVBinaryResult<facade_test::NumberRecord> read = ReadBinaryRecord<facade_test::NumberRecord>(bytes);
    return read ? std::optional<QVSyncObject>(read.Value().Export()) : std::nullopt;
  });
}

// The map holds a hash for each file id, not the file's text. The 5 stars differ from the 3 of the
// local game, so a test can tell which side a value came from.
std::string MetadataJson(const std::map<std::string, std::string>& files, const std::string& version = "1.0.0") {
  QVSaveMetaData metadata;
  metadata.appVersion = version;
  metadata.stars = 5;
  return metadata.ToJson("gen-1", files);
}

// A remote save of current form whose metadata names every file's hash.
Rows RemoteSave(const Rows& files, const std::string& version = "1.0.0") {
  // Hashes are taken from the text as uploaded, so a compressed file is hashed in its Base64 form.
  // A test that alters a record after this call therefore breaks the match with the metadata.
  std::map<std::string, std::string> hashes;
  for (const auto& [key, text] : files) hashes[key] = NkStorageUtility::HashLocalValue(text);
  Rows records = files;
  // Two records are added besides the files: one file gives three records, and an empty map still
  // gives two.
  records["save_metadata"] = MetadataJson(hashes, version);
  records["InitializationRecord"] = "{\"created\":1}";
  return records;
}

// Gives each test a save directory of its own. Tests that only decode or compare versions use it
// as constructed; those that need a database and a manager call StartLocalGame first.
class CloudInstallTest : public ::testing::Test {
 protected:
  CloudInstallTest() : save(testing_support::UniqueTempPath("cloud-install")) {
    AnalyticsRecorder::Clear();
    RegisterNumberLevelReader();
  }
  ~CloudInstallTest() override {
    // The facade's pointer is static and would outlive this test, so it is cleared before the
    // manager is released.
    QVSaveLoad::SetCloudSaveManager(nullptr);
    manager.reset();
    AnalyticsRecorder::Clear();
    std::error_code ignored;
    // The error_code overload reports a file system error by value; an exception leaving a
    // destructor would end the whole test program.
    std::filesystem::remove_all(save.dir, ignored);
  }

  // A local game of its own: the world map, the player and a level, then the manager.
  void StartLocalGame() {
    // Started once so that the storage table exists for the SQL below, then again after it, so
    // that the running game loads the planted rows instead of its own first ones.
    save.StartManager();
    save.syncManager.emplace();
    sync_test::RunSql(save.DbFile(), "DELETE FROM storage;");
    // Each row has a part in the later checks: CloudState starts false, so an active state can
    // come only from an install; _binaryMigration must survive one; Level_Home and _playerData
    // must be replaced.
    sync_test::RunSql(save.DbFile(),
                      "INSERT INTO storage (file, data) VALUES ('_WorldMap', '{\"0\":1}'), ('_playerData', "
                      "'{\"0\":77}'), ('Level_Home', '{\"0\":\"local camp\"}'), ('_binaryMigration', '{\"0\":\"m\"}'),"
                      " ('CloudState', '{\"0\":false}');");
    save.StartManager();
    CloudSaveServices services;
    // These totals become the local side of a mismatch record: 3 stars and a dragonPower of 4.
    services.saveTotals = [] { return SaveTotals{3, 4, 0}; };
    manager = std::make_shared<QVCloudSaveManager>(std::move(services), CloudClusterSettings{"127.0.0.1", "k", 1, false});
    manager->LoadCloudState();
    QVSaveLoad::SetCloudSaveManager(manager);
  }

  // Runs an install without the link pipeline around it. When no mismatch record can be made from
  // the records, a bare one with default metadata carries them on, so that the install's own
  // checks give the answer.
  QVCloudSaveManager::InstallResult Install(const Rows& records) {
    std::optional<QVCloudSaveMismatch> mismatch = manager->CreateMismatchData(records);
    if (!mismatch) mismatch = QVCloudSaveMismatch{{}, {}, records};
    return save.Await(manager->InstallRemoteDataAsync(*mismatch));
  }

  // Both helpers read the database file and not the running game's copy. The byte form also
  // catches a rewrite that leaves the rows equal.
  Rows StoredRows() { return sync_test::ReadRows(save.DbFile()); }
  std::string DatabaseBytes() { return sync_test::ReadWholeFile(save.DbFile()); }

  // Declared before the manager, so it is destroyed after it.
  FacadeFixture save;
  std::shared_ptr<QVCloudSaveManager> manager;
};

// --- Decoding ---

TEST_F(CloudInstallTest, EachFormOfAFileTextDecodesAndAnEmptyOrBrokenOneIsSkipped) {
  // A gzip header of this kind takes 10 bytes, so 12 keep a valid header and the first two bytes
  // of data: decoding has to fail inside the stream, not at its start.
  const std::string truncated = Base64::Encode(Gzip(R"({"0":"cut"})").substr(0, 12));
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> json;  // the file installed, none when skipped
  };
  const std::vector<Case> cases = {
      {"json", R"({"0":5})", R"({"0":5})"},
      {"base64 gzip json", Base64Gzip(R"({"0":6})"), R"({"0":6})"},
      {"base64 legacy binary", Base64Binary(7), R"({"0":7})"},
      {"empty object", "{}", std::nullopt},
      {"gzip of an empty object", Base64Gzip("{}"), std::nullopt},
      {"not json", "{not json", std::nullopt},
      {"a json array", Base64Gzip("[1,2]"), std::nullopt},
      {"truncated gzip", truncated, std::nullopt},
      {"not base64", "#@!", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a "save_data" record the current layout applies, one record per file. The metadata
    // lists no hashes here, so only the decoding is tested.
    const QVCloudSaveManager::ConvertedRemoteData converted =
        QVCloudSaveManager::GetSyncObjectsFromRemoteData({{"Level_X", c.text}, {"save_metadata", "{\"appVersion\":\"1.0\"}"}});
    // A bad file is dropped and the conversion still succeeds, unlike in the oldest layout, where
    // one bad entry fails everything.
    ASSERT_TRUE(converted.files);
    // Holds for the binary case too: files are reported as migrated only from the oldest layout.
    EXPECT_FALSE(converted.migrated);
    EXPECT_FALSE(converted.files->contains("save_metadata")) << "the remote store's own records are never files";
    if (c.json) {
      ASSERT_TRUE(converted.files->contains("Level_X"));
      EXPECT_EQ(converted.files->at("Level_X").WriteToJson(), *c.json);
    } else {
      EXPECT_FALSE(converted.files->contains("Level_X"));
    }
  }
}

TEST_F(CloudInstallTest, TheOldestLayoutMigratesBinaryFilesAndOneUndecodableEntryFailsIt) {
  // In the oldest layout one record holds the whole save, a JSON object from file id to encoded
  // text.
  const Json saveData = {{"_playerData", Base64Gzip(R"({"0":11})")},
                         {"Level_A", Base64Binary(21)},
                         {"Level_B", Base64Binary(22)},
                         {"Level_Empty", ""}};
  const auto converted = QVCloudSaveManager::GetSyncObjectsFromRemoteData(
      {{"save_data", saveData.dump()}, {"save_metadata", MetadataJson({})}});
  ASSERT_TRUE(converted.files);
  // Four entries give three files, because an empty text is skipped and does not count as
  // undecodable.
  EXPECT_EQ(converted.files->size(), 3u);
  EXPECT_EQ(converted.files->at("_playerData").WriteToJson(), R"({"0":11})");
  EXPECT_EQ(converted.files->at("Level_A").WriteToJson(), R"({"0":21})");
  ASSERT_TRUE(converted.migrated);
  // Only the binary entries are listed; _playerData was already JSON under its gzip.
  EXPECT_EQ(*converted.migrated, (std::vector<std::string>{"Level_A", "Level_B"}));

  // One undecodable entry fails the whole conversion; so does a path among the file ids.
  for (const Json& broken : {Json{{"_playerData", Base64Gzip(R"({"0":1})")}, {"Level_A", "#@!"}},
                             Json{{"../escape", Base64Gzip(R"({"0":1})")}}}) {
    // The first save has a good _playerData beside the bad level, which does not rescue it. In the
    // second the text is good and the id alone causes the failure.
    const auto failed = QVCloudSaveManager::GetSyncObjectsFromRemoteData(
        {{"save_data", broken.dump()}, {"save_metadata", MetadataJson({})}});
    EXPECT_FALSE(failed.files) << broken.dump();
  }
}

TEST_F(CloudInstallTest, TheVersionGateTakesOlderOrEqualSavesAndNewerOnesOnlyWhenTheExperimentListsBoth) {
  SaveData_Experiment experiment;
  std::optional<std::string> allowed;
  // Hands out a pointer to the local above, which outlives every lookup. The record is rebuilt at
  // each call, so no list is left over from an earlier case.
  const auto withExperiment = [&](const std::string&) -> const SaveData_Experiment* {
    experiment = SaveData_Experiment();
    if (allowed) experiment.Variables[QVCloudSaveVersionChecker::kAllowedVersionsKey] = *allowed;
    return &experiment;
  };
  const auto noExperiment = [](const std::string&) -> const SaveData_Experiment* { return nullptr; };
  struct Case {
    const char* local;
    const char* remote;
    std::optional<std::string> list;  // none: no experiment at all
    Version expected;
  };
  // An older or equal remote save passes without a list. A newer one needs both versions listed,
  // in either order: for 1.8.0 against 1.8.1, "1.8.0" alone gives NotAllowed and "1.8.1,1.8.0"
  // gives Allowed. Having no experiment at all gives Error instead.
  const std::vector<Case> cases = {
      {"1.8.1", "1.8.0", std::nullopt, Version::Allowed},
      {"1.8.0", "1.8.0", std::nullopt, Version::Allowed},
      {"1.8.0", "1.8.1", std::nullopt, Version::Error},
      {"1.8.0", "1.8.1", "1.8.0", Version::NotAllowed},
      {"1.8.0", "1.8.1", "1.8.0,1.9.0", Version::NotAllowed},
      {"1.8.0", "1.8.1", "1.8.1,1.8.0", Version::Allowed},
      {"1.8.0", "1.8.1", "1.8.0, 1.8.1", Version::Allowed},
      {"1.8.0", "1.8.1", "1.8.0,,1.8.1", Version::NotAllowed},  // an empty piece drops the list
      {"1.8.0", "1.8.1", "", Version::NotAllowed},
      {"1.8", "1.8.0", "1.8.0,1.8.1", Version::NotAllowed},  // 1.8 is older than 1.8.0, and not listed
      {"1.8", "1.8.0", "1.8,1.8.0", Version::Allowed},
      {"1.8.0", "1.8", std::nullopt, Version::Allowed},
      {"1.8.0", "banana", std::nullopt, Version::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " vs " + c.remote + " list=" + c.list.value_or("<no experiment>"));
    allowed = c.list;
    // The two lambdas have different types, so each is wrapped explicitly to give the conditional
    // one common type.
    const QVCloudSaveVersionChecker::ExperimentLookup lookup =
        c.list ? QVCloudSaveVersionChecker::ExperimentLookup(withExperiment)
               : QVCloudSaveVersionChecker::ExperimentLookup(noExperiment);
    EXPECT_EQ(QVCloudSaveVersionChecker::CanSync(c.local, c.remote, lookup), c.expected);
  }
  EXPECT_EQ(QVCloudSaveVersionChecker::CanSync("1.0.0", "2.0.0", {}), Version::Error) << "no experiment service";
  // A missing part sorts below a zero, which is why 1.8 against 1.8.0 counts as a newer remote
  // save in the table.
  EXPECT_LT(*QVCloudSaveVersionChecker::ParseVersion("1.8"), *QVCloudSaveVersionChecker::ParseVersion("1.8.0"));
  // One part is too few and five are too many, while blanks around a part are ignored.
  EXPECT_FALSE(QVCloudSaveVersionChecker::ParseVersion("1"));
  EXPECT_FALSE(QVCloudSaveVersionChecker::ParseVersion("1.2.3.4.5"));
  EXPECT_EQ(QVCloudSaveVersionChecker::ParseVersion(" 1 . 2 "), QVCloudSaveVersionChecker::ParseVersion("1.2"));
}

TEST_F(CloudInstallTest, AMismatchRecordNeedsMetadataWithAnAppVersion) {
  StartLocalGame();
  // Three ways to have no usable metadata: the record is absent, it lacks appVersion, or it does
  // not parse.
  EXPECT_FALSE(manager->CreateMismatchData({{"_playerData", "{\"0\":1}"}}));
  EXPECT_FALSE(manager->CreateMismatchData({{"save_metadata", "{\"stars\":3}"}}));
  EXPECT_FALSE(manager->CreateMismatchData({{"save_metadata", "not json"}}));
  const auto mismatch = manager->CreateMismatchData(RemoteSave({{"_playerData", "{\"0\":1}"}}, "1.2.3"));
  ASSERT_TRUE(mismatch);
  EXPECT_EQ(mismatch->remoteMetadata.appVersion, "1.2.3");
  EXPECT_EQ(mismatch->remoteMetadata.stars, 5);
  EXPECT_EQ(mismatch->localMetadata.stars, 3);
  EXPECT_EQ(mismatch->localMetadata.dragonPower, 4);
  // The raw records are kept whole: the player file, the metadata and InitializationRecord.
  EXPECT_EQ(mismatch->remoteData.size(), 3u);
}

// --- The install ---

TEST_F(CloudInstallTest, AnInstallReplacesTheWholeSaveAndCommitsTheCloudStateActive) {
  StartLocalGame();
  // Level_Remote_1 must be stored as plain JSON, not as its Base64 text. Level_Cleared is named in
  // the metadata, so the set of files is complete, but its empty object gives no row.
  const Rows files = {{"_WorldMap", R"({"0":2})"}, {"_playerData", R"({"0":500})"}, {"Level_Home", R"({"0":"remote camp"})"},
                      {"Level_Remote_1", Base64Gzip(R"({"0":"gz"})")}, {"Level_Cleared", "{}"}};
  const QVCloudSaveManager::InstallResult result = Install(RemoteSave(files));
  ASSERT_TRUE(result.success) << result.error.value_or("");

  Rows stored = StoredRows();
  ASSERT_TRUE(stored.contains("CloudState"));
  const SaveData_Cloud state{QVSyncObject(stored.at("CloudState"))};
  EXPECT_TRUE(state.IsActive) << "active in the same commit";
  EXPECT_FALSE(state.FirstLinkPending);
  // Taken out once checked, so that the rest can be compared as a whole and an unexpected row
  // would show.
  stored.erase("CloudState");
  const Rows expected = {{"_WorldMap", R"({"0":2})"},
                         {"_playerData", R"({"0":500})"},
                         {"Level_Home", R"({"0":"remote camp"})"},
                         {"Level_Remote_1", R"({"0":"gz"})"},
                         {"_binaryMigration", R"({"0":"m"})"}};
  EXPECT_EQ(stored, expected) << "every local row replaced; the local migration marker kept";
  // The running game reads the installed files at once.
  EXPECT_EQ(QVSaveLoad::GetFileJson("_playerData"), R"({"0":500})");
  EXPECT_EQ(QVSaveLoad::GetFileJson("Level_Home"), R"({"0":"remote camp"})");
  EXPECT_FALSE(QVSaveLoad::HasGameData("save_metadata"));
  EXPECT_FALSE(manager->IsActive()) << "the manager activates only once the reload is through";
}

TEST_F(CloudInstallTest, ALegacyInstallMarksTheMigratedFilesPendingInTheSameCommit) {
  StartLocalGame();
  // Only Level_Old is binary, so it alone is expected among the pending files; _playerData is gzip
  // JSON.
  const Json saveData = {{"_playerData", Base64Gzip(R"({"0":9})")}, {"Level_Old", Base64Binary(3)}};
  const auto result = Install({{"save_data", saveData.dump()}, {"save_metadata", R"({"appVersion":"1.0.0"})"}});
  ASSERT_TRUE(result.success) << result.error.value_or("");
  const Rows stored = StoredRows();
  EXPECT_EQ(stored.at("Level_Old"), R"({"0":3})");
  const SaveData_Cloud state{QVSyncObject(stored.at("CloudState"))};
  EXPECT_EQ(state.PendingFiles, (std::set<std::string>{"Level_Old"})) << "uploaded again in the current form";
  // The manager's own list must agree with the state just committed.
  EXPECT_EQ(manager->GetPending(), (std::vector<std::string>{"Level_Old"}));
}

TEST_F(CloudInstallTest, AHostileOrBrokenRemoteSaveLeavesTheDatabaseByteIdentical) {
  // 50 MiB of one letter. Sent plainly it is an oversized record; gzipped it shrinks to roughly a
  // thousandth and grows back only when decoded, so the two cases end in different errors.
  const std::string big(50u << 20, 'x');
  Rows mixed = RemoteSave({{"_playerData", R"({"0":1})"}, {"Level_Home", R"({"0":2})"}});
  // Changed after the hashes were taken, so the metadata still names the earlier text.
  mixed["Level_Home"] = R"({"0":"a later upload"})";
  Rows missing = RemoteSave({{"_playerData", R"({"0":1})"}, {"Level_Home", R"({"0":2})"}});
  missing.erase("Level_Home");
  Rows extra = RemoteSave({{"_playerData", R"({"0":1})"}});
  // Added after the metadata was built, which therefore names _playerData only.
  extra["Level_Home"] = R"({"0":2})";
  struct Case {
    const char* name;
    Rows records;
    const char* error;
  };
  // "remote_data_missing" is expected where no file is left after decoding, "remote_data_invalid"
  // where a key, a size or the match with the metadata is refused. RemoteSave hashes the odd keys
  // as well, so those cases fail for the key and not for a missing hash.
  const std::vector<Case> cases = {
      {"truncated gzip", RemoteSave({{"_playerData", Base64::Encode(Gzip(R"({"0":1})").substr(0, 10))}}),
       "remote_data_missing"},
      {"not json", RemoteSave({{"_playerData", "{{{{"}}), "remote_data_missing"},
      {"a CloudState key", RemoteSave({{"_playerData", R"({"0":1})"}, {"CloudState", R"({"0":true})"}}),
       "remote_data_invalid"},
      {"a path as key", RemoteSave({{"_playerData", R"({"0":1})"}, {"../../etc/x", R"({"0":1})"}}),
       "remote_data_invalid"},
      {"a 50 MB record", RemoteSave({{"_playerData", R"({"0":")" + big + "\"}"}}), "remote_data_invalid"},
      {"a gzip bomb", RemoteSave({{"_playerData", Base64Gzip(R"({"0":")" + big + "\"}")}}), "remote_data_missing"},
      {"a file of a later generation", mixed, "remote_data_invalid"},
      {"a file of the generation missing", missing, "remote_data_invalid"},
      {"a file outside the generation", extra, "remote_data_invalid"},
      {"nothing but metadata", RemoteSave({}), "remote_data_missing"},
  };
  // One game serves all the cases, so a trace left by one refused install would also show in those
  // after it.
  StartLocalGame();
  (void)save.Await(QVSyncManager::Peek()->Flush());
  // Taken after the flush above, so that a local write still waiting cannot change the file later
  // and look like the work of an install.
  const std::string before = DatabaseBytes();
  const Rows rowsBefore = StoredRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVCloudSaveManager::InstallResult result = Install(c.records);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error.value_or(""), c.error);
    EXPECT_EQ(StoredRows(), rowsBefore);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole database files.
    EXPECT_TRUE(DatabaseBytes() == before) << "the database file is byte-identical";
    // The running game must still hold the local 77 as well, not just the file on disk.
    EXPECT_EQ(QVSaveLoad::GetFileJson("_playerData"), R"({"0":77})");
  }
}

TEST_F(CloudInstallTest, LoadingTheRemoteSaveWithoutAnActivationUnderWayInstallsNothing) {
  StartLocalGame();
  const Rows before = StoredRows();
  // This save is complete and matches its metadata, so the refusal can come only from the lack of
  // an activation.
  const QVCloudSaveMismatch mismatch = *manager->CreateMismatchData(RemoteSave({{"_playerData", R"({"0":1})"}}));
  // Stays empty unless the callback runs, which tells a missing answer from a negative one.
  std::optional<std::pair<bool, std::string>> answer;
  (void)save.Await(manager->ResolveMismatchDownloadRemoteAsync(
      mismatch, [&](bool success, std::optional<std::string> error) { answer = {success, error.value_or("")}; }));
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, std::make_pair(false, std::string("external_abort")));
  bool aborted = false;
  // The fixture cleared the recorder at its start, so an abort found here was reported during this
  // test.
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name == "fb_cloud_funnel" && event.data.at("type") == "retrieve_save_abort") {
      aborted = true;
      EXPECT_EQ(event.data.at("screen"), "cloud_save_found");
      EXPECT_EQ(event.data.at("details"), "external_abort");
    }
  }
  EXPECT_TRUE(aborted);
  EXPECT_EQ(StoredRows(), before);
}

}  // namespace
}  // namespace ashvale
