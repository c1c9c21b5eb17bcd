// Fitting screens to the device: the safe-area insets and anchors of both UI kinds, the notch, the
// older toolkit's full-screen backdrop, the aspect scaler and the bundled-template spawner.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWidget.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"
#include "ui/widgets/fitting/ApplyScreenSize.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"
#include "ui/widgets/fitting/Component_UGUI_BundledPrefabSpawner_Auto.h"
#include "ui/widgets/fitting/Component_UGUI_Scaler.h"

namespace ashvale {
namespace {

// Sets a simulated screen, builds objects carrying one fitting component and checks the sizes,
// anchors or spawned objects that result. Most tests keep the object inactive while its component
// is added and its fields are filled, then activate it, because the components read those fields
// when they start or are enabled. A frame usually follows before anything is read. SpawnerTest
// adds a template and a factory for spawners on top of the same fixture. The shell state is
// declared before the engine and so outlives it.
class FittingTest : public ::testing::Test {
 protected:
  // Leaving out the safe area clears one set earlier, so a call with two arguments describes a
  // screen without a notch. Nothing is refitted here; components see the new values when they next
  // read them.
  void Screen(int width, int height, std::optional<platform::Rect> safe = std::nullopt) {
    engine.application().screenWidth = width;
    engine.application().screenHeight = height;
    engine.application().safeArea = safe;
  }
  void Frame(double dt = 1.0 / 60.0) { engine.Advance(dt); }

  testing_support::OwnSlot<UIShellState> shellState;
  platform::Engine engine;
};

// A 2400 x 1080 phone with a 100 px cut-out on the right.
constexpr platform::Rect kRightCutOut{0.0f, 0.0f, 2300.0f, 1080.0f};

TEST_F(FittingTest, EngineUISafeAreaSetsInsetsAndAnchorsPerKeptSide) {
  struct Case {
    const char* name;
    std::optional<platform::Rect> safe;
    bool left, right, bottom, top;
    platform::Rect offset;
    float insetLeft, insetRight, insetBottom, insetTop;
  };
  // Each inset is the gap between safe area and screen edge, or 0 for a side not kept. In the last
  // row the right is 2400 - 40.5 - 2300 = 59.5 and the top 1080 - 20 - 1000 = 60. The offset row
  // takes its width of 30 off the right inset: 100 - 30 = 70.
  const Case cases[] = {
      {"no notch", std::nullopt, true, true, true, true, {}, 0, 0, 0, 0},
      {"right cut-out, right kept", kRightCutOut, true, true, false, false, {}, 0, 100, 0, 0},
      {"right cut-out, right not kept", kRightCutOut, true, false, false, false, {}, 0, 0, 0, 0},
      {"an offset width shrinks the right inset", kRightCutOut, true, true, false, false, {0, 0, 30, 0}, 0, 70, 0, 0},
      {"all four sides", platform::Rect{40.5f, 20, 2300, 1000}, true, true, true, true, {}, 40.5f, 59.5f, 20, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen(2400, 1080, c.safe);
    platform::GameObject* object = engine.CreateGameObject("SafePanel");
    // Inactive until the side flags and the offset are set, so the component does not start with
    // its defaults.
    object->SetActive(false);
    auto* rect = object->AddComponent<platform::RectTransform>();
    auto* safeArea = object->AddComponent<Component_UGUI_CanvasSafeArea>();
    safeArea->SafeLeft = c.left;
    safeArea->SafeRight = c.right;
    safeArea->SafeBottom = c.bottom;
    safeArea->SafeTop = c.top;
    safeArea->SafeAreaOffset = c.offset;
    object->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(rect->anchorMin().x, c.insetLeft / 2400.0f);
    EXPECT_FLOAT_EQ(rect->anchorMin().y, c.insetBottom / 1080.0f);
    // Anchors are fractions of the screen: a right inset of 100 gives 1 - 100 / 2400, about 0.958.
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f - c.insetRight / 2400.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 1.0f - c.insetTop / 1080.0f);
    const platform::RectOffset padding = safeArea->SafeAreaPadding();
    // The padding drops the fraction, 40.5 to 40 and 59.5 to 59, while the anchors above keep it.
    // The bottom and top insets in the table are whole, so they are compared as they are.
    EXPECT_FLOAT_EQ(padding.left, std::trunc(c.insetLeft)) << "whole pixels";
    EXPECT_FLOAT_EQ(padding.right, std::trunc(c.insetRight));
    EXPECT_FLOAT_EQ(padding.bottom, c.insetBottom);
    EXPECT_FLOAT_EQ(padding.top, c.insetTop);
    // Removed before the next row, which builds its own panel for its own safe area.
    engine.Destroy(object);
    Frame();
  }
}

TEST_F(FittingTest, EngineUIPaddingIsComputedOnFirstReadAndAMissingRectDoesNothing) {
  Screen(2400, 1080, kRightCutOut);
  platform::GameObject* object = engine.CreateGameObject("NotStarted");
  auto* safeArea = object->AddComponent<Component_UGUI_CanvasSafeArea>();
  // The rect lies on another object and is handed over through the field. No frame runs before the
  // read below, so that read itself has to bring about the calculation.
  safeArea->RectTransform = engine.CreateGameObject("Other")->AddComponent<platform::RectTransform>();
  EXPECT_FLOAT_EQ(safeArea->SafeAreaPadding().right, 100.0f) << "read before its start";

  platform::GameObject* bare = engine.CreateGameObject("NoRect");
  auto* without = bare->AddComponent<Component_UGUI_CanvasSafeArea>();
  Frame();
  // The cut-out of 100 px is still set, so 0 here means the calculation was skipped, not that
  // there was nothing to inset.
  EXPECT_FLOAT_EQ(without->SafeAreaPadding().right, 0.0f) << "nothing computed without a rect transform";
}

TEST_F(FittingTest, ToolkitSafeAreaMovesTheAnchorOffsetsInVirtualPixels) {
  Screen(2400, 1080, kRightCutOut);
  platform::GameObject* root = engine.CreateGameObject("UI Root");
  root->AddComponent<platform::UIRoot>();
  platform::GameObject* object = engine.CreateGameObject("HudPanel", &root->transform());
  object->SetActive(false);
  auto* widget = object->AddComponent<platform::UIWidget>();
  // The offsets of 5 and -5 are there to be overwritten: the checks below expect 0 on the left and
  // -66 on the right, so the inset replaces the old offset and is not added to it, which would
  // give -71.
  widget->SetAnchor(root, 5.0f, 0.0f, -5.0f, 0.0f);
  auto* safeArea = object->AddComponent<Component_NGUI_CanvasSafeArea>();
  safeArea->SafeTop = false;
  object->SetActive(true);
  Frame();
  using Edge = platform::UIWidget::Edge;
  // k = 720 / 1080: the 100 px cut-out is 66.67 virtual pixels, truncated to 66.
  EXPECT_FLOAT_EQ(widget->anchor(Edge::Left).absolute, 0.0f);
  EXPECT_FLOAT_EQ(widget->anchor(Edge::Right).absolute, -66.0f);
  EXPECT_FLOAT_EQ(widget->anchor(Edge::Right).relative, 1.0f) << "the relative part stays";
  EXPECT_EQ(widget->anchor(Edge::Right).target.Get(), root) << "the target stays";
  EXPECT_FLOAT_EQ(widget->anchor(Edge::Bottom).absolute, 0.0f);

  // Without a root above it nothing moves.
  platform::GameObject* loose = engine.CreateGameObject("Loose");
  loose->SetActive(false);
  auto* looseWidget = loose->AddComponent<platform::UIWidget>();
  // The root is just the anchor target here, not a parent. The component needs a root among its
  // parents, so the -5 stays although the widget is anchored to one.
  looseWidget->SetAnchor(root, 5.0f, 0.0f, -5.0f, 0.0f);
  loose->AddComponent<Component_NGUI_CanvasSafeArea>();
  loose->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(looseWidget->anchor(Edge::Right).absolute, -5.0f);
}

TEST_F(FittingTest, NotchHandlerNarrowsByTwiceTheLargerSideInset) {
  Screen(2400, 1080, platform::Rect{30.0f, 0.0f, 2270.0f, 1080.0f});  // 30 left, 100 right
  platform::GameObject* object = engine.CreateGameObject("Notched");
  object->SetActive(false);
  auto* rect = object->AddComponent<platform::RectTransform>();
  // The larger inset is 2400 - 30 - 2270 = 100, so the width becomes 1000 - 2 * 100 = 800. Taking
  // off the two insets as they are would give 870.
  rect->SetSizeDelta({1000.0f, 300.0f});
  object->AddComponent<Component_UGUI_NotchHandler>()->Transform = rect;
  object->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 800.0f);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 300.0f);
}

TEST_F(FittingTest, ScreenSizeCoversTheScreenInToolkitPixelsAndRefitsEverySecond) {
  // Supplies the toolkit root whose height of 720 the expected sizes rest on; the next test leaves
  // this call out and gets the presumed height.
  UISceneBuilder::Build(engine);
  Screen(2400, 1080);
  platform::GameObject* object = engine.CreateGameObject("Scrim");
  object->SetActive(false);
  auto* widget = object->AddComponent<platform::UIWidget>();
  object->AddComponent<ApplyScreenSize>()->Scale = {2.0f, 2.0f};
  object->SetActive(true);
  Frame();
  // r = 720 / 1080; half width ceil(2400 r / 2) = 800, half height 360; twice the screen.
  EXPECT_EQ(widget->width(), 3200);
  EXPECT_EQ(widget->height(), 1440);
  EXPECT_FLOAT_EQ(widget->localRect().x, -1600.0f) << "centred on the object";

  Screen(1080, 1080);
  // Half a second is short of the interval, so the old width must stand. The 0.6 after it brings
  // the time past one second, and one more frame runs before the width is read: 1080 * 720 / 1080
  // = 720, times 2 is 1440.
  Frame(0.5);
  EXPECT_EQ(widget->width(), 3200) << "not before the second is up";
  Frame(0.6);
  Frame();
  EXPECT_EQ(widget->width(), 1440);
}

TEST_F(FittingTest, ScreenSizeWithoutAToolkitRootPresumes1440) {
  // Set up before the component exists, so the message logged while it looks for a root is caught.
  testing_support::LogCapture log;
  Screen(2400, 1080);
  platform::GameObject* object = engine.CreateGameObject("Scrim");
  object->AddComponent<platform::UIWidget>();
  auto* fit = object->AddComponent<ApplyScreenSize>();
  Frame();
  EXPECT_EQ(fit->UIRootManualHeight(), 1440);
  EXPECT_TRUE(log.Contains("UIRootNotFound. Applying default presumed content height"));
  EXPECT_EQ(object->GetComponent<platform::UIWidget>()->height(), 1440);
}

TEST_F(FittingTest, ScalerTakesTheTabletSizeBelowAspect17Only) {
  struct Case {
    int width, height;
    bool tablet;
  };
  // The aspects are 1.6, about 2.22 and exactly 1.7. The last row pins the limit: 1.7 itself does
  // not count as a tablet.
  const Case cases[] = {{2560, 1600, true}, {2400, 1080, false}, {1700, 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Screen(c.width, c.height);
    platform::GameObject* target = engine.CreateGameObject("Panel");
    auto* rect = target->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta({400.0f, 200.0f});
    // A scale other than 1 shows whether the component left the object alone or reset it on a wide
    // screen.
    target->transform().SetLocalScale({1.5f, 1.5f, 1.0f});
    platform::GameObject* object = engine.CreateGameObject("Scaler");
    object->SetActive(false);
    auto* scaler = object->AddComponent<Component_UGUI_Scaler>();
    ObjectScaler entry;
    entry.objectToScale = rect;
    entry.iPadScale = {0.8f, 0.8f, 1.0f};
    entry.iPadSize = {300.0f, 150.0f};
    // The list holds a copy of the entry, so the captured size has to be read from ObjectsToScale
    // and not from the local variable.
    scaler->ObjectsToScale.push_back(entry);
    // No frame follows: the scaling is expected to be complete as soon as the activation returns.
    object->SetActive(true);
    const platform::Vector3 scale = target->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.tablet ? 0.8f : 1.5f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.tablet ? 300.0f : 400.0f);
    EXPECT_FLOAT_EQ(scaler->ObjectsToScale[0].originalSize.y, 200.0f) << "captured either way";
  }
}

// Registers a template with an image on its root and a second one on a child, so a tint that
// reached just the root would be noticed. MakeSpawner fills the fields while the object is
// inactive, since enabling it is what spawns, and a null parent puts the instance under the
// spawner itself.
class SpawnerTest : public FittingTest {
 protected:
  SpawnerTest() {
    engine.RegisterTemplate(kPrefab, [](platform::GameObject& object) {
      object.AddComponent<platform::Image>();
      AddInner(object);
    });
  }
  static void AddInner(platform::GameObject& object) {
    object.engine().CreateGameObject("Inner", &object.transform())->AddComponent<platform::Image>();
  }
  Component_UGUI_BundledPrefabSpawner_Auto* MakeSpawner(platform::GameObject* parent, platform::Color tint) {
    platform::GameObject* object = engine.CreateGameObject("Spawner");
    object->SetActive(false);
    auto* spawner = object->AddComponent<Component_UGUI_BundledPrefabSpawner_Auto>();
    spawner->PrefabName = kPrefab;
    spawner->ParentTransform = parent;
    spawner->OverrideColor = tint;
    object->SetActive(true);
    return spawner;
  }
  static constexpr const char* kPrefab = "SpawnedBadge";
};

TEST_F(SpawnerTest, SpawnsOnEnableTintsFromTheEditorColourAndDropsLateColours) {
  const platform::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  Component_UGUI_BundledPrefabSpawner_Auto* spawner = MakeSpawner(nullptr, red);
  Frame();
  platform::GameObject* spawned = spawner->SpawnedObject();
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->transform().parent(), &spawner->transform());
  // Covers the root's image and the one on "Inner".
  for (platform::Image* image : spawned->GetComponentsInChildren<platform::Image>()) EXPECT_EQ(image->color(), red);

  // Before anything is spawned a colour is neither applied nor remembered.
  platform::GameObject* object = engine.CreateGameObject("Unspawned");
  auto* idle = object->AddComponent<Component_UGUI_BundledPrefabSpawner_Auto>();
  idle->PrefabName = "NoSuchTemplate";
  // No instance exists to take the colour, so the call is dropped and OverrideColor still reads
  // white. A caller that wants a tint on the coming instance has to set the field itself.
  idle->SetColor(red);
  EXPECT_EQ(idle->OverrideColor, platform::Color::White());
  Frame();
  EXPECT_EQ(idle->SpawnedObject(), nullptr);
}

TEST_F(SpawnerTest, AnInstanceUnderAnotherParentGoesWithTheDisablingAndComesBack) {
  platform::GameObject* elsewhere = engine.CreateGameObject("Elsewhere");
  Component_UGUI_BundledPrefabSpawner_Auto* outside = MakeSpawner(elsewhere, platform::Color::White());
  Component_UGUI_BundledPrefabSpawner_Auto* inside = MakeSpawner(nullptr, platform::Color::White());
  Frame();
  // Handles, not plain pointers, because one of the two objects is destroyed below and a handle
  // then tests as false.
  const platform::Handle<platform::GameObject> first = outside->SpawnedObject();
  const platform::Handle<platform::GameObject> kept = inside->SpawnedObject();
  ASSERT_TRUE(first && kept);
  // "Elsewhere" stays active, so its instance would remain on show if the spawner did not destroy
  // it. The other instance is a child of its spawner and goes inactive along with it.
  outside->gameObject().SetActive(false);
  inside->gameObject().SetActive(false);
  Frame();
  EXPECT_FALSE(first) << "destroyed with the disabling";
  EXPECT_TRUE(kept) << "disabled with its parent";
  outside->gameObject().SetActive(true);
  inside->gameObject().SetActive(true);
  Frame();
  ASSERT_NE(outside->SpawnedObject(), nullptr) << "spawned again";
  // The kept instance is taken up again, so enabling the spawner a second time does not add
  // another copy beside it.
  EXPECT_EQ(inside->SpawnedObject(), kept.Get());
}

}  // namespace
}  // namespace ashvale
