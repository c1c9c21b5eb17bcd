// Merge hints in the camp the host starts: left alone, the camp shows a hint (a hand on an object)
// once the first waits are over, and its background particles are the camp's. Wind loot in a level whose row names it: its first wave drifts in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <filesystem>

#include "TermsAccepted.h"
#include "board/Component_WindCarried.h"
#include "game/Game.h"
#include "game/LevelBackground.h"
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
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  ASSERT_GE(inLevelFrame, 0) << "the camp was played";
  ASSERT_GE(firstHandFrame, 0) << "a hint was shown";
  // 0.5 s and the 3 s delay after the controller started with the level's scene.
  EXPECT_GE(firstHandFrame - inLevelFrame, 0);
  EXPECT_LE(firstHandFrame - inLevelFrame, 100);
  EXPECT_EQ(ashvale::LevelBackgroundParticleManager::CurrentState(), ashvale::CurrentLevelState::Camp)
      << "the camp's background particles were chosen when its UI was ready";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

namespace {

// Wind loot in a level the host starts: the level's row names it, and its first wave drifts in.
TEST(WindLootHost, ALevelWithWindLootBlowsItsFirstWaveAcross) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-wind");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 500;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Grasslands_3";

  std::set<const ashvale::Component_WindCarried*> seen;
  float furthestDrift = 0.0f;
  std::map<const ashvale::Component_WindCarried*, float> startX;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    for (const auto* carried : engine->FindObjectsOfType<ashvale::Component_WindCarried>()) {
      seen.insert(carried);
      const float x = carried->transform().position().x;
      const auto [it, added] = startX.emplace(carried, x);
      furthestDrift = std::max(furthestDrift, x - it->second);
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(log.Contains("Level Level_Grasslands_3: state Playing"));
  EXPECT_GE(seen.size(), 2u) << "a wave is two or three items";
  EXPECT_GT(furthestDrift, 1.0f) << "carried to the right";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
