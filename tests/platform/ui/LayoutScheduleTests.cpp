// The canvases' layout pass runs for a tree only when something it reads changed: the same tree laid
// out in full every frame (as before) and laid out by the schedule come out the same, rect for rect,
// over a table of changes; a tree at rest is not laid out; a change lays out its own canvas only.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSchedule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/RectDump.h"

namespace ui_test {
namespace {

using platform::GameObject;
using platform::RectTransform;

// One copy of a small screen: a stretched panel holding a row whose children share its width, a
// column of texts fitted to its height, a grid, and a plain object with a child of its own.
struct Tree {
  platform::Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* row = nullptr;
  platform::HorizontalLayoutGroup* rowGroup = nullptr;
  std::vector<RectTransform*> rowItems;
  RectTransform* column = nullptr;
  platform::VerticalLayoutGroup* columnGroup = nullptr;
  platform::ContentSizeFitter* fitter = nullptr;
  std::vector<platform::TextLabel*> labels;
  platform::GridLayoutGroup* grid = nullptr;
  RectTransform* plain = nullptr;
  // Objects without a rect transform under a laid-out item: one holding a rect of its own (its place
  // is where that rect's parent rectangle is seen from), and one holding none, like a board object's
  // picture in a shop's icon.
  GameObject* holder = nullptr;
  GameObject* sprite = nullptr;

  Tree(UIScene& scene, const std::string& name) {
    GameObject* root = scene.Canvas(name);
    canvas = root->GetComponent<platform::Canvas>();
    panel = scene.Rect("Panel", *root, {0, 0}, {1, 1}, {}, {});
    panel->SetOffsets({20, 20}, {-20, -20});
    row = scene.Rect("Row", panel->gameObject(), {0, 1}, {1, 1}, {0, -60}, {0, 120});
    rowGroup = row->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
    rowGroup->spacing = 10;
    rowGroup->childControlWidth = true;
    rowGroup->childForceExpandHeight = false;
    for (int i = 0; i < 3; ++i) {
      RectTransform* item = scene.Centred("Item" + std::to_string(i), row->gameObject(), {}, {50, 80});
      auto* element = item->gameObject().AddComponent<platform::LayoutElement>();
      element->preferredWidth = 100.0f * static_cast<float>(i + 1);
      element->flexibleWidth = i == 2 ? 1.0f : -1.0f;
      scene.Centred("Badge", item->gameObject(), {10, 10}, {20, 20});
      rowItems.push_back(item);
    }
    column = scene.Rect("Column", panel->gameObject(), {0, 0.5f}, {0, 0.5f}, {200, 0}, {300, 10}, {0, 1});
    columnGroup = column->gameObject().AddComponent<platform::VerticalLayoutGroup>();
    columnGroup->padding = {5, 5, 5, 5};
    columnGroup->spacing = 4;
    columnGroup->childControlHeight = true;
    columnGroup->childForceExpandHeight = false;
    fitter = column->gameObject().AddComponent<platform::ContentSizeFitter>();
    fitter->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
    for (const char* text : {"one", "two\nlines", "<b>three</b>"}) {
      RectTransform* line = scene.Centred(text, column->gameObject(), {}, {300, 0});
      labels.push_back(line->gameObject().AddComponent<platform::TextLabel>(text));
      labels.back()->SetFontSize(20);
    }
    RectTransform* cells = scene.Centred("Grid", panel->gameObject(), {0, -400}, {500, 300});
    grid = cells->gameObject().AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {100, 60};
    grid->spacing = {8, 8};
    for (int i = 0; i < 5; ++i) scene.Centred("Cell" + std::to_string(i), cells->gameObject(), {}, {10, 10});
    plain = scene.Rect("Plain", panel->gameObject(), {1, 0}, {1, 0}, {-100, 100}, {150, 150});
    scene.Centred("Inner", plain->gameObject(), {30, -30}, {40, 40});
    holder = scene.engine.CreateGameObject("Holder", &plain->transform());
    scene.Rect("Held", *holder, {0, 0}, {1, 1}, {5, 5}, {-10, -10});
    sprite = scene.engine.CreateGameObject("Sprite", &rowItems[0]->transform());
    scene.engine.CreateGameObject("Shadow", &sprite->transform());
  }
};

std::vector<std::string> Dump(const Tree& tree) {
  std::vector<std::string> lines;
  for (const platform::Transform* child : tree.canvas->transform().children())
    testing_support::DumpRects(child->gameObject(), "", lines);
  return lines;
}

// Two copies of the screen on one engine: the first laid out as the schedule decides, the second
// marked changed before every frame, so that it is laid out in full every frame as before.
struct TwoWays {
  UIScene scene;
  Tree scheduled{scene, "Scheduled"};
  Tree full{scene, "Full"};

  void Frame() {
    full.canvas->MarkLayoutChanged();
    scene.Frames(1);
  }
  void ExpectSame(const std::string& when) {
    const std::vector<std::string> a = Dump(scheduled);
    const std::vector<std::string> b = Dump(full);
    ASSERT_EQ(a.size(), b.size()) << when;
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << when;
  }
};

struct Change {
  const char* name;
  std::function<void(UIScene&, Tree&)> apply;
};

TEST(LayoutSchedule, ATreeLaidOutOnlyWhenItChangedMatchesOneLaidOutEveryFrame) {
  const Change changes[] = {
      {"a label's text", [](UIScene&, Tree& t) { t.labels[0]->SetText("one\nmore\nline"); }},
      {"a label's type size", [](UIScene&, Tree& t) { t.labels[1]->SetFontSize(30); }},
      {"a label's markup shown as text", [](UIScene&, Tree& t) { t.labels[2]->SetRichText(false); }},
      {"a layout element's preferred width", [](UIScene&, Tree& t) {
         t.rowItems[0]->gameObject().GetComponent<platform::LayoutElement>()->preferredWidth = 260;
       }},
      {"a layout element ignoring layout", [](UIScene&, Tree& t) {
         t.rowItems[1]->gameObject().GetComponent<platform::LayoutElement>()->ignoreLayout = true;
       }},
      {"a group's spacing and padding", [](UIScene&, Tree& t) {
         t.rowGroup->spacing = 30;
         t.columnGroup->padding.top = 40;
       }},
      {"a group's alignment", [](UIScene&, Tree& t) { t.rowGroup->childAlignment = platform::ChildAlignment::LowerRight; }},
      {"a grid's cells", [](UIScene&, Tree& t) {
         t.grid->cellSize = {150, 40};
         t.grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
         t.grid->constraintCount = 2;
       }},
      {"a fitter's mode", [](UIScene&, Tree& t) {
         t.fitter->horizontalFit = platform::ContentSizeFitter::FitMode::MinSize;
       }},
      {"the panel's offsets", [](UIScene&, Tree& t) { t.panel->SetOffsets({100, 50}, {-60, -10}); }},
      {"the row's anchors and pivot", [](UIScene&, Tree& t) {
         t.row->SetAnchors({0.2f, 0.5f}, {0.9f, 0.8f});
         t.row->SetPivot({0, 1});
       }},
      {"a laid-out child's position", [](UIScene&, Tree& t) { t.rowItems[1]->SetAnchoredPosition({500, 500}); }},
      {"a laid-out child's transform moved directly", [](UIScene&, Tree& t) {
         t.rowItems[2]->transform().SetLocalPosition({-300, 40, 0});
       }},
      {"a plain object's size", [](UIScene&, Tree& t) { t.plain->SetSizeDelta({400, 80}); }},
      {"a child added", [](UIScene& s, Tree& t) {
         RectTransform* added = s.Centred("Added", t.row->gameObject(), {}, {70, 70});
         added->gameObject().AddComponent<platform::LayoutElement>()->preferredWidth = 150;
       }},
      {"a child hidden", [](UIScene&, Tree& t) { t.rowItems[0]->gameObject().SetActive(false); }},
      {"a child destroyed", [](UIScene& s, Tree& t) { s.engine.Destroy(&t.rowItems[1]->gameObject()); }},
      {"a child moved to the front", [](UIScene&, Tree& t) { t.rowItems[2]->transform().SetAsFirstSibling(); }},
      {"a child moved to another group", [](UIScene&, Tree& t) {
         t.rowItems[0]->transform().SetParent(&t.column->transform(), platform::Transform::Keep::LocalPosition);
       }},
      {"a group disabled", [](UIScene&, Tree& t) { t.columnGroup->SetEnabled(false); }},
      {"a layout element disabled", [](UIScene&, Tree& t) {
         t.rowItems[2]->gameObject().GetComponent<platform::LayoutElement>()->SetEnabled(false);
       }},
      {"the canvas's scale", [](UIScene&, Tree& t) { t.canvas->SetScaleFactor(1.5f); }},
      {"an object without a rect that holds one moved", [](UIScene&, Tree& t) {
         t.holder->transform().SetLocalPosition({-120, 35, 0});
       }},
      {"a rect put under an object that held none, which then moves", [](UIScene& s, Tree& t) {
         s.Rect("Late", *t.sprite, {0, 0}, {1, 1}, {}, {});
         t.sprite->transform().SetLocalPosition({15, -25, 0});
       }},
  };
  for (const Change& change : changes) {
    TwoWays screen;
    screen.Frame();
    screen.Frame();
    screen.ExpectSame(std::string("at rest before: ") + change.name);
    change.apply(screen.scene, screen.scheduled);
    change.apply(screen.scene, screen.full);
    for (int frame = 1; frame <= 3; ++frame) {
      screen.Frame();
      screen.ExpectSame(std::string(change.name) + ", frame " + std::to_string(frame));
    }
  }
}

// Frames in which nothing changes lay nothing out; a change lays out its own canvas, again in the
// next frame (the pass moved rectangles), and then the tree is at rest again.
TEST(LayoutSchedule, ARestingTreeIsNotLaidOutAndAChangeLaysOutItsOwnCanvasOnly) {
  UIScene scene;
  Tree first(scene, "First");
  Tree second(scene, "Second");
  scene.Frames(3);
  const platform::LayoutSchedule::Counts rest = platform::LayoutSchedule::counts();
  scene.Frames(10);
  EXPECT_EQ(platform::LayoutSchedule::counts().passes, rest.passes);
  EXPECT_EQ(platform::LayoutSchedule::counts().skipped, rest.skipped + 20);

  const RectTransform* line = first.labels[0]->rectTransform();
  const float height = line->rect().height;
  first.labels[0]->SetText("now\non three\nlines");
  const platform::LayoutSchedule::Counts changed = platform::LayoutSchedule::counts();
  scene.Frames(5);
  EXPECT_GT(line->rect().height, height);
  EXPECT_GE(platform::LayoutSchedule::counts().passes, changed.passes + 1);
  EXPECT_LE(platform::LayoutSchedule::counts().passes, changed.passes + 2) << "the other canvas stays at rest";
  const platform::LayoutSchedule::Counts after = platform::LayoutSchedule::counts();
  scene.Frames(5);
  EXPECT_EQ(platform::LayoutSchedule::counts().passes, after.passes);
}

// An object with no rect transform on it or below it (a board object's picture in an icon, moved by
// its idle animation every frame) lays nothing out when it moves, nor do its children; one that holds
// a rect lays its canvas out.
TEST(LayoutSchedule, MovesOfAnObjectHoldingNoRectLayNothingOut) {
  UIScene scene;
  Tree tree(scene, "Canvas");
  scene.Frames(3);
  const platform::LayoutSchedule::Counts rest = platform::LayoutSchedule::counts();
  for (int frame = 0; frame < 10; ++frame) {
    tree.sprite->transform().SetLocalPosition({0, static_cast<float>(frame % 3), 0});
    tree.sprite->transform().Find("Shadow")->SetLocalScale({1.0f + 0.1f * static_cast<float>(frame % 2), 1, 1});
    scene.Frames(1);
  }
  EXPECT_EQ(platform::LayoutSchedule::counts().passes, rest.passes);
  const platform::LayoutSchedule::Counts before = platform::LayoutSchedule::counts();
  tree.holder->transform().SetLocalPosition({40, 40, 0});
  scene.Frames(2);
  EXPECT_GE(platform::LayoutSchedule::counts().passes, before.passes + 1) << "a rect lies below the holder";
}

// An update forced at once sees a change of a plain field made in the same frame.
TEST(LayoutSchedule, AForcedUpdateSeesASettingChangedJustBefore) {
  UIScene scene;
  Tree tree(scene, "Canvas");
  scene.Frames(2);
  auto* element = tree.rowItems[0]->gameObject().GetComponent<platform::LayoutElement>();
  const float width = tree.rowItems[0]->rect().width;
  element->preferredWidth = 300;
  platform::Canvas::ForceUpdateCanvases(scene.engine);
  EXPECT_GT(tree.rowItems[0]->rect().width, width);
}

}  // namespace
}  // namespace ui_test
