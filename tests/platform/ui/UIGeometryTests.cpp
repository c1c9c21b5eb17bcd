// Where both UI kinds put their objects on the 1080 x 1920 screen: rect transforms by anchors,
// pivot and size delta on overlay, camera and world canvases; the layout groups and the content size
// fitter; toolkit widgets by pivot, anchors and SetRect under the root's 720-pixel view or its camera.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UITestScene.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISpace.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

namespace ui_test {
namespace {

using platform::Rect;
using platform::RectTransform;
using platform::Vector2;

constexpr float kToolkitPixel = 1920.0f / 720.0f;  // screen pixels per toolkit pixel in the root's view

TEST(RectTransformGeometry, AnchorsPivotAndSizeDeltaPlaceTheRectangleOnTheScreen) {
  struct Case {
    const char* name;
    float scaleFactor;
    std::function<RectTransform*(UIScene&, platform::GameObject&)> build;
    Rect expected;
  };
  const Case cases[] = {
      {"centred", 1.0f, [](UIScene& s, platform::GameObject& c) { return s.Centred("R", c, {}, {100, 100}); },
       {490, 910, 100, 100}},
      {"stretched with offsets", 1.0f,
       [](UIScene& s, platform::GameObject& c) {
         RectTransform* r = s.Rect("R", c, {0, 0}, {1, 1}, {}, {});
         r->SetOffsets({10, 20}, {-30, -40});
         return r;
       },
       {10, 20, 1040, 1860}},
      {"held to the upper right by its upper right pivot", 1.0f,
       [](UIScene& s, platform::GameObject& c) { return s.Rect("R", c, {1, 1}, {1, 1}, {-10, -10}, {200, 50}, {1, 1}); },
       {870, 1860, 200, 50}},
      {"canvas scale factor 2", 2.0f,
       [](UIScene& s, platform::GameObject& c) { return s.Centred("R", c, {50, 0}, {100, 100}); }, {540, 860, 200, 200}},
      {"lower left quarter of a parent", 1.0f,
       [](UIScene& s, platform::GameObject& c) {
         RectTransform* parent = s.Centred("P", c, {}, {400, 400});
         return s.Rect("R", parent->gameObject(), {0, 0}, {0.5f, 0.5f}, {}, {});
       },
       {340, 760, 200, 200}},
      {"in a parent at half scale", 1.0f,
       [](UIScene& s, platform::GameObject& c) {
         RectTransform* parent = s.Centred("P", c, {100, 0}, {400, 400});
         parent->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
         return s.Centred("R", parent->gameObject(), {100, 0}, {100, 100});
       },
       {665, 935, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIScene scene;
    platform::GameObject* canvas = scene.Canvas("Canvas");
    canvas->GetComponent<platform::Canvas>()->SetScaleFactor(c.scaleFactor);
    RectTransform* rect = c.build(scene, *canvas);
    ExpectRect(rect->ScreenRect(), c.expected);
  }
}

TEST(RectTransformGeometry, WorldCornersAndScreenPointsFollowTheCanvasKind) {
  UIScene scene;
  // Overlay: world space is the screen's pixels.
  platform::GameObject* overlay = scene.Canvas("Overlay");
  RectTransform* corner = scene.Rect("Corner", *overlay, {1, 1}, {1, 1}, {-10, -10}, {200, 50}, {1, 1});
  const auto corners = corner->GetWorldCorners();
  EXPECT_EQ(corners[0], (platform::Vector3{870, 1860, 0}));
  EXPECT_EQ(corners[2], (platform::Vector3{1070, 1910, 0}));
  const std::optional<Vector2> local = corner->ScreenPointToLocalPoint({970, 1885});
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->x, -100.0f, 0.01f);
  EXPECT_NEAR(local->y, -25.0f, 0.01f);
  EXPECT_TRUE(corner->ContainsScreenPoint({970, 1885}));
  EXPECT_FALSE(corner->ContainsScreenPoint({860, 1885}));

  // In front of a camera: the same screen rectangle, its world corners where the camera shows them.
  platform::GameObject* cameraObject = scene.engine.CreateGameObject("UICamera");
  cameraObject->transform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  platform::GameObject* onCamera = scene.Canvas("OnCamera");
  onCamera->GetComponent<platform::Canvas>()->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
  onCamera->GetComponent<platform::Canvas>()->SetWorldCamera(camera);
  RectTransform* shown = scene.Rect("Corner", *onCamera, {1, 1}, {1, 1}, {-10, -10}, {200, 50}, {1, 1});
  ExpectRect(shown->ScreenRect(), {870, 1860, 200, 50});
  const auto world = shown->GetWorldCorners();
  EXPECT_NEAR(world[0].x, 1.71875f, 1e-4f);  // (870 / 1080 * 2 - 1) * 5 * 1080 / 1920
  EXPECT_NEAR(world[0].y, 4.6875f, 1e-4f);   // (1860 / 1920 * 2 - 1) * 5
  const platform::Vector3 back = camera->WorldToScreenPoint(world[2]);
  EXPECT_NEAR(back.x, 1070.0f, 0.01f);
  EXPECT_NEAR(back.y, 1910.0f, 0.01f);

  // In the world: the canvas's own rectangle around its transform, shown by the main camera.
  cameraObject->SetTag(platform::Camera::kMainCameraTag);
  platform::GameObject* inWorld = scene.Canvas("InWorld");
  auto* worldCanvas = inWorld->GetComponent<platform::Canvas>();
  worldCanvas->SetRenderMode(platform::RenderMode::WorldSpace);
  inWorld->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
  inWorld->transform().SetPosition({1, 2, 0});
  inWorld->transform().SetLocalScale({0.01f, 0.01f, 1});
  const auto sign = inWorld->GetComponent<RectTransform>()->GetWorldCorners();
  EXPECT_NEAR(sign[0].x, 0.0f, 1e-5f);
  EXPECT_NEAR(sign[0].y, 1.5f, 1e-5f);
  EXPECT_NEAR(sign[2].x, 2.0f, 1e-5f);
  const platform::Vector3 lowerLeft = camera->WorldToScreenPoint(sign[0]);
  ExpectRect(inWorld->GetComponent<RectTransform>()->ScreenRect(),
             {lowerLeft.x, lowerLeft.y, 2.0f / (5.0f * 1080 / 1920) * 540, 1.0f / 5.0f * 960}, 0.05f);
}

// A screen laid out on the 1080 x 1920 reference shows whole on every phone: the scaler gives the
// canvas the smaller of the screen's two shares of the reference, so the other axis gets more units.
TEST(CanvasScalerGeometry, TheReferenceFitsEveryScreenAndTheLongerSideGetsTheRoomToSpare) {
  struct Case {
    int width;
    int height;
    float scale;
    Vector2 canvasUnits;
  };
  const Case cases[] = {
      {1080, 1920, 1.0f, {1080, 1920}},
      {1440, 2960, 1440.0f / 1080.0f, {1080, 2220}},  // taller: the width decides
      {750, 1334, 750.0f / 1080.0f, {1080, 1921}},    // a hair taller than the reference: the width decides
      {1536, 2048, 2048.0f / 1920.0f, {1440, 1920}},  // a squarer tablet: the height decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    UIScene scene;
    scene.engine.application().screenWidth = c.width;
    scene.engine.application().screenHeight = c.height;
    platform::GameObject* canvas = scene.Canvas("C");
    canvas->AddComponent<platform::CanvasScaler>();
    RectTransform* corner = scene.Rect("Corner", *canvas, {1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1});
    scene.Frames();
    EXPECT_NEAR(canvas->GetComponent<platform::Canvas>()->scaleFactor(), c.scale, 1e-4f);
    const Rect area = platform::UISpace::PlacementOf(*canvas)->localRect;
    EXPECT_NEAR(area.width, c.canvasUnits.x, 0.5f);
    EXPECT_NEAR(area.height, c.canvasUnits.y, 0.5f);
    // What the reference puts in a corner stays in that corner of the screen, scaled.
    ExpectRect(platform::UISpace::PlacementOf(corner->gameObject())->ScreenRect(),
               {c.width - 100 * c.scale, c.height - 100 * c.scale, 100 * c.scale, 100 * c.scale}, 0.05f);
  }
}

TEST(LayoutGroups, ARowSharesItsRoomByPreferredAndFlexibleSizes) {
  UIScene scene;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  RectTransform* row = scene.Centred("Row", *canvas, {}, {600, 100});
  auto* group = row->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
  group->padding = {10, 10, 0, 0};
  group->spacing = 20;
  group->childControlWidth = true;
  group->childForceExpandHeight = false;
  group->childAlignment = platform::ChildAlignment::MiddleCenter;
  const auto child = [&](const char* name, float min, float preferred, float flexible) {
    RectTransform* rect = scene.Centred(name, row->gameObject(), {}, {10, 50});
    auto* element = rect->gameObject().AddComponent<platform::LayoutElement>();
    element->minWidth = min;
    element->preferredWidth = preferred;
    element->flexibleWidth = flexible;
    return rect;
  };
  RectTransform* a = child("A", -1, 100, -1);
  RectTransform* b = child("B", 50, 200, -1);
  RectTransform* c = child("C", -1, -1, 2);
  RectTransform* ignored = child("Ignored", -1, -1, -1);
  ignored->gameObject().GetComponent<platform::LayoutElement>()->ignoreLayout = true;
  scene.Frames();
  // 240 px over the preferred 360 shared by flexibility 1 : 1 : 2 (forced to at least 1 each),
  // the children 25 px below the top of the 100 px row (centred).
  ExpectRect(a->ScreenRect(), {250, 935, 160, 50});
  ExpectRect(b->ScreenRect(), {430, 935, 260, 50});
  ExpectRect(c->ScreenRect(), {710, 935, 120, 50});
  ExpectRect(ignored->ScreenRect(), {535, 935, 10, 50});
  // The canvas's layout pass moved the transforms to the pivots (overlay world space: screen pixels).
  EXPECT_NEAR(a->transform().position().x, 330.0f, 0.01f);
}

TEST(LayoutGroups, AColumnOfTextsFitsItsHeightAndAGridFillsRowsFromTheUpperLeft) {
  UIScene scene;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  RectTransform* column = scene.Rect("Column", *canvas, {0, 1}, {0, 1}, {100, -100}, {300, 10}, {0, 1});
  auto* vertical = column->gameObject().AddComponent<platform::VerticalLayoutGroup>();
  vertical->padding = {0, 0, 5, 5};
  vertical->spacing = 10;
  vertical->childControlHeight = true;
  vertical->childForceExpandHeight = false;
  column->gameObject().AddComponent<platform::ContentSizeFitter>()->verticalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  for (const char* text : {"one line", "two\nlines"}) {
    RectTransform* line = scene.Centred(text, column->gameObject(), {}, {300, 0});
    line->gameObject().AddComponent<platform::TextLabel>(text)->SetFontSize(20);
  }
  RectTransform* grid = scene.Centred("Grid", *canvas, {}, {400, 200});
  auto* cells = grid->gameObject().AddComponent<platform::GridLayoutGroup>();
  cells->cellSize = {100, 50};
  cells->spacing = {10, 10};
  cells->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
  cells->constraintCount = 3;
  for (int i = 0; i < 5; ++i) scene.Centred("Cell" + std::to_string(i), grid->gameObject(), {}, {10, 10});
  scene.Frames();

  // 5 + 24 (one line of 20 px type) + 10 + 48 (two lines) + 5, from the top-left corner 100 px in.
  ExpectRect(column->ScreenRect(), {100, 1820 - 92, 300, 92});
  ExpectRect(column->transform().GetChild(1)->gameObject().GetComponent<RectTransform>()->ScreenRect(),
             {100, 1820 - 5 - 24 - 10 - 48, 300, 48});
  // Three to a row: the fifth cell is the second of the second row.
  ExpectRect(grid->transform().GetChild(4)->gameObject().GetComponent<RectTransform>()->ScreenRect(),
             {450, 950, 100, 50});
  ExpectRect(grid->transform().GetChild(2)->gameObject().GetComponent<RectTransform>()->ScreenRect(),
             {560, 1010, 100, 50});
}

// The frame's layout reaches every group and fitter of a canvas's tree wherever it stands (deep
// under plain objects, inside a nested canvas, nested in another group, made or enabled later), and
// none on an inactive branch or that is disabled.
TEST(LayoutGroups, TheFramesLayoutReachesEachGroupAndFitterOfTheTreeThatIsActiveAndEnabled) {
  UIScene scene;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  const auto row = [&](const std::string& name, platform::GameObject& parent) {
    RectTransform* rect = scene.Centred(name, parent, {}, {300, 100});
    auto* group = rect->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    // The first child at the left edge, 40 px wide: centred at 20 - 150 from the row's centre.
    scene.Centred(name + "/A", rect->gameObject(), {}, {40, 20});
    return group;
  };
  const auto placedAtLeft = [](const platform::HorizontalLayoutGroup* group) {
    const RectTransform* first = group->transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    return first->anchoredPosition().x == 20.0f && first->anchorMin().x == 0.0f;
  };
  RectTransform* plain = scene.Centred("Plain", *canvas, {}, {600, 600});
  RectTransform* deeper = scene.Centred("Deeper", plain->gameObject(), {}, {600, 600});
  auto* deep = row("Deep", deeper->gameObject());
  auto* outer = row("Outer", *canvas);
  auto* inner = row("Inner", outer->gameObject());
  platform::GameObject* nestedCanvas = scene.Canvas("Nested", 1, canvas);
  auto* inNested = row("InNested", *nestedCanvas);
  RectTransform* hidden = scene.Centred("Hidden", *canvas, {}, {600, 600});
  auto* onHidden = row("OnHidden", hidden->gameObject());
  hidden->gameObject().SetActive(false);
  auto* disabled = row("Disabled", *canvas);
  disabled->SetEnabled(false);
  RectTransform* fitted = scene.Centred("Fitted", deeper->gameObject(), {}, {10, 10});
  fitted->gameObject().AddComponent<platform::LayoutElement>()->preferredWidth = 70;
  fitted->gameObject().AddComponent<platform::ContentSizeFitter>()->horizontalFit =
      platform::ContentSizeFitter::FitMode::PreferredSize;
  scene.Frames();

  EXPECT_TRUE(placedAtLeft(deep));
  EXPECT_TRUE(placedAtLeft(outer));
  EXPECT_TRUE(placedAtLeft(inner));
  EXPECT_TRUE(placedAtLeft(inNested));
  EXPECT_FALSE(placedAtLeft(onHidden)) << "an inactive branch is not laid out";
  EXPECT_FALSE(placedAtLeft(disabled)) << "a disabled group places nothing";
  EXPECT_EQ(fitted->sizeDelta().x, 70.0f);

  // Made, shown or enabled later: laid out from the next frame.
  auto* later = row("Later", deeper->gameObject());
  hidden->gameObject().SetActive(true);
  disabled->SetEnabled(true);
  scene.Frames();
  EXPECT_TRUE(placedAtLeft(later));
  EXPECT_TRUE(placedAtLeft(onHidden));
  EXPECT_TRUE(placedAtLeft(disabled));
}

TEST(TextLabelMarkup, RichTextShowsWithoutItsTags) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"<b>Bold</b> and <color=#ff0000>red</color>", "Bold and red"},
      {"<size=40>big</size><#00ff00>green", "biggreen"},
      {"a < b > c", "a < b > c"},
      {"<3 hearts>", "<3 hearts>"},
      {"open <b", "open <b"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::TextLabel::StripRichText(c.text), c.shown) << c.text;
  platform::Engine engine;
  auto* label = engine.CreateGameObject("Label")->AddComponent<platform::TextLabel>("<i>plain</i>");
  EXPECT_EQ(label->GetParsedText(), "plain");
  label->SetRichText(false);
  EXPECT_EQ(label->GetParsedText(), "<i>plain</i>");
}

TEST(ToolkitGeometry, TheRootShows720PixelsOnTheScreenHeightAndWidgetsSitByTheirPivot) {
  UIScene scene;
  platform::GameObject* root = scene.ToolkitRoot("UI Root");
  EXPECT_NEAR(root->transform().localScale().x, 1.0f / 720.0f, 1e-9f);
  platform::UIWidget* centred = scene.Widget("Centred", *root, 0, 0, 200, 100);
  ExpectRect(centred->ScreenRect(), {540 - 100 * kToolkitPixel, 960 - 50 * kToolkitPixel, 200 * kToolkitPixel,
                                     100 * kToolkitPixel});
  platform::UIWidget* corner = scene.Widget("Corner", *root, -100, 200, 100, 50);
  corner->SetPivot(platform::UIPivot::TopLeft);
  // A new pivot moves the transform and keeps the rectangle.
  EXPECT_EQ(corner->transform().localPosition(), (platform::Vector3{-150, 225, 0}));
  ExpectRect(corner->ScreenRect(),
             {540 - 150 * kToolkitPixel, 960 + 175 * kToolkitPixel, 100 * kToolkitPixel, 50 * kToolkitPixel}, 0.05f);
  // World corners: the root's 1/720 scale.
  const auto world = centred->worldCorners();
  EXPECT_NEAR(world[0].x, -100.0f / 720.0f, 1e-6f);
  EXPECT_NEAR(world[2].y, 50.0f / 720.0f, 1e-6f);

  // Through a camera of the root's own: one world unit of half height is 720 toolkit pixels.
  platform::GameObject* camera = scene.engine.CreateGameObject("Camera", &root->transform());
  camera->transform().SetLocalPosition({0, 0, -10});
  camera->AddComponent<platform::Camera>()->SetOrthographicSize(1.0f);
  const float k = 960.0f / 720.0f;
  ExpectRect(centred->ScreenRect(), {540 - 100 * k, 960 - 50 * k, 200 * k, 100 * k}, 0.05f);
}

TEST(ToolkitGeometry, AnchorsHoldTheEdgesToTheScreenOrTheParentAndSetRectMovesThemAlong) {
  UIScene scene;
  platform::GameObject* root = scene.ToolkitRoot("UI Root");
  // To the root: the screen, 405 x 720 toolkit pixels.
  platform::UIWidget* frame = scene.Widget("Frame", *root, 0, 0, 10, 10);
  frame->SetAnchor(nullptr, 10, 20, -10, -20);
  ExpectRect(frame->ScreenRect(),
             {10 * kToolkitPixel, 20 * kToolkitPixel, 1080 - 20 * kToolkitPixel, 1920 - 40 * kToolkitPixel}, 0.05f);
  EXPECT_EQ(frame->width(), 385);
  EXPECT_EQ(frame->height(), 680);
  EXPECT_FALSE(frame->anchors()) << "right and top are held to the far edges";

  // To a parent widget, by pixels from its left and bottom edges.
  platform::UIWidget* parent = scene.Widget("Parent", *root, 0, 0, 300, 200);
  platform::UIWidget* child = scene.Widget("Child", parent->gameObject(), 0, 0, 10, 10);
  child->SetAnchors({10, 110, 20, 70});
  child->UpdateAnchors();
  EXPECT_EQ(child->width(), 100);
  EXPECT_EQ(child->height(), 50);
  EXPECT_EQ(child->transform().localPosition(), (platform::Vector3{-90, -55, 0}));
  EXPECT_EQ(child->anchors(), (platform::UIWidget::EdgeAnchors{10, 110, 20, 70}));
  // Following the parent: a wider parent moves its children's left-held edges.
  parent->SetWidth(500);
  child->UpdateAnchors();
  EXPECT_EQ(child->transform().localPosition(), (platform::Vector3{-190, -55, 0}));

  child->SetRect(-200, -90, 60, 40);
  EXPECT_EQ(child->transform().localPosition(), (platform::Vector3{-170, -70, 0}));
  EXPECT_EQ(child->anchors(), (platform::UIWidget::EdgeAnchors{50, 110, 10, 50}));
  child->UpdateAnchors();
  EXPECT_EQ(child->transform().localPosition(), (platform::Vector3{-170, -70, 0}));
  EXPECT_EQ(child->width(), 60);
}

TEST(ToolkitGeometry, AddedChildrenTakeTheLayerCollidersFollowTheWidgetAndDestroyedObjectsLeaveAtOnce) {
  UIScene scene;
  platform::GameObject* root = scene.ToolkitRoot("UI Root");
  root->SetLayer(5);
  platform::GameObject* child = platform::UIToolkit::AddChild(*root);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(child->transform().parent(), &root->transform());
  auto* label = platform::UIToolkit::AddWidget<platform::UIWidget>(*root, 3);
  EXPECT_EQ(label->depth(), 3);
  label->SetDimensions(80, 40);
  label->SetPivot(platform::UIPivot::BottomLeft);
  platform::BoxCollider* collider = platform::UIToolkit::AddWidgetCollider(label->gameObject());
  EXPECT_EQ(collider->center(), (platform::Vector3{40, 20, 0}));
  label->SetWidth(120);
  (void)label->ScreenRect();
  EXPECT_EQ(collider->size(), (platform::Vector3{120, 40, 0}));

  platform::GameObject& removed = label->gameObject();
  const platform::Handle<platform::GameObject> handle(&removed);
  platform::UIToolkit::Destroy(&removed);
  // Out of the tree and out of sight before the frame ends, gone after it.
  EXPECT_EQ(root->transform().childCount(), 1);
  EXPECT_FALSE(removed.activeInHierarchy());
  EXPECT_FALSE(platform::UISpace::ToolkitTopOf(removed));
  scene.Frames();
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace ui_test
