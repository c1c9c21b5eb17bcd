// The pending files cloud save pulls in batches by priority, and the cloud form of a file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "core/Base64.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "support/OwnErrorBackend.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using facade_test::FacadeFixture;
using facade_test::FakeCloudSave;
using Ids = std::vector<std::string>;

// Copies the characters as raw bytes without a terminating zero, as the decompression expects its
// input.
std::vector<std::uint8_t> BytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// Runs the save facade against a fake cloud save that keeps each batch it pulls. A test saves some
// records with upload, and the recorded batches then show which files went together and in what
// order.
class CloudPendingTest : public ::testing::Test {
 protected:
  CloudPendingTest() : fixture(testing_support::UniqueTempPath("save-cloud")) {
    fixture.StartManager();
    // With this set, one upload goes on pulling batches until nothing is pending, so a test sees
    // the whole sequence after a single save.
    cloud->drain = true;
    QVSaveLoad::SetCloudSaveManager(cloud);
    // Level_Event_1 is an event level of the level table, Level_3 an ordinary one.
    QVSaveLoad::SetLevelKindLookup([](std::string_view id) -> std::optional<bool> {
      // The lookup has three answers: an event level, an ordinary level, or unknown to the level
      // table. An id such as TreasureTower is unknown and must still be uploaded.
      if (id == "Level_Event_1") return true;
      if (id == "Level_3" || id == "Level_Home") return false;
      return std::nullopt;
    });
  }
  ~CloudPendingTest() override {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fixture.dir, ignored);
  }

  // Saves records of those ids and uploads them; the batches cloud save pulled, as their ids.
  std::vector<Ids> SaveAndUpload(const Ids& ids) {
    SaveSet set;
    // Each record holds the number 7 in field 0, so its JSON text is {"0":7}, which the content
    // checks below rely on.
    for (const std::string& id : ids) set.Add(id, FacadeFixture::Number(id, 7));
    EXPECT_TRUE(fixture.Await(QVSaveLoad::TrySaveAsync(std::move(set), true)));
    return BatchIds();
  }
  // Reduces the recorded batches to their ids, so that grouping and order can be compared without
  // the contents.
  std::vector<Ids> BatchIds() const {
    std::vector<Ids> batches;
    for (const auto& batch : cloud->batches) {
      Ids ids;
      for (const auto& entry : batch) ids.push_back(entry.first);
      batches.push_back(ids);
    }
    return batches;
  }

  // A task finished by a worker thread: frames until it has come back to the main thread.
  template <class T>
  T AwaitWorker(const platform::Task<T>& task) {
    // The sleep gives the worker real time, as frames alone could pass faster than it finishes.
    // The second check avoids a sleep once the task is done.
    for (int frame = 0; frame < 5000 && !task.IsCompleted(); ++frame) {
      fixture.engine.RunFrames(1, 0.01);
      if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(task.IsCompleted());
    // An unfinished task has already failed the expectation above. A default value is returned so
    // that its result is never asked for.
    return task.IsCompleted() ? task.Result() : T{};
  }

  FacadeFixture fixture;
  // Created by its initialiser, so it exists before the constructor body sets it up and registers
  // it.
  std::shared_ptr<FakeCloudSave> cloud = std::make_shared<FakeCloudSave>();
};

TEST_F(CloudPendingTest, PendingFilesGoOutInBatchesByPriority) {
  struct Case {
    const char* name;
    Ids saved;
    std::vector<Ids> batches;
  };
  // Core data goes before the camp, and the camp before statistics, whatever order the files were
  // saved in. Files without a priority of their own travel with the level boards: TreasureTower
  // and Level_3 make one batch, not two.
  const Case cases[] = {
      {"core, camp, statistics", {"L1_stats", "Level_Home", "_playerData"}, {{"_playerData"}, {"Level_Home"}, {"L1_stats"}}},
      {"level boards take the rest along", {"TreasureTower", "Level_3"}, {{"Level_3", "TreasureTower"}}},
      {"the rest alone", {"TreasureTower"}, {{"TreasureTower"}}},
      {"an old event level is never uploaded", {"Level_Event_1", "Level_3"}, {{"Level_3"}}},
      // Ids that look like statistics in lower case only never stall the set with an empty batch.
      {"statistics by case only", {"Level_3_STATS"}, {{"Level_3_STATS"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake keeps adding to its list, so the batches of the case before have to go first.
    cloud->batches.clear();
    EXPECT_EQ(SaveAndUpload(c.saved), c.batches);
    EXPECT_TRUE(cloud->pending.empty()) << "nothing is left pending";
  }
  // Each value is the file's JSON text as the snapshot holds it.
  cloud->batches.clear();
  (void)SaveAndUpload({"TreasureTower"});
  EXPECT_EQ(cloud->batches.at(0).at("TreasureTower"), R"({"0":7})");
}

TEST_F(CloudPendingTest, TheLiveEventsLevelIsKeptAndOnlyWhileEventLevelsAreUploaded) {
  // While this level is the live event it is uploaded like any other, although the lookup calls it
  // an event level.
  QVSaveLoad::SetLiveEventLevel([] { return std::optional<std::string>("Level_Event_1"); });
  EXPECT_EQ(SaveAndUpload({"Level_Event_1"}), std::vector<Ids>{{"Level_Event_1"}});
  cloud->batches.clear();
  cloud->pending = {"Level_Event_1", "Level_3"};
  // Without a live event the same level is an old one. The call returns only Level_3 and takes the
  // event level out of the pending set, while Level_3 itself stays pending.
  QVSaveLoad::SetLiveEventLevel(nullptr);
  EXPECT_EQ(QVSaveLoad::ExtractPrioritizedFiles(cloud->pending), Ids{"Level_3"});
  EXPECT_EQ(cloud->pending, Ids{"Level_3"}) << "the old event level left the pending set for good";
}

TEST_F(CloudPendingTest, NothingPendingGivesNoBatchAndAnUploadThatCannotRunOnlyMarksItsFiles) {
  // An empty pending set gives no value instead of an empty batch, so the caller can tell that it
  // is finished.
  const auto none = fixture.Await(QVSaveLoad::GetCloudPendingData(false));
  EXPECT_FALSE(none.has_value());

  // CloudState never leaves the device: nothing is marked and the answer is Success.
  EXPECT_EQ(fixture.Await(QVSaveLoad::CloudSave({"CloudState"})), CloudSaveResult::Success);
  EXPECT_TRUE(cloud->marked.empty());

  // A file saved while no upload can start is still marked, for the pass under way or the next.
  cloud->canSave = false;
  // One file is already pending, which shows that the new one is added behind it. CloudState is
  // dropped from a mixed list as well.
  cloud->pending = {"_playerData"};
  EXPECT_EQ(fixture.Await(QVSaveLoad::CloudSave({"Level_3", "CloudState"})), CloudSaveResult::ErrorCantSave);
  EXPECT_EQ(cloud->pending, (Ids{"_playerData", "Level_3"}));
  QVSaveLoad::SetCloudSaveManager(nullptr);
  EXPECT_EQ(fixture.Await(QVSaveLoad::CloudSave({"Level_3"})), CloudSaveResult::ErrorCantSave) << "no cloud save";
}

TEST_F(CloudPendingTest, CompressedBatchesHoldTheCloudFormOfEachFile) {
  // Switches the batch values from plain JSON text to the cloud form, which is gzip data written
  // as Base64.
  cloud->compress = true;
  (void)SaveAndUpload({"TreasureTower"});
  ASSERT_EQ(cloud->batches.size(), 1u);
  const auto bytes = Base64::Decode(cloud->batches[0].at("TreasureTower"));
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(QVSaveLoad::IsGZipped(bytes.Value()));
  EXPECT_EQ(QVSaveLoad::Decompress(bytes.Value()), R"({"0":7})");
}

TEST_F(CloudPendingTest, TheCloudFormRoundTripsAndDamageIsReported) {
  // The texts cover the empty file, plain JSON, UTF-8 characters of two to four bytes, and a long
  // repetitive text that compresses strongly.
  for (const std::string& text : {std::string(), std::string(R"({"0":"plain"})"),
                                 std::string("{\"name\":\"Drache \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x9C\x93 \xF0\x9F\x90\x89\"}"),
                                 std::string(100000, 'z')}) {
    SCOPED_TRACE(text.substr(0, 30));
    const std::optional<std::string> compressed = QVSaveLoad::Compress(text);
    ASSERT_TRUE(compressed);
    // Some Base64 writers break long lines. The cloud form has to be one unbroken line, and the
    // long text would show a break.
    EXPECT_EQ(compressed->find('\n'), std::string::npos);
    const auto bytes = Base64::Decode(*compressed);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(QVSaveLoad::IsGZipped(bytes.Value()));
    EXPECT_EQ(QVSaveLoad::Decompress(bytes.Value()), text);
    const auto async = AwaitWorker(QVSaveLoad::CompressAsync(text));
    ASSERT_TRUE(async);
    // The worker's result is compared after unpacking, so its compressed bytes need not equal
    // those of the direct call.
    EXPECT_EQ(QVSaveLoad::Decompress(Base64::Decode(*async).Value()), text);
  }
  // Only the two leading bytes 1F 8B decide. A single byte or none at all is too short and must
  // give false without reading past the end.
  EXPECT_FALSE(QVSaveLoad::IsGZipped(std::vector<std::uint8_t>{0x1F}));
  EXPECT_TRUE(QVSaveLoad::IsGZipped(std::vector<std::uint8_t>{0x1F, 0x8B}));
  EXPECT_TRUE(QVSaveLoad::IsGZipped(std::vector<std::uint8_t>{0x1F, 0x8B, 0x00, 0x42}));
  EXPECT_FALSE(QVSaveLoad::IsGZipped(std::vector<std::uint8_t>{}));

  // Not gzip, and a stream cut short: none, reported.
  EXPECT_EQ(QVSaveLoad::Decompress(BytesOf("not gzip at all")), std::nullopt);
  std::vector<std::uint8_t> cut = Base64::Decode(*QVSaveLoad::Compress(std::string(5000, 'q'))).Value();
  // The first half still starts with a valid gzip header, so the damage shows only while
  // unpacking.
  cut.resize(cut.size() / 2);
  EXPECT_EQ(QVSaveLoad::Decompress(cut), std::nullopt);
  // One report for each of the two failures. The round trips and header checks above must not add
  // any.
  EXPECT_EQ(fixture.reports.size(), 2u);
}

// Needs no save database, only an engine whose preferences hold the settings. The inner block ends
// the engine before its folder is removed.
TEST(CloudChunkSizeTest, AChunkSizeOfZeroOrLessIsReportedAndDoesNotCutTheBatch) {
  const auto dir = testing_support::UniqueTempPath("save-cloud-chunk");
  std::filesystem::create_directories(dir);
  {
    platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
    // The sizes must be in the preferences before the settings are initialised, as they are read
    // from there: 0 for level statistics, 1 for level data.
    engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey,
                                   R"({"CloudSaveLevelStatsChunkSize":0,"CloudSaveLevelDataChunkSize":1})");
    AshvaleAppConfig::InitApplicationSettings();
    std::vector<std::string> reports;
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [&reports](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    std::optional<testing_support::OwnErrorBackend> errorBackend(std::in_place, backend);
    // A size of 0 taken literally would give an empty batch, and the pending files would never go
    // out. Both files come back together, and the bad setting is reported once.
    EXPECT_EQ(QVSaveLoad::ExtractPrioritizedFiles({"L1_stats", "L2_stats"}), (Ids{"L1_stats", "L2_stats"}));
    EXPECT_EQ(reports.size(), 1u);
    // The size of 1 cuts the two pending levels down to Level_1.
    EXPECT_EQ(QVSaveLoad::ExtractPrioritizedFiles({"Level_1", "Level_2"}), Ids{"Level_1"}) << "a positive size cuts";
    errorBackend.reset();
    // The settings outlast this test, so they are initialised again from empty preferences.
    // Otherwise the sizes 0 and 1 would still apply in later tests.
    engine.preferences().DeleteAll();
    AshvaleAppConfig::InitApplicationSettings();
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace ashvale
