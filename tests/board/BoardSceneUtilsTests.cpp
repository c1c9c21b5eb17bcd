// The board's own scene queries: the board object under a touch (colliders first, then the cell
// under the point while in a level), the objects under a world point and the repair of positions
// off the board.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "board/BoardSceneUtils.h"
#include "core/Globals.h"
#include "core/GlobalsSceneHooks.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {
namespace {

using platform::GameObject;
using platform::Vector3;

class TestMonster : public DrawnObject {
 public:
  bool IsMonster() const override { return true; }
};

// A board with a main camera at (0, 0, -10) showing 1080 x 1920 pixels.
class BoardSceneUtilsTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    GameObject* cameraObject = engine.CreateGameObject("Camera");
    cameraObject->SetTag(platform::Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = cameraObject->AddComponent<platform::Camera>();
    Globals::SeedRandom(1234);
  }
  void TearDown() override {
    BoardFixture::TearDown();
  }

  void InLevel(bool inLevel) {
    GlobalsSceneHooks hooks;
    hooks.inLevelOrHome = [inLevel] { return inLevel; };
    *sceneHooks = std::move(hooks);
  }

  GameObject* WithCollider(const std::string& name, Vector3 position, platform::Transform* parent = nullptr) {
    GameObject* object = engine.CreateGameObject(name, parent);
    object->transform().SetPosition(position);
    object->AddComponent<platform::BoxCollider2D>()->SetSize({2.0f, 2.0f});
    return object;
  }

  platform::Camera* camera = nullptr;
  testing_support::OwnSlot<GlobalsSceneHooks> sceneHooks;
};

TEST_F(BoardSceneUtilsTest, HitTestPicksTheNearestColliderAndWalksToTheRootBoardObject) {
  // A board object whose part carries its own drawn object, overlapping another board object behind it.
  // Each drawn object makes its root on waking: the house's has no parent, the roof's sits in the house.
  GameObject* boardObject = engine.CreateGameObject("House");
  auto* house = boardObject->AddComponent<DrawnObject>();
  GameObject* part = WithCollider("Roof", {0.0f, 0.0f, -1.0f}, &boardObject->transform());
  auto* roof = part->AddComponent<DrawnObject>();
  ASSERT_NE(roof->RootObject().transform().parent(), nullptr);
  GameObject* behind = WithCollider("Tree", {0.5f, 0.0f, 2.0f});
  auto* tree = behind->AddComponent<DrawnObject>();

  const float centreX = 540.0f;
  const float centreY = 960.0f;
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, centreX, centreY), house);
  EXPECT_EQ(GlobalsSceneUtils::GetGameObjectUnderScreenPoint(centreX, centreY), part);
  EXPECT_EQ(BoardSceneUtils::GetObjectsUnderWorldPoint(0.0f, 0.0f), (std::vector<DrawnObject*>{roof, tree}));

  // Bringing the other object forward changes the first hit.
  behind->transform().SetPosition({0.5f, 0.0f, -3.0f});
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, centreX, centreY), tree);

  // Inactive objects and disabled colliders are not hit.
  behind->SetActive(false);
  part->GetComponent<platform::BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, centreX, centreY), nullptr);
  EXPECT_TRUE(BoardSceneUtils::GetObjectsUnderWorldPoint(0.0f, 0.0f).empty());
}

TEST_F(BoardSceneUtilsTest, HitWithoutABoardObjectFindsADragonAbove) {
  GameObject* dragonObject = engine.CreateGameObject("Dragon");
  auto* dragon = dragonObject->AddComponent<TestMonster>();
  GameObject* wing = WithCollider("Wing", {0.0f, 0.0f, 0.0f}, &dragonObject->transform());
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, 540.0f, 960.0f), dragon);

  // A plain drawn object above is not a dragon: nothing.
  GameObject* plainObject = engine.CreateGameObject("Crate");
  plainObject->AddComponent<DrawnObject>();
  wing->transform().SetParent(&plainObject->transform());
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, 540.0f, 960.0f), nullptr);
  EXPECT_EQ(GlobalsSceneUtils::GetGameObjectUnderScreenPoint(540.0f, 960.0f), wing);
}

TEST_F(BoardSceneUtilsTest, HitTestOverUiOrWithoutCameraFindsNothingAndAMissAsksTheBoard) {
  BuildFullBoard(4, 4);
  // The camera looks at the centre of cell (2, 1), which holds the occupant.
  const platform::Vector2 centre = At(2, 1).Center();
  camera->transform().SetPosition({centre.x, centre.y, -10.0f});
  DrawnObject* occupant = MakeObject("Rock");
  occupant->OccupyMetaCell(MetaCell(*board, 2, 1, 1, 1));

  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, 540.0f, 960.0f), nullptr);  // not in a level
  InLevel(true);
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, 540.0f, 960.0f), occupant);

  WithCollider("Tile", {centre.x, centre.y, 0.0f});
  GlobalsSceneHooks hooks;
  hooks.isScreenPosOverUgui = [](const platform::Vector2&) { return true; };
  *sceneHooks = std::move(hooks);
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, 540.0f, 960.0f), nullptr);
  EXPECT_EQ(GlobalsSceneUtils::GetGameObjectUnderScreenPoint(540.0f, 960.0f), nullptr);

  *sceneHooks = GlobalsSceneHooks{};
  camera->SetEnabled(false);
  EXPECT_EQ(BoardSceneUtils::GetObjectUnderScreenPoint(board, 540.0f, 960.0f), nullptr);
  EXPECT_EQ(GlobalsSceneUtils::GetGameObjectUnderScreenPoint(540.0f, 960.0f), nullptr);
}

TEST_F(BoardSceneUtilsTest, WideLevelBoundsCheckRepairsCrazyOrOutOfBoundsPositions) {
  BuildFullBoard(6, 6);
  MatchObjectDefinition farDropping;
  farDropping.CanDropFarOutOfBounds = true;
  farDropping.PrefabName = "Dragon_Crimson_0";
  MatchObjectDefinition onBoard;
  onBoard.PrefabName = "Rock_1";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const platform::Vector2 inside = At(3, 3).Center();

  // Outside a level nothing is checked.
  EXPECT_EQ(BoardSceneUtils::WideLevelBoundsCheck(board, farDropping, {10000.0f, 0.0f, 0.0f}),
            Vector3(10000.0f, 0.0f, 0.0f));
  EXPECT_TRUE(log.Errors().empty());

  InLevel(true);
  struct Case {
    const char* name;
    const MatchObjectDefinition& definition;
    Vector3 position;
    bool fixed;
    const char* message;
  };
  const Case cases[] = {
      {"CrazyFar",
       farDropping,
       {10000.0f, 0.0f, 0.0f},
       true,
       "Fixing a position that seems crazy for Dragon_Crimson_0 with position: (10000.00, 0.00, 0.00)"},
      {"FarButSane", farDropping, {50.0f, 50.0f, 0.0f}, false, nullptr},
      {"RangeEndsIncluded", farDropping, {-9999.0f, 9999.0f, 9999.0f}, false, nullptr},
      {"NotANumber", farDropping, {nan, 0.0f, 0.0f}, true, "Fixing a position that seems crazy for Dragon_Crimson_0"},
      {"OutOfBoard",
       onBoard,
       {50.0f, 50.0f, 0.0f},
       true,
       "Fixing a position that is out of level bounds for Rock_1 with position: (50.00, 50.00, 0.00)"},
      {"OnBoard", onBoard, {inside.x, inside.y, 5.0f}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The repaired position is the board's random inner joint for the same draw, at z 0.
    Globals::SeedRandom(77);
    const platform::Vector2 joint = board->GetRandomPointOnInternalGridJoint();
    Globals::SeedRandom(77);
    const Vector3 answer = BoardSceneUtils::WideLevelBoundsCheck(board, c.definition, c.position);
    if (c.fixed) {
      EXPECT_EQ(answer, Vector3(joint.x, joint.y, 0.0f));
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_TRUE(log.Contains(c.message)) << log.Errors()[0];
      log.Clear();
    } else {
      EXPECT_EQ(answer, c.position);
      EXPECT_TRUE(log.Errors().empty());
    }
  }
}

}  // namespace
}  // namespace ashvale::board_test
