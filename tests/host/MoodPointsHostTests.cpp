// The dragon house's mood points in the house the host starts: the test's copy of the content puts
// two cushions (10 points each) on the house floor, beside the house's own dusty cushion (10 too).
// Their points are counted while the house loads;
// moving one inside the house keeps the total, moving one into the inventory takes its points off,
// and the quit stores the total and the highest total reached with the player data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "KvStoreServer.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/DragonHouseManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

std::vector<ashvale::DrawnObject*> LiveOnes(const char* prefab) {
  std::vector<ashvale::DrawnObject*> found;
  for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
    ashvale::DrawnObject* object = handle.Get();
    if (object && object->IsInitialized() && !object->IsDying() && object->PrefabName() == prefab)
      found.push_back(object);
  }
  return found;
}

class MoodPointsHost : public ::testing::Test {
 protected:
  ~MoodPointsHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    const std::filesystem::path content = host_test::CopyContent(m_dir);
    // Two cushions (Cushion_1, gid 45) on the house's first free floor cells.
    ASSERT_TRUE(host_test::PutOnFreeEntityCells(content / "Levels/Level_MonsterHouse_1.xml", 45, 2));
    ASSERT_TRUE(host_test::PackContent(m_dir, content));
  }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-mood");
};

TEST_F(MoodPointsHost, ChangedContent_HouseItemsCountOnTheirCellsThroughAMoveAndIntoTheInventory) {
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 120;
  options.dataDir = m_dir / "data";
  options.contentDir = m_dir / "content";
  options.packagedDir = m_dir / "packaged";
  options.echoLog = false;
  options.level = "Level_MonsterHouse_1";
  // The house's document comes from the key-value store.
  host_test::KvStoreServer kvStore(m_dir / "content");
  options.kvStoreServer = kvStore.Url();

  int firstFrame = -1;
  int loaded = -1;
  int afterMove = -1;
  int afterInventory = -1;
  options.beforeFrame = [&](int frame) {
    if (!platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    if (!ashvale::Game::InADragonHouseArea()) return;
    const std::vector<ashvale::DrawnObject*> cushions = LiveOnes("Cushion_1");
    if (firstFrame < 0) {
      if (cushions.size() != 2) return;
      firstFrame = frame;
      loaded = ashvale::DragonHouseManager::ActiveMoodPoints();
      // One cushion to the next free cell of the floor.
      for (int y = 0; y < 5 && afterMove < 0; ++y)
        for (int x = 0; x < 6 && afterMove < 0; ++x) {
          const ashvale::MetaCell cell(*ashvale::GameBoardContext::CurrentBoard(), x, y, 1, 1);
          if (!cell.HasCell() || cell.Occupied()) continue;
          cushions[0]->OccupyMetaCell(cell);
          afterMove = ashvale::DragonHouseManager::ActiveMoodPoints();
        }
    } else if (frame == firstFrame + 10 && !cushions.empty()) {
      cushions[0]->DestroyDrawnObject(ashvale::DeathReasonID::MoveToInventory);
    } else if (frame == firstFrame + 20) {
      afterInventory = ashvale::DragonHouseManager::ActiveMoodPoints();
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_GE(firstFrame, 0) << "the house was played with its cushions";
  // The two cushions beside the house's own dusty one, 10 points each.
  EXPECT_EQ(loaded, 30) << "all three cushions counted while the house loaded";
  EXPECT_EQ(afterMove, 30) << "a move inside the house keeps the total";
  EXPECT_EQ(afterInventory, 20) << "the cushion moved into the inventory took its points along";
  const nlohmann::json player = SavedFile("_playerData");
  ASSERT_TRUE(player.is_object()) << "the player data is saved";
  ASSERT_TRUE(player.contains("68")) << player.dump();
  EXPECT_EQ(player["68"].value("9", -1), 20) << "the stored total: " << player["68"].dump();
  EXPECT_EQ(player["68"].value("20", -1), 30) << "the highest total reached: " << player["68"].dump();
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
}

}  // namespace
