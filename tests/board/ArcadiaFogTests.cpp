// The realm level's arcane and relic fog: the arcane indicator's tooltip for 5 s of real time (closed
// by another arcane area's tap), the unlock through the dialog and the lock animation, relic fog
// hidden under arcane fog and revealed when it clears, the relic picture's fit, and wrong payloads.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "board/Component_ArcaneFogArea.h"
#include "board/Component_RelicFogArea.h"
#include "board/FogAreaTemplates.h"
#include "board/FogGoal.h"
#include "board/FogMap.h"
#include "board/FogServices.h"
#include "core/SystemEventsDataModels.h"
#include "net/SystemEventManager.h"
#include "ui/anim/StateAnimation.h"

namespace ashvale::board_test {
namespace {

// Characters used in the layer rows, mapped to the gids written into the map. A gid is the
// tileset's first gid plus the tile's id, so 'g' is tile 0 of Land.tsx, which starts at 1.
const std::map<char, int> kGround = {{'.', 0}, {'g', 1}};
// The test fog tileset: arcane groups A and B, relic group A.
const std::map<char, int> kFog = {{'.', 0}, {'a', 200}, {'b', 201}, {'r', 202}};

// A goal whose data is fixed at construction, apart from the public flag a test flips to complete
// it. Done and total follow from that flag, 0 of 1 or 1 of 1, so progress and completion cannot
// disagree.
class TestGoal : public FogGoal {
 public:
  TestGoal(FogGroupID group, FogGoalKind kind, int levelCount, std::string icon = {})
      : m_group(group), m_kind(kind), m_levelCount(levelCount), m_icon(std::move(icon)) {}
  FogGoalKind FogGoalType() const override { return m_kind; }
  FogGroupID FogGoalGroup() const override { return m_group; }
  bool FogGoalComplete() const override { return complete; }
  std::int32_t FogGoalDone() const override { return complete ? 1 : 0; }
  std::int32_t FogGoalTotal() const override { return 1; }
  std::int32_t FogGoalLevelCount() const override { return m_levelCount; }
  std::string FogGoalTextTerm() const override { return "Goals/Arcane"; }
  std::string FogGoalIconPrefabName() const override { return m_icon; }

  FogGroupID m_group;
  FogGoalKind m_kind;
  int m_levelCount;
  std::string m_icon;
  bool complete = false;
};

// Stands in for the game around the fog and logs cinematic, dialog and unlock calls as text in one
// list, so a test can check their order as well as their number.
class RealmFog : public FogServices {
 public:
  // The vector is copied but the goals are shared, so a goal completed later by the test is also
  // complete for whoever holds this result.
  std::vector<std::shared_ptr<FogGoal>> FogGoals() const override { return goals; }
  // Answers true for a single tip name, and only once a test has set the flag. It starts false,
  // which is the state in which the arcane unlock must play no cinematic.
  bool TomeTipEverShown(std::string_view tip) const override { return relicTipShown && tip == "Arcadia_RelicFog"; }
  void PlayFogUnlockCinematic(const platform::Vector3&) override { calls.emplace_back("Cinematic"); }
  void OpenRelicFogLockedDialog(const MatchObjectDefinition& relic) override {
    calls.push_back("RelicLocked " + relic.PrefabName);
  }
  void SendFogUnlockEvent(std::string_view group) override { calls.push_back("Unlocked " + std::string(group)); }
  std::vector<std::shared_ptr<FogGoal>> goals;
  std::vector<std::string> calls;
  bool relicTipShown = false;
};

// Passes events through a real queue while logging their types, so areas react as subscribers and
// a test can still count what was raised.
class QueueServices : public RecordingServices {
 public:
  void RaiseSystemEvent(SystemEventType type, BoxedValue data) override {
    // Logged before it is queued, so Raised also counts events that still wait for the queue's
    // next pass.
    raised.push_back(type);
    queue.RaiseEvent(type, std::move(data));
  }
  void SubscribeSystemEvent(SystemEventType type, BoardSystemEventListener listener) override {
    queue.Subscribe(type, std::move(listener));
  }
  void UnsubscribeSystemEvent(SystemEventType type, const BoardSystemEventListener& listener) override {
    queue.Unsubscribe(type, listener);
  }
  int Raised(SystemEventType type) const {
    int n = 0;
    for (const SystemEventType t : raised) n += t == type ? 1 : 0;
    return n;
  }
  SystemEventManager<SystemEventType> queue;
  std::vector<SystemEventType> raised;
};

// A 4 x 2 board of the realm level: arcane A over the top-left two cells, arcane B over the top-right
// two, relic A over the top-left cell (under arcane A); the bottom row is open.
class ArcadiaFogTest : public MapFixture {
 protected:
  // Order matters here: the level id, services, fog context, definitions, templates and goals must
  // all be in place before Build makes the fog areas. The realm id comes first because a relic fog
  // map exists only for that level.
  void SetUp() override {
    MapFixture::SetUp();
    level->id = Board::k_arcadiaLevelId;
    InstallServices(queue);
    ChangeContext(*board, [this](BoardContext& context) { context.fog = fog; });
    engine.resources().AddText("Levels/RealmFog", TilesetXml(256, 64,
                                                             {{0, {{"Fog", "Arcane_Fog_A"}}},
                                                              {1, {{"Fog", "Arcane_Fog_B"}}},
                                                              {2, {{"RelicFog", "Relic_Fog_A"}}}}));
    for (const char* name : {"ArcaneFog", "RelicFog"}) {
      auto definition = Define(name, 1, 1, false, false);
      // The definition is captured by value. Each template keeps its own shared pointer after the
      // loop variable is gone.
      engine.RegisterTemplate(name, [definition](platform::GameObject& go) {
        go.AddComponent<DrawnObject>()->SetDefinition(definition);
      });
    }
    Define(std::string(FogMap::k_arcaneFogAreaTemplate), 1, 1, false, false);
    Define(std::string(FogMap::k_relicFogAreaTemplate), 1, 1, false, false);
    // The relic goal below names this definition as its icon prefab, and the relic area's
    // RelicDefinition is expected to resolve to it.
    Define("Relic_Idol");
    FogAreaTemplates::RegisterFor(engine, board->Context());
    for (const char* name : {"ParticleRoot_FogCleared_ArcaneFog", "ParticleRoot_FogCleared_RelicFog"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
    arcaneA = std::make_shared<TestGoal>(FogGroupID::Arcane_Fog_A, FogGoalKind::ArcanePower, 3);
    arcaneB = std::make_shared<TestGoal>(FogGroupID::Arcane_Fog_B, FogGoalKind::ArcanePower, 5);
    relicA = std::make_shared<TestGoal>(FogGroupID::Relic_Fog_A, FogGoalKind::RelicDiscovery, 0, "Relic_Idol");
    fog->goals = {arcaneA, arcaneB, relicA};
    // Rows are written top first while y grows upwards, so the 'r' in the first row is cell (0,
    // 1).
    std::vector<LayerText> layers = {{"Ground", LayerRows({"gggg", "gggg"}, kGround)},
                                     {"Fog", LayerRows({"aabb", "...."}, kFog)},
                                     {"RelicFog", LayerRows({"r...", "...."}, kFog)}};
    // RealmFog.tsx starts at gid 200, so 'b' (201) is its tile 1, Arcane_Fog_B, and 'r' (202) is
    // tile 2, the relic group.
    engine.resources().AddText("Levels/Realm", MapXml({{"Land.tsx", 1}, {"RealmFog.tsx", 200}}, layers));
    Build(LoadMap("Realm"));
  }

  // Gives null when the group has no area or one of another type, so tests assert the result
  // before using it.
  Component_ArcaneFogArea* Arcane(FogGroupID group) {
    return dynamic_cast<Component_ArcaneFogArea*>(board->GetFogMap()->GetFogArea(group));
  }
  Component_RelicFogArea* Relic() {
    return dynamic_cast<Component_RelicFogArea*>(board->GetRelicFogMap()->GetFogArea(FogGroupID::Relic_Fog_A));
  }
  // Frames of 0.1 s, each with the event queue's pass.
  void Step(int frames) {
    // The queue runs before the frame, so an event raised just before Step is handled in its first
    // round, before time moves on.
    for (int i = 0; i < frames; ++i) {
      queue->queue.Update();
      Frames(1, 0.1);
    }
  }

  std::shared_ptr<QueueServices> queue = std::make_shared<QueueServices>();
  std::shared_ptr<RealmFog> fog = std::make_shared<RealmFog>();
  std::shared_ptr<TestGoal> arcaneA, arcaneB, relicA;
};

TEST_F(ArcadiaFogTest, ALockedArcaneAreasTooltipLastsFiveSecondsFromTheLastTap) {
  Component_ArcaneFogArea* a = Arcane(FogGroupID::Arcane_Fog_A);
  Component_ArcaneFogArea* b = Arcane(FogGroupID::Arcane_Fog_B);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->RequiredLevelText(), "3");
  EXPECT_EQ(a->CurrentState(), "Locked");
  EXPECT_TRUE(a->IndicatorVisible()) << "next to open land";
  // With the scale at zero, a wait measured in scaled time would never end, so the tooltip closing
  // below proves that it uses real time.
  engine.clock().SetTimeScale(0.0f);  // the tooltip's wait is real time

  a->Tapped();
  EXPECT_EQ(a->CurrentState(), "Tooltip") << "at once";
  // 30 frames are 3 s, short of the 5 s limit. The second tap must restart the wait, or the
  // tooltip would close 2 s into the next 45 frames.
  Step(30);
  a->Tapped();
  Step(45);
  EXPECT_EQ(a->CurrentState(), "Tooltip") << "7.5 s after the first tap, 4.5 s after the second";
  // Ten more frames make 5.5 s since the second tap, past the limit.
  Step(10);
  EXPECT_EQ(a->CurrentState(), "Locked");

  // A tap on B closes A's tooltip.
  a->Tapped();
  // Only 0.5 s here and 0.3 s after B's tap, so A cannot have closed by its own timeout.
  Step(5);
  b->Tapped();
  Step(3);
  EXPECT_EQ(a->CurrentState(), "Locked");
  EXPECT_EQ(b->CurrentState(), "Tooltip");
  EXPECT_FALSE(a->TooltipRoutineRunning());
  engine.clock().SetTimeScale(1.0f);
}

TEST_F(ArcadiaFogTest, AnUnlockedArcaneAreaOpensThroughItsLockAnimationAndRevealsTheRelicFogUnderIt) {
  Component_ArcaneFogArea* a = Arcane(FogGroupID::Arcane_Fog_A);
  Component_RelicFogArea* relic = Relic();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(relic, nullptr);
  EXPECT_EQ(relic->GetState(), Component_RelicFogArea::RelicFogState::HIDDEN);
  EXPECT_EQ(relic->CurrentState(), "Hidden");
  ASSERT_EQ(relic->Fog().size(), 1u);
  EXPECT_FALSE(relic->Fog().front().drawnObject->Root().activeSelf()) << "the arcane fog shows instead";
  ASSERT_NE(relic->RelicDefinition(), nullptr);
  EXPECT_EQ(relic->RelicDefinition()->PrefabName, "Relic_Idol");

  std::vector<FogGroupID> told;
  // The listener list is static and outlives the test, while the lambda refers to a local vector.
  // It has to be cleared before the test returns, so keep fatal assertions out of the lines
  // between here and the clear.
  Component_ArcaneFogArea::OnFogUnlocked().emplace_back([&told](FogGroupID group) { told.push_back(group); });
  // The flag is set before the area is told, so the goal already reads as complete when the area
  // handles the call.
  arcaneA->complete = true;
  a->GoalComplete();
  EXPECT_EQ(a->CurrentState(), "Unlocked");
  a->Tapped();  // the dialog (none here) finishes at once
  EXPECT_EQ(a->CurrentState(), "LockAnimation");
  // Listeners hear of the unlock at the tap, whereas the unlock event is sent only when the lock
  // animation ends.
  EXPECT_EQ(told, std::vector<FogGroupID>{FogGroupID::Arcane_Fog_A});
  EXPECT_TRUE(fog->calls.empty()) << "no cinematic before the relic tip was ever shown";
  a->Tapped();
  EXPECT_EQ(queue->Raised(SystemEventType::OnArcaneFogTapped), 1) << "taps wait for the lock animation";
  EXPECT_FALSE(a->InCompletionPhase());
  // 1.1 s, enough to finish the lock animation but not the clearing that follows it.
  Step(11);
  EXPECT_TRUE(a->InCompletionPhase()) << "the end of the lock animation starts the clearing";
  EXPECT_EQ(fog->calls, std::vector<std::string>{"Unlocked Arcadia_Arcane_Fog_A"});
  Step(8);
  // The cleared area has left the map, so the test looks it up by group and no longer uses the
  // pointer taken at the start.
  EXPECT_EQ(board->GetFogMap()->GetFogArea(FogGroupID::Arcane_Fog_A), nullptr);
  EXPECT_EQ(queue->Raised(SystemEventType::OnArcaneFogUnlocked), 1);
  Step(3);
  EXPECT_EQ(relic->GetState(), Component_RelicFogArea::RelicFogState::LOCKED);
  EXPECT_TRUE(relic->Fog().front().drawnObject->Root().activeSelf());
  EXPECT_GE(queue->Raised(SystemEventType::OnRelicFogRevealed), 1);
  Component_ArcaneFogArea::OnFogUnlocked().clear();

  // The relic area: locked, a tap opens the locked dialog; discovered, a tap unlocks it with the
  // cinematic and its lock animation clears it.
  relic->Tapped();
  EXPECT_EQ(fog->calls.back(), "RelicLocked Relic_Idol");
  relicA->complete = true;
  relic->GoalComplete();
  EXPECT_EQ(relic->GetState(), Component_RelicFogArea::RelicFogState::UNLOCKED);
  relic->Tapped();
  EXPECT_EQ(relic->GetState(), Component_RelicFogArea::RelicFogState::UNLOCKING_ANIMATE);
  // The tip flag is still false here, so it holds back the arcane cinematic but not the relic one.
  EXPECT_EQ(fog->calls.back(), "Cinematic");
  // 1.5 s covers both the lock animation and the clearing after it.
  Step(15);
  EXPECT_EQ(queue->Raised(SystemEventType::OnRelicFogUnlocked), 1);
  EXPECT_EQ(board->GetRelicFogMap()->GetFogArea(FogGroupID::Relic_Fog_A), nullptr);
  EXPECT_TRUE(board->GetRelicFogMap()->IsClearAt(0, 1));
}

TEST_F(ArcadiaFogTest, TheRelicPictureFitsItsFrame) {
  struct Case {
    float w, h, frameW, frameH, scale;
  };
  // The expected scale is half the ratio of frame side to picture side: 300 / 200 = 1.5 gives
  // 0.75, and 240 / 200 = 1.2 gives 0.6. An empty picture has no side to divide by and keeps scale
  // 1.
  const Case cases[] = {
      {200, 100, 300, 240, 0.75f},  // wider: the frame's width
      {100, 200, 300, 240, 0.6f},   // taller: the frame's height
      {0, 0, 300, 240, 1.0f},       // no picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_FLOAT_EQ(Component_RelicFogArea::RelicPictureScale(c.w, c.h, c.frameW, c.frameH), c.scale);
  }
}

TEST_F(ArcadiaFogTest, WrongPayloadsAreReportedAndIgnored) {
  Component_ArcaneFogArea* a = Arcane(FogGroupID::Arcane_Fog_A);
  ASSERT_NE(a, nullptr);
  queue->RaiseSystemEvent(SystemEventType::OnArcaneFogTapped, BoxedValue::Box(7));
  queue->RaiseSystemEvent(SystemEventType::OnRelicFogTapped, BoxedValue::Box(std::string("x")));
  // This payload has the type the relic event expects, so it adds no error: two from the arcane
  // event, one from the string and none from this make the three below.
  queue->RaiseSystemEvent(SystemEventType::OnRelicFogTapped,
                          BoxedValue::Box(SystemEventsDataModels::OnArcadiaFogTappedData(172, true)));
  Step(3);
  EXPECT_EQ(a->CurrentState(), "Locked");
  // Each arcane area (two) and the relic area hear the wrong payload of their event.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Incorrect data for OnArcaneFogTapped system event callback",
                                                    "Incorrect data for OnArcaneFogTapped system event callback",
                                                    "Incorrect data for OnRelicFogTapped system event callback"}));
}

}  // namespace
}  // namespace ashvale::board_test
