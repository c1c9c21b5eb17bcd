// The GUI manager's conversions on a 1080 x 1920 screen, the backdrop stretch, the toolkit root
// look-up, the developer messages; the score backdrop and the takeover's confirm button.

#include <gtest/gtest.h>
#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/GuiManager.h"
#include "ui/shell/ScreenBackdrop.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace ashvale {
namespace {

// Runs GuiManager's static calls, and two small screen components, against an engine built afresh
// for each test. The conversions all rest on the 1080 x 1920 screen, and those that reach into the
// world also take a camera, so a test creates the camera it needs first. The message queue and the
// remembered toolkit root live in state slots that belong to the test, which keeps one test's
// messages out of the next. Components act only when the engine advances a frame, so their tests
// change an input, step once and then look.
class GuiManagerTest : public ::testing::Test {
 protected:

  // A game camera showing 20 world units on the screen's height, centred on (100, 50).
  platform::Camera* GameCamera() {
    platform::GameObject* object = engine.CreateGameObject("Main Camera");
    object->transform().SetPosition({100.0f, 50.0f, -10.0f});
    auto* camera = object->AddComponent<platform::Camera>();
    // The orthographic size is half the height of the view: 10 gives 20 units over 1920 pixels,
    // which is 96 pixels a unit and 1080 / 96 = 11.25 units across. The expected values of the
    // tests below use these figures.
    camera->SetOrthographicSize(10.0f);
    return camera;
  }

  // Members are destroyed in reverse order, so with the engine declared last the slots and the log
  // are still there while its objects are torn down.
  testing_support::OwnSlot<UIShellState> shellState;
  // The test's own messages and UI root: none.
  testing_support::OwnSlot<GuiManagerState> guiState;
  testing_support::LogCapture log;
  platform::Engine engine;
};

TEST_F(GuiManagerTest, ScreenRectanglesByRatioAreWholePixels) {
  const struct {
    float sx, sy, ex, ey;
    platform::Rect expected;
  } cases[] = {
      {0.0f, 0.0f, 1.0f, 1.0f, {0, 0, 1080, 1920}},
      {0.25f, 0.25f, 0.75f, 0.75f, {270, 480, 540, 960}},
      {0.1f, 0.0f, 0.3f, 0.001f, {108, 0, 216, 1}},  // 0.2 x 1080 is 216.00002, 0.001 x 1920 is 1.92
  };
  // The arguments are two corners, the result a corner and a size. The last case tells cutting off
  // from rounding: 1.92 must give a height of 1, where rounding would give 2, and 216.00002 must
  // not become 217.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.sx, c.sy, c.ex, c.ey}));
    EXPECT_EQ(GuiManager::GetScreenSpaceRectByRatio(c.sx, c.sy, c.ex, c.ey), c.expected);
  }
  // Centred by halving what is left over: (1080 - 500) / 2 = 290 and (1920 - 600) / 2 = 660.
  EXPECT_EQ(GuiManager::GetScreenSpaceRectOfSize(500, 600), (platform::Rect{290, 660, 500, 600}));
  // A size larger than the screen would start at (1080 - 2000) / 2 = -460. The origin stops at 0
  // instead, while the size is handed back uncut.
  EXPECT_EQ(GuiManager::GetScreenSpaceRectOfSize(2000, 2001), (platform::Rect{0, 0, 2000, 2001}));
  EXPECT_EQ(GuiManager::GetScreenCenterInScreenSpace(), (platform::Vector3{540, 960, 0}));
  EXPECT_FLOAT_EQ(GuiManager::DPI(), 440.0f);
}

TEST_F(GuiManagerTest, WorldAreasOfTheScreenFollowTheGameCamera) {
  EXPECT_EQ(GuiManager::GetScreenCenterInWorldSpace(nullptr), (platform::Vector3{})) << "no game camera";
  platform::Camera* camera = GameCamera();
  const platform::Vector3 centre = GuiManager::GetScreenCenterInWorldSpace(camera);
  EXPECT_FLOAT_EQ(centre.x, 100.0f);
  EXPECT_FLOAT_EQ(centre.y, 50.0f);
  // The middle half of the screen: 11.25 x 20 world units across the whole screen, so half of each
  // from the top-left corner, with the height negative (world y grows with screen y).
  const platform::Rect world = GuiManager::GetWorldSpaceRectOfScreenByRatio(camera, 0.25f, 0.25f, 0.75f, 0.75f);
  // The left edge lies a quarter of 11.25 units in from 94.375, which is 97.1875. The y is the
  // upper edge, a quarter of the way down from 60, and adding the height of -10 leads to the lower
  // edge at 45.
  EXPECT_NEAR(world.x, 100.0f - 2.8125f, 1e-3);
  EXPECT_NEAR(world.y, 55.0f, 1e-3);
  EXPECT_NEAR(world.width, 5.625f, 1e-3);
  EXPECT_NEAR(world.height, -10.0f, 1e-3);
}

TEST_F(GuiManagerTest, AUIElementsWorldPositionIsWhereTheChosenCameraSeesIt) {
  // The shell supplies the HUD root the element hangs on and the UI camera that tells where on the
  // screen it appears.
  UISceneBuilder::Build(engine);
  platform::Camera* camera = GameCamera();
  platform::GameObject* effectsObject = engine.CreateGameObject("UIVFX_Camera");
  effectsObject->transform().SetPosition({0.0f, -1000.0f, -10.0f});
  platform::Camera* effects = effectsObject->AddComponent<platform::Camera>();
  // An element 270 and 480 toolkit pixels from the UI root's centre: the UI camera shows the root's
  // 720 pixels on the screen's 1920, so 720 and 1280 screen pixels from the centre.
  platform::Transform* hud = UIPanelManager::GetRootTransform(UIPanelType::NGUI_HUD);
  platform::GameObject* element = engine.CreateGameObject("Coin", hud);
  element->transform().SetLocalPosition({270.0f, 480.0f, 0.0f});

  // The point (1260, 2240) lies outside the 1080 x 1920 screen, so the conversions must carry it
  // through without clamping it to the edges.
  const platform::Vector3 onScreen = UIPanelManager::GetUiCamera()->WorldToScreenPoint(element->transform().position());
  EXPECT_NEAR(onScreen.x, 540.0f + 720.0f, 1e-2);
  EXPECT_NEAR(onScreen.y, 960.0f + 1280.0f, 1e-2);
  const platform::Vector3 inWorld = GuiManager::GetWorldPositionOfGUI(*element, camera);
  // The same offset from the screen's centre is divided by the chosen camera's own pixels per
  // unit: 720 / 96 = 7.5 units for the game camera, and 720 / 192 = 3.75 for the effects camera
  // below.
  EXPECT_NEAR(inWorld.x, 100.0f + 720.0f / 96.0f, 1e-3);
  EXPECT_NEAR(inWorld.y, 50.0f + 1280.0f / 96.0f, 1e-3);
  const platform::Vector3 inEffects = GuiManager::GetWorldPositionOfGUI(*element, effects);
  EXPECT_NEAR(inEffects.x, 720.0f / 192.0f, 1e-3) << "the effects camera's default view is 10 units high";
  EXPECT_NEAR(inEffects.y, -1000.0f + 1280.0f / 192.0f, 1e-3);
  // Without the effects camera the element's own position stands.
  const platform::Vector3 own = GuiManager::GetWorldPositionOfGUI(*element, nullptr);
  EXPECT_EQ(own, element->transform().position());
}

TEST_F(GuiManagerTest, TheBackdropCoversItsTransformWithFivePixelsToSpare) {
  platform::GameObject* root = engine.CreateGameObject("Root");
  root->AddComponent<platform::UIRoot>();
  // The frame is a sibling of the sprite and not its parent, so the anchors have to name it as
  // their target for the sprite to follow it.
  platform::GameObject* frame = engine.CreateGameObject("Frame", &root->transform());
  frame->AddComponent<platform::UIWidget>()->SetDimensions(400, 300);
  auto* sprite = engine.CreateGameObject("Backdrop", &root->transform())->AddComponent<platform::UISprite>();
  GuiManager::StretchBackdropSpriteAcrossScreen(*sprite, frame->transform());
  using Edge = platform::UIWidget::Edge;
  const struct {
    Edge edge;
    float relative, absolute;
  } expected[] = {{Edge::Left, 0, -5}, {Edge::Right, 1, 5}, {Edge::Bottom, 0, -5}, {Edge::Top, 1, 5}};
  for (const auto& e : expected) {
    SCOPED_TRACE(static_cast<int>(e.edge));
    EXPECT_EQ(sprite->anchor(e.edge).target.Get(), frame);
    EXPECT_EQ(sprite->anchor(e.edge).relative, e.relative);
    EXPECT_EQ(sprite->anchor(e.edge).absolute, e.absolute);
  }
  // Five pixels beyond each edge of the 400 x 300 frame make 400 + 5 + 5 = 410 and 300 + 5 + 5 =
  // 310. The size is right at once, without a frame being run.
  EXPECT_EQ(sprite->width(), 410);
  EXPECT_EQ(sprite->height(), 310);
}

TEST_F(GuiManagerTest, TheToolkitRootIsFoundOnceAndItsAbsenceIsLoggedEachTime) {
  // A failed look-up is not remembered. Each call searches again and logs again, which is what
  // lets a root created later be found.
  EXPECT_EQ(GuiManager::UIRoot(), nullptr);
  EXPECT_EQ(GuiManager::UIRoot(), nullptr);
  EXPECT_EQ(log.Count("An instance of UIRoot is needed in the scene, but there is none."), 2);
  platform::GameObject* first = engine.CreateGameObject("First");
  first->AddComponent<platform::UIRoot>();
  EXPECT_EQ(GuiManager::UIRoot(), first);
  engine.CreateGameObject("Second")->AddComponent<platform::UIRoot>();
  // With the first root inactive and a second one active, a new search could settle on the second.
  // Getting the first back shows that the remembered object is used.
  first->SetActive(false);
  EXPECT_EQ(GuiManager::UIRoot(), first) << "kept while it exists";
  // Destroyed at once and not at the end of a frame, so the very next call must notice that the
  // remembered root is gone and search again.
  engine.DestroyImmediate(first);
  EXPECT_EQ(GuiManager::UIRoot()->Name(), "Second");
  EXPECT_EQ(GuiManager::k_NGUI_UIRootScale, (platform::Vector3{0.001388889f, 0.001388889f, 1.0f}));
}

TEST_F(GuiManagerTest, DeveloperMessagesAreBuiltFromTheirPartsAndQueuedOnce) {
  const std::runtime_error exception("boom");
  const ErrorKeys keys{{"level", "L1"}, {"area", "north"}};
  EXPECT_EQ(DevMessage("plain", &keys).Message(), "plain");
  EXPECT_EQ(DevMessage("plain", ShowTrace::No, &keys).Message(), "plain");
  EXPECT_EQ(DevMessage(exception, "", ShowTrace::No, &keys).Message(), "boom") << "keys are not shown";
  EXPECT_EQ(DevMessage(exception, ShowTrace::No, nullptr).Message(), "boom");
  // Only an exception together with a text of its own gets the "Exception:" heading and the keys.
  // They come out sorted, area before level, although they were given the other way round.
  EXPECT_EQ(DevMessage(exception, "while saving", ShowTrace::No, &keys).Message(),
            "Exception: boom\n\nwhile saving\n\n\narea=north\nlevel=L1");
  EXPECT_EQ(DevMessage(exception, "while saving", ShowTrace::No, nullptr).Message(), "Exception: boom\n\nwhile saving");
  const std::string traced = DevMessage(exception, "while saving", nullptr).Message();
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the message and leaves the text of the trace open.
  EXPECT_EQ(traced.rfind("Exception: boom\n\nwhile saving", 0), 0u) << "the trace follows the text";

  GuiManager::EnqueueMessage(DevMessage("one", nullptr));
  GuiManager::EnqueueMessage(DevMessage("two", nullptr));
  // A message equal to a queued one is dropped and the first keeps its place, so "two" stays at
  // index 1.
  GuiManager::EnqueueMessage(DevMessage("one", nullptr));
  ASSERT_EQ(GuiManager::MessageQueue().size(), 2u);
  EXPECT_EQ(GuiManager::MessageQueue()[1].Message(), "two");
  // The on-screen operations build and drop: nothing reaches the queue.
  EXPECT_FALSE(GuiManager::IsErrorPopupEnabled());
  GuiManager::EnqueueOnScreenError("shown?", ShowTrace::Yes, &keys);
  GuiManager::EnqueueOnScreenException(nullptr, "shown?", ShowTrace::No, &keys);
  GuiManager::EnqueueOnScreenException(exception, "shown?", ShowTrace::No, &keys);
  EXPECT_EQ(GuiManager::MessageQueue().size(), 2u);
}

TEST_F(GuiManagerTest, TheScoreBackdropTakesItsAlphaOnceTheLevelHasLoaded) {
  std::optional<bool> scorePuzzle;
  UIGameHooks given;
  // The hook captures the variable by reference, so each assignment below changes what both
  // backdrops are told. An empty optional means that no level has loaded.
  given.loadedLevelInScorePuzzleArea = [&scorePuzzle] { return scorePuzzle; };
  const auto hooks = std::make_shared<const UIGameHooks>(std::move(given));
  platform::GameObject* plain = engine.CreateGameObject("NoSprite");
  plain->AddComponent<ScoreBackdrop>()->GameHooks = hooks;
  platform::GameObject* object = engine.CreateGameObject("Backdrop");
  auto* sprite = object->AddComponent<platform::UISprite>();
  object->AddComponent<ScoreBackdrop>()->GameHooks = hooks;
  engine.Advance(1.0 / 60.0);
  EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f) << "the level is not loaded yet";
  scorePuzzle = true;
  engine.Advance(1.0 / 60.0);
  EXPECT_FLOAT_EQ(sprite->alpha(), 173.0f / 255.0f);
  // A second application would now give 46 / 255, the alpha for false, so an unchanged 173 / 255
  // shows that the answer was taken once.
  scorePuzzle = false;
  engine.Advance(1.0 / 60.0);
  EXPECT_FLOAT_EQ(sprite->alpha(), 173.0f / 255.0f) << "applied once";
  // The one without a sprite keeps checking and takes the alpha once it has one.
  auto* late = plain->AddComponent<platform::UISprite>();
  engine.Advance(1.0 / 60.0);
  EXPECT_FLOAT_EQ(late->alpha(), 46.0f / 255.0f);
}

TEST_F(GuiManagerTest, TheTakeoverConfirmCallsItsCallbackAndGoes) {
  auto* takeover = engine.CreateGameObject("Takeover")->AddComponent<QVScreenTakeoverAnimation>();
  // The handle turns null when the object is destroyed, so it can be asked after the frame in
  // which the raw takeover pointer stops being usable.
  const platform::Handle<platform::GameObject> object(&takeover->gameObject());
  int confirmed = 0;
  takeover->Init([&confirmed] { ++confirmed; });
  takeover->OnTutorialConfirmClicked();
  engine.Advance(1.0 / 60.0);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(object.Get(), nullptr);

  auto* bare = engine.CreateGameObject("Bare")->AddComponent<QVScreenTakeoverAnimation>();
  bare->OnTutorialConfirmClicked();  // no callback: it only goes
  engine.Advance(1.0 / 60.0);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace ashvale
