// The load step of the world map's loot counter against a save database on disk: the camp's
// bring-home record sets the level-loot button's count, and without that record the count stays.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/LoadGameDataParameters.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/WorldMapDataLoadModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"

namespace ashvale {
namespace {

struct SaveHost final : platform::Component {
  SaveHost() : platform::Component(platform::Ticks::None) {}
};

class WorldMapDataLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir);
    host = engine.CreateGameObject("SaveHost");
    ASSERT_NE(QVSyncManager::CreateLegacyInstance(
                  std::make_unique<QVSyncManagerSQLite>((dir / "av_db.db").string(), "av_db"),
                  host->AddComponent<SaveHost>(), true),
              nullptr);
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
  }
  void TearDown() override {
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = true;
    syncManager.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Runs the step to its end; true when it resolved.
  bool RunStep() {
    WorldMapDataLoadModule module{LoadGameDataParameters{}};
    platform::Promise done = module.Run();
    for (int i = 0; i < 10 && done.IsPending(); ++i) engine.Advance(1.0 / 60.0);
    return done.State() == platform::PromiseState::Resolved;
  }
  void SaveBringHome(std::size_t objects) {
    auto record = std::make_shared<SaveData_BringHome>();
    record->m_drawnObjectsData = std::vector<SaveData_DrawnObject>(objects);
    auto saved = QVSaveLoad::TrySave(record, false);
    for (int i = 0; i < 10 && !saved.IsCompleted(); ++i) engine.Advance(1.0 / 60.0);
    // A save without the cloud answers false once written; the step reads the written file.
    ASSERT_TRUE(saved.IsCompletedSuccessfully());
  }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  // The level loot button's count of the test's own: none, no listeners.
  testing_support::OwnSlot<LevelLootCount> lootCount;
  platform::Engine engine;
  platform::GameObject* host = nullptr;
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-worldmap-load");
};

TEST_F(WorldMapDataLoadTest, TheCampsBringHomeObjectsSetTheLootButtonsCountAndTellItsListeners) {
  std::vector<int> heard;
  Component_NGUI_LevelLootWorldButton::AddCountChangedListener([&heard](int count) { heard.push_back(count); });
  SaveBringHome(3);
  ASSERT_TRUE(RunStep());
  EXPECT_EQ(Component_NGUI_LevelLootWorldButton::CurrentLevelRewardCount(), 3);
  EXPECT_EQ(heard, std::vector<int>{3});
}

TEST_F(WorldMapDataLoadTest, WithoutABringHomeRecordTheCountStaysAndTheStepSucceeds) {
  Component_NGUI_LevelLootWorldButton::SetCurrentLevelRewardCount(5);
  ASSERT_TRUE(RunStep());
  EXPECT_EQ(Component_NGUI_LevelLootWorldButton::CurrentLevelRewardCount(), 5);
}

}  // namespace
}  // namespace ashvale
