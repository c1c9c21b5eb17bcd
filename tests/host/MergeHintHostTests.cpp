// Merge hints in the camp the host starts: left alone, the camp shows a hint (a hand on an object)
// once the first waits are over.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

TEST(MergeHintHost, TheIdleCampShowsAHint) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-hints");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 600;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";

  int inLevelFrame = -1;
  int firstHandFrame = -1;
  options.beforeFrame = [&](int frame) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    if (inLevelFrame < 0) inLevelFrame = frame;
    platform::GameObject* controller = engine->Find("HintController");
    if (!controller || firstHandFrame >= 0) return;
    for (const platform::Transform* child : controller->transform().children())
      if (child->gameObject().GetComponent<platform::Animator>()) firstHandFrame = frame;
  };
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(inLevelFrame, 0) << "the camp was played";
  ASSERT_GE(firstHandFrame, 0) << "a hint was shown";
  // 0.5 s and the 3 s delay after the controller started with the level's scene.
  EXPECT_GE(firstHandFrame - inLevelFrame, 0);
  EXPECT_LE(firstHandFrame - inLevelFrame, 100);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
