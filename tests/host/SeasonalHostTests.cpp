// A seasonal decoration on a level the host starts: the meadow's snow globe stands on its cell with
// its flakes inside it and its hat hidden; moved quickly, as when the player drags it, the globe
// reports a shake on the second and fourth of four moving frames, which stirs its flakes up.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/SeasonalDecorations.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/SeasonalDecorationTemplates.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The frame callback does all the watching: it finds the globe, samples its flakes while it rests,
// then moves it and records the shakes. It only fills the locals below, and the expectations read
// them once the host has returned.
TEST(SeasonalHost, TheMeadowsSnowGlobeIsStirredWhenItIsMovedQuickly) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-snowglobe");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  // Entering the level, the 40-frame rest and the five shake steps must all fit in these frames;
  // otherwise `shakes` ends up short and the last comparison fails.
  options.frames = 160;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Meadow_Bush_1";

  int inLevelFrame = -1;
  int shakeStart = -1;
  bool found = false;
  bool onCell = false;
  bool hatHidden = false;
  bool hatFound = false;
  int flakes = 0;
  bool flakesInside = true;
  std::vector<bool> shakes;
  // Handles are kept across frames instead of raw pointers and resolved again on each call, so an
  // object that has gone reads as null.
  platform::Handle<ashvale::DrawnObject> globeObject;
  platform::Handle<ashvale::SnowGlobeSnowSystem> globe;
  platform::Vector3 restingRoot;
  options.beforeFrame = [&](int frame) {
    if (!platform::Engine::Current() || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    if (inLevelFrame < 0) inLevelFrame = frame;
    // The search repeats each frame until an initialized globe turns up. There is no break, so the
    // last match would win.
    if (!globeObject.Get()) {
      for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects()) {
        ashvale::DrawnObject* object = handle.Get();
        if (object && object->IsInitialized() &&
            object->PrefabName() == ashvale::SeasonalDecorationTemplates::k_snowGlobePrefab)
          globeObject = object;
      }
      ashvale::DrawnObject* object = globeObject.Get();
      if (!object) return;
      found = true;
      onCell = object->GetMetaCell().has_value();
      globe = object->gameObject().GetComponentInChildren<ashvale::SnowGlobeSnowSystem>();
      for (platform::Transform* child : object->gameObject().transform().children()) {
        if (child->gameObject().Name() != ashvale::SeasonalDecorationTemplates::k_hatName) continue;
        hatFound = child->gameObject().GetComponent<ashvale::ChristmasHat>() != nullptr;
        hatHidden = !child->gameObject().activeInHierarchy();
      }
      // The resting position is taken before anything moves the globe, so that step 4 can put it
      // back exactly.
      restingRoot = object->Root().transform().position();
      return;
    }
    ashvale::SnowGlobeSnowSystem* system = globe.Get();
    ashvale::DrawnObject* object = globeObject.Get();
    if (!system || !object) return;
    // Once the level has run a while: four frames moving 0.03 to the right, then back home.
    if (shakeStart < 0 && frame >= inLevelFrame + 40) shakeStart = frame;
    if (shakeStart < 0) {
      // The count is overwritten every resting frame, so the last one before the shake is kept,
      // while one flake outside on any frame leaves `flakesInside` false for good.
      const auto particles = system->gameObject().GetComponentsInChildren<ashvale::SnowGlobeSnowParticle>();
      flakes = static_cast<int>(particles.size());
      for (const auto* flake : particles) {
        const platform::Vector3 at = flake->transform().localPosition();
        flakesInside = flakesInside && std::sqrt(at.x * at.x + at.y * at.y) < system->GlobeRadius() + 1e-4f;
      }
      return;
    }
    const int step = frame - shakeStart;
    // The callback runs before the frame, so a move made at step 0 is first seen at step 1. Moves
    // happen at steps 0 to 3 and their results are read at steps 1 to 4.
    if (step >= 1 && step <= 4) shakes.push_back(system->WasShaken);
    if (step < 4) {
      const platform::Vector3 at = object->Root().transform().position();
      object->SetRootPosition(at.x + 0.03f, at.y, at.z);
    } else if (step == 4) {
      object->SetRootPosition(restingRoot.x, restingRoot.y, restingRoot.z);
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // The directory is removed before the first ASSERT, which would leave the test early and skip
  // the removal.
  std::filesystem::remove_all(dir);

  ASSERT_GE(inLevelFrame, 0);
  ASSERT_TRUE(found) << "the meadow has its snow globe";
  EXPECT_TRUE(onCell);
  EXPECT_TRUE(hatFound);
  EXPECT_TRUE(hatHidden) << "the hat never shows";
  // With no flakes at all `flakesInside` would stay true, so this count gives the next check its
  // meaning.
  EXPECT_EQ(flakes, ashvale::SeasonalDecorationTemplates::k_flakeCount);
  EXPECT_TRUE(flakesInside) << "the flakes drift inside the globe";
  EXPECT_EQ(shakes, (std::vector<bool>{false, true, false, true})) << "shaken on the second and fourth moving frame";
  // The streamed message is evaluated only when the expectation fails, so `front()` is not called
  // on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
