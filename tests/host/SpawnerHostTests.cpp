// A spawner in a level the host starts: the flower bush of the meadow grows a flower on a free cell
// near itself every two seconds, spending one of its three charges each time; on a full board its
// pulses place nothing and cost nothing. The camera's vertical impact moves it and brings it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Component_Spawner.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "game/CameraManager.h"
#include "board/Tween.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Collects the initialized objects of one prefab that aren't dying, in the registry's order. It
// dereferences the current board without a check, so call it only once the level is being played.
// The hook asks again on every frame instead of keeping the pointers from one frame to the next.
std::vector<ashvale::DrawnObject*> Live(const char* prefab) {
  std::vector<ashvale::DrawnObject*> out;
  for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
    ashvale::DrawnObject* object = handle.Get();
    // A registry handle can yield null, so that is tested before anything is read from the object.
    if (object && object->IsInitialized() && !object->IsDying() && object->PrefabName() == prefab) out.push_back(object);
  }
  return out;
}

TEST(SpawnerHost, TheBushGrowsFlowersOnFreeCellsAndNothingOnAFullBoard) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-spawner");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 200;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Meadow_Bush_1";

  // In these frame numbers -1 means "not seen yet"; each is set once and keeps its first value.
  int inLevelFrame = -1;
  int firstFlowerFrame = -1;
  int fullFrame = -1;
  int chargesWhenFull = -1;
  int chargesAtEnd = -1;
  std::size_t flowersWhenFull = 0;
  std::size_t flowersAtEnd = 0;
  bool flowerNearBush = false;
  bool spawnerFound = false;
  // A vertical impact when the board fills up: the level's camera has its shake probe and follows it.
  bool hasProbe = false;
  int shakeFrame = -1;
  platform::Vector3 beforeShake;
  float largestShake = 0.0f;
  platform::Vector3 afterShake;
  // The hook only records into the locals above; the checks on them wait until the host has
  // returned.
  options.beforeFrame = [&](int frame) {
    // shakeFrame is set further down in this same hook, so the first sample comes one frame after
    // the impact starts and the last ten frames after it, 1 s of game time.
    if (shakeFrame >= 0 && ashvale::CameraManager::Instance()) {
      const platform::Vector3 at = ashvale::CameraManager::Instance()->Position();
      if (frame <= shakeFrame + 10) largestShake = std::max(largestShake, std::fabs(at.y - beforeShake.y));
      if (frame == shakeFrame + 10) afterShake = at;
    }
    if (!platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    const std::vector<ashvale::DrawnObject*> bushes = Live("Dreamflower_Bush");
    if (bushes.empty()) return;
    ashvale::DrawnObject* bush = bushes.front();
    // The first frame with a live bush is the zero point for timing its pulse.
    if (inLevelFrame < 0) inLevelFrame = frame;
    spawnerFound = spawnerFound || bush->Spawner() != nullptr;
    const std::vector<ashvale::DrawnObject*> flowers = Live("Dreamflower_1");
    if (firstFlowerFrame < 0 && !flowers.empty()) {
      firstFlowerFrame = frame;
      const ashvale::DrawnObject* flower = flowers.front();
      // Distance is taken per axis between lower left cells, so a bush at (5,5) and a flower at
      // (7,3) pass. A missing cell gives false. The source check rules out a flower that didn't
      // come from the bush.
      flowerNearBush = flower->GetMetaCell() && bush->GetMetaCell() &&
                       std::abs(flower->GetMetaCell()->XCellIndexLowerLeft() -
                                bush->GetMetaCell()->XCellIndexLowerLeft()) <= 2 &&
                       std::abs(flower->GetMetaCell()->YCellIndexLowerLeft() -
                                bush->GetMetaCell()->YCellIndexLowerLeft()) <= 2 &&
                       flower->Source() == ashvale::ItemSource::FromLoot(bush->GetItemId());
      // Fill every free cell: the next pulses have nowhere to go.
      while (ashvale::DrawnObject::CreateInFreeCell(*ashvale::GameBoardContext::CurrentBoard(), "Haybale_1", ashvale::ItemSource{}, {},
                                                    ashvale::DrawnObject::ShakeCamera::No,
                                                    ashvale::DrawnObject::AllowLootOrb::No) != nullptr) {
      }
      // The loop ended on a null result: no cell took another Haybale_1.
      fullFrame = frame;
      if (ashvale::CameraManager* camera = ashvale::CameraManager::Instance()) {
        hasProbe = ashvale::CameraManager::ShakeHandler() != nullptr;
        // The resting position has to be read before the impact starts, as both shake checks
        // measure from it.
        beforeShake = camera->Position();
        shakeFrame = frame;
        ashvale::Tween::ShakeCamera_VerticalImpact();
      }
      chargesWhenFull = bush->SpawnChargesLeft();
      flowersWhenFull = flowers.size();
    }
    // Overwritten on each frame with a live bush, so the last such frame's values remain.
    chargesAtEnd = bush->SpawnChargesLeft();
    flowersAtEnd = Live("Dreamflower_1").size();
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // Removed ahead of the checks, since a failing ASSERT leaves the test at once.
  std::filesystem::remove_all(dir);

  ASSERT_GE(inLevelFrame, 0) << "the meadow was played";
  EXPECT_TRUE(spawnerFound) << "the bush's row gave it a spawner";
  ASSERT_GE(firstFlowerFrame, 0) << "the bush grew a flower";
  // A two-second pulse at 0.1 s a frame (the flower starts the frame after its pulse).
  EXPECT_GE(firstFlowerFrame - inLevelFrame, 19);
  // Two seconds are 20 frames, 21 with the later start; the range allows two frames either side of
  // that.
  EXPECT_LE(firstFlowerFrame - inLevelFrame, 23);
  EXPECT_TRUE(flowerNearBush) << "on a free cell within two cells of the bush, from the bush";
  EXPECT_EQ(chargesWhenFull, 2) << "one pulse spent one of three charges";
  // Without this, a fullFrame of -1 would pass the next check as 200 + 1 = 201 frames.
  ASSERT_GE(fullFrame, 0);
  // 60 frames are 6 s, three pulses of 2 s. With a flower as late as 23 frames in, the bush must
  // be live by frame 117.
  EXPECT_GE(options.frames.value() - fullFrame, 60) << "three more pulses on the full board";
  EXPECT_EQ(chargesAtEnd, 2) << "pulses on a full board cost nothing";
  EXPECT_EQ(flowersAtEnd, flowersWhenFull) << "and place nothing";
  EXPECT_TRUE(hasProbe);
  ASSERT_GE(shakeFrame, 0);
  EXPECT_GT(largestShake, 0.0f) << "the impact moved the camera";
  EXPECT_LE(largestShake, 0.075f);
  EXPECT_NEAR(afterShake.y, beforeShake.y, 1e-4f) << "and it came back";
  EXPECT_NEAR(afterShake.x, beforeShake.x, 1e-4f) << "a vertical impact";
  // The message is evaluated only on failure, so front() isn't called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
