/*
 * Drives GlobalsSceneUtils against an Engine whose time is moved on by hand with Advance and
 * RunFrames, and checks delayed actions, fireworks, hit tests, bounds, materials, layers, copied
 * templates and interface particles. Each test starts with a tagged main camera, a loadable second
 * scene and a fixed random seed. Where a test needs to stand in for the game around the utilities,
 * it fills a GlobalsSceneHooks and moves it into the sceneHooks slot before calling them. Debug
 * switches and the development flag are static and outlive a fixture, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/DebugSwitches.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/ShadowCompanionBase.h"
#include "core/VfxTogglerBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace {

using ashvale::GlobalsSceneHooks;
using ashvale::GlobalsSceneUtils;
using platform::GameObject;
using platform::Vector3;
using testing_support::LogCapture;
using Abort = GlobalsSceneUtils::AbortIfSceneChanges;

// Adds nothing to its base: RemoveShadows has to find it through the base type.
class TestShadow : public ashvale::ShadowCompanionBase {
 public:
  TestShadow() = default;
};

// Records the values passed to SetVisible in order, so a test can check both the value and the
// number of calls. The particle test also uses it as a plain component to stand for a widget.
class TestToggler : public ashvale::VfxTogglerBase {
 public:
  TestToggler() = default;
  void SetVisible(bool value) override { calls.push_back(value); }
  std::vector<bool> calls;
};

// Compares component by component with an absolute tolerance. A NaN makes its comparison false, so
// a broken position does not pass as near.
bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// An engine with a main camera at (0, 0, -10) showing 1080 x 1920 pixels: the screen spans x from
// -2.8125 to 2.8125 and y from -5 to 5 in world units.
class SceneUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives LoadScene a registered target; the empty builder adds no objects to it.
    engine.RegisterScene("Next", [](platform::Engine&) {});
    GameObject* cameraObject = engine.CreateGameObject("Camera");
    cameraObject->SetTag(platform::Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = cameraObject->AddComponent<platform::Camera>();
    // The fireworks draw their gaps and positions at random, so a fixed seed makes their tests
    // repeatable.
    ashvale::Globals::SeedRandom(1234);
  }
  void TearDown() override {
    ashvale::DEBUG::ResetToDefaults();
    platform::EngineLog::SetDevelopmentBuild(false);
  }

  // Sets the world position after parenting, so the parent's own position is not added to it. The
  // box of 2 by 2 reaches one unit to each side of that point.
  GameObject* WithCollider(const std::string& name, Vector3 position, platform::Transform* parent = nullptr) {
    GameObject* object = engine.CreateGameObject(name, parent);
    object->transform().SetPosition(position);
    object->AddComponent<platform::BoxCollider2D>()->SetSize({2.0f, 2.0f});
    return object;
  }

  // Members are destroyed in reverse order, so the hooks and the log capture go while the engine
  // still exists. Keep the engine first.
  platform::Engine engine;
  platform::Camera* camera = nullptr;
  LogCapture log;
  testing_support::OwnSlot<GlobalsSceneHooks> sceneHooks;
};

// --- Waiting ---

TEST_F(SceneUtilsTest, WaitThenDoRunsAfterTheGameTimeUnlessAbortedByASceneChange) {
  struct Case {
    const char* name;
    Abort abort;
    bool changeScene;
    bool runs;
  };
  const Case cases[] = {
      {"NoChange", Abort::Yes, false, true},
      {"ChangeAborts", Abort::Yes, true, false},
      {"ChangeWithoutAbortRunsInTheNewScene", Abort::No, true, true},
  };
  // The cases share one engine, so the scene loaded by one is still active in the next. The
  // aborting case starts in the initial scene and really changes its name; a case placed after it
  // starts in "Next" already.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    std::string sceneAtRun;
    GlobalsSceneUtils::WaitThenDo(
        1.0f,
        [&] {
          ++runs;
          sceneAtRun = engine.activeSceneName();
        },
        c.abort);
    engine.Advance(0.5);
    if (c.changeScene) engine.LoadScene("Next");
    // Only 0.9 of the 1.0 seconds have passed here. The three frames that follow take the time to
    // 1.2, which leaves room for rounding right at 1.0.
    engine.Advance(0.4);
    EXPECT_EQ(runs, 0);
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(runs, c.runs ? 1 : 0);
    if (c.runs && c.changeScene) {
      EXPECT_EQ(sceneAtRun, "Next");
    }
    // Another 2.5 seconds show that the action does not run a second time, and that an aborted one
    // stays aborted.
    engine.RunFrames(5, 0.5);
    EXPECT_EQ(runs, c.runs ? 1 : 0);
  }
}

TEST_F(SceneUtilsTest, WaitThenDoWaitsInGameTime) {
  int runs = 0;
  GlobalsSceneUtils::WaitThenDo(
      0.5f, [&] { ++runs; }, Abort::Yes);
  // At a time scale of zero, ten frames of 0.2 seconds add no game time, so the wait of 0.5 must
  // not end. After that, three frames at normal scale add 0.6.
  engine.clock().SetTimeScale(0.0f);
  engine.RunFrames(10, 0.2);
  EXPECT_EQ(runs, 0);
  engine.clock().SetTimeScale(1.0f);
  engine.RunFrames(3, 0.2);
  EXPECT_EQ(runs, 1);
}

TEST_F(SceneUtilsTest, WaitThenDoConditionComparesTheGamesOwnScene) {
  std::string gameScene = "WorldMap";
  GlobalsSceneHooks hooks;
  // The hook reads the string by reference, so assigning a new name later counts as a scene change
  // although the engine loads nothing.
  hooks.currentScene = [&] { return gameScene; };
  *sceneHooks = std::move(hooks);

  bool ready = false;
  int kept = 0;
  int aborted = 0;
  // Both waits share the same condition and differ only in the abort choice, so any difference in
  // the outcome comes from that choice.
  GlobalsSceneUtils::WaitThenDo([&] { return ready; }, [&] { ++kept; }, Abort::No);
  GlobalsSceneUtils::WaitThenDo([&] { return ready; }, [&] { ++aborted; }, Abort::Yes);
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(kept + aborted, 0);
  gameScene = "Level";
  ready = true;
  // The scene changed and the condition came true before the same frame, so the scene check has to
  // win over the condition for the aborting wait.
  engine.Advance(0.1);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(aborted, 0);
}

// --- Fireworks ---

class FireworksTest : public SceneUtilsTest {
 protected:
  void SetUp() override {
    // The base has to run first: it makes the camera that the expected positions depend on and
    // seeds the generator.
    SceneUtilsTest::SetUp();
    engine.RegisterTemplate("FireworksFX", [this](GameObject& effect) {
      effect.AddComponent<platform::ParticleSystem>();
      effects.emplace_back(&effect);
      // The builder runs whenever the template is copied, so this notes the game time at which
      // each effect appeared.
      createdAt.push_back(engine.clock().time());
    });
    GlobalsSceneHooks hooks;
    hooks.playSoundBundle = [this](std::int32_t bundle, std::int32_t mode) { sounds.emplace_back(bundle, mode); };
    *sceneHooks = std::move(hooks);
  }

  // A handle turns empty once its object is destroyed, so these must not be followed blindly after
  // a scene change. Tests that only count effects use createdAt, which does not depend on the
  // objects.
  std::vector<platform::Handle<GameObject>> effects;
  std::vector<double> createdAt;
  std::vector<std::pair<std::int32_t, std::int32_t>> sounds;
};

TEST_F(FireworksTest, PlaysOneAtTheTopCentreThenTheRestScatteredEveryFifthToTwoFifthsOfASecond) {
  GlobalsSceneUtils::PlayFireworks(3);
  ASSERT_EQ(effects.size(), 1u);
  // The top edge of the view is at y 5, and the effect's depth is -5, halfway between the camera
  // and the plane z = 0. The first effect appears during the call, before any frame has run.
  EXPECT_TRUE(Near(effects[0]->transform().position(), {0.0f, 5.0f, -5.0f}));
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], std::make_pair(GlobalsSceneUtils::SFX_Bundle_ZuduAppear_Fireworks, 1));

  // 60 frames of 0.02 seconds make 1.2 seconds, more than the two longest possible waits, which
  // take about 0.84 with the rounding up to whole frames.
  engine.RunFrames(60, 0.02);
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(sounds.size(), 3u);
  for (std::size_t i = 1; i < effects.size(); ++i) {
    SCOPED_TRACE(i);
    const double gap = createdAt[i] - createdAt[i - 1];
    EXPECT_GE(gap, 0.2 - 1e-6);
    EXPECT_LE(gap, 0.4 + 0.02 + 1e-6);  // resumed in the first frame at or after the wait
    const Vector3 p = effects[i]->transform().position();
    // The scatter spans 80 percent of the half width to each side, 0.8 * 2.8125 = 2.25, and the
    // upper half of the view in height.
    EXPECT_GE(p.x, -2.25f);
    EXPECT_LE(p.x, 2.25f);
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, 5.0f);
    EXPECT_EQ(p.z, -5.0f);
  }
}

TEST_F(FireworksTest, SceneChangeStopsTheRest) {
  GlobalsSceneUtils::PlayFireworksAt(5, {1.0f, 2.0f, 3.0f});
  ASSERT_EQ(effects.size(), 1u);
  // The given z of 3 is not used: x and y are kept, and the depth is -5 as for the other effects.
  EXPECT_TRUE(Near(effects[0]->transform().position(), {1.0f, 2.0f, -5.0f}));
  engine.LoadScene("Next");
  // Five seconds are far more than the four remaining waits of at most 0.4 seconds would need.
  engine.RunFrames(100, 0.05);
  EXPECT_EQ(createdAt.size(), 1u);
}

TEST_F(FireworksTest, AmountOfOneOrLessPlaysOne) {
  for (const int amount : {1, 0, -3}) {
    SCOPED_TRACE(amount);
    // Without this the count would add up over the amounts.
    createdAt.clear();
    GlobalsSceneUtils::PlayFireworksAt(amount, {});
    engine.RunFrames(40, 0.05);
    // The first effect does not depend on the amount, so zero and negative amounts still play one,
    // and no wait for another follows within two seconds.
    EXPECT_EQ(createdAt.size(), 1u);
  }
}

// --- Hit tests ---

TEST_F(SceneUtilsTest, TheSceneObjectUnderTheScreenIsTheNearestColliderOutsideTheUi) {
  GameObject* near = WithCollider("Near", {0.0f, 0.0f, -1.0f});
  WithCollider("Far", {0.5f, 0.0f, 2.0f});
  // (540, 960) is the middle of the screen and so x 0, y 0 in the world. Both boxes cover that
  // point, since the far one spans x from -0.5 to 1.5; the camera at z -10 meets z -1 before z 2.
  EXPECT_EQ(GlobalsSceneUtils::GetGameObjectUnderScreenPoint(540.0f, 960.0f), near);
  GlobalsSceneHooks hooks;
  hooks.isScreenPosOverUgui = [](const platform::Vector2&) { return true; };
  *sceneHooks = std::move(hooks);
  // The near collider is still there, so the null comes from the interface check alone.
  EXPECT_EQ(GlobalsSceneUtils::GetGameObjectUnderScreenPoint(540.0f, 960.0f), nullptr);
}

// --- Measuring and restyling ---

TEST_F(SceneUtilsTest, SortingLayerRemapShiftsOrdersSoTheSmallestIsOne) {
  struct Case {
    std::vector<int> orders;
    std::vector<int> expected;
  };
  // The shift is 1 minus the smallest order: -2 gives a shift of 3, so 0 becomes 3 and 5 becomes
  // 8. Orders that already start at 1 or above stay as they are. In the last case the shift does
  // not fit an int, so the sum for 0 has to stop at the largest int instead of overflowing.
  const Case cases[] = {
      {{-2, 0, 5}, {1, 3, 8}},
      {{2, 7}, {2, 7}},
      {{1}, {1}},
      {{std::numeric_limits<int>::min(), 0}, {1, std::numeric_limits<int>::max()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.orders));
    GameObject* root = engine.CreateGameObject("Sprites");
    std::vector<platform::SpriteRenderer*> renderers;
    for (std::size_t i = 0; i < c.orders.size(); ++i) {
      GameObject* child = engine.CreateGameObject("s" + std::to_string(i), &root->transform());
      if (i == 0) child->SetActive(false);  // inactive ones are included
      renderers.push_back(child->AddComponent<platform::SpriteRenderer>());
      renderers.back()->SetSortingOrder(c.orders[i]);
    }
    GlobalsSceneUtils::SetSortingLayerOnAll(*root, "Effects",
                                            GlobalsSceneUtils::SortOrderTransferTypeID::RemapTo1AsMinimum);
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      EXPECT_EQ(renderers[i]->sortingOrder(), c.expected[i]);
      EXPECT_EQ(renderers[i]->sortingLayerName(), "Effects");
    }
  }
}

TEST_F(SceneUtilsTest, SortingLayerCollapseMovesOrdersIntoDepth) {
  GameObject* root = engine.CreateGameObject("Sprites");
  GameObject* front = engine.CreateGameObject("front", &root->transform());
  GameObject* back = engine.CreateGameObject("back", &root->transform());
  back->transform().SetPosition({0.0f, 0.0f, 1.0f});
  front->AddComponent<platform::SpriteRenderer>()->SetSortingOrder(2);
  back->AddComponent<platform::SpriteRenderer>()->SetSortingOrder(-4);
  // Each step of order becomes half a unit of depth, with higher orders moving nearer to the
  // camera: 0 - 2 * 0.5 = -1 for the front one and 1 + 4 * 0.5 = 3 for the back one. The order
  // itself goes to 0, or it would count twice.
  GlobalsSceneUtils::SetSortingLayerOnAll(*root, "Board", GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ);
  EXPECT_EQ(front->GetComponent<platform::SpriteRenderer>()->sortingOrder(), 0);
  EXPECT_EQ(front->transform().position().z, -1.0f);
  EXPECT_EQ(back->transform().position().z, 3.0f);

  // This mode changes the layer name and leaves depth alone, so the z from the collapse has to
  // survive.
  GlobalsSceneUtils::SetSortingLayerOnAll(*root, "Top", GlobalsSceneUtils::SortOrderTransferTypeID::LeaveAlone);
  EXPECT_EQ(back->GetComponent<platform::SpriteRenderer>()->sortingLayerName(), "Top");
  EXPECT_EQ(back->transform().position().z, 3.0f);
}

TEST_F(SceneUtilsTest, TotalBoundsEncloseTheRenderersOfActiveObjects) {
  GameObject* root = engine.CreateGameObject("Tree");
  // An object without renderers answers default bounds.
  EXPECT_EQ(GlobalsSceneUtils::GetTotalBounds(*root), platform::Bounds());

  root->AddComponent<platform::SpriteRenderer>()->SetSpriteSize({2.0f, 2.0f});
  GameObject* mesh = engine.CreateGameObject("Mesh", &root->transform());
  mesh->transform().SetPosition({3.0f, 0.0f, 0.0f});
  mesh->AddComponent<platform::MeshRenderer>()->SetLocalBounds(platform::Bounds({}, Vector3::One()));
  GameObject* hidden = engine.CreateGameObject("Hidden", &root->transform());
  hidden->transform().SetPosition({50.0f, 0.0f, 0.0f});
  hidden->AddComponent<platform::SpriteRenderer>()->SetSpriteSize({1.0f, 1.0f});
  hidden->SetActive(false);

  std::vector<platform::SpriteRenderer*> sprites;
  const platform::Bounds total = GlobalsSceneUtils::GetTotalBounds(*root, sprites);
  // The list receives the active sprite renderer; the mesh counts for the bounds but is not
  // listed.
  EXPECT_EQ(sprites.size(), 1u);
  EXPECT_TRUE(Near(total.min(), {-1.0f, -1.0f, -0.5f}));
  // The sprite reaches from -1 to 1, and the unit mesh at x 3 reaches to 3.5 and supplies the
  // depth of 0.5 to each side. Had the hidden sprite at x 50 counted, the maximum would be 50.5.
  EXPECT_TRUE(Near(total.max(), {3.5f, 1.0f, 0.5f}));

  // Only a mesh renderer: its bounds.
  EXPECT_TRUE(Near(GlobalsSceneUtils::GetTotalBounds(*mesh).size(), Vector3::One()));

  root->SetActive(false);
  // With the whole tree inactive the answer is a box of size 1 around zero. The list still holds a
  // sprite from the earlier call, so the method has to clear it.
  EXPECT_EQ(GlobalsSceneUtils::GetTotalBounds(*root, sprites), platform::Bounds({}, Vector3::One()));
  EXPECT_TRUE(sprites.empty());
}

TEST_F(SceneUtilsTest, TotalColliderBoundsEncloseBoxesAndCircles) {
  GameObject* root = WithCollider("Box", {1.0f, 1.0f, 0.0f});
  GameObject* round = engine.CreateGameObject("Round", &root->transform());
  round->transform().SetPosition({-3.0f, 0.0f, 0.0f});
  round->AddComponent<platform::CircleCollider2D>()->SetRadius(1.0f);
  const platform::Bounds total = GlobalsSceneUtils::GetTotalColliderBounds(*root);
  // The box covers 0 to 2 on both axes, the circle x from -4 to -2 and y from -1 to 1. The union
  // is -4 to 2 by -1 to 2.
  EXPECT_TRUE(Near(total.min(), {-4.0f, -1.0f, 0.0f}));
  EXPECT_TRUE(Near(total.max(), {2.0f, 2.0f, 0.0f}));
}

TEST_F(SceneUtilsTest, LocalScaleToTargetOnTheLargestSide) {
  GameObject* object = engine.CreateGameObject("Icon");
  auto* renderer = object->AddComponent<platform::SpriteRenderer>();
  renderer->SetSpriteSize({4.0f, 1.0f});
  GlobalsSceneUtils::SetLocalScaleToXOnLargestSide(*object, 2.0f);
  // The largest side is 4 and the target 2, so x and y scale by 0.5 while z stays 1.
  EXPECT_TRUE(Near(object->transform().localScale(), {0.5f, 0.5f, 1.0f}));

  object->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
  // The larger side is 1 and would give a scale of 2, but a side of zero makes the method fall
  // back to a scale of one. The scale of 3 set before shows that it really is reset.
  renderer->SetSpriteSize({0.0f, 1.0f});
  GlobalsSceneUtils::SetLocalScaleToXOnLargestSide(*object, 2.0f);
  EXPECT_TRUE(Near(object->transform().localScale(), Vector3::One()));

  GameObject* bare = engine.CreateGameObject("Bare");
  GlobalsSceneUtils::SetLocalScaleToXOnLargestSide(*bare, 2.0f);
  EXPECT_TRUE(Near(bare->transform().localScale(), Vector3::One()));
  EXPECT_TRUE(log.Contains("has no renderer"));
}

TEST_F(SceneUtilsTest, MaterialOnAllAnswersTheFirstPreviousMaterial) {
  auto original = std::make_shared<platform::Material>("Tile");
  auto target = std::make_shared<platform::Material>("Dead");
  GameObject* root = engine.CreateGameObject("Tiles");
  auto* first = root->AddComponent<platform::SpriteRenderer>();
  GameObject* child = engine.CreateGameObject("Child", &root->transform());
  // The child is inactive to show that its material is replaced as well.
  child->SetActive(false);
  auto* second = child->AddComponent<platform::SpriteRenderer>();
  first->SetSharedMaterial(original);
  second->SetSharedMaterial(original);

  using MaterialTypeID = GlobalsSceneUtils::MaterialTypeID;
  const auto found = GlobalsSceneUtils::SetMaterialOnAll(*root, target, MaterialTypeID::SharedMaterial,
                                                         MaterialTypeID::SharedMaterial);
  EXPECT_EQ(found, original);
  EXPECT_EQ(first->sharedMaterial(), target);
  EXPECT_EQ(second->sharedMaterial(), target);

  // Reading the own material makes a copy first; setting the own material uses the target as it is.
  const auto instance = GlobalsSceneUtils::SetMaterialOnAll(*root, original, MaterialTypeID::InstancedMaterial,
                                                            MaterialTypeID::InstancedMaterial);
  ASSERT_NE(instance, nullptr);
  // The shared material at this point is the target of the first call, so the copy carries its
  // name with a suffix. The target has to keep its own name, as other renderers may share it.
  EXPECT_EQ(instance->Name(), "Dead (Instance)");
  EXPECT_EQ(first->material(), original);
  EXPECT_EQ(target->Name(), "Dead");

  // A renderer without a material has nothing to copy, so asking for its own material answers
  // null.
  GameObject* empty = engine.CreateGameObject("NoMaterial");
  empty->AddComponent<platform::SpriteRenderer>();
  EXPECT_EQ(GlobalsSceneUtils::SetMaterialOnAll(*empty, target, MaterialTypeID::InstancedMaterial,
                                                MaterialTypeID::SharedMaterial),
            nullptr);
}

TEST_F(SceneUtilsTest, VisibilityLayersChildrenAndDistances) {
  GameObject* root = engine.CreateGameObject("Thing");
  auto* toggler = root->AddComponent<TestToggler>();
  auto* sprite = root->AddComponent<platform::SpriteRenderer>();
  GameObject* child = engine.CreateGameObject("Child", &root->transform());
  GameObject* grandchild = engine.CreateGameObject("Grandchild", &child->transform());
  grandchild->SetActive(false);
  auto* hiddenSprite = grandchild->AddComponent<platform::SpriteRenderer>();

  GlobalsSceneUtils::SetVisibility(*root, GlobalsSceneUtils::VisibilityID::Invisible);
  // Comparing the whole list also proves that the toggler was called once, not once per renderer.
  EXPECT_EQ(toggler->calls, (std::vector<bool>{false}));
  EXPECT_FALSE(sprite->enabled());
  EXPECT_TRUE(hiddenSprite->enabled());  // on an inactive object: left alone
  GlobalsSceneUtils::SetVisibility(*root, GlobalsSceneUtils::VisibilityID::Visible);
  EXPECT_TRUE(sprite->enabled());

  GlobalsSceneUtils::SetLayerOnAll(*root, 9);
  // Layers, unlike visibility, reach inactive objects too.
  EXPECT_EQ(grandchild->layer(), 9);
  // Starting from the child leaves the root on its layer.
  GlobalsSceneUtils::SetLayerOnAll(child->transform(), 4);
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(grandchild->layer(), 4);

  // Direct children only: the grandchild is not in the list. A null transform gives an empty list.
  EXPECT_EQ(GlobalsSceneUtils::GetChildren(&root->transform()), (std::vector<GameObject*>{child}));
  EXPECT_TRUE(GlobalsSceneUtils::GetChildren(&grandchild->transform()).empty());
  EXPECT_TRUE(GlobalsSceneUtils::GetChildren(nullptr).empty());

  // The distance is measured in x and y, sqrt(9 + 16) = 5; the z of 100 must not count.
  child->transform().SetPosition({3.0f, 4.0f, 100.0f});
  EXPECT_FLOAT_EQ(GlobalsSceneUtils::DistanceBetween(*root, *child), 5.0f);
  EXPECT_TRUE(Near(GlobalsSceneUtils::GetScreenCenter_Screenpace(), {540.0f, 960.0f, 0.0f}));
  // The world position keeps the camera's own z, so a caller who places something there has to
  // choose the depth.
  EXPECT_TRUE(Near(GlobalsSceneUtils::GetScreenCenter_WorldSpace(), {0.0f, 0.0f, -10.0f}));
}

// --- Position sanity ---

TEST_F(SceneUtilsTest, InfinityAndNaNCheckZeroesBadComponents) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Components are judged one by one: the bad ones become zero and the finite 2 stays.
  EXPECT_EQ(GlobalsSceneUtils::InfinityAndNaNCheck(Vector3(nan, 2.0f, inf)), Vector3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(GlobalsSceneUtils::InfinityAndNaNCheck(platform::Vector2(-inf, 1.5f)), platform::Vector2(0.0f, 1.5f));
}

// --- Creating objects ---

TEST_F(SceneUtilsTest, TemplatesAreCopiedAtTheOriginOrUnderTheParent) {
  engine.RegisterTemplate("Root", [](GameObject& root) {
    root.transform().SetLocalPosition({4.0f, 4.0f, 0.0f});
    root.transform().SetLocalRotationZ(30.0f);
  });
  GameObject* parent = engine.CreateGameObject("Parent");
  parent->transform().SetPosition({10.0f, 0.0f, 0.0f});

  GameObject* root = GlobalsSceneUtils::CreateNewRoot();
  ASSERT_NE(root, nullptr);
  // A copy without a parent goes to the origin and drops the template's position, but it keeps the
  // rotation.
  EXPECT_EQ(root->transform().position(), Vector3());
  EXPECT_EQ(root->transform().localRotationZ(), 30.0f);
  EXPECT_EQ(root->transform().parent(), nullptr);
  GameObject* child = GlobalsSceneUtils::CreateFromPrefab("Root", &parent->transform());
  EXPECT_EQ(child->transform().parent(), &parent->transform());
  // Under a parent the template's local position stays in force: 10 + 4 = 14 in x.
  EXPECT_EQ(child->transform().position(), Vector3(14.0f, 4.0f, 0.0f));
  EXPECT_EQ(GlobalsSceneUtils::CreateFromPrefabAt("Root", {1.0f, 2.0f, 3.0f})->transform().position(),
            Vector3(1.0f, 2.0f, 3.0f));

  GameObject* copy = GlobalsSceneUtils::CreateFromGameObject(child);
  // The copy of an object takes over neither the parent nor the position, while its rotation comes
  // along.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->transform().position(), Vector3());
  EXPECT_EQ(copy->transform().localRotationZ(), 30.0f);
  EXPECT_EQ(GlobalsSceneUtils::CreateFromGameObject(nullptr), nullptr);

  EXPECT_EQ(GlobalsSceneUtils::CreateFromPrefab("Missing"), nullptr);
  EXPECT_EQ(GlobalsSceneUtils::CreateFromPrefab("Missing", &parent->transform()), nullptr);
  EXPECT_EQ(GlobalsSceneUtils::CreateParticlesOverUGUI("Missing", *parent), nullptr);
  // This has to stand before the next call: the lookups above answer null without logging an
  // error, whereas CreateFromPrefabAt reports the missing name.
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(GlobalsSceneUtils::CreateFromPrefabAt("Missing", {}), nullptr);
  EXPECT_TRUE(log.Contains("there is no template named 'Missing'"));
}

TEST_F(SceneUtilsTest, TemplateLookupOfTheHooksKnowsWhenTheCacheIsBypassed) {
  std::vector<ashvale::PrefabCacheUse> uses;
  GlobalsSceneHooks hooks;
  // The hook makes the object itself, so "A" needs no registered template.
  hooks.instantiatePrefab = [&](std::string_view name, platform::Transform* parent, ashvale::PrefabCacheUse use) {
    uses.push_back(use);
    return engine.CreateGameObject(std::string(name), parent);
  };
  *sceneHooks = std::move(hooks);
  GlobalsSceneUtils::CreateFromPrefab("A", nullptr);
  GlobalsSceneUtils::CreateFromPrefabNoCache("A", nullptr);
  EXPECT_EQ(uses,
            (std::vector<ashvale::PrefabCacheUse>{ashvale::PrefabCacheUse::Cached, ashvale::PrefabCacheUse::NoCache}));
}

TEST_F(SceneUtilsTest, ParticlesOverInterfaceElements) {
  engine.RegisterTemplate("Sparkle", [this](GameObject& effect) {
    // An offset that has to vanish: the copy over the widget is expected at local zero.
    effect.transform().SetLocalPosition({7.0f, 7.0f, 0.0f});
    engine.CreateGameObject("Trail", &effect.transform())->AddComponent<platform::ParticleSystem>();
  });
  GameObject* widgetObject = engine.CreateGameObject("Button");
  // The effect has to take this layer over, down to its trail, which the template leaves on its
  // default layer.
  widgetObject->SetLayer(5);
  auto* widget = widgetObject->AddComponent<TestToggler>();
  GameObject* panel = engine.CreateGameObject("Panel");
  panel->transform().SetPosition({1.0f, 1.0f, 0.0f});

  std::vector<std::pair<GameObject*, ashvale::RenderQueueModifierID>> modifiers;
  std::vector<std::pair<GameObject*, GameObject*>> followers;
  GlobalsSceneHooks hooks;
  hooks.addRenderQueueModifier = [&](GameObject& obj, platform::Component& w, ashvale::RenderQueueModifierID mode) {
    EXPECT_EQ(&w, widget);
    modifiers.emplace_back(&obj, mode);
  };
  hooks.addFollowUITarget = [&](GameObject& follower, GameObject& target) {
    followers.emplace_back(&follower, &target);
  };
  // A fixed answer, so the position of the following effect can only come from this hook.
  hooks.uiParticleWorldPosition = [](GameObject&) { return Vector3(-1.0f, -2.0f, 0.0f); };
  *sceneHooks = std::move(hooks);

  GameObject* overUi = GlobalsSceneUtils::CreateParticlesOverUI("Sparkle", *widget, &panel->transform());
  ASSERT_NE(overUi, nullptr);
  EXPECT_EQ(overUi->transform().parent(), &panel->transform());
  // Local zero under the panel, so the effect sits at the panel's own position of (1, 1, 0).
  EXPECT_EQ(overUi->transform().localPosition(), Vector3());
  EXPECT_EQ(overUi->layer(), 5);
  EXPECT_EQ(overUi->transform().GetChild(0)->gameObject().layer(), 5);
  ASSERT_EQ(modifiers.size(), 1u);
  EXPECT_EQ(modifiers[0], std::make_pair(overUi, ashvale::RenderQueueModifierID::FRONT));

  GameObject* overUgui = GlobalsSceneUtils::CreateParticlesOverUGUI("Sparkle", *widgetObject);
  EXPECT_EQ(overUgui->transform().parent(), &widgetObject->transform());
  EXPECT_EQ(overUgui->transform().GetChild(0)->gameObject().layer(), 5);

  GameObject* following = GlobalsSceneUtils::CreateUIParticles("Sparkle", *widgetObject);
  EXPECT_EQ(following->transform().position(), Vector3(-1.0f, -2.0f, 0.0f));
  // The pair has the follower first and the target second, as the hook receives them.
  EXPECT_EQ(followers, (std::vector<std::pair<GameObject*, GameObject*>>{{following, widgetObject}}));

  // Every particle system's object goes, inactive ones included.
  platform::Handle<GameObject> trail = &overUi->transform().GetChild(0)->gameObject();
  trail->SetActive(false);
  // The effect's top object has no particle system of its own, so it stays while its trail goes.
  GlobalsSceneUtils::RemoveAllParticleSystemsFrom(*overUi);
  // The handle and the child count are read after a frame, so the check also holds if objects go
  // at the end of a frame.
  engine.Advance(0.1);
  EXPECT_FALSE(trail);
  EXPECT_EQ(overUi->transform().childCount(), 0);
}

TEST_F(SceneUtilsTest, RemoveShadowsTurnsOffEveryShadowOfTheRootTree) {
  GameObject* rootObject = engine.CreateGameObject("Root");
  GameObject* body = engine.CreateGameObject("Body", &rootObject->transform());
  GameObject* shadowA = engine.CreateGameObject("ShadowA", &rootObject->transform());
  shadowA->AddComponent<TestShadow>();
  GameObject* shadowB = engine.CreateGameObject("ShadowB", &body->transform());
  shadowB->AddComponent<TestShadow>();
  // One shadow is a direct child and the other lies a level deeper, so the search has to go
  // through the whole tree. The body that carries the second one has to stay active.
  GlobalsSceneUtils::RemoveShadows(*rootObject);
  EXPECT_FALSE(shadowA->activeSelf());
  EXPECT_FALSE(shadowB->activeSelf());
  EXPECT_TRUE(body->activeSelf());
}

// --- Development and reporting ---

TEST_F(SceneUtilsTest, EngineMessagesOnlyInADevelopmentBuildWithTheSwitchOn) {
  // Counts on the build not being a development build at the start, which TearDown restores after
  // each test.
  GlobalsSceneUtils::GarbageCollect();
  EXPECT_FALSE(log.Contains("Garbage Collected"));
  platform::EngineLog::SetDevelopmentBuild(true);
  GlobalsSceneUtils::GarbageCollect();
  EXPECT_TRUE(log.Contains("Garbage Collected. Elapsed milliseconds: "));
  // The development flag is still on, so the silence that follows comes from this switch alone.
  ashvale::DEBUG::PrintDebugLogMessages = false;
  GlobalsSceneUtils::LogEngineMessage("quiet");
  EXPECT_FALSE(log.Contains("quiet"));
}

}  // namespace
