// Small pieces around the fog and dead land: the map report of empty dead cells, the creation effect
// taken off objects restored from the save, and the dragon-house fog's decoration effect.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "board/Component_DeadFogDecoration.h"
#include "board/CustomCallServices.h"
#include "board/EventLevelReportManager.h"
#include "board/MapData.h"
#include "board/RemoveParticlesOnLoadFromSave.h"
#include "board/TiledTile.h"
#include "platform/engine/Transform.h"

namespace ashvale::board_test {
namespace {

// Of the four dead cells two are counted. (0,0) and (2,0) have ground, death and no entity; (1,0)
// has an entity and (0,1) has no ground.
TEST(EventLevelReportTest, TheMapReportCountsDeadGroundWithoutObjects) {
  testing_support::LogCapture log;
  MapData map(3, 2);
  map.Ground = TileLayer(3, 2);
  map.Death = TileLayer(3, 2);
  map.Entities = TileLayer(3, 2);
  // One tile serves all three layers, since the count asks whether a tile is there and not which
  // one it is.
  TiledTile tile;
  for (int x = 0; x < 3; ++x) map.Ground.Set(x, 0, &tile);
  for (int x = 0; x < 3; ++x) map.Death.Set(x, 0, &tile);
  map.Death.Set(0, 1, &tile);   // dead but no ground
  map.Entities.Set(1, 0, &tile);  // an object stands there
  std::vector<std::pair<std::string, std::pair<std::string, std::string>>> heard;
  // The listener list is shared by the whole program and the lambda holds a reference to the local
  // heard. It must be cleared before this test ends, or a later report would write into a dead
  // vector.
  EventLevelReportManager::ReportRegisteredEvent().emplace_back(
      [&heard](const std::string& level, const std::pair<std::string, std::string>& entry) {
        heard.emplace_back(level, entry);
      });
  EventLevelReportManager::ReportLevelData("Level_Test", map);
  EventLevelReportManager::ReportRegisteredEvent().clear();
  // One entry for the whole map, with the total as text, while the log names the single cells as
  // x, then "x", then y.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, "Level_Test");
  EXPECT_EQ(heard[0].second, (std::pair<std::string, std::string>{"Empty Cell Count", "2"}));
  EXPECT_TRUE(log.Contains("Found Empty cell at 0x0"));
  EXPECT_TRUE(log.Contains("Found Empty cell at 2x0"));
  EXPECT_FALSE(log.Contains("Found Empty cell at 1x0"));
}

class InLevelCalls : public CustomCallServices {
 public:
  // Lets a test choose between level and elsewhere; the decoration reads it through the context's
  // custom calls.
  bool InLevelState() const override { return inLevel; }
  bool inLevel = true;
};

class SmallComponentsTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    ChangeContext(*board, [this](BoardContext& context) { context.customCalls = calls; });
    // The template counts its own instances, so effects tells how many times the effect was really
    // made.
    engine.RegisterTemplate("ParticleRoot_FogCleared_DH_Decor", [this](platform::GameObject&) { ++effects; });
  }
  std::shared_ptr<InLevelCalls> calls = std::make_shared<InLevelCalls>();
  int effects = 0;
};

TEST_F(SmallComponentsTest, OnlyAnObjectFromTheSaveLosesItsCreationEffect) {
  for (const bool fromSave : {true, false}) {
    SCOPED_TRACE(fromSave ? "from the save" : "made new");
    DrawnObject* object = MakeObject("Chest_Test");
    // Set before the remover is added and before a frame runs, so the remover sees the final value
    // whenever it first looks.
    object->LoadedFromSave = fromSave;
    platform::GameObject* effect = engine.CreateGameObject("Sparkle", &object->gameObject().transform());
    auto* remover = object->gameObject().AddComponent<RemoveParticlesOnLoadFromSave>();
    remover->Owner = object;
    remover->ParticlesToRemove = effect;
    // The effect may be destroyed during the frames below. The handle then gives null, where the
    // plain pointer would dangle.
    const platform::Handle<platform::GameObject> effectHandle(effect);
    Frames(2);
    EXPECT_EQ(effectHandle.Get() != nullptr, !fromSave);
    EXPECT_EQ(object->gameObject().GetComponent<RemoveParticlesOnLoadFromSave>(), nullptr) << "it removes itself";
  }
  // Without its fields it goes at once and touches nothing.
  DrawnObject* object = MakeObject("Chest_Test");
  // Neither Owner nor ParticlesToRemove is set, so the component must cope with both being null
  // before it removes itself.
  object->gameObject().AddComponent<RemoveParticlesOnLoadFromSave>();
  Frames(1);
  EXPECT_EQ(object->gameObject().GetComponent<RemoveParticlesOnLoadFromSave>(), nullptr);
}

TEST_F(SmallComponentsTest, TheDecorationPlaysItsEffectAndHidesOnlyInALevel) {
  for (const bool inLevel : {true, false}) {
    SCOPED_TRACE(inLevel ? "in a level" : "elsewhere");
    calls->inLevel = inLevel;
    // The counter lives in the fixture and would otherwise carry the first round's effect into the
    // second.
    effects = 0;
    // The decoration hangs off a board object of the test's board.
    platform::GameObject* go = engine.CreateGameObject("Decor", &MakeObject("Fog_Holder")->transform());
    platform::GameObject* child = engine.CreateGameObject("Shrub", &go->transform());
    auto* decoration = go->AddComponent<Component_DeadFogDecoration>();
    Frames(1);
    EXPECT_FALSE(child->activeSelf()) << "hidden when made";
    decoration->Show(true);
    EXPECT_TRUE(child->activeSelf());
    decoration->PlayEffect();
    // 0.2 s after the call the decoration is still shown; three more frames make 0.5 s, by which
    // time the effect has played. The delay must therefore lie between these two times.
    Frames(2, 0.1);
    EXPECT_TRUE(go->activeSelf()) << "not before its delay";
    Frames(3, 0.1);
    EXPECT_EQ(effects, inLevel ? 1 : 0);
    // Outside a level the call leaves the decoration standing and makes no effect, so a wrong
    // state reading would show in both checks.
    EXPECT_EQ(go->activeSelf(), !inLevel);
    // This is the child's own flag. It stays set although the parent is hidden, so showing the
    // parent again would bring the shrub back as well.
    EXPECT_TRUE(child->activeSelf());
  }
}

}  // namespace
}  // namespace ashvale::board_test
