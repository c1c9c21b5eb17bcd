// The fog of a built board: the fog objects and fog areas made from the map and the level's fog
// goals, the areas' indicators and visibility, taps, clearing cell by cell over frames (multi-cell
// objects at once), the premium land areas, a save in the middle of clearing, and which areas a
// touch finds.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "board/BaseFogArea.h"
#include "board/BoardSceneUtils.h"
#include "board/Component_BaseAnimTween.h"
#include "board/Component_FogArea.h"
#include "board/DrawnObject.h"
#include "board/FogAreaTemplates.h"
#include "board/FogGoal.h"
#include "board/FogMap.h"
#include "board/FogServices.h"
#include "board/ObjectTween.h"
#include "board/data/SaveData_Board.h"

namespace ashvale::board_test {
namespace {

const std::map<char, int> kGround = {{'.', 0}, {'g', 1}};
const std::map<char, int> kFog = {{'.', 0}, {'A', 81}, {'B', 82}, {'C', 83}, {'D', 84}, {'k', 85}};
const std::map<char, int> kEntities = {{'.', 0}, {'k', 100}};

// A fog goal whose progress the test sets.
class TestGoal : public FogGoal {
 public:
  TestGoal(FogGroupID group, FogGoalKind kind, int total) : m_group(group), m_kind(kind), total(total) {}

  FogGoalKind FogGoalType() const override { return m_kind; }
  FogGroupID FogGoalGroup() const override { return m_group; }
  bool FogGoalComplete() const override { return complete; }
  std::int32_t FogGoalDone() const override { return done; }
  std::int32_t FogGoalTotal() const override { return total; }
  std::int32_t FogGoalLevelCount() const override { return 0; }
  std::string FogGoalTextTerm() const override { return "Goals/Fog_DragonPower"; }

  FogGroupID m_group;
  FogGoalKind m_kind;
  int total;
  int done = 0;
  bool complete = false;
};

// The game's side of the fog, recorded.
class RecordingFog : public FogServices {
 public:
  std::vector<std::shared_ptr<FogGoal>> FogGoals() const override { return goals; }
  bool DidPurchasePremiumLand(std::int32_t tier) const override { return bought.count(tier) != 0; }
  void OpenPremiumLandDialog(bool complete, std::string_view storeType) override {
    calls.push_back(std::string("PremiumDialog ") + (complete ? "complete " : "open ") + std::string(storeType));
  }
  void OpenFogGoalInfoPanel(BaseFogArea& area) override {
    calls.push_back("GoalPanel " + FogGroupIDName(area.FogGroup()));
  }
  void PlaySound(FogSoundId sound, const platform::Vector3&) override {
    calls.push_back("Sound " + std::to_string(static_cast<int>(sound)));
  }
  void SendFogUnlockEvent(std::string_view group) override { calls.push_back("Unlocked " + std::string(group)); }
  void SendStoreFunnelEvent(std::string_view storeType, std::string_view type, std::string_view screen) override {
    calls.push_back("Funnel " + std::string(storeType) + " " + std::string(type) + " " + std::string(screen));
  }

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::vector<std::shared_ptr<FogGoal>> goals;
  std::set<int> bought;
  std::vector<std::string> calls;
};

// A 6 x 4 board of land, the lower-left 2 x 2 open; A (dragon power) over the top-left 2 x 2, B
// (premium land, tier 2) over columns 2 and 3, C (dragon power) over columns 4 and 5, touching no
// open land. A 2 x 2 object anchored at (1, 2) reaches from A into B.
class FogAreaTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    engine.resources().AddText("Levels/FogTestObjects", TilesetXml(512, 64, {{0, {{"prefab", "Big_2x2"}}}}));
    for (const char* name : {"Fog_Purple", "Fog_Gold"}) {
      auto definition = Define(name, 1, 1, false, false);
      engine.RegisterTemplate(name, [definition](platform::GameObject& go) {
        go.AddComponent<DrawnObject>()->SetDefinition(definition);
      });
    }
    auto big = Define("Big_2x2", 2, 2);
    engine.RegisterTemplate("Big_2x2",
                            [big](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(big); });
    Define(std::string(FogMap::k_fogAreaTemplate), 1, 1, false, false);
    FogAreaTemplates::RegisterFor(engine, board->Context());
    for (const char* name : {"ParticleRoot_FogCleared", "ParticleRoot_PremiumFogCleared"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});

    goalA = std::make_shared<TestGoal>(FogGroupID::A, FogGoalKind::DragonPower, 5);
    goalB = std::make_shared<TestGoal>(FogGroupID::B, FogGoalKind::PremiumLand2, 1);
    goalC = std::make_shared<TestGoal>(FogGroupID::C, FogGoalKind::DragonPower, 10);
    fog->goals = {goalA, goalB, goalC};
    ChangeContext(*board, [this](BoardContext& context) { context.fog = fog; });

    std::vector<LayerText> layers = {
        {"Ground", LayerRows({"gggggg", "gggggg", "gggggg", "gggggg"}, kGround)},
        {"Fog", LayerRows({"AABBCC", "AABBCC", "..BBCC", "..BBCC"}, kFog)},
        {"Entities", LayerRows({"......", ".k....", "......", "......"}, kEntities)},
    };
    engine.resources().AddText("Levels/Fogged", MapXml({{"Land.tsx", 1}, {"Fog.tsx", 81}, {"FogTestObjects.tsx", 100}},
                                                      layers));
    map = LoadMap("Fogged");
  }

  const FogMap& Fog() const { return *board->GetFogMap(); }
  Component_FogArea* Area(FogGroupID group) const {
    return dynamic_cast<Component_FogArea*>(board->GetFogMap()->GetFogArea(group));
  }
  // Fogged cells, top row first.
  std::string FogText() const {
    std::string text;
    for (std::int32_t y = board->HeightInCells() - 1; y >= 0; --y) {
      for (std::int32_t x = 0; x < board->WidthInCells(); ++x) {
        const FogGroupID group = Fog().GetFogGroupId(x, y);
        text += group == FogGroupID::NONE ? (board->GetCell(x, y) ? '#' : '.') : FogGroupIDName(group)[0];
      }
      text += y == 0 ? "" : "/";
    }
    return text;
  }

  // A touch where the area's object is drawn finds that object (by its hit box).
  bool TouchFinds(FogGroupID group) const {
    const BaseFogArea* area = Fog().GetFogArea(group);
    const DrawnObject* object = area ? area->AreaObject() : nullptr;
    if (!object) return false;
    const platform::Vector3 at = object->DrawnObjectPosition();
    for (const DrawnObject* hit : BoardSceneUtils::GetObjectsUnderWorldPoint(at.x, at.y))
      if (hit == object) return true;
    return false;
  }

  void CompleteGoal(TestGoal& goal) {
    goal.done = goal.total;
    goal.complete = true;
    if (BaseFogArea* area = Fog().GetFogArea(goal.m_group)) area->GoalComplete();
  }

  std::shared_ptr<RecordingFog> fog = std::make_shared<RecordingFog>();
  std::shared_ptr<TestGoal> goalA, goalB, goalC;
  std::shared_ptr<MapData> map;
};

TEST_F(FogAreaTest, ABuiltBoardHasAFogObjectPerFoggedCellAndOneAreaPerGroup) {
  Build(map);
  EXPECT_EQ(FogText(), "AABBCC/AABBCC/##BBCC/##BBCC");
  ASSERT_EQ(Fog().FogAreas().Count(), 3);
  for (const auto& [group, count] : std::vector<std::pair<FogGroupID, std::size_t>>{
           {FogGroupID::A, 4}, {FogGroupID::B, 8}, {FogGroupID::C, 8}}) {
    SCOPED_TRACE(FogGroupIDName(group));
    const Component_FogArea* area = Area(group);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Fog().size(), count);
    EXPECT_EQ(area->Goal(), Fog().FogGoalOf(group));
    for (const auto& ref : area->Fog()) {
      ASSERT_NE(ref.drawnObject.Get(), nullptr);
      EXPECT_TRUE(ref.drawnObject.Get()->Definition()->IsFog);
      EXPECT_EQ(ref.drawnObject.Get()->PrefabName(), group == FogGroupID::B ? "Fog_Gold" : "Fog_Purple");
    }
  }
  // Fogged land is not made; the area sits at the mean of its cells' centres, 0.4 higher.
  EXPECT_EQ(board->GetCell(0, 2), nullptr);
  const platform::Vector2 centre = Board::MapGridToWorld(1.0f, 3.0f);
  EXPECT_NEAR(Area(FogGroupID::A)->AreaObject()->X(), centre.x, 1e-4);
  EXPECT_NEAR(Area(FogGroupID::A)->AreaObject()->Y(), centre.y + BaseFogArea::k_verticalNudge, 1e-4);

  // Neighbours across group borders; A and B touch open land, C only fog, but B is premium.
  const auto neighbours = [&](FogGroupID group) {
    std::string names;
    for (const auto& [other, area] : Area(group)->Neighbors()) names += FogGroupIDName(other);
    return names;
  };
  EXPECT_EQ(neighbours(FogGroupID::A), "B");
  EXPECT_EQ(neighbours(FogGroupID::B), "AC");
  EXPECT_EQ(neighbours(FogGroupID::C), "B");
  EXPECT_TRUE(Area(FogGroupID::A)->IndicatorVisible());
  EXPECT_TRUE(Area(FogGroupID::B)->IndicatorVisible());
  EXPECT_FALSE(Area(FogGroupID::C)->IndicatorVisible());

  // The queries.
  EXPECT_EQ(Fog().GetFogAreaAt(0, 3), Area(FogGroupID::A));
  EXPECT_EQ(Fog().GetFogAreaAt(0, 0), nullptr);
  EXPECT_EQ(Fog().GetFogAreaAt(-1, 0), nullptr);
  EXPECT_FALSE(Fog().FoggedAt(-1, 0));
  EXPECT_TRUE(Fog().IsClearAt(-1, 0));
  EXPECT_EQ(Fog().GetPremiumFogArea2(), Area(FogGroupID::B));
  EXPECT_EQ(Fog().GetPremiumFogArea(), nullptr);
  EXPECT_EQ(Fog().GetPremiumFogArea3(), nullptr);
  EXPECT_EQ(Fog().GetFogGoalId(FogGroupID::Key_B), FogGoalKind::CloudDungeon);
  EXPECT_EQ(Fog().GetFogAreaPrefab(FogGroupID::Key_B), FogMap::k_cloudDungeonFogAreaTemplate);
  EXPECT_EQ(Fog().GetFogAreaPrefab(FogGroupID::A), FogMap::k_fogAreaTemplate);
}

TEST_F(FogAreaTest, TheIndicatorFollowsItsGoal) {
  Build(map);
  Component_FogArea& area = *Area(FogGroupID::A);
  EXPECT_EQ(area.GoalText(), "Goals/Fog_DragonPower 0 / 5");
  EXPECT_TRUE(area.InfoIconShown());
  EXPECT_FALSE(area.ExclamationIconShown());
  ASSERT_TRUE(area.ProgressMeterValue().has_value());

  goalA->done = 3;
  area.UpdateVisualState();
  EXPECT_EQ(area.GoalText(), "Goals/Fog_DragonPower 3 / 5");
  EXPECT_FLOAT_EQ(*area.ProgressMeterValue(), 0.6f);
  // A tap before the goal is met opens the goal's panel and opens nothing.
  area.Tapped();
  EXPECT_EQ(fog->Count("GoalPanel A"), 1);
  EXPECT_FALSE(area.InCompletionPhase());

  CompleteGoal(*goalA);
  EXPECT_FALSE(area.InfoIconShown());
  EXPECT_TRUE(area.ExclamationIconShown());
  EXPECT_TRUE(area.Pulsing());
  EXPECT_TRUE(area.TapToUnlockShown());
  EXPECT_FALSE(area.GoalTextShown());
  EXPECT_FALSE(area.ProgressMeterValue().has_value()) << "a complete area has no meter";
  EXPECT_EQ(fog->Count("Sound 42"), 1);
}

TEST_F(FogAreaTest, TheIndicatorPulsesOnlyOnceItsGoalIsComplete) {
  Build(map);
  Component_FogArea& area = *Area(FogGroupID::A);
  Component_GameObjBaseAnimTween* pulser = area.TweenPulser.Get();
  ASSERT_NE(pulser, nullptr) << "the area's template carries its pulse";
  engine.RunFrames(10, 1.0 / 60.0);
  EXPECT_FALSE(pulser->AnimationPlaying()) << "an open goal: no pulse";
  CompleteGoal(*goalA);
  EXPECT_TRUE(pulser->enabled());
  engine.RunFrames(1, 1.0 / 60.0);
  EXPECT_TRUE(pulser->AnimationPlaying());
  EXPECT_TRUE(ObjectTween::IsPlaying(pulser->gameObject(), "BaseAnimTween_Scale")) << "it breathes in scale";
}

TEST_F(FogAreaTest, ATapOnACompletedAreaClearsItCellByCellAtThePaceAndABigObjectAtOnce) {
  Build(map);
  Component_FogArea& areaA = *Area(FogGroupID::A);
  CompleteGoal(*goalA);
  areaA.Tapped();
  ASSERT_TRUE(areaA.InCompletionPhase());
  EXPECT_EQ(fog->Count("Unlocked A"), 1);
  EXPECT_TRUE(Fog().IsInCompletionPhase(0, 3));
  EXPECT_FALSE(Fog().IsInCompletionPhase(2, 3));

  // 60 frames a second: nothing before 0.2 s, then one cell, in the order added (column by column,
  // bottom up).
  Frames(11);
  EXPECT_EQ(FogText(), "AABBCC/AABBCC/##BBCC/##BBCC");
  Frames(2);
  EXPECT_EQ(FogText(), "AABBCC/#ABBCC/##BBCC/##BBCC");
  EXPECT_EQ(level->appeared, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}}));
  // A tap while clearing changes nothing.
  areaA.Tapped();
  EXPECT_EQ(fog->Count("Unlocked A"), 1);
  Frames(11);
  EXPECT_EQ(FogText(), "AABBCC/#ABBCC/##BBCC/##BBCC");
  Frames(2);
  EXPECT_EQ(FogText(), "#ABBCC/#ABBCC/##BBCC/##BBCC");

  // (1, 2) anchors the 2 x 2 object: its other three cells open in the same step, two of them B's,
  // and the object is made on the opened land. That was A's last cell: the area goes.
  Frames(13);
  EXPECT_EQ(FogText(), "###BCC/###BCC/##BBCC/##BBCC");
  const Cell* anchor = board->GetCell(1, 2);
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(anchor->Occupant(), nullptr);
  EXPECT_EQ(anchor->Occupant()->PrefabName(), "Big_2x2");
  EXPECT_EQ(board->GetCell(2, 3)->Occupant(), anchor->Occupant());
  EXPECT_EQ(Fog().GetFogArea(FogGroupID::A), nullptr);
  EXPECT_FALSE(Fog().FogAreas().ContainsKey(FogGroupID::A));
  EXPECT_EQ(Area(FogGroupID::B)->Fog().size(), 6u) << "B lost the object's two cells";
  // One clearing sound per step: the object's cells open silently.
  EXPECT_EQ(fog->Count("Sound 43"), 3);
}

TEST_F(FogAreaTest, ASaveWhileClearingRestoresThePartlyOpenedFogAndATapFinishesIt) {
  Build(map);
  CompleteGoal(*goalA);
  Area(FogGroupID::A)->Tapped();
  Frames(13);
  ASSERT_EQ(FogText(), "AABBCC/#ABBCC/##BBCC/##BBCC");

  const BoardLoadSource save = SaveAndReload();
  NewBoard();
  level->appeared.clear();
  Build(map, &save);
  EXPECT_EQ(FogText(), "AABBCC/#ABBCC/##BBCC/##BBCC");
  Component_FogArea* areaA = Area(FogGroupID::A);
  ASSERT_NE(areaA, nullptr);
  EXPECT_EQ(areaA->Fog().size(), 3u);
  EXPECT_FALSE(areaA->InCompletionPhase()) << "clearing starts again with a tap";
  EXPECT_TRUE(areaA->ExclamationIconShown());
  // The area of the old board stops with its fog map: it opens nothing on the new board.
  Frames(30);
  EXPECT_EQ(FogText(), "AABBCC/#ABBCC/##BBCC/##BBCC");

  areaA->Tapped();
  Frames(26);
  EXPECT_EQ(FogText(), "###BCC/###BCC/##BBCC/##BBCC");
  EXPECT_EQ(Fog().GetFogArea(FogGroupID::A), nullptr);
  ASSERT_NE(board->GetCell(1, 2)->Occupant(), nullptr);
}

// A premium area, by its goal and the purchase of its tier.
struct PremiumCase {
  const char* name;
  bool complete;
  bool bought;
  std::vector<std::string> calls;
  bool clears;
};

TEST_F(FogAreaTest, APremiumAreaOpensItsDialogOrClearsOnceBought) {
  const std::vector<PremiumCase> cases = {
      {"open goal", false, false, {"PremiumDialog open premium_land_2"}, false},
      {"complete, not bought",
       true,
       false,
       {"PremiumDialog complete premium_land_2", "Funnel premium_land_2 itemClicked camp",
        "Funnel premium_land_2 storeOpen camp"},
       false},
      {"complete and bought", true, true, {"Sound 42", "Unlocked B"}, true},
  };
  for (const PremiumCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewBoard();
    goalB->complete = c.complete;
    fog->bought.clear();
    if (c.bought) fog->bought.insert(2);
    Build(map);
    Component_FogArea& areaB = *Area(FogGroupID::B);
    fog->calls.clear();
    areaB.Tapped();
    EXPECT_EQ(fog->calls, c.calls);
    EXPECT_EQ(areaB.InCompletionPhase(), c.clears);
  }
}

TEST_F(FogAreaTest, AHiddenAreaShowsOnceANeighbourHasCleared) {
  Build(map);
  ASSERT_FALSE(Area(FogGroupID::C)->IndicatorVisible());
  fog->bought.insert(2);
  goalB->complete = true;
  Area(FogGroupID::B)->Tapped();
  Frames(8 * 13 + 2);
  EXPECT_EQ(Fog().GetFogArea(FogGroupID::B), nullptr);
  EXPECT_EQ(FogText(), "AA##CC/AA##CC/####CC/####CC");
  EXPECT_TRUE(Area(FogGroupID::C)->IndicatorVisible());
}

// A touch finds an area's object only while its indicator is shown and it is not clearing: the
// hidden area C takes none until the premium area B, shown from the start, has cleared beside it,
// and B takes none once it clears.
TEST_F(FogAreaTest, OnlyAShownAreaThatIsNotClearingTakesATouch) {
  Build(map);
  ASSERT_FALSE(Area(FogGroupID::C)->IndicatorVisible());
  EXPECT_FALSE(TouchFinds(FogGroupID::C)) << "hidden";
  EXPECT_TRUE(TouchFinds(FogGroupID::B)) << "premium, always shown";
  fog->bought.insert(2);
  goalB->complete = true;
  Area(FogGroupID::B)->Tapped();
  ASSERT_TRUE(Area(FogGroupID::B)->InCompletionPhase());
  EXPECT_FALSE(TouchFinds(FogGroupID::B)) << "clearing";
  Frames(8 * 13 + 2);
  ASSERT_TRUE(Area(FogGroupID::C)->IndicatorVisible());
  EXPECT_TRUE(TouchFinds(FogGroupID::C)) << "shown beside the open land";
}

// In the camp's dragon house the fog is the land itself shown dead, and the areas open one after
// another in group order: a completed area while it has fog, then the first one not completed.
TEST_F(FogAreaTest, TheDragonHouseShowsItsAreasOneAfterAnotherInGroupOrder) {
  MatchGameContext game;
  game.inADragonHouseArea = [] { return true; };
  InstallGameContext(game);
  Define(std::string(FogMap::k_dragonHouseFogAreaTemplate), 1, 1, false, false);
  FogAreaTemplates::RegisterFor(engine, board->Context());
  engine.RegisterTemplate("ParticleRoot_FogCleared_DH_Ground", [](platform::GameObject&) {});
  goalA->complete = true;
  Build(map);

  Component_FogArea* areaA = Area(FogGroupID::A);
  ASSERT_NE(areaA, nullptr);
  ASSERT_EQ(areaA->Fog().size(), 4u);
  const BaseFogArea::FogRef& first = areaA->Fog().front();
  EXPECT_EQ(first.drawnObject.Get(), nullptr) << "a ground cell shown as dead fog";
  ASSERT_NE(first.object.Get(), nullptr);
  const Cell* shown = first.object.Get()->GetComponent<Cell>();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Dead());
  EXPECT_TRUE(areaA->IndicatorVisible());
  EXPECT_TRUE(Area(FogGroupID::B)->IndicatorVisible());
  EXPECT_FALSE(Area(FogGroupID::C)->IndicatorVisible());

  // B completes; the next pass (when an area goes) shows C. A clears and goes.
  goalB->complete = true;
  areaA->Tapped();
  Frames(4 * 13 + 2);
  EXPECT_EQ(Fog().GetFogArea(FogGroupID::A), nullptr);
  EXPECT_TRUE(Area(FogGroupID::C)->IndicatorVisible());
}

// A cloud-dungeon group has no goal: its area is keyed, and it opens once its keyhole is unlocked,
// also when the key was placed before the save.
TEST_F(FogAreaTest, ACloudDungeonAreaOpensWhenItsKeyholeIsUnlocked) {
  auto fogDefinition = Define("Fog_Cloud_Dungeon", 1, 1, false, false);
  engine.RegisterTemplate("Fog_Cloud_Dungeon", [fogDefinition](platform::GameObject& go) {
    go.AddComponent<DrawnObject>()->SetDefinition(fogDefinition);
  });
  Define(std::string(FogMap::k_cloudDungeonFogAreaTemplate), 1, 1, false, false);
  FogAreaTemplates::RegisterFor(engine, board->Context());
  engine.RegisterTemplate("ParticleRoot_FogCleared_CloudDungeon", [](platform::GameObject&) {});
  engine.resources().AddText("Levels/Dungeon", MapXml({{"Land.tsx", 1}, {"Fog.tsx", 81}},
                                                      {{"Ground", LayerRows({"ggg"}, kGround)},
                                                       {"Fog", LayerRows({"..k"}, kFog)}}));
  Build(LoadMap("Dungeon"));
  Component_FogArea* area = Area(FogGroupID::Key_A);
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->IsKeyedFog());
  EXPECT_EQ(area->Goal(), nullptr);
  EXPECT_EQ(area->GoalText(), "");
  EXPECT_FALSE(area->InCompletionPhase()) << "no keyhole of the group is unlocked";

  Cell& keyhole = At(0, 0);
  keyhole.IsKeyhole = true;
  keyhole.KeyedFogGroupId = FogGroupID::Key_A;
  keyhole.IsUnlocked = true;
  board->GetFogMap()->SetVisibilityOfFogUI();
  EXPECT_TRUE(area->InCompletionPhase());
  EXPECT_FALSE(area->SpriteRendererOn());
  Frames(13);
  EXPECT_TRUE(Fog().IsClearAt(2, 0));
  EXPECT_NE(board->GetCell(2, 0), nullptr);
  EXPECT_EQ(Fog().GetFogArea(FogGroupID::Key_A), nullptr);
}

TEST_F(FogAreaTest, AGroupWithoutAFogGoalStaysClosedWithAWarning) {
  fog->goals = {goalA, goalB};
  Build(map);
  EXPECT_EQ(Fog().GetFogArea(FogGroupID::C), nullptr);
  EXPECT_TRUE(Fog().FoggedAt(4, 0));
  EXPECT_EQ(log.Count("the fog group C has no fog goal of a fog kind; its cells stay fogged."), 1);
}

}  // namespace
}  // namespace ashvale::board_test
