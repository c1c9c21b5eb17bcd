// The victory chests through the host's own start-up: in the camp a chest in the room is started
// from the chest room the HUD button opens, turns ready over frame time and, collected there, jumps
// onto the camp board already paid for; the camp and the emptied room are saved together.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/Level.h"
#include "game/SaveData_Level.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/chests/Component_UGUI_ModalVictoryChestRoom.h"
#include "game/chests/VictoryChestManager.h"
#include "host/Host.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_VictoryChest.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::Game;
using ashvale::VictoryChestManager;
using ashvale::VictoryChestState;

// Gives a test its own temporary data folder, a log capture and host options already aimed at
// Level_Home. The test adds its frame count and a per-frame hook, then runs the host. The hook
// both drives the game and reads back the saves, so the folder has to last until the fixture is
// destroyed.
class VictoryChestHost : public ::testing::Test {
 protected:
  VictoryChestHost() {
    options.dt = 0.1;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
  }
  ~VictoryChestHost() override { std::filesystem::remove_all(m_dir); }

  // Drops the error lines about an unknown music track index, so the test can demand that no
  // others remain.
  std::vector<std::string> OtherErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
    return errors;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-chest-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

// Looked up afresh each time instead of kept, since the room may not be showing; callers check for
// null.
ashvale::Component_UGUI_ModalVictoryChestRoom* OpenRoom() {
  return testing_support::ShownDialog<ashvale::Component_UGUI_ModalVictoryChestRoom>();
}

TEST_F(VictoryChestHost, AChestStartedFromTheRoomIsCollectedOntoTheCampBoardAndSavedWithIt) {
  // At 0.1 s a frame this is 90 s of game time, which has to cover loading, the 30 s left on the
  // chest (about 300 frames) and the save.
  options.frames = 900;
  // The hook moves on by at most one stage per frame, so the game gets a frame to react between
  // one action and the next check.
  enum class Step { Boot, Opening, Unlocking, Collected, Saved } step = Step::Boot;
  int chestsOnBoard = 0;
  bool campHasPaidChest = false;
  bool savedRoomEmpty = false;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    // Frames before the camp is playing change nothing but still count towards the 900.
    if (!level || level->ID() != "Level_Home" || level->State() != ashvale::LevelStateID::Playing) return;
    if (step == Step::Boot) {
      VictoryChestManager::AddNewChestToInventory("Chest_Victory_T1");
      auto* button = ashvale::Component_NGUI_VictoryChestsEntryButton::Button();
      // A fatal assertion inside the hook ends only this call; the host goes on running.
      ASSERT_NE(button, nullptr) << "the camp's HUD has the chest button";
      button->Event_Pressed();
      step = Step::Opening;
      return;
    }
    // The queue brings the room up at its next step.
    if (step == Step::Opening) {
      auto* room = OpenRoom();
      ASSERT_NE(room, nullptr);
      room->chestItems[0].Get()->ChestPressed();
      ASSERT_EQ(VictoryChestManager::Slot(0)->GetState(), VictoryChestState::Unlocking);
      VictoryChestManager::Debug_ReduceUnlockTimeInUnlockingChest();  // 30 s left
      step = Step::Unlocking;
      return;
    }
    auto* room = OpenRoom();
    // Waits over as many frames as the unlocking takes, and goes on only while the room is
    // showing.
    if (step == Step::Unlocking && room && room->chestItems[0].Get()->State() == ashvale::VictoryChestStateID::Ready) {
      room->chestItems[0].Get()->ChestPressed();
      // Counted in the same frame as the press, so the chest must be on the board as soon as the
      // press returns.
      for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects())
        if (handle.Get() && handle.Get()->PrefabName() == "Chest_Victory_T1") ++chestsOnBoard;
      step = Step::Collected;
      return;
    }
    if (step == Step::Collected) {
      // Reads both records back from storage each frame until they show the collection; if either
      // fails to load, the next frame tries again.
      const auto camp = ashvale::QVSaveLoad::Load<ashvale::SaveData_Level>("Level_Home");
      const auto player = ashvale::QVSaveLoad::Load<ashvale::SaveData_PlayerData>("_playerData");
      if (!camp || !player) return;
      for (const auto& object : camp->m_drawnObjectsData)
        campHasPaidChest = campHasPaidChest || (object.m_prefabName == "Chest_Victory_T1" && object.m_onTapCostPaid);
      // The emptiness test comes first because slot 0 is indexed right after it; an inventory with
      // no entries does not count as an emptied room.
      savedRoomEmpty = !player->victoryChestsInventory.empty() &&
                       ashvale::SaveData_VictoryChest(player->victoryChestsInventory[0]).m_chestPrefabName == "Empty";
      if (campHasPaidChest && savedRoomEmpty) step = Step::Saved;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // A stage that was not reached within the frame budget shows up here, before the finer checks.
  ASSERT_EQ(step, Step::Saved);
  EXPECT_EQ(chestsOnBoard, 1) << "the chest jumped onto the camp board";
  EXPECT_TRUE(campHasPaidChest);
  EXPECT_TRUE(savedRoomEmpty);
  EXPECT_FALSE(VictoryChestManager::Slot(0)->IsNotEmpty());
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
