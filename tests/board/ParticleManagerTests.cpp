// Looped particles: one effect per key (object id followed by the template name), a sibling of its
// target, removed by key, forgotten at a scene change; and the board's deadening cells and dying
// level reach them through the board's default services.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoardTestSupport.h"
#include "EffectsTestSupport.h"

namespace ashvale::board_test {
namespace {

// Drives the static effect registry directly, then through a board's cells. Effects are added and
// removed by key, and each step checks both the registry's count and what became of the effect
// object, since the two can part ways: an effect may leave the registry and live on, or be
// destroyed while its key is still known. Frames are run wherever a destruction has to take
// effect.
class ParticleManagerTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    engine.RegisterTemplate("ParticleRoot_Glow", [](platform::GameObject&) {});
  }
};

TEST_F(ParticleManagerTest, OneEffectPerKeyBesideItsTarget) {
  platform::GameObject* parent = engine.CreateGameObject("Root");
  platform::GameObject* target = engine.CreateGameObject("Target", &parent->transform());
  target->transform().SetPosition({2.0f, 3.0f, 0.0f});

  platform::GameObject* first = ParticleManager::AddLoopedParticlesTo("ParticleRoot_Glow", *target, "Cell[1,2]");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ParticleManager::GetKey("ParticleRoot_Glow", "Cell[1,2]"), "Cell[1,2]ParticleRoot_Glow");
  EXPECT_EQ(ParticleManager::Find("Cell[1,2]ParticleRoot_Glow"), first);
  EXPECT_EQ(first->transform().parent(), &parent->transform()) << "a sibling of the target";
  EXPECT_EQ(first->transform().position(), (platform::Vector3{2.0f, 3.0f, 0.0f}));
  // A second add under a live key hands back the running effect, so callers may repeat the call
  // without stacking copies; the count stays at one.
  EXPECT_EQ(ParticleManager::AddLoopedParticlesTo("ParticleRoot_Glow", *target, "Cell[1,2]"), first);
  EXPECT_EQ(ParticleManager::Count(), 1u);

  platform::GameObject* at = ParticleManager::AddLoopedParticlesAt("ParticleRoot_Glow", {5.0f, 0.0f, -5.0f}, "dying");
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->transform().parent(), nullptr);
  EXPECT_EQ(ParticleManager::Find("dying"), at) << "the key as it is";

  // An unknown key is ignored, leaving both effects registered.
  ParticleManager::RemoveLoopedParticlesFrom("ParticleRoot_Glow", "not-there", true);
  EXPECT_EQ(ParticleManager::Count(), 2u);
  ParticleManager::RemoveLoopedParticlesFrom("ParticleRoot_Glow", *target, "Cell[1,2]", false);
  EXPECT_EQ(ParticleManager::Find("Cell[1,2]ParticleRoot_Glow"), nullptr);
  // Taken before the frame runs, because the raw pointer cannot be used once the object is gone,
  // whereas the handle then tests false.
  const platform::Handle<platform::GameObject> removed(first);
  Frames(1);
  EXPECT_FALSE(removed) << "destroyed";

  ParticleManager::SceneChangeCleanup();
  EXPECT_EQ(ParticleManager::Count(), 0u);
  Frames(1);
  EXPECT_NE(engine.Find("ParticleRoot_Glow(Clone)"), nullptr) << "forgotten, not destroyed: the scene change destroys them";
}

TEST_F(ParticleManagerTest, AKeyWhoseEffectWasDestroyedElsewhereTakesANewOne) {
  platform::GameObject* first = ParticleManager::AddLoopedParticlesAt("ParticleRoot_Glow", {}, "k");
  ASSERT_NE(first, nullptr);
  engine.Destroy(first);
  Frames(1);
  // The count of one afterwards shows that the dead entry was replaced, not kept beside the new
  // one.
  platform::GameObject* second = ParticleManager::AddLoopedParticlesAt("ParticleRoot_Glow", {}, "k");
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(ParticleManager::Count(), 1u);
}

TEST_F(ParticleManagerTest, AMissingTemplateRegistersNothing) {
  EXPECT_EQ(ParticleManager::AddLoopedParticlesAt("ParticleRoot_Missing", {}, "k"), nullptr);
  EXPECT_EQ(ParticleManager::Count(), 0u);
}

// The board with its default services: the deadening meter's effect of a cell and the level-dying
// effect are the ParticleManager's.
class BoardLoopedParticlesTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    for (const char* name : {"ParticleRoot_TileDeadeningInProgress", "ParticleRoot_LevelIsDying"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
    InstallServices(std::make_shared<BoardServices>());
  }
  void TearDown() override {
    // The registry is static and would carry its entries into the next test, so it is emptied
    // before the fixture goes down.
    ParticleManager::SceneChangeCleanup();
    BoardFixture::TearDown();
  }
};

TEST_F(BoardLoopedParticlesTest, DeadeningCellsAndTheDyingLevelKeepTheirEffectsByKey) {
  BuildFullBoard(3, 1);
  Cell& cell = At(0, 0);
  cell.AddDeadeningProgress(0.25f, 5);
  platform::GameObject* meter = ParticleManager::Find("Cell[0,0]ParticleRoot_TileDeadeningInProgress");
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(meter->transform().parent(), cell.transform().parent());
  // Further progress on the same cell finds its key in use and adds no second meter.
  cell.AddDeadeningProgress(0.25f, 5);
  EXPECT_EQ(ParticleManager::Count(), 1u);
  // 200 frames at 1/60 s make about 3.33 s without new progress, enough for the meter to remove
  // its own effect.
  engine.RunFrames(200, 1.0 / 60.0);  // past the meter's 3 s time-out
  EXPECT_EQ(ParticleManager::Find("Cell[0,0]ParticleRoot_TileDeadeningInProgress"), nullptr);

  // Three cells with one made dead leave two, which meets this threshold and starts the level's
  // effect.
  Board::k_tilesLeftAtWhichToAddLevelDyingVFX = 2;
  At(0, 0).MakeDead(1);
  EXPECT_NE(ParticleManager::Find("levelDyingParticles2"), nullptr);
}

}  // namespace
}  // namespace ashvale::board_test
