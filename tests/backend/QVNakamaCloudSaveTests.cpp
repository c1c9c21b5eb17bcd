// The owed camp upload: when the routine stops without a request, what the flag then holds, and the
// one request of a complete camp, through a real sync manager and the loopback game server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FriendApiFixture.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "backend/QVNakamaCloudSave.h"
#include "backend/QVNakamaCloudService.h"
#include "platform/engine/Component.h"
#include "save/QVSyncObject.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "save/sync/SyncAction.h"
#include "support/FriendServiceDouble.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Drives the camp upload routine against a loopback server and reads back two results: how many
// save_upload requests arrived and what the persisted dirty flag holds. The fixture builds a save
// database in a temporary directory, registers the friend and cloud services, and lets each test
// choose the sign-in, the stored files and the camp name. A run without a camp name leaves the
// flag alone, a run stopped by a missing file or sign-in leaves it at 1, and a sent request clears
// it only on status 1.
struct SaveHost final : platform::Component {
  SaveHost() : platform::Component(platform::Ticks::None) {}
};

class CampNamedFriendService final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool HasCampProfileBeenSet() override { return hasCampName; }
  // Starts true so that only the test that lowers it stops at the camp name check.
  bool hasCampName = true;
};

class CampUploadTest : public testing_friends::FriendServerFixture {
 protected:
  void SetUp() override {
    FriendServerFixture::SetUp();
    std::filesystem::create_directories(dir);
    host = engine.CreateGameObject("SaveHost");
    ASSERT_NE(QVSyncManager::CreateLegacyInstance(std::make_unique<QVSyncManagerSQLite>((dir / "av_db.db").string(), "av_db"),
                                                  host->AddComponent<SaveHost>(), true),
              nullptr);
    ServiceBatch batch;
    // The fixture keeps its own pointer to this service, so a test can change hasCampName after
    // the services are loaded.
    batch.Add<ISocialModuleFriendService>(friends);
    batch.Add<ICloudService>(std::make_shared<QVNakamaCloudService>(session));
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
  }
  // Services go first, then the sync manager with its database, and only then the directory
  // holding the file. The error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    ServiceLocator::Instance().Destroy();
    syncManager.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    FriendServerFixture::TearDown();
  }

  void Store(const std::string& fileId, const std::string& json) {
    // A fatal assertion here returns from this helper only; the calling test carries on with its
    // next line.
    ASSERT_TRUE(QVSyncManager::Peek()->ApplyActionToGameState(
        SyncType::Asynchronous, std::make_shared<SyncAction_ReplaceFile>(fileId, QVSyncObject(json))));
  }
  // The fallback of -1 keeps a preference that was never written distinct from a stored 0.
  int Flag() { return engine.preferences().GetInt(QVNakamaCloudSave::kDirtyPreference, -1); }
  // Runs the routine to its end; the number of uploads it sent.
  int Upload() {
    // Requests from earlier runs in the same test would otherwise be counted again.
    server.Record().Clear();
    platform::Task<void> run = QVNakamaCloudSave::UploadCampAndDragonsAsync();
    EXPECT_TRUE(RunUntil([&] { return run.IsCompleted(); }));
    return server.Record().Count("/v2/rpc/save_upload");
  }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-camp-upload-unit");
  platform::GameObject* host = nullptr;
  std::shared_ptr<CampNamedFriendService> friends = std::make_shared<CampNamedFriendService>();
  // The test's own cloud save: its upload flag and game root answers.
  testing_support::OwnSlot<QVNakamaCloudSave> cloudSave;
};

TEST_F(CampUploadTest, WithoutACampNameNothingIsSentAndTheFlagKeepsItsValue) {
  SignIn();
  Store("Level_Home", R"({"0":"camp"})");
  Store("_ownedMonsters", R"({"0":"dragons"})");
  friends->hasCampName = false;
  // Both values are tried because a routine that always set or always cleared the flag would pass
  // with just one of them.
  for (const int before : {0, 1}) {
    QVNakamaCloudSave::SetDirty(before);
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(Flag(), before);
  }
}

TEST_F(CampUploadTest, AMissingFileOrNoSignInSendsNothingAndLeavesTheUploadOwed) {
  QVNakamaCloudSave::SetDirty(0);
  Store("Level_Home", R"({"0":"camp"})");
  EXPECT_EQ(Upload(), 0) << "the dragons file is empty";
  EXPECT_EQ(Flag(), 1);
  Store("_ownedMonsters", R"({"0":"dragons"})");
  // The first run left the flag at 1, so without this reset the last flag check could pass on that
  // leftover value.
  QVNakamaCloudSave::SetDirty(0);
  EXPECT_EQ(Upload(), 0) << "the session is not signed in";
  EXPECT_EQ(Flag(), 1);
  EXPECT_FALSE(QVNakamaCloudSave::IsUploading());
}

TEST_F(CampUploadTest, ACompleteCampIsSentOnceAndOnlyStatusOneClearsTheFlag) {
  SignIn();
  Store("Level_Home", R"({"0":"camp"})");
  Store("_ownedMonsters", R"({"0":"dragons"})");
  Answer("save_upload", R"({"status_code":-1000})");
  EXPECT_EQ(Upload(), 1);
  EXPECT_EQ(Flag(), 1);
  Answer("save_upload", R"({"status_code":1})");
  // The refused first attempt must not block a retry: the same files are sent again, and this time
  // the flag drops to 0.
  EXPECT_EQ(Upload(), 1);
  EXPECT_EQ(Flag(), 0);
  EXPECT_FALSE(QVNakamaCloudSave::IsUploading());
  EXPECT_TRUE(reports.empty());
}

TEST_F(CampUploadTest, WritingTheCampOrTheDragonsMarksTheUploadOwed) {
  struct Case {
    std::vector<std::string> ids;
    int flag;
  };
  // Ids match whole, so "Level_Home_stats" does not count as "Level_Home", and one matching id
  // anywhere in the list is enough.
  for (const Case& c : {Case{{"_playerData", "Level_Home_stats"}, 0}, Case{{"_playerData", "Level_Home"}, 1},
                        Case{{"_ownedMonsters"}, 1}}) {
    SCOPED_TRACE(c.ids.back());
    QVNakamaCloudSave::SetDirty(0);
    EXPECT_EQ(QVNakamaCloudSave::OnFilesWritten(c.ids), c.flag == 1);
    EXPECT_EQ(Flag(), c.flag);
  }
}

}  // namespace
}  // namespace ashvale
