// The flat list of what a tap can hit: every change that can alter the topmost object under a
// point is seen by the next raycast (no frame in between), and a resting scene's raycasts and
// frames do not walk the trees again.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIHitList.h"
#include "platform/ui/UIWidget.h"

namespace ui_test {
namespace {

using platform::Vector2;

// Half of 1080 x 1920. Front spans 440 to 640 across and 860 to 1060 up, so a case that wants to
// clear this point must move an edge past 540.
constexpr Vector2 kCentre{540, 960};
// Toolkit pixels to screen pixels in the stand-in view of the default screen.
constexpr float kToolkitPixel = 1920.0f / 720.0f;

// Asks for the hits at a screen pixel without running a frame, so the answer reflects whatever the
// list holds or rebuilds at that moment. The first result counts as the topmost. Objects are told
// apart by name only, so names within a scene must differ. An empty string means nothing was hit.
std::string TopmostAt(platform::Engine& engine, Vector2 point) {
  std::vector<platform::RaycastResult> results;
  platform::EventSystem::RaycastAll(engine, point, results);
  if (results.empty()) return "";
  // The result refers to its object through a handle, so an entry whose object is gone gives null
  // here and reads as "(destroyed)", which makes the comparison fail with a telling text.
  const platform::GameObject* object = results.front().gameObject.Get();
  return object ? object->Name() : "(destroyed)";
}

// An engine-UI canvas: "Back" stretched over the screen, "Front" 200 x 200 at the centre on top.
struct EngineScene {
  // Also carries the GraphicRaycaster, which one case fetches from here and disables.
  platform::GameObject* canvas = nullptr;
  platform::RectTransform* back = nullptr;
  platform::RectTransform* front = nullptr;
};

// Creation order matters: both rectangles are siblings under one canvas and the later one lies on
// top, so Back has to be made before Front.
EngineScene BuildEngineScene(UIScene& s) {
  EngineScene scene;
  scene.canvas = s.Canvas("Canvas");
  scene.back = s.Rect("Back", *scene.canvas, {0, 0}, {1, 1}, {}, {});
  // The Image is what makes the rectangle something a tap can hit; a bare rectangle lets the tap
  // through to what lies below.
  scene.back->gameObject().AddComponent<platform::Image>();
  scene.front = s.Centred("Front", *scene.canvas, {}, {200, 200});
  scene.front->gameObject().AddComponent<platform::Image>();
  return scene;
}

// A toolkit root with a panel: "TBack" 400 x 400 at depth 1, "TFront" 100 x 100 at depth 2, both
// centred, with colliders of their size.
struct ToolkitScene {
  platform::GameObject* root = nullptr;
  // Parent of both widgets, at panel depth 0. Moving it moves both colliders, and its depth ranks
  // before the depths of the widgets in it.
  platform::GameObject* panel = nullptr;
  platform::UIWidget* back = nullptr;
  platform::UIWidget* front = nullptr;
};

// x and size are in toolkit pixels relative to the parent. The collider, not the widget, is the
// area a tap hits, so it is given the widget's size by hand; it follows later resizing only if the
// caller turns that on.
platform::UIWidget* WidgetWithCollider(UIScene& s, const std::string& name, platform::GameObject& parent, float x,
                                       int size, int depth) {
  platform::UIWidget* widget = s.Widget(name, parent, x, 0, size, size, depth);
  widget->gameObject().AddComponent<platform::BoxCollider>()->SetSize(
      {static_cast<float>(size), static_cast<float>(size), 0.0f});
  return widget;
}

// On the default screen TBack reaches 200 * 8 / 3 = 533 pixels to each side of the centre and
// TFront 50 * 8 / 3 = 133, so a point between the two distances hits TBack alone.
ToolkitScene BuildToolkitScene(UIScene& s) {
  ToolkitScene scene;
  scene.root = s.ToolkitRoot("UI Root");
  scene.panel = s.Panel("Panel", scene.root, 0);
  scene.back = WidgetWithCollider(s, "TBack", *scene.panel, 0, 400, 1);
  scene.front = WidgetWithCollider(s, "TFront", *scene.panel, 0, 100, 2);
  return scene;
}

// One row of the tables below: a scene, a single change to it, and the topmost name at one point
// before and after.
struct Change {
  const char* name;
  // Builds the scene and answers the change to make once the list is built.
  std::function<std::function<void()>(UIScene&)> build;
  // In screen pixels, for toolkit scenes too. The same point is asked both times, so it has to be
  // chosen to lie where the change makes a difference.
  Vector2 point;
  const char* before;
  const char* after;
};

// Gives each row a scene of its own, so no change leaks into the next row.
void ExpectEachChangeSeen(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    UIScene scene;
    // The returned closure holds pointers into the scene, so it may only run while the scene is
    // alive; both live for one turn of the loop.
    const std::function<void()> change = c.build(scene);
    scene.Frames(2);
    // Besides checking the start, this query makes sure a list exists before the change. Without
    // it the second query could build its first list from the changed scene and pass without any
    // change having been noticed.
    EXPECT_EQ(TopmostAt(scene.engine, c.point), c.before);
    change();
    // No frame may run between the change and this query, since a frame could refresh the list and
    // hide a change that went unnoticed.
    EXPECT_EQ(TopmostAt(scene.engine, c.point), c.after);
  }
}

TEST(UIHitListChanges, EachEngineUIChangeIsSeenByTheNextTap) {
  // 90 pixels from the centre is inside Front's half width of 100, but outside the half width of
  // 10 left by a scale of 0.1.
  const Vector2 offCentre{kCentre.x + 90, kCentre.y};
  // The closures copy the scene struct or plain pointers, because the locals of a build function
  // are gone by the time its change runs.
  const std::vector<Change> changes = {
      {"a rectangle moved away",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // Front then spans 840 to 1040, which leaves 540 to Back.
         return std::function<void()>([e] { e.front->SetAnchoredPosition({400, 0}); });
       },
       kCentre, "Front", "Back"},
      {"a rectangle grown over the point",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // Front starts at 740 to 940, clear of the centre. Its pivot is in the middle, so a width
         // of 800 grows it both ways, to 440 to 1240, and over 540.
         e.front->SetAnchoredPosition({300, 0});
         return std::function<void()>([e] { e.front->SetSizeDelta({800, 200}); });
       },
       kCentre, "Back", "Front"},
      {"a rectangle's anchors moved",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // The anchor point goes to 0.9 * 1080 = 972, so Front spans 872 to 1072.
         return std::function<void()>([e] { e.front->SetAnchors({0.9f, 0.5f}, {0.9f, 0.5f}); });
       },
       kCentre, "Front", "Back"},
      {"a scale shrinking it off the point",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         return std::function<void()>([e] { e.front->transform().SetLocalScale({0.1f, 0.1f, 1.0f}); });
       },
       offCentre, "Front", "Back"},
      {"the object deactivated",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         return std::function<void()>([e] { e.front->gameObject().SetActive(false); });
       },
       kCentre, "Front", "Back"},
      {"an inactive object activated",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // Switched off before the first query, so the list is first built without Front and the
         // change has to bring in an object it did not hold.
         e.front->gameObject().SetActive(false);
         return std::function<void()>([e] { e.front->gameObject().SetActive(true); });
       },
       kCentre, "Back", "Front"},
      {"its graphic disabled",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         return std::function<void()>([e] { e.front->gameObject().GetComponent<platform::Image>()->SetEnabled(false); });
       },
       kCentre, "Front", "Back"},
      {"its graphic no longer a raycast target",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         return std::function<void()>(
             [e] { e.front->gameObject().GetComponent<platform::Image>()->SetRaycastTarget(false); });
       },
       kCentre, "Front", "Back"},
      {"a graphic added",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // Bare is the last sibling and lies over Front, yet is not hit while it has no graphic.
         // Adding a component has to be noticed even though no transform changes.
         platform::GameObject* bare = &s.Centred("Bare", *e.canvas, {}, {100, 100})->gameObject();
         return std::function<void()>([bare] { bare->AddComponent<platform::Image>(); });
       },
       kCentre, "Front", "Bare"},
      {"a graphic destroyed now",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         platform::Engine* engine = &s.engine;
         return std::function<void()>(
             [e, engine] { engine->DestroyImmediate(e.front->gameObject().GetComponent<platform::Image>()); });
       },
       kCentre, "Front", "Back"},
      {"the object destroyed now",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         platform::Engine* engine = &s.engine;
         return std::function<void()>([e, engine] { engine->DestroyImmediate(&e.front->gameObject()); });
       },
       kCentre, "Front", "Back"},
      {"a new object on top",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         UIScene* scene = &s;
         return std::function<void()>([e, scene] {
           scene->Centred("Newer", *e.canvas, {}, {50, 50})->gameObject().AddComponent<platform::Image>();
         });
       },
       kCentre, "Front", "Newer"},
      {"the sibling order",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // The first sibling is drawn lowest, so Front keeps its place on the screen but falls
         // behind Back.
         return std::function<void()>([e] { e.front->transform().SetAsFirstSibling(); });
       },
       kCentre, "Front", "Back"},
      {"the object taken out of the canvas",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         return std::function<void()>([e] { e.front->transform().SetParent(nullptr); });
       },
       kCentre, "Front", "Back"},
      {"a canvas group stops blocking raycasts",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         auto* group = e.front->gameObject().AddComponent<platform::CanvasGroup>();
         // The group was there when the list was built, so only its flag changes; the next case
         // covers a group that arrives later.
         return std::function<void()>([group] { group->SetBlocksRaycasts(false); });
       },
       kCentre, "Front", "Back"},
      {"a canvas group added",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         return std::function<void()>(
             [e] { e.front->gameObject().AddComponent<platform::CanvasGroup>()->SetBlocksRaycasts(false); });
       },
       kCentre, "Front", "Back"},
      {"a canvas group ignoring the parents' groups",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // Turns off hits for the whole canvas, hence the empty answer before. Once Front's own
         // group ignores its parents, Front can be hit again while Back stays blocked.
         e.canvas->AddComponent<platform::CanvasGroup>()->SetBlocksRaycasts(false);
         auto* group = e.front->gameObject().AddComponent<platform::CanvasGroup>();
         return std::function<void()>([group] { group->SetIgnoreParentGroups(true); });
       },
       kCentre, "", "Front"},
      {"the raycaster disabled",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         return std::function<void()>([e] { e.canvas->GetComponent<platform::GraphicRaycaster>()->SetEnabled(false); });
       },
       kCentre, "Front", ""},
      {"another canvas's sorting order raised",
       [](UIScene& s) {
         BuildEngineScene(s);
         // Order -1 puts this canvas below the first one, so Under starts hidden behind Front
         // although it was made later.
         platform::GameObject* other = s.Canvas("Other", -1);
         s.Centred("Under", *other, {}, {100, 100})->gameObject().AddComponent<platform::Image>();
         return std::function<void()>([other] { other->GetComponent<platform::Canvas>()->SetSortingOrder(5); });
       },
       kCentre, "Front", "Under"},
      {"the canvas's scale factor",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // Front is centred on 740, the tapped point. At scale 0.5 both offset and size halve: its
         // centre goes to 640 and it spans 590 to 690, off the point. Back is stretched by its
         // anchors and still fills the screen.
         e.front->SetAnchoredPosition({200, 0});
         return std::function<void()>([e] { e.canvas->GetComponent<platform::Canvas>()->SetScaleFactor(0.5f); });
       },
       {kCentre.x + 200, kCentre.y}, "Front", "Back"},
      {"the event camera of a world-space canvas moved",
       [](UIScene& s) {
         platform::GameObject* eye = s.engine.CreateGameObject("Eye");
         auto* camera = eye->AddComponent<platform::Camera>();
         platform::GameObject* sign = s.Canvas("Sign");
         auto* canvas = sign->GetComponent<platform::Canvas>();
         canvas->SetRenderMode(platform::RenderMode::WorldSpace);
         canvas->SetWorldCamera(camera);
         sign->GetComponent<platform::RectTransform>()->SetSizeDelta({2, 2});
         s.Rect("Face", *sign, {0, 0}, {1, 1}, {}, {})->gameObject().AddComponent<platform::Image>();
         // The camera stands outside the canvas's tree, and nothing within the tree changes. With
         // the camera 5 units to the right, the sign, 1 unit to each side of the origin, is shown
         // well to the left of the point.
         return std::function<void()>([eye] { eye->transform().SetPosition({5, 0, 0}); });
       },
       kCentre, "Face", ""},
      {"the screen's width",
       [](UIScene& s) {
         EngineScene e = BuildEngineScene(s);
         // Front is centred on 0.75 * 1080 = 810, the tapped point. On a screen 2160 wide it goes
         // to 1620, while Back stretches with the screen and still covers 810.
         e.front->SetAnchors({0.75f, 0.5f}, {0.75f, 0.5f});
         platform::Engine* engine = &s.engine;
         // The width is assigned directly rather than through a call on any UI object, so the list
         // has to notice the new screen size by itself.
         return std::function<void()>([engine] { engine->application().screenWidth = 2160; });
       },
       {810, kCentre.y}, "Front", "Back"},
  };
  ExpectEachChangeSeen(changes);
}

TEST(UIHitListChanges, EachToolkitChangeIsSeenByTheNextTap) {
  // 40 toolkit pixels right of the centre: on TFront (50 to each side), and on TBack.
  const Vector2 onFront{kCentre.x + 40 * kToolkitPixel, kCentre.y};
  const std::vector<Change> changes = {
      {"a widget's depth",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         // Depth 0 is below TBack's 1, so the order turns round while both colliders stay where
         // they are.
         return std::function<void()>([t] { t.front->SetDepth(0); });
       },
       onFront, "TFront", "TBack"},
      {"a panel's depth",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         // Both panels start at depth 0, where the widget depths decide: TFront's 2 beats Other's
         // 0. At panel depth 1 Other wins despite its lower widget depth.
         platform::GameObject* second = s.Panel("Second", t.root, 0);
         WidgetWithCollider(s, "Other", *second, 0, 400, 0);
         return std::function<void()>([second] { second->GetComponent<platform::UIPanel>()->SetDepth(1); });
       },
       onFront, "TFront", "Other"},
      {"a collider shrunk",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         // The widget keeps its 100 pixels and only the collider shrinks, to 5 to each side, so
         // the point 40 from the centre falls through to TBack.
         return std::function<void()>(
             [t] { t.front->gameObject().GetComponent<platform::BoxCollider>()->SetSize({10, 10, 0}); });
       },
       onFront, "TFront", "TBack"},
      {"a collider's centre moved",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         // The collider then covers -350 to -250 relative to the widget, although the widget
         // itself has not moved.
         return std::function<void()>(
             [t] { t.front->gameObject().GetComponent<platform::BoxCollider>()->SetCenter({-300, 0, 0}); });
       },
       onFront, "TFront", "TBack"},
      {"a collider disabled",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         return std::function<void()>(
             [t] { t.front->gameObject().GetComponent<platform::BoxCollider>()->SetEnabled(false); });
       },
       onFront, "TFront", "TBack"},
      {"a collider added",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         // Depth 5 would put Bare on top, but without a collider it cannot be hit.
         platform::UIWidget* bare = s.Widget("Bare", *t.panel, 0, 0, 100, 100, 5);
         return std::function<void()>(
             [bare] { bare->gameObject().AddComponent<platform::BoxCollider>()->SetSize({100, 100, 0}); });
       },
       onFront, "TFront", "Bare"},
      {"the object moved",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         return std::function<void()>([t] { t.front->transform().SetLocalPosition({300, 0, 0}); });
       },
       onFront, "TFront", "TBack"},
      {"the parent panel moved",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         // Only the parent's transform is touched. TBack then spans 300 to 700 toolkit pixels
         // above the centre, so both widgets leave the point and nothing is hit.
         return std::function<void()>([t] { t.panel->transform().SetLocalPosition({0, 500, 0}); });
       },
       onFront, "TFront", ""},
      {"the object deactivated",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         return std::function<void()>([t] { t.front->gameObject().SetActive(false); });
       },
       onFront, "TFront", "TBack"},
      {"its widget disabled (its depth falls to the panel's)",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         return std::function<void()>([t] { t.front->SetEnabled(false); });
       },
       onFront, "TFront", "TBack"},
      {"the object taken out of the root",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         return std::function<void()>([t] { t.front->transform().SetParent(nullptr); });
       },
       onFront, "TFront", "TBack"},
      {"a parent widget resized, its anchored child with it",
       [](UIScene& s) {
         ToolkitScene t = BuildToolkitScene(s);
         // Frame has no collider and only serves as the anchor target. It spans 250 to 350 at
         // first, clear of the point at 40, and -100 to 700 once it is 800 wide.
         platform::UIWidget* frame = s.Widget("Frame", *t.panel, 300, 0, 100, 100, 0);
         platform::UIWidget* filling = WidgetWithCollider(s, "Filling", frame->gameObject(), 0, 100, 9);
         // Zero offsets hold all four edges to the parent's. Together with the collider resizing
         // turned on next, a change to Frame has to pass through Filling's size to its collider
         // before the hit is decided; depth 9 then puts it over TFront.
         filling->SetAnchor(nullptr, 0, 0, 0, 0);
         filling->SetAutoResizeBoxCollider(true);
         return std::function<void()>([frame] { frame->SetDimensions(800, 100); });
       },
       onFront, "TFront", "Filling"},
      {"the screen's width",
       [](UIScene& s) {
         BuildToolkitScene(s);
         platform::Engine* engine = &s.engine;
         // The height is unchanged, so a toolkit pixel keeps its size, but the centre moves from
         // 540 to 1080. The point at about 647 is then 162 toolkit pixels left of it: past
         // TFront's 50, within TBack's 200.
         return std::function<void()>([engine] { engine->application().screenWidth = 2160; });
       },
       onFront, "TFront", "TBack"},
      {"the camera of a panel in the world moved",
       [](UIScene& s) {
         platform::GameObject* eye = s.engine.CreateGameObject("Eye");
         // The panel stands under no root and is given no camera, so it is seen through the one
         // with this tag.
         eye->SetTag(platform::Camera::kMainCameraTag);
         eye->AddComponent<platform::Camera>();
         platform::GameObject* panel = s.Panel("World", nullptr, 0);
         panel->GetComponent<platform::UIPanel>()->SetInWorld(true);
         WidgetWithCollider(s, "InWorld", *panel, 0, 2, 0);
         return std::function<void()>([eye] { eye->transform().SetPosition({5, 0, 0}); });
       },
       kCentre, "InWorld", ""},
  };
  ExpectEachChangeSeen(changes);
}

// Guards the other side of the bargain: a list rebuilt on every query would pass all the change
// cases, so here the builds are counted.
TEST(UIHitListChanges, ARestingSceneIsWalkedOnceForManyTapsAndFrames) {
  UIScene scene;
  scene.Events();
  BuildEngineScene(scene);
  ToolkitScene toolkit = BuildToolkitScene(scene);
  // An anchored widget with a following collider is included because the walk itself writes its
  // size, and such a write must not count as a new change each time, or a resting scene would be
  // rebuilt without end.
  platform::UIWidget* frame = scene.Widget("Frame", *toolkit.panel, 300, 0, 100, 100, 0);
  platform::UIWidget* filling = WidgetWithCollider(scene, "Filling", frame->gameObject(), 0, 100, 9);
  filling->SetAnchor(nullptr, 0, 0, 0, 0);
  filling->SetAutoResizeBoxCollider(true);
  scene.Frames(2);
  // The first walk sizes the anchored widget; the one after finds nothing to change.
  ASSERT_EQ(TopmostAt(scene.engine, kCentre), "Front");
  ASSERT_EQ(TopmostAt(scene.engine, kCentre), "Front");
  // Read only after the scene has settled, so the builds needed to get there are not counted.
  const std::uint64_t builds = platform::UIHitList::For(scene.engine).builds();
  for (int i = 0; i < 5; ++i) {
    // The taps run from 540 to 580 across, all on Front, while the query at 100, 100 is off Front
    // and lands on Back. Different points have to be answered from the same list.
    scene.Tap({kCentre.x + 10.0f * static_cast<float>(i), kCentre.y});
    EXPECT_EQ(TopmostAt(scene.engine, {100, 100}), "Back");
  }
  EXPECT_EQ(platform::UIHitList::For(scene.engine).builds(), builds);
  // A change is walked once.
  toolkit.front->SetDepth(0);
  // The answer stays Front, because the engine canvas lies over the toolkit here; the depth change
  // shows only in the build count. This query does the rebuild and the next one must reuse it.
  EXPECT_EQ(TopmostAt(scene.engine, kCentre), "Front");
  EXPECT_EQ(TopmostAt(scene.engine, kCentre), "Front");
  EXPECT_EQ(platform::UIHitList::For(scene.engine).builds(), builds + 1);
}

TEST(UIHitListChanges, ListsOfTwoEnginesAreNotMixed) {
  // Held by pointer so that the first engine can be destroyed in the middle of the test.
  auto first = std::make_unique<UIScene>();
  BuildEngineScene(*first);
  ASSERT_EQ(TopmostAt(first->engine, kCentre), "Front");
  // A second engine (the first gone, its memory possibly reused) has only the toolkit.
  first.reset();
  UIScene second;
  BuildToolkitScene(second);
  // A list left over from the first engine would answer with Front or a destroyed object.
  EXPECT_EQ(TopmostAt(second.engine, kCentre), "TFront");
}

}  // namespace
}  // namespace ui_test
