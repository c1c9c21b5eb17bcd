// The one event system over both UI kinds: which object is topmost where pointers land, the order
// and content of a pointer's events (enter, down, up, click, drag, exit, the wheel), the touch the UI
// keeps once it began on it, and the controls driven by those events.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"

namespace ui_test {
namespace {

using platform::Vector2;

// Every pointer event an object gets, as "<event> <finger>" lines, into a shared log.
class EventRecorder final : public platform::Component,
                            public platform::IPointerEnterHandler,
                            public platform::IPointerExitHandler,
                            public platform::IPointerDownHandler,
                            public platform::IPointerUpHandler,
                            public platform::IPointerClickHandler,
                            public platform::IBeginDragHandler,
                            public platform::IDragHandler,
                            public platform::IEndDragHandler,
                            public platform::IScrollHandler {
 public:
  // The log is held by reference and shared by several recorders, so it shows the order of events
  // across objects and not just within one.
  explicit EventRecorder(std::vector<std::string>& log) : Component(platform::Ticks::None), m_log(log) {}

  void OnPointerEnter(platform::PointerEventData& e) override { Add("enter", e); }
  void OnPointerExit(platform::PointerEventData& e) override { Add("exit", e); }
  void OnPointerDown(platform::PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(platform::PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(platform::PointerEventData& e) override { Add("click", e); }
  // The log line holds no more than the finger, so where the press began and through which camera
  // are kept apart for the test to read.
  void OnBeginDrag(platform::PointerEventData& e) override {
    Add("begin-drag", e);
    pressPosition = e.pressPosition;
    pressCamera = e.pressEventCamera.Get();
  }
  void OnDrag(platform::PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(platform::PointerEventData& e) override { Add("end-drag", e); }
  // A wheel event is logged with its vertical amount in place of a finger, cut to a whole number.
  void OnScroll(platform::PointerEventData& e) override {
    m_log.push_back(gameObject().Name() + " scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)));
  }

  Vector2 pressPosition;
  // Null before any drag as well as for a press without a camera. Check pressPosition along with
  // it to know that a drag has begun.
  platform::Camera* pressCamera = nullptr;

 private:
  // A touch has to arrive as the left button. Any other button adds a suffix, and the expected
  // lines no longer match.
  void Add(const char* what, const platform::PointerEventData& e) {
    m_log.push_back(gameObject().Name() + " " + what + " " + std::to_string(e.pointerId) +
                    (e.button == platform::PointerButton::Left ? "" : " not-left"));
  }
  std::vector<std::string>& m_log;
};

// A button of the engine UI: an image, and a button whose click names the object.
platform::Button* EngineButton(UIScene& scene, platform::GameObject& parent, const std::string& name, Vector2 at,
                               Vector2 size, std::vector<std::string>& clicks) {
  // The position is an offset from the middle of the parent, with y upwards. The image gives the
  // raycast something to hit; the button on the same object handles the click.
  platform::RectTransform* rect = scene.Centred(name, parent, at, size);
  rect->gameObject().AddComponent<platform::Image>();
  auto* button = rect->gameObject().AddComponent<platform::Button>();
  // The name is copied into the listener, because the argument is often a temporary that ends with
  // the call. The list of clicks is the test's own and is shared.
  button->onClick().AddListener([&clicks, name] { clicks.push_back(name); });
  return button;
}

// The same for the toolkit. Position and size are in toolkit units, not pixels: on these screens a
// unit is 1920 / 720 pixels, so the 100-unit button reaches about 133 pixels to each side of the
// centre.
platform::UIButton* ToolkitButton(UIScene& scene, platform::GameObject& parent, const std::string& name,
                                  int depth, std::vector<std::string>& clicks) {
  platform::UIButton* button = scene.ToolkitButton(name, parent, 0, 0, 100, 100, depth);
  button->onClick().AddListener([&clicks, name] { clicks.push_back(name); });
  return button;
}

// The middle of a 1080 x 1920 screen, where anything placed at a zero offset lies.
constexpr Vector2 kCentre{540, 960};

TEST(EventSystemHits, TheTopmostObjectUnderTheTapTakesIt) {
  // Each case stacks objects over one point and names the one whose click must be heard. Where it
  // can, it creates them in the order that would give the wrong answer if the rule under test were
  // ignored.
  struct Case {
    const char* name;
    std::function<void(UIScene&, std::vector<std::string>&)> build;
    const char* clicked;  // "" for no click
  };
  const Case cases[] = {
      {"the canvas of the higher sorting order",
       [](UIScene& s, std::vector<std::string>& c) {
         // Built first, so creation order would favour the low canvas; it is the sorting order
         // that puts this one on top.
         EngineButton(s, *s.Canvas("High", 5), "OnHigh", {}, {200, 200}, c);
         EngineButton(s, *s.Canvas("Low", 1), "OnLow", {}, {200, 200}, c);
       },
       "OnHigh"},
      {"the later sibling on one canvas",
       [](UIScene& s, std::vector<std::string>& c) {
         platform::GameObject* canvas = s.Canvas("Canvas");
         EngineButton(s, *canvas, "First", {}, {200, 200}, c);
         EngineButton(s, *canvas, "Second", {}, {200, 200}, c);
       },
       "Second"},
      {"an overriding nested canvas over a later sibling",
       [](UIScene& s, std::vector<std::string>& c) {
         platform::GameObject* canvas = s.Canvas("Canvas");
         platform::Button* nested = EngineButton(s, *canvas, "Nested", {}, {200, 200}, c);
         auto* own = nested->gameObject().AddComponent<platform::Canvas>();
         // Without the override the nested button would sort with its parent canvas, and the later
         // sibling would cover it.
         own->SetOverrideSorting(true);
         own->SetSortingOrder(3);
         // The nested canvas needs a raycaster of its own, since the button now belongs to it and
         // no longer to the outer canvas.
         nested->gameObject().AddComponent<platform::GraphicRaycaster>();
         EngineButton(s, *canvas, "Later", {}, {200, 200}, c);
       },
       "Nested"},
      {"the toolkit panel of the greater depth",
       [](UIScene& s, std::vector<std::string>& c) {
         platform::GameObject* root = s.ToolkitRoot("UI Root");
         // The panel's depth is compared before the widget's: 0 in panel 2 beats 9 in panel 1.
         ToolkitButton(s, *s.Panel("Front", root, 2), "InFront", 0, c);
         ToolkitButton(s, *s.Panel("Back", root, 1), "InBack", 9, c);
       },
       "InFront"},
      {"the toolkit widget of the greater depth in one panel",
       [](UIScene& s, std::vector<std::string>& c) {
         platform::GameObject* panel = s.Panel("Panel", s.ToolkitRoot("UI Root"), 0);
         // The deeper number is created first, so the result cannot come from the order of
         // creation.
         ToolkitButton(s, *panel, "Seven", 7, c);
         ToolkitButton(s, *panel, "Three", 3, c);
       },
       "Seven"},
      {"the engine UI over the toolkit",
       [](UIScene& s, std::vector<std::string>& c) {
         // Depths of 50 do not help against a canvas of default order: the kind of UI is compared
         // before any depth.
         ToolkitButton(s, *s.Panel("Panel", s.ToolkitRoot("UI Root"), 50), "Toolkit", 50, c);
         EngineButton(s, *s.Canvas("Canvas"), "Engine", {}, {200, 200}, c);
       },
       "Engine"},
      {"through a canvas group that blocks no raycasts",
       [](UIScene& s, std::vector<std::string>& c) {
         EngineButton(s, *s.Canvas("Below", 0), "Below", {}, {200, 200}, c);
         platform::GameObject* over = s.Canvas("Over", 5);
         // The upper button is larger and sorted higher, so it would take the tap if its group
         // still blocked raycasts.
         over->AddComponent<platform::CanvasGroup>()->SetBlocksRaycasts(false);
         EngineButton(s, *over, "Over", {}, {400, 400}, c);
       },
       "Below"},
      {"through a graphic that is no raycast target",
       [](UIScene& s, std::vector<std::string>& c) {
         EngineButton(s, *s.Canvas("Below", 0), "Below", {}, {200, 200}, c);
         platform::RectTransform* glass = s.Centred("Glass", *s.Canvas("Over", 5), {}, {400, 400});
         // The glass has no button. If it were hit it would swallow the tap, and no click at all
         // would be heard.
         glass->gameObject().AddComponent<platform::Image>()->SetRaycastTarget(false);
       },
       "Below"},
      {"past a canvas without a raycaster",
       [](UIScene& s, std::vector<std::string>& c) {
         ToolkitButton(s, *s.Panel("Panel", s.ToolkitRoot("UI Root"), 0), "Toolkit", 0, c);
         platform::GameObject* bare = s.Canvas("Bare");
         // The scene's canvas comes with a raycaster, which is switched off here. The engine UI
         // otherwise goes before the toolkit, so the toolkit button gets the tap just because of
         // this.
         bare->GetComponent<platform::GraphicRaycaster>()->SetEnabled(false);
         EngineButton(s, *bare, "Unhit", {}, {200, 200}, c);
       },
       "Toolkit"},
      {"the button of a label on it",
       [](UIScene& s, std::vector<std::string>& c) {
         platform::Button* button = EngineButton(s, *s.Canvas("Canvas"), "Button", {}, {200, 200}, c);
         // The label lies over the tapped point and handles no click itself, so a click that lands
         // on it has to go up to the button above it in the hierarchy.
         s.Centred("Label", button->gameObject(), {}, {150, 50})->gameObject().AddComponent<platform::TextLabel>("OK");
       },
       "Button"},
      {"a group that is not interactable: hit, no click, nothing below",
       [](UIScene& s, std::vector<std::string>& c) {
         EngineButton(s, *s.Canvas("Below", 0), "Below", {}, {200, 200}, c);
         platform::GameObject* over = s.Canvas("Over", 5);
         // Unlike a group that blocks no raycasts, this one still takes the hit. The button under
         // it stays silent, and so does the one below.
         over->AddComponent<platform::CanvasGroup>()->SetInteractable(false);
         EngineButton(s, *over, "Over", {}, {200, 200}, c);
       },
       ""},
      {"a toolkit button whose collider is off",
       [](UIScene& s, std::vector<std::string>& c) {
         platform::GameObject* panel = s.Panel("Panel", s.ToolkitRoot("UI Root"), 0);
         ToolkitButton(s, *panel, "Under", 1, c);
         // Disabling a toolkit button takes it out of the hit test altogether, so the tap reaches
         // the widget of lower depth. A group that is not interactable, in the engine UI, keeps
         // the tap instead.
         ToolkitButton(s, *panel, "Off", 2, c)->SetIsEnabled(false);
       },
       "Under"},
      {"an inactive canvas",
       [](UIScene& s, std::vector<std::string>& c) {
         EngineButton(s, *s.Canvas("Below", 0), "Below", {}, {200, 200}, c);
         platform::GameObject* hidden = s.Canvas("Hidden", 5);
         EngineButton(s, *hidden, "Hidden", {}, {200, 200}, c);
         // Switched off at the canvas, after the button was built; the button goes with its parent
         // although it was not touched itself.
         hidden->SetActive(false);
       },
       "Below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so that no canvas or click of one case can reach the next.
    UIScene scene;
    scene.Events();
    std::vector<std::string> clicks;
    c.build(scene, clicks);
    scene.Tap(kCentre);
    // The whole list is compared, so a second click, or one on the object underneath, fails as
    // well as a missing one.
    EXPECT_EQ(clicks, std::string(c.clicked).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.clicked});
  }
}

TEST(EventSystemEvents, ATapEntersGoesDownUpClicksAndLeavesWithItsFinger) {
  UIScene scene;
  scene.Events();
  std::vector<std::string> log;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  // The canvas object has a recorder but no image. It is not hit itself and hears of the pointer
  // just through its child.
  canvas->AddComponent<EventRecorder>(log);
  platform::RectTransform* target = scene.Centred("Target", *canvas, {}, {200, 200});
  target->gameObject().AddComponent<platform::Image>();
  target->gameObject().AddComponent<EventRecorder>(log);
  // A finger other than 0, so that a lost or defaulted id would show in the log.
  scene.Tap(kCentre, 3);
  // The canvas is entered and left with its child; the press and the click go to the nearest handler.
  EXPECT_EQ(log, (std::vector<std::string>{"Target enter 3", "Canvas enter 3", "Target down 3", "Target up 3",
                                           "Target click 3", "Target exit 3", "Canvas exit 3"}));
}

TEST(EventSystemEvents, APressDraggedOffItsObjectIsNoClickAndADragBeginsPastTheThreshold) {
  UIScene scene;
  scene.Events();
  std::vector<std::string> log;
  platform::GameObject* canvas = scene.Canvas("Canvas");
  // A covers x from 240 to 440 and B, below, from 640 to 840, with a gap between them. The press
  // at 340 is in the middle of A, and 740 is in the middle of B.
  platform::RectTransform* a = scene.Centred("A", *canvas, {-200, 0}, {200, 200});
  a->gameObject().AddComponent<platform::Image>();
  auto* recorder = a->gameObject().AddComponent<EventRecorder>(log);
  platform::RectTransform* b = scene.Centred("B", *canvas, {200, 0}, {200, 200});
  b->gameObject().AddComponent<platform::Image>();
  b->gameObject().AddComponent<EventRecorder>(log);
  platform::Input& input = scene.engine.input();
  // The whole gesture is put in before any frame runs. The log still shows its steps one by one,
  // so they are played out over the frames that follow, with one frame left for the exit after the
  // release.
  input.PressAt(1, {340, 960});
  input.MoveTo(1, {345, 960});  // under the 10 px threshold
  input.MoveTo(1, {740, 960});  // onto B
  // A second move within B gives the second drag line; the small move to 345 gave none.
  input.MoveTo(1, {760, 960});
  input.Release(1);
  scene.Frames(6);
  // The drag stays with A over B; released over B it is no click on either.
  EXPECT_EQ(log, (std::vector<std::string>{"A enter 1", "A down 1", "A exit 1", "B enter 1", "A begin-drag 1",
                                           "A drag 1", "A drag 1", "A up 1", "A end-drag 1", "B exit 1"}));
  // The position of the press itself, not the 345 of the small move or the point where the drag
  // began.
  EXPECT_EQ(recorder->pressPosition, (Vector2{340, 960}));
  EXPECT_EQ(recorder->pressCamera, nullptr) << "an overlay canvas has no camera";

  // The wheel scrolls what lies under the pointer (which stays where the finger lifted).
  log.clear();
  // B has already been left when the finger lifted, but the scroll still finds it, and without a
  // new enter.
  input.ScrollWheel(2);
  scene.Frames();
  EXPECT_EQ(log, std::vector<std::string>{"B scroll 2"});
}

TEST(EventSystemEvents, ATouchThatBeginsOnTheUIIsTheUIsUntilTheFingerIsGone) {
  UIScene scene;
  platform::EventSystem* events = scene.Events();
  std::vector<std::string> clicks;
  platform::GameObject* root = scene.ToolkitRoot("UI Root");
  platform::UIButton* button = ToolkitButton(scene, *root, "Button", 0, clicks);
  platform::Input& input = scene.engine.input();

  input.PressAt(0, kCentre);
  scene.Frames();
  EXPECT_EQ(events->PressedObject(0), &button->gameObject());
  // The same press asked for by kind: it belongs to the toolkit, and the engine UI reports none.
  // The call without a kind covers both.
  EXPECT_EQ(events->PressedObject(0, platform::UIKind::Toolkit), &button->gameObject());
  EXPECT_EQ(events->PressedObject(0, platform::UIKind::EngineUI), nullptr);
  input.MoveTo(0, {100, 100});  // off the button: the touch stays the UI's
  scene.Frames();
  EXPECT_EQ(events->PressedObject(0), &button->gameObject());
  // Pressed and hovered part here: the press stays with the button while the pointer is over
  // nothing.
  EXPECT_EQ(events->HoveredObject(0, platform::UIKind::Toolkit), nullptr);
  input.Release(0);
  scene.Frames();
  // Code that handles the release in this frame can still learn that the touch was the UI's. The
  // press is dropped one frame later.
  EXPECT_EQ(events->PressedObject(0), &button->gameObject()) << "through the frame the finger lifts";
  scene.Frames();
  EXPECT_EQ(events->PressedObject(0), nullptr);
  EXPECT_TRUE(clicks.empty()) << "released off the button";

  // A touch that began off the UI stays off it when it moves over the UI.
  input.PressAt(0, {100, 100});
  input.MoveTo(0, kCentre);
  // Two frames, one for the press and one for the move. The button is then hovered but not
  // pressed, since what lay under the finger at the start decides.
  scene.Frames(2);
  EXPECT_EQ(events->PressedObject(0), nullptr);
  EXPECT_EQ(events->HoveredObject(0, platform::UIKind::Toolkit), &button->gameObject());
}

TEST(EventSystemControls, TogglesTurnOverAndSlidersFollowThePointer) {
  UIScene scene;
  scene.Events();
  platform::GameObject* canvas = scene.Canvas("Canvas");
  platform::RectTransform* toggleRect = scene.Centred("Toggle", *canvas, {0, 400}, {100, 100});
  toggleRect->gameObject().AddComponent<platform::Image>();
  auto* toggle = toggleRect->gameObject().AddComponent<platform::Toggle>();
  auto* check = scene.Centred("Check", toggleRect->gameObject(), {}, {80, 80})->gameObject().AddComponent<platform::Image>();
  // The check mark covers most of the toggle. Taken out of the raycast, it leaves the tap to the
  // toggle's own image.
  check->SetRaycastTarget(false);
  toggle->SetGraphic(check);
  std::vector<bool> heard;
  toggle->onValueChanged().AddListener([&heard](bool on) { heard.push_back(on); });
  // The toggle starts off, and the mark is hidden through its alpha as soon as it is handed over,
  // before a tap.
  EXPECT_EQ(check->canvasRendererAlpha(), 0.0f);
  // The toggle sits 400 above the centre: 960 + 400 = 1360.
  scene.Tap({540, 1360});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(check->canvasRendererAlpha(), 1.0f);
  scene.Tap({540, 1360});
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // A slider over 0..10 in whole numbers along 400 px; its fill stretches to the value.
  platform::RectTransform* sliderRect = scene.Centred("Slider", *canvas, {}, {400, 40});
  sliderRect->gameObject().AddComponent<platform::Image>();
  auto* slider = sliderRect->gameObject().AddComponent<platform::Slider>();
  // Anchored to the corners of the slider with no offsets, so it fills the whole bar until the
  // slider sets its extent.
  platform::RectTransform* fill = scene.Rect("Fill", sliderRect->gameObject(), {0, 0}, {1, 1}, {}, {});
  slider->SetFillRect(fill);
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  platform::Input& input = scene.engine.input();
  input.PressAt(0, {340 + 100, 960});  // a quarter: 2.5, whole: 3 (rounded)
  scene.Frames();
  EXPECT_EQ(slider->value(), 3.0f);
  // 300 of 400 pixels is 7.5, which becomes 8. With 2.5 becoming 3 above, halves go up and not to
  // the nearest even number.
  input.MoveTo(0, {340 + 300, 960});
  scene.Frames();
  EXPECT_EQ(slider->value(), 8.0f);
  // 8 of 10 along 400 pixels is a fill of 320, from the left edge at 540 - 200 = 340. The bar is
  // 40 high, so its bottom is at 960 - 20 = 940.
  ExpectRect(fill->ScreenRect(), {340, 940, 320, 40});
  // Far off the slider and off the screen. The slider still follows, because the drag stays with
  // the object that was pressed.
  input.MoveTo(0, {2000, 960});
  scene.Frames();
  EXPECT_EQ(slider->value(), 10.0f) << "clamped at the end";
  // Ends the drag, so that the tap on the toolkit slider below starts a new press.
  input.Release(0);
  scene.Frames();

  // The toolkit slider: 5 steps along its 200-pixel background.
  platform::GameObject* root = scene.ToolkitRoot("UI Root");
  platform::UIWidget* background = scene.Widget<platform::UISprite>("Background", *root, 0, -200, 200, 20);
  // Toolkit widgets are hit through their collider, so it is given the same size as the
  // background.
  background->gameObject().AddComponent<platform::BoxCollider>()->SetSize({200, 20, 0});
  auto* toolkitSlider = background->gameObject().AddComponent<platform::UISlider>();
  auto* foreground = scene.Widget<platform::UISprite>("Foreground", background->gameObject(), 0, 0, 200, 20);
  toolkitSlider->SetForegroundWidget(foreground);
  // Five steps include both ends: 0, 0.25, 0.5, 0.75 and 1.
  toolkitSlider->SetNumberOfSteps(5);
  const float toolkitPixel = 1920.0f / 720.0f;
  // 40 units right of the centre is 140 of 200 units along the bar. The point lies below the
  // engine slider, which would otherwise take the tap first.
  scene.Tap({540 + 40 * toolkitPixel, 960 - 200 * toolkitPixel});  // 0.7 of the way: the 0.75 step
  EXPECT_FLOAT_EQ(toolkitSlider->value(), 0.75f);
  // This slider shows its value as the fill amount of the foreground sprite, where the engine
  // slider changes the rectangle of its fill.
  EXPECT_FLOAT_EQ(foreground->fillAmount(), 0.75f);
}

}  // namespace
}  // namespace ui_test
