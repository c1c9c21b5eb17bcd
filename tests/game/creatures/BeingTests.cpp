// Beings on a content level, frame-stepped through the engine: the arrival tolerances of each walk,
// wandering near home, carrying an object to a free block next to alike objects, and what happens to
// a carried object when its carrier is destroyed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../InputSessionTestSupport.h"
#include "board/Component_RotatesWithMovement.h"
#include "board/MetaCell.h"
#include "game/creatures/Being.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/DragonIntent.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"

namespace ashvale::game_test {
namespace {

// A being whose per-frame behaviour is one of the being's steps, as a subclass runs them.
class TestBeing : public Being {
 public:
  enum class Mode { None, Wander, Carry, Step };
  Mode mode = Mode::None;
  std::function<void(TestBeing&)> step;
  int drops = 0;
  bool lastDropForced = false;

  void SetHome(DrawnObject& home) { m_beingHomeObject = platform::Handle<DrawnObject>(&home); }
  void SetActionTargetTo(DrawnObject& target) { m_actionTarget = platform::Handle<DrawnObject>(&target); }
  void SetDropBlock(const MetaCell& block) { m_metaCellToTravelTo = block; }
  void SetDestination(const platform::Vector2& point) { m_travelDestination = point; }
  void JustDroppedCarryItem(DrawnObject& /*carryItem*/, bool forced) override {
    ++drops;
    lastDropForced = forced;
  }

 protected:
  void Update() override {
    DrawnObject::Update();
    switch (mode) {
      case Mode::Wander:
        BeingUpdate_Wander();
        break;
      case Mode::Carry:
        BeingUpdate_DropItem();
        break;
      case Mode::Step:
        if (step) step(*this);
        break;
      case Mode::None:
        break;
    }
  }
};

class CreatureServices : public SessionServices {
 public:
  bool changingScenes = false;
  bool IsChangingScenes() const override { return changingScenes; }
};

float Distance(const platform::Vector2& a, const platform::Vector2& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

class BeingSession : public InputSessionFixture {
 protected:
  struct IntPoint {
    int x = 0;
    int y = 0;
  };
  static constexpr const char* kDragon = "Dragon_Verdant_1";

  void SetUp() override {
    InputSessionFixture::SetUp();
    creatureServices = std::make_shared<CreatureServices>();
    services = creatureServices;
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    CreatureSceneTemplates::RegisterFor(engine);
    Define("Pebble");
    Define("HomeStump", false);
    LoadLevel("Level_Home");
    SetHomeArea(true);
  }

  void SetHomeArea(bool home) {
    auto context = std::make_shared<BoardContext>(board->Context());
    auto data = std::make_shared<MatchDataContext>(context->Data());
    data->game.inAHomeArea = [home] { return home; };
    context->data = std::move(data);
    board->SetContext(std::move(context));
  }

  // An empty living cell whose four neighbours are empty living cells too, searched from (fromX, fromY).
  std::optional<IntPoint> FreeSpot(int fromX = 0, int fromY = 0) const {
    for (int x = fromX; x < board->WidthInCells(); ++x) {
      for (int y = fromY; y < board->HeightInCells(); ++y) {
        bool free = true;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const Cell* cell = board->GetCell(x + dx, y + dy);
          free = free && cell != nullptr && !cell->Dead() && !MetaCell(*board, x + dx, y + dy, 1, 1).Occupied() &&
                 MetaCell(*board, x + dx, y + dy, 1, 1).HasCell();
        }
        if (free) return IntPoint{x, y};
      }
    }
    return std::nullopt;
  }

  TestBeing* PlaceBeing(const platform::Vector2& at) {
    platform::GameObject* object = engine.CreateGameObject(kDragon);
    object->AddComponent<Component_RotatesWithMovement>();
    auto* being = object->AddComponent<TestBeing>();
    being->SetBoard(*board);
    being->SetDefinition(MatchObjectDefinition::Definitions[kDragon]);
    being->SetRootPosition(at);
    being->MainInitialization();
    return being;
  }

  // Runs frames of dt until the condition holds (at most maxFrames); the frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames, double dt = kFrame) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      engine.RunFrames(1, dt);
      ++frames;
    }
    return frames;
  }

  std::shared_ptr<CreatureServices> creatureServices;
};

// The distance at which each walk counts as arrived: the action target at 0.4 plus one frame's step
// (the being stays put that frame), a drop block and a wander point at exactly one step (the being is
// placed on the point), the attack position at 0.5.
TEST_F(BeingSession, ArrivalTolerancesOfEachWalk) {
  const auto spot = FreeSpot(2, 2);
  ASSERT_TRUE(spot);
  DrawnObject* stump = Place("HomeStump", spot->x, spot->y);
  ASSERT_NE(stump, nullptr);
  const MetaCell block(*board, spot->x + 1, spot->y, 1, 1);
  const auto* dragon = MatchObjectDefinition::Definitions[kDragon]->AsMonsterDef();
  ASSERT_NE(dragon, nullptr);
  const float frame = static_cast<float>(kFrame);
  const float walkStep = dragon->WalkSpeed() * frame;
  const float carryStep = dragon->CarrySpeed() * frame;
  const float wanderStep = dragon->WalkSpeed() * BeingDefinition::k_WanderSpeedFactor * frame;
  constexpr float kMargin = 0.003f;

  enum class Walk { ActionTarget, DropBlock, WanderPoint, AttackPosition };
  struct Case {
    const char* name;
    Walk walk;
    float distance;
    bool arrives;
    float stepIfNot;
  };
  const Case cases[] = {
      {"action target inside 0.4 plus a step", Walk::ActionTarget, 0.4f + walkStep - kMargin, true, walkStep},
      {"action target beyond 0.4 plus a step", Walk::ActionTarget, 0.4f + walkStep + kMargin, false, walkStep},
      {"drop block inside one step", Walk::DropBlock, carryStep - kMargin, true, carryStep},
      {"drop block beyond one step", Walk::DropBlock, carryStep + kMargin, false, carryStep},
      {"drop block at 0.4 is no arrival", Walk::DropBlock, 0.4f, false, carryStep},
      {"wander point inside one step", Walk::WanderPoint, wanderStep - kMargin, true, wanderStep},
      {"wander point beyond one step", Walk::WanderPoint, wanderStep + kMargin, false, wanderStep},
      {"attack position inside 0.5", Walk::AttackPosition, 0.5f - kMargin, true, walkStep},
      {"attack position beyond 0.5", Walk::AttackPosition, 0.5f + kMargin, false, walkStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Vector2 goal;
    switch (c.walk) {
      case Walk::ActionTarget: goal = stump->Position2D(); break;
      case Walk::DropBlock: goal = block.Center(); break;
      case Walk::WanderPoint: goal = block.Center() + platform::Vector2{0.25f, 0.5f}; break;
      case Walk::AttackPosition: goal = stump->Position2D() + platform::Vector2{-2.0f, 0.0f}; break;
    }
    const platform::Vector2 start = goal - platform::Vector2{c.distance, 0.0f};
    TestBeing* being = PlaceBeing(start);
    switch (c.walk) {
      case Walk::ActionTarget:
        being->SetActionTargetTo(*stump);
        being->BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::EnRoute;
        being->mode = TestBeing::Mode::Step;
        being->step = [](TestBeing& b) { b.Update_EnRoute(b.BeingDef()->WalkSpeed()); };
        break;
      case Walk::DropBlock:
        being->SetDropBlock(block);
        being->BeingSubState_DropItemState = BeingSubState_DropItemID::EnRoute;
        being->mode = TestBeing::Mode::Carry;
        break;
      case Walk::WanderPoint:
        being->SetDestination(goal);
        being->BeingSubState_DropItemState = BeingSubState_DropItemID::EnRoute;
        being->mode = TestBeing::Mode::Wander;
        break;
      case Walk::AttackPosition:
        being->BeingSubstate_InBattleState = BeingSubstate_InBattleID::GetIntoPosition;
        being->mode = TestBeing::Mode::Step;
        being->step = [stump](TestBeing& b) {
          b.BeingUpdate_Attack_GetIntoPosition(*stump, b.BeingDef()->WalkSpeed());
        };
        break;
    }
    engine.RunFrames(1, kFrame);

    const platform::Vector2 now = being->Position2D();
    bool arrived = false;
    switch (c.walk) {
      case Walk::ActionTarget:
        arrived = being->BeingSubState_UseObjectState == BeingSubState_UseObjectStateID::JustArrivedAtObject;
        break;
      case Walk::DropBlock:
      case Walk::WanderPoint:
        arrived = being->BeingSubState_DropItemState == BeingSubState_DropItemID::JustArrived;
        break;
      case Walk::AttackPosition:
        arrived = being->BeingSubstate_InBattleState == BeingSubstate_InBattleID::JustArrivedAtTarget;
        break;
    }
    EXPECT_EQ(arrived, c.arrives);
    if (!c.arrives) {
      EXPECT_NEAR(Distance(start, now), c.stepIfNot, 1e-4f) << "one step toward the goal";
      EXPECT_LT(Distance(now, goal), c.distance);
    } else if (c.walk == Walk::DropBlock || c.walk == Walk::WanderPoint) {
      EXPECT_NEAR(Distance(now, goal), 0.0f, 1e-5f) << "placed exactly on the point";
    } else {
      EXPECT_NEAR(Distance(now, start), 0.0f, 1e-5f) << "does not move in the frame it arrives";
    }
    being->DestroyDrawnObject(DeathReasonID::None);
    engine.RunFrames(1, kFrame);
  }
}

// In the camp a wander pauses 1.5 to 3 s, then walks to a point: near the home object (a square of
// half-width 3) most of the time, else an interior joint of the grid; it ends on the point, idle.
// Away from home every wander goes to a grid joint.
TEST_F(BeingSession, WandersNearHomeInTheCampAndToGridJointsElsewhere) {
  const auto spot = FreeSpot(3, 3);
  ASSERT_TRUE(spot);
  DrawnObject* home = Place("HomeStump", spot->x, spot->y);
  ASSERT_NE(home, nullptr);
  TestBeing* being = PlaceBeing(home->Position2D() + platform::Vector2{0.5f, 0.0f});
  being->SetHome(*home);
  being->mode = TestBeing::Mode::Wander;
  constexpr double kDt = 0.05;

  const auto isGridJoint = [&](const platform::Vector2& point) {
    const platform::Vector2 grid = Board::MapWorldToGrid(point.x, point.y);
    const float i = std::round(grid.x);
    const float j = std::round(grid.y);
    return std::fabs(grid.x - i) < 1e-3f && std::fabs(grid.y - j) < 1e-3f && i >= 1 &&
           i <= static_cast<float>(board->WidthInCells() - 1) && j >= 1 &&
           j <= static_cast<float>(board->HeightInCells() - 1);
  };
  const auto wanderOnce = [&](platform::Vector2& destination) {
    being->SetToWander();
    const int pause = RunUntil(
        [&] { return being->BeingSubState_DropItemState != BeingSubState_DropItemID::PausingToThink; }, 200, kDt);
    EXPECT_GE(pause * kDt, Being::k_idlePauseMin - 1e-6);
    EXPECT_LE(pause * kDt, Being::k_idlePauseMax + kDt + 1e-6);
    destination = being->TravelDestination();
    RunUntil([&] { return being->BeingSubState_DropItemState == BeingSubState_DropItemID::NONE; }, 4000, kDt);
    EXPECT_EQ(being->BeingSubState_DropItemState, BeingSubState_DropItemID::NONE) << "the walk ended";
    EXPECT_LT(Distance(being->Position2D(), destination), 1e-4f);
  };

  int nearHome = 0;
  int joints = 0;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    platform::Vector2 destination;
    wanderOnce(destination);
    const platform::Vector2 offset = destination - home->Position2D();
    if (std::fabs(offset.x) <= Being::k_wanderNearHomeRadius && std::fabs(offset.y) <= Being::k_wanderNearHomeRadius) {
      ++nearHome;
    } else {
      EXPECT_TRUE(isGridJoint(destination)) << destination.x << "," << destination.y;
      ++joints;
    }
  }
  EXPECT_GE(nearHome, 6) << "three wanders in four stay near home";
  EXPECT_GE(joints, 1);

  SetHomeArea(false);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    platform::Vector2 destination;
    wanderOnce(destination);
    EXPECT_TRUE(isGridJoint(destination)) << destination.x << "," << destination.y;
  }

  // In a dragon-house level a wander stays in the being's zone; a zone without cells ends it where
  // the being stands.
  auto house = std::make_shared<BoardContext>(board->Context());
  auto houseData = std::make_shared<MatchDataContext>(house->Data());
  houseData->game.inADragonHouseArea = [] { return true; };
  house->data = std::move(houseData);
  board->SetContext(std::move(house));
  being->SetZoneIndex(99);
  const platform::Vector2 standing = being->Position2D();
  platform::Vector2 destination;
  wanderOnce(destination);
  EXPECT_LT(Distance(destination, standing), 1e-5f);
}

// In the camp a carried object goes next to objects of its own kind: the being picks it up (it rides
// on the being, carried), pauses, walks to a free block beside one of them and drops it there once.
// A block taken while the being walks is given up for a new choice.
TEST_F(BeingSession, CarriesAnObjectToAFreeBlockNextToAlikeObjects) {
  const auto first = FreeSpot(1, 1);
  ASSERT_TRUE(first);
  ASSERT_NE(Place("Pebble", first->x, first->y), nullptr);
  TestBeing* being = PlaceBeing(board->GetCell(first->x, first->y)->Center() + platform::Vector2{6.0f, 0.0f});
  being->mode = TestBeing::Mode::Carry;

  DrawnObject* carried = DrawnObject::Create(*board, "Pebble", ItemSource{});
  ASSERT_NE(carried, nullptr);
  being->CarryAndDrop(*carried);
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(carried->MatchState(), MatchStateID::BeingCarried);
  EXPECT_FALSE(carried->GetMetaCell());
  ASSERT_NE(carried->Root().transform().parent(), nullptr) << "rides on the carrier";

  // Someone takes the chosen block while the being walks there.
  RunUntil([&] { return being->BeingSubState_DropItemState == BeingSubState_DropItemID::EnRoute; }, 400);
  ASSERT_TRUE(being->MetaCellToTravelTo());
  const MetaCell firstChoice = *being->MetaCellToTravelTo();
  EXPECT_EQ(std::abs(firstChoice.XCellIndexLowerLeft() - first->x) + std::abs(firstChoice.YCellIndexLowerLeft() - first->y), 1)
      << "beside the alike object";
  engine.RunFrames(2, kFrame);
  DrawnObject* squatter = Place("Pebble", firstChoice.XCellIndexLowerLeft(), firstChoice.YCellIndexLowerLeft());
  ASSERT_NE(squatter, nullptr);

  RunUntil([&] { return !being->IsCarrying(); }, 3000);
  ASSERT_FALSE(being->IsCarrying());
  EXPECT_EQ(being->drops, 1);
  EXPECT_FALSE(being->lastDropForced);
  EXPECT_EQ(carried->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(carried->Root().transform().parent(), nullptr);
  ASSERT_TRUE(carried->GetMetaCell());
  EXPECT_FALSE(*carried->GetMetaCell() == firstChoice) << "the taken block was given up";
  const int dx = std::abs(carried->GetMetaCell()->XCellIndexLowerLeft() - firstChoice.XCellIndexLowerLeft());
  const int dy = std::abs(carried->GetMetaCell()->YCellIndexLowerLeft() - firstChoice.YCellIndexLowerLeft());
  const int dxFirst = std::abs(carried->GetMetaCell()->XCellIndexLowerLeft() - first->x);
  const int dyFirst = std::abs(carried->GetMetaCell()->YCellIndexLowerLeft() - first->y);
  EXPECT_TRUE(dx + dy == 1 || dxFirst + dyFirst == 1) << "still beside a pebble";
  EXPECT_EQ(being->BeingSubState_DropItemState, BeingSubState_DropItemID::NONE);
}

// A being destroyed while carrying in the middle of a level drops the object on a free block near it;
// while the game changes scenes nothing is dropped.
TEST_F(BeingSession, ACarrierDestroyedMidLevelDropsWhatItCarries) {
  const auto spot = FreeSpot(2, 2);
  ASSERT_TRUE(spot);
  const platform::Vector2 at = board->GetCell(spot->x, spot->y)->Center();

  TestBeing* being = PlaceBeing(at);
  DrawnObject* carried = DrawnObject::Create(*board, "Pebble", ItemSource{});
  ASSERT_NE(carried, nullptr);
  being->CarryAndDrop(*carried);
  engine.RunFrames(1, kFrame);
  being->DestroyDrawnObject(DeathReasonID::None);
  engine.RunFrames(1, kFrame);
  ASSERT_TRUE(carried->Verify()) << "the carried object outlives its carrier";
  EXPECT_EQ(carried->MatchState(), MatchStateID::Idle);
  ASSERT_TRUE(carried->GetMetaCell());
  EXPECT_LE(Distance(carried->GetMetaCell()->Center(), at), 2.5f) << "near where the carrier was";

  creatureServices->changingScenes = true;
  TestBeing* leaving = PlaceBeing(at);
  DrawnObject* second = DrawnObject::Create(*board, "Pebble", ItemSource{});
  ASSERT_NE(second, nullptr);
  leaving->CarryAndDrop(*second);
  engine.RunFrames(1, kFrame);
  leaving->DestroyDrawnObject(DeathReasonID::None);
  EXPECT_EQ(second->MatchState(), MatchStateID::BeingCarried);
  EXPECT_FALSE(second->GetMetaCell());
  creatureServices->changingScenes = false;
}

// The dragon template makes a dragon that is a being with its flip component, from a dragon-sheet kind.
TEST_F(BeingSession, TheDragonTemplateMakesABeingOfTheDragonKind) {
  DrawnObject* object = DrawnObject::Create(*board, kDragon, ItemSource{});
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsMonster());
  ASSERT_NE(object->AsMonster(), nullptr);
  ASSERT_NE(object->AsBeing(), nullptr);
  EXPECT_NE(object->AsBeing()->FlipController.Get(), nullptr);
  EXPECT_EQ(object->AsMonster()->MonsterDef()->PrefabName, kDragon);
  EXPECT_FLOAT_EQ(object->AsBeing()->GetWanderSpeed(), 1.2f * 0.65f);
}

// An ordered action is remembered with the target's definition: objects for it are available only in a
// home area, for the same action, while the board lists objects of that definition.
TEST_F(BeingSession, AnIntentFindsItemsOnlyAtHomeForTheSameAction) {
  const auto spot = FreeSpot(2, 2);
  ASSERT_TRUE(spot);
  DrawnObject* pebble = Place("Pebble", spot->x, spot->y);
  ASSERT_NE(pebble, nullptr);
  DragonIntent intent;
  EXPECT_FALSE(intent.ItemsAvailableForIntent(board->Context(), MonsterStateID::Idle)) << "nothing stored";
  intent.Set(pebble, MonsterStateID::Harvest);
  EXPECT_EQ(intent.Target.Get(), pebble);
  EXPECT_EQ(intent.TargetDef, pebble->DefinitionPtr());

  struct Case {
    const char* name;
    bool home;
    MonsterStateID asked;
    bool available;
  };
  const Case cases[] = {
      {"same action at home", true, MonsterStateID::Harvest, true},
      {"another action at home", true, MonsterStateID::Build, false},
      {"same action away from home", false, MonsterStateID::Harvest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetHomeArea(c.home);
    EXPECT_EQ(intent.ItemsAvailableForIntent(board->Context(), c.asked), c.available);
  }

  SetHomeArea(true);
  intent.Set(nullptr, MonsterStateID::Harvest);
  EXPECT_FALSE(intent.ItemsAvailableForIntent(board->Context(), MonsterStateID::Harvest)) << "no definition kept";
}

}  // namespace
}  // namespace ashvale::game_test
