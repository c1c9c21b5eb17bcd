// Effects in the camp the host starts and plays: the merge of the content's touch script plays its
// burst, which removes itself; an effect sequence played through the factory in the running level
// plays its trails on the host's frames and reuses one pooled effect for all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/Component_ParticleEffects.h"
#include "board/Component_VFX.h"
#include "board/FXFactory.h"
#include "board/FXPool.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

std::size_t LiveMatchBursts(const platform::Engine& engine) {
  std::size_t count = 0;
  for (const auto* burst : engine.FindObjectsOfType<ashvale::Component_ParticleAutoKill>())
    count += burst->gameObject().Name() == "ParticleRoot_MatchLow(Clone)" ? 1 : 0;
  return count;
}

class EffectsHost : public ::testing::Test {
 protected:
  ~EffectsHost() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-effects");
  testing_support::LogCapture log;
};

TEST_F(EffectsHost, MergeBurstsRemoveThemselvesAndFactoryTrailsReuseOnePooledEffect) {
  ashvale::host::HostOptions options;
  options.dt = 0.05;
  options.frames = 700;
  options.dataDir = m_dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_merge.touch";

  std::size_t mostBursts = 0;
  std::size_t burstsAtEnd = 0;
  int playedAt = -1;
  bool factoryMade = false;
  std::size_t sparksMade = 0;
  std::size_t sparksIdle = 0;
  options.beforeFrame = [&](int frame) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    mostBursts = std::max(mostBursts, LiveMatchBursts(*engine));
    burstsAtEnd = LiveMatchBursts(*engine);
    const ashvale::Board* board = ashvale::GameBoardContext::CurrentBoard();
    if (!board || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    if (playedAt < 0) {
      // A sequence of three plays, half a second apart, at the board's centre.
      engine->RegisterTemplate("FX_TestSpark", [](platform::GameObject& go) { go.AddComponent<ashvale::Component_VFX>(); });
      ashvale::FXConfig step;
      step.fxPrefabName = "FX_TestSpark";
      step.numTrails = 3;
      step.trailsInterval = 0.5f;
      const auto played = ashvale::FXFactory::PlayFXSequence({step}, {board->CenterX(), board->CenterY(), 0.0f});
      EXPECT_TRUE(played.has_value() && played->effect != nullptr);
      playedAt = frame;
    } else if (frame == playedAt + 60) {  // 3 s later
      factoryMade = engine->Find(ashvale::FXFactory::k_objectName) != nullptr;
      sparksMade = ashvale::FXPool::InstancesMade("FX_TestSpark");
      sparksIdle = ashvale::FXPool::IdleCount("FX_TestSpark");
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_EQ(log.Count("Level Level_Home: Dreamflower_1 merged"), 1);
  EXPECT_GE(mostBursts, 1u) << "the merge played its burst";
  EXPECT_EQ(burstsAtEnd, 0u) << "and the burst removed itself";
  ASSERT_GE(playedAt, 0) << "the level was played";
  EXPECT_TRUE(factoryMade);
  EXPECT_EQ(sparksMade, 1u) << "three plays, one pooled effect";
  EXPECT_EQ(sparksIdle, 1u);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
