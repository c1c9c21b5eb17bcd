// A level lost to its enemies, entered through the host's own start-up, where the player does
// nothing: the zomblins that the cave's spawns and onslaught waves bring darken the meadow cell by
// cell. Each dying cell shakes the camera a little; once the last one dies the level is lost, and
// since no living cell is left the defeat starts at its headline (no last onslaught comes, and so
// no long defeat rumble); then the camera fades out and the world map comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/Tween.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/tween/CameraFadeOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TweenRecorder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kLevel = "Level_Zomblin_2";

// The camera shakes started since the recorder was last read, by their amount and length.
struct Shakes {
  int landKilled = 0;  // 0.05 for 1 s
  int defeated = 0;    // 0.12 for 5 s
};

void CountShakes(std::size_t& seen, Shakes& shakes) {
  const auto& entries = platform::TweenRecorder::Entries();
  // The recorder keeps a bounded window; a cleared or rolled-over one starts again from its front.
  if (seen > entries.size()) seen = 0;
  for (std::size_t i = seen; i < entries.size(); ++i) {
    const platform::TweenRecorder::Entry& entry = entries[i];
    if (entry.event != platform::TweenRecorder::Event::Started || entry.kind != "ShakePosition" || entry.x != entry.y)
      continue;
    if (entry.x == 0.05f && entry.duration == 1.0f) ++shakes.landKilled;
    if (entry.x == 0.12f && entry.duration == 5.0f) ++shakes.defeated;
  }
  seen = entries.size();
}

TEST(ZomblinSiegeHost, TheZomblinsDarkenTheUnguardedMeadowAndTheDefeatFadesToTheWorldMap) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-zomblin-siege");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 1500;
  options.seed = 7;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = kLevel;

  std::size_t seen = 0;
  Shakes shakes;
  int livingAtStart = -1;
  int shakesBeforeDefeat = -1;
  int defeatedAt = -1, headlineAt = -1, leftAt = -1, mapAt = -1;
  float fadedTo = 0.0f;
  options.beforeFrame = [&](int frame) {
    CountShakes(seen, shakes);
    const ashvale::Game* game = ashvale::Game::Instance();
    if (!platform::Engine::Current() || !game) return;
    if (defeatedAt >= 0 && leftAt < 0 && ashvale::Game::GameState() != ashvale::GameStateID::InLevel) leftAt = frame;
    if (defeatedAt >= 0 && mapAt < 0 && ashvale::Game::GameState() == ashvale::GameStateID::WorldMap) mapAt = frame;
    if (mapAt >= 0) return;
    const ashvale::Level* level = game->CurrentLevel();
    if (!level || level->ID() != kLevel || !level->GetBoard()) return;
    if (livingAtStart < 0 && level->State() == ashvale::LevelStateID::Playing)
      livingAtStart = static_cast<int>(level->GetBoard()->LivingCells().size());
    if (defeatedAt < 0 && level->State() == ashvale::LevelStateID::Defeat) {
      defeatedAt = frame;
      shakesBeforeDefeat = shakes.landKilled;
    }
    if (defeatedAt >= 0 && headlineAt < 0)
      if (const platform::GameObject* headline = platform::Engine::Current()->Find("Headline_Defeat"))
        if (headline->activeInHierarchy()) headlineAt = frame;
    if (defeatedAt >= 0)
      if (const platform::CameraFadeOverlay* fade = ashvale::Tween::CameraFadeObject())
        fadedTo = std::max(fadedTo, fade->Amount());
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(log.Contains("Level Level_Zomblin_2: built fresh from its map"));
  EXPECT_TRUE(log.Contains("Enemy nexus: Zomblin_2_Root appears"));
  EXPECT_EQ(livingAtStart, 9) << "the whole meadow lives when play starts";
  ASSERT_GE(defeatedAt, 0) << "the zomblins darkened the meadow";
  // One small shake per dying cell (nine), and none of the defeat's rumble: the loss came with the
  // last living cell, so the defeat went straight to its headline.
  EXPECT_EQ(shakesBeforeDefeat, 9);
  EXPECT_EQ(shakes.defeated, 0);
  EXPECT_FALSE(log.Contains("the last onslaught brings"));
  // The headline after 6 s, the fade 5 s later over 5 s, and then the level is left for the world
  // map: 16 s in frames of 0.1 s, and up to a frame more for each of the three waits (a step acts on
  // the frame after its timer ran out) and one for the scene change.
  ASSERT_GE(headlineAt, 0) << "the defeat headline was shown";
  EXPECT_NEAR(headlineAt - defeatedAt, 60, 2);
  EXPECT_GT(fadedTo, 0.9f) << "the camera faded out before the world map";
  ASSERT_GE(leftAt, 0) << "the level was left";
  EXPECT_GE(leftAt - defeatedAt, 160);
  EXPECT_LE(leftAt - defeatedAt, 164);
  EXPECT_GE(mapAt, leftAt) << "the world map came after the defeat";
  EXPECT_TRUE(log.Contains("Level Level_Zomblin_2: lost (1 times); the level statistics are saved"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
