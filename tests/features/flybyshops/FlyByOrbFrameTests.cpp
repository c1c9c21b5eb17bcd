// The items offer's orb on a content board, stepped frame by frame: its drift towards the camera's
// height, a held orb timing out, an orb out of time while the game is paused going on the first
// unpaused frame, one leaving past the board's right edge; and the set offer's parachute shrinking
// a tall offered object and drawing it among the flying objects.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FlyByShopsTestSupport.h"
#include "features/flybyshops/Component_BaseFlyByShopOrb.h"
#include "features/flybyshops/Component_FlyByShopSetOffer.h"
#include "platform/engine/SpriteRenderer.h"
#include "game/GameRoot.h"
#include "game/InputSessionTestSupport.h"
#include "platform/engine/Collider2D.h"

namespace ashvale::flybyshops_test {
namespace {

// The items offer lives 2 seconds.
const std::vector<Row> kShortConfigs = {{"Camp", "5", "0", "60", "3", "2", "10", "2"}};

// Runs orbs on a played level with the real camera and input session, while the shops manager gets
// its sheets and switches from the Fixture. SetUp has an order to keep: the level is loaded before
// its bounds go to the camera manager, and the sheets and key-value data are in place before
// Start. The offer is then set Active by hand, so a test can make its orb without waiting out the
// level start or a cooldown.
class FlyByOrbFrames : public game_test::InputSessionFixture {
 protected:
  void SetUp() override {
    game_test::InputSessionFixture::SetUp();
    // The orbs' strips are measured through the camera manager's camera.
    cameraManager = camera->AddComponent<CameraManager>();
    LoadLevel("Level_Start_1");
    const GridBounds& box = board->Bounds();
    cameraManager->bounds = platform::Bounds(box.center, box.size);
    cameraManager->SetUpForLevel(false, false);
    Frames(2);
    f.sheets["_Data_FlyByShops_Configs"] = SheetOf("_Data_FlyByShops_Configs", 8, kShortConfigs);
    f.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"ItemsOffer", "Camp"}});
    f.kv[7] = nlohmann::json{{"magic_enable", true}};
    manager = f.Start();
    auto definition = Define("FlyBy_TestOrb");
    definition->RequiresCellPlacement = false;
    offer = manager->ItemsOffer();
    ASSERT_NE(offer, nullptr);
    offer->ViewState = FlyByShopOfferState::Active;
  }
  void TearDown() override {
    // The pause flag is static and outlives the test. An ASSERT that fails while paused leaves the
    // test before its own reset, and without this line the next test would start paused.
    GameRoot::PausedByPlayer = false;
    game_test::InputSessionFixture::TearDown();
  }

  // An orb of the offer at the world point, its lifetime starting now.
  DrawnObject* MakeOrb(platform::Vector2 at) {
    auto* object = engine.CreateGameObject("FlyBy_TestOrb")->AddComponent<DrawnObject>();
    object->SetDefinition(MatchObjectDefinition::Definitions["FlyBy_TestOrb"]);
    object->gameObject().AddComponent<platform::BoxCollider2D>();
    object->MainInitialization();
    // The member holds the latest orb only. A second call overwrites it, so a test that makes
    // several orbs cleans up each one before making the next.
    orb = object->gameObject().AddComponent<Component_FlyByShopItemsOffer>();
    orb->Init(*offer, PlayedBoard());
    orb->SetRootPosition({at.x, at.y, 0.0f});
    return object;
  }

  // Declared before the manager and so destroyed after it: the manager was started from this
  // fixture and must not outlive it.
  Fixture f;
  std::unique_ptr<FlyByShopsManager> manager;
  FlyByShopItemsOffer* offer = nullptr;
  Component_FlyByShopItemsOffer* orb = nullptr;
  CameraManager* cameraManager = nullptr;
};

// Thirty frames are half a second, so the orb covers 0.25 units in each case. Starting 3 units
// under the camera it heads along (1, 3), of length 3.162, and moves 0.079 across and 0.237 up. At
// 1.5 units it is within the two-unit band and the whole 0.25 goes to x.
TEST_F(FlyByOrbFrames, TheOrbDriftsAtHalfAUnitASecondAndSteersToTheCameraOnlyBeyondTwoUnits) {
  struct Case {
    float below;  // how far under the camera the orb starts
    platform::Vector2 direction;
  };
  const Case cases[] = {{3.0f, {1.0f, 3.0f}}, {1.5f, {1.0f, 0.0f}}, {-3.0f, {1.0f, -3.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below);
    DrawnObject* object = MakeOrb({board->CenterX() - 2.0f, cameraManager->Y() - c.below});
    Frames(1);  // the orb's start
    const platform::Vector2 from = object->Position2D();
    Frames(30);
    const platform::Vector2 moved = object->Position2D() - from;
    const float length = std::sqrt(c.direction.x * c.direction.x + c.direction.y * c.direction.y);
    const float seconds = static_cast<float>(30 * kFrame);
    EXPECT_NEAR(moved.x, 0.5f * seconds * c.direction.x / length, 1e-3f);
    EXPECT_NEAR(moved.y, 0.5f * seconds * c.direction.y / length, 1e-3f);
    orb->Cleanup();
    Frames(1);
  }
}

TEST_F(FlyByOrbFrames, AHeldOrbStaysUnderTheFingerButItsLifetimeRunsOut) {
  DrawnObject* object = MakeOrb({board->CenterX(), board->CenterY()});
  // Once the orb is gone the raw pointer must not be read, so its end is checked through the
  // handle, which then gives null.
  platform::Handle<DrawnObject> handle(object);
  Frames(1);
  const platform::Vector3 screen = camera->GetComponent<platform::Camera>()->WorldToScreenPoint(
      {object->X(), object->Y(), 0.0f});
  input().PressAt(kFinger, {screen.x, screen.y});
  Frames(10);
  ASSERT_EQ(mover().ActiveObject(), object) << "the finger holds the orb";
  const platform::Vector2 held = object->Position2D();
  Frames(30);
  EXPECT_NEAR(object->X(), held.x, 0.05f) << "a held orb does not drift";
  Frames(100);  // past its 2 seconds
  EXPECT_EQ(handle.Get(), nullptr) << "the held orb timed out";
  EXPECT_EQ(offer->ViewState, FlyByShopOfferState::Cooldown);
  input().Release(kFinger);
  Frames(2);
}

// The lifetime keeps running out during the pause, but acting on it waits: the orb neither moves
// nor goes until a frame runs unpaused, and then a single frame is enough.
TEST_F(FlyByOrbFrames, AnOrbOutOfTimeWhilePausedGoesOnTheFirstUnpausedFrame) {
  DrawnObject* object = MakeOrb({board->CenterX(), board->CenterY()});
  platform::Handle<DrawnObject> handle(object);
  Frames(1);
  GameRoot::PausedByPlayer = true;
  const platform::Vector2 paused = object->Position2D();
  Frames(180);  // 3 seconds, past its lifetime
  ASSERT_NE(handle.Get(), nullptr) << "nothing happens while paused";
  EXPECT_FLOAT_EQ(object->X(), paused.x);
  EXPECT_EQ(offer->ViewState, FlyByShopOfferState::Active);
  GameRoot::PausedByPlayer = false;
  Frames(1);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(offer->ViewState, FlyByShopOfferState::Cooldown);
  const auto steps = f.Steps();
  // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would wrap
  // round to a huge position.
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[steps.size() - 2], "disappear");
  EXPECT_EQ(steps.back(), "expire");
}

// The limit lies 0.35 board widths beyond the right edge. The orb starts 0.05 units short of it at
// the camera's height, so its drift is all sideways: one frame moves it 0.008 units and leaves it
// inside, twenty more add 0.167 and take it out. Only 0.35 seconds pass, so the 2-second lifetime
// cannot be what ends it.
TEST_F(FlyByOrbFrames, AnOrbPastTheBoardsRightEdgeGoesAndTheOfferKeepsWhereItWas) {
  const GridBounds& bounds = board->Bounds();
  const float right = bounds.center.x + bounds.size.x * 0.5f;
  const float kill = right + 0.35f * bounds.size.x;
  DrawnObject* object = MakeOrb({kill - 0.05f, cameraManager->Y()});
  platform::Handle<DrawnObject> handle(object);
  Frames(1);
  ASSERT_NE(handle.Get(), nullptr);
  Frames(20);  // a sixth of a unit further
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(offer->ViewState, FlyByShopOfferState::Cooldown);
}

TEST_F(FlyByOrbFrames, TheParachuteShrinksATallObjectToOnePointSixUnitsAmongTheFlyingObjects) {
  struct Case {
    float height;    // the object's own height in world units
    float expected;  // its height hanging under the parachute
  };
  // The lower object hangs at four fifths of its height, 1.5 to 1.2. The same ratio would leave
  // the tall one at 2.4, so its case shows the limit of 1.6.
  const Case cases[] = {{3.0f, 1.6f}, {1.5f, 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const std::string name = "FlyBy_Tall_" + std::to_string(static_cast<int>(c.height * 10));
    auto shared = Define(name);
    shared->FlyBy_SetOffer_Weight = 10;
    shared->m_flyBy_SetOffer_CampGemCost = 5;
    // The template stays registered after this turn of the loop, so the lambda holds its own
    // copies of the definition pointer and the height, not references to locals.
    engine.RegisterTemplate(name, [shared, height = c.height](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(shared);
      go.AddComponent<platform::SpriteRenderer>()->SetLocalBounds(platform::Bounds({0.0f, 0.0f, 0.0f}, {1.0f, height, 0.0f}));
    });
    Fixture g;
    g.defs = {shared};
    g.board.Put(shared, 2);
    auto setManager = g.Start();
    g.Run(*setManager, 8);
    FlyByShopSetOffer& setOffer = *setManager->CampSetOffer();
    ASSERT_EQ(setOffer.SaveData()->State, FlyByShopOfferState::Active);

    auto* object = engine.CreateGameObject("FlyBy_TestOrb")->AddComponent<DrawnObject>();
    object->SetDefinition(MatchObjectDefinition::Definitions["FlyBy_TestOrb"]);
    auto* box = object->gameObject().AddComponent<platform::BoxCollider2D>();
    object->MainInitialization();
    auto* parachute = object->gameObject().AddComponent<Component_FlyByShopSetOffer>();
    parachute->Init(setOffer, false, false, PlayedBoard());
    EXPECT_FALSE(box->enabled()) << "no tap before the late set-up";
    Frames(2);
    ASSERT_TRUE(parachute->IsInit());
    EXPECT_TRUE(box->enabled()) << "a parachute appearing hovering can be tapped at once";
    DrawnObject* icon = parachute->Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->Height(), c.expected, 1e-3f);
    for (platform::SpriteRenderer* sprite : icon->RootObject().GetComponentsInChildren<platform::SpriteRenderer>()) {
      EXPECT_EQ(sprite->sortingLayerName(), "Flying Objects");
      EXPECT_EQ(sprite->sortingOrder(), 2);
    }
    // The parachute was given a reference to an offer that belongs to this turn's manager, so it
    // is detached and its object destroyed before the manager and g go out of scope.
    parachute->Detach();
    object->DestroyDrawnObject_Immediate(DeathReasonID::LifeTimedOut);
    Frames(1);
  }
}

}  // namespace
}  // namespace ashvale::flybyshops_test
