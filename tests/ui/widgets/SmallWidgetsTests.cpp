// The small buttons and widgets in a test engine: the single-choice toggle group and its OK button,
// the on/off toggle, the long press through the event system, the help-arrow registry, the inline
// icon of a label and the blinker.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "support/TermsForTests.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/Component_UGUI_Blinker.h"
#include "ui/widgets/LongPressButton.h"
#include "ui/widgets/TextMeshProUGUI_Icon.h"
#include "ui/widgets/ToggleButton.h"
#include "ui/widgets/UGUI_ButtonHover_Effect.h"
#include "ui/widgets/UGUI_ToggleButton.h"

namespace ashvale {
namespace {

using platform::GameObject;
using platform::Handle;

// Puts each widget in a fresh engine, triggers it through its handlers, static calls or simulated
// touches, and compares what it shows after a counted number of frames. Time moves only through
// Frames, so a test picks a frame length that makes its delays come out in whole frames.
// Components get a first frame before they are used where they do their setup in it. The arrow
// registry is reached through static calls and not through the engine, so it is emptied before and
// after each test; otherwise arrows of a destroyed engine could stay listed.
class WidgetTest : public testing::Test {
 protected:
  // Declared ahead of the engine, so it is constructed first and is still there while the engine
  // and its components are destroyed.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    BouncingArrow::SceneExitCleanup();
  }
  void TearDown() override {
    BouncingArrow::SceneExitCleanup();
  }
  void Frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) engine.Advance(dt);
  }
  // Calls the handler directly, so the group test needs no canvas, raycaster or event system, and
  // no press or release comes with the click.
  static void Click(platform::IPointerClickHandler& handler, platform::PointerButton button) {
    platform::PointerEventData data;
    data.button = button;
    handler.OnPointerClick(data);
  }

  platform::Engine engine;
};

// A choice button: its image, a text below it and the darkening overlay.
UGUI_ToggleButton* ChoiceButton(platform::Engine& engine, const std::string& name) {
  // The resting colours, 0.5 on the image and 0.2 on the text, differ from the lit ones, so a test
  // can tell a restored colour from a changed one. The fields are filled in before the first frame
  // runs.
  GameObject* object = engine.CreateGameObject(name);
  auto* image = object->AddComponent<platform::Image>();
  image->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  engine.CreateGameObject("Text", &object->transform())
      ->AddComponent<platform::TextLabel>()
      ->SetColor({0.2f, 0.2f, 0.2f, 1.0f});
  auto* button = object->AddComponent<UGUI_ToggleButton>();
  button->_selectedImage = image;
  button->_selectedSprite = "Selected";
  button->_containerToDarken =
      engine.CreateGameObject("Overlay", &object->transform())->AddComponent<platform::SpriteRenderer>();
  return button;
}

TEST_F(WidgetTest, AGroupOfThreeReportsTheChoiceOnOkAndNothingBeforeIt) {
  std::vector<UGUI_ToggleButton*> buttons;
  std::vector<Handle<UGUI_ToggleButton>> handles;
  for (const char* name : {"One", "Two", "Three"}) {
    buttons.push_back(ChoiceButton(engine, name));
    handles.emplace_back(buttons.back());
  }
  UGUI_ToggleButton* okay = ChoiceButton(engine, "OK");
  // The OK button is passed on its own and not among the handles, so it is not one of the choices
  // and takes no part in their numbering.
  auto* group = engine.CreateGameObject("Group")->AddComponent<UGUI_ToggleButtonManager>(handles, okay);
  std::vector<int> reported;
  group->_onClick().AddListener([&](int id) { reported.push_back(id); });
  Frames(1);
  // Ids follow the order of the handles and start at 1, which leaves 0 to mean that nothing is
  // chosen.
  EXPECT_EQ(buttons[0]->Id(), 1);
  EXPECT_EQ(buttons[2]->Id(), 3);

  Click(*okay, platform::PointerButton::Left);
  EXPECT_TRUE(reported.empty()) << "no choice yet";
  // Only the primary button counts.
  Click(*buttons[1], platform::PointerButton::Right);
  Click(*buttons[1], platform::PointerButton::Middle);
  EXPECT_EQ(group->SelectedButtonId(), 0);

  // The second click replaces the first choice: button 1 must fall back to the same look as button
  // 3, which was never clicked.
  Click(*buttons[0], platform::PointerButton::Left);
  Click(*buttons[1], platform::PointerButton::Left);
  EXPECT_EQ(group->SelectedButtonId(), 2);
  // Packs override sprite, overlay alpha and text red into one string. std::to_string prints six
  // decimals, so a darkened overlay reads 0.250000.
  const auto look = [](UGUI_ToggleButton* button) {
    return button->gameObject().GetComponent<platform::Image>()->overrideSprite() + "/" +
           std::to_string(button->gameObject().GetComponentInChildren<platform::SpriteRenderer>()->color().a) + "/" +
           std::to_string(button->gameObject().GetComponentInChildren<platform::TextLabel>()->color().r);
  };
  EXPECT_EQ(look(buttons[0]), "/0.250000/0.200000");
  EXPECT_EQ(look(buttons[1]), "Selected/0.000000/1.000000");
  EXPECT_EQ(look(buttons[2]), "/0.250000/0.200000");
  EXPECT_EQ(look(okay), "Selected/0.000000/1.000000") << "the OK button is lit once a choice exists";
  Click(*okay, platform::PointerButton::Left);
  EXPECT_EQ(reported, std::vector<int>{2});

  // A press tints the image, its release brings the captured colour back.
  platform::PointerEventData press;
  buttons[2]->OnPointerDown(press);
  EXPECT_FLOAT_EQ(buttons[2]->gameObject().GetComponent<platform::Image>()->color().r, 200.0f);
  buttons[2]->OnPointerUp(press);
  // 0.5 is the red that ChoiceButton gave the image.
  EXPECT_FLOAT_EQ(buttons[2]->gameObject().GetComponent<platform::Image>()->color().r, 0.5f);
}

TEST_F(WidgetTest, AnOnOffToggleShowsItsSpriteAndTextAndIgnoresClicksWithoutToggleOnPress) {
  ASSERT_TRUE(TermTable::LoadFromJson(
      R"({"languages": ["zh-CN"], "terms": {"Script/On": {"zh-CN": "开"}, "Script/Off": {"zh-CN": "关"}}})", "test"));
  // The label shows the translated term and not its key, so the table is loaded and localization
  // marked ready before the toggle writes its first text.
  platform::LocalizationRuntime::MarkInitialized();
  GameObject* on = engine.CreateGameObject("On");
  GameObject* off = engine.CreateGameObject("Off");
  auto* text = engine.CreateGameObject("Text")->AddComponent<platform::TextLabel>();
  auto* toggle =
      engine.CreateGameObject("Toggle")->AddComponent<ToggleButton>(ToggleButton::Widgets{on, off, {}, text});
  toggle->OnText = "Script/On";
  toggle->OffText = "Script/Off";

  toggle->Event_ToggledByUIButton();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(text->text(), "开");
  toggle->Event_ToggledByUIButton();
  EXPECT_TRUE(toggle->Off());
  EXPECT_EQ(text->text(), "关");

  // The flag blocks the button's event alone; code that calls Turn still changes the state and the
  // objects shown.
  toggle->ToggleOnPress = false;
  toggle->Event_ToggledByUIButton();
  EXPECT_TRUE(toggle->Off()) << "clicks are ignored";
  toggle->Turn(true);
  EXPECT_TRUE(toggle->isOn()) << "Turn still shows a value";
  EXPECT_TRUE(on->activeSelf());
}

// A long-press button on a canvas, pressed and held through the engine's touches.
TEST_F(WidgetTest, ALongPressRunsEachHeldFrameAndTheNextPressOnlyCancels) {
  // Unlike the other tests this one sends real touches, so it needs the whole chain: an event
  // system, a raycaster on the canvas and an image for the ray to hit. The touches land on the
  // very point at which the rect is anchored.
  engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<platform::RectTransform>();
  canvas->AddComponent<platform::Canvas>();
  canvas->AddComponent<platform::GraphicRaycaster>();
  GameObject* object = engine.CreateGameObject("Message", &canvas->transform());
  auto* rect = object->AddComponent<platform::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetAnchoredPosition({540, 960});
  rect->SetSizeDelta({400, 200});
  object->AddComponent<platform::Image>();
  auto* button = object->AddComponent<LongPressButton>();
  int longPresses = 0;
  int cancels = 0;
  button->SetButtonHandlers([&] { ++longPresses; }, [&] { ++cancels; });
  platform::Input& input = engine.input();
  // Frames of 1/8 s.
  const auto frames = [&](int count) { Frames(count, 0.125); };
  // A frame without a touch, so that the components have started before the first press.
  frames(1);

  // Held half a second: nothing.
  input.PressAt(0, {540, 960});
  // Five frames are 0.625 s; the first one delivers the press, which leaves 0.5 s of holding.
  frames(5);
  input.Release(0);
  frames(2);
  EXPECT_EQ(longPresses, 0);
  EXPECT_EQ(cancels, 0);

  // Held past 1 s: the action runs in every frame after that while held.
  input.PressAt(0, {540, 960});
  // Again the first frame delivers the press, so eight frames, exactly 1 s, have been held and the
  // action has not run yet. 1/8 has an exact binary form, so the sum carries no rounding error.
  // Each of the next three frames then runs the action once.
  frames(9);
  EXPECT_EQ(longPresses, 0) << "1 s after the press";
  frames(3);
  EXPECT_EQ(longPresses, 3);
  EXPECT_TRUE(button->DidLongPress());
  input.Release(0);
  frames(2);
  EXPECT_EQ(longPresses, 3) << "nothing once released";

  // The next press is the cancel and is not timed.
  input.PressAt(0, {540, 960});
  // Fifteen frames are 1.875 s, well past the 1 s limit, so a press that was timed would have
  // raised the count of long presses.
  frames(15);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(longPresses, 3);
  EXPECT_FALSE(button->DidLongPress());
  input.Release(0);
  frames(2);
}

TEST_F(WidgetTest, EnableShowsTheFirstArrowOfAKindAndDisableHidesThemAll) {
  const auto arrow = [&](HelpArrowTypeID type, const char* name) {
    GameObject* holder = engine.CreateGameObject(name);
    GameObject* shown = engine.CreateGameObject("Arrow", &holder->transform());
    shown->SetActive(false);
    // The component sits on the holder, which stays active, and switches the child. Hiding an
    // arrow therefore does not switch off the object that carries its component.
    holder->AddComponent<BouncingArrow>(type, shown);
    return shown;
  };
  GameObject* first = arrow(HelpArrowTypeID::ExitLevel, "First");
  GameObject* second = arrow(HelpArrowTypeID::ExitLevel, "Second");
  GameObject* other = arrow(HelpArrowTypeID::ScrollLock, "Other");
  arrow(HelpArrowTypeID::NONE, "None");
  Frames(1);
  EXPECT_EQ(BouncingArrow::Arrows().size(), 3u) << "an arrow of no kind removes itself";

  BouncingArrow::Enable(HelpArrowTypeID::ExitLevel);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  // Enable lit just the first arrow, so the second is switched on by hand to show that Disable
  // reaches each arrow of the kind.
  second->SetActive(true);
  BouncingArrow::Disable(HelpArrowTypeID::ExitLevel);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  BouncingArrow::Enable(HelpArrowTypeID::NONE);
  BouncingArrow::Disable(HelpArrowTypeID::NONE);
  EXPECT_EQ(BouncingArrow::TypeFromName("ScrollLock"), HelpArrowTypeID::ScrollLock);
  EXPECT_EQ(BouncingArrow::TypeFromName("Nope"), HelpArrowTypeID::NONE);

  // The first arrow's object is gone: it stays listed, and enabling shows nothing.
  engine.Destroy(first);
  Frames(1);
  BouncingArrow::Enable(HelpArrowTypeID::ExitLevel);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(BouncingArrow::Arrows().size(), 3u);
  BouncingArrow::SceneExitCleanup();
  BouncingArrow::Enable(HelpArrowTypeID::ScrollLock);
  // The object still exists, but the cleanup emptied the registry, so Enable has nothing left to
  // find.
  EXPECT_FALSE(other->activeSelf());
}

TEST_F(WidgetTest, ALabelKeepsItsInlineIconOnceOnTheChosenSide) {
  auto* right = engine.CreateGameObject("Right")->AddComponent<platform::TextLabel>("Search");
  auto* left = engine.CreateGameObject("Left")->AddComponent<platform::TextLabel>("Coins");
  engine.CreateGameObject("RightIcon")
      ->AddComponent<TextMeshProUGUI_Icon>(right, InlineIcon::DensIconSearch,
                                           TextMeshProUGUI_Icon::IconAlignment::Right);
  engine.CreateGameObject("LeftIcon")
      ->AddComponent<TextMeshProUGUI_Icon>(left, InlineIcon::DensIconCoin, TextMeshProUGUI_Icon::IconAlignment::Left);
  auto* none = engine.CreateGameObject("None")->AddComponent<platform::TextLabel>("Plain");
  engine.CreateGameObject("NoIcon")->AddComponent<TextMeshProUGUI_Icon>(none, InlineIcon::Undefined,
                                                                        TextMeshProUGUI_Icon::IconAlignment::Left);
  // The second frame would show a tag added twice if the component did not look for it first.
  Frames(2);
  EXPECT_EQ(right->text(), "Search <sprite name=DensIconSearch>");
  EXPECT_EQ(left->text(), "<sprite name=DensIconCoin> Coins");
  EXPECT_EQ(none->text(), "Plain");
  // Replacing the text drops the tag, and a later frame puts it back, so callers can set a plain
  // text without knowing about the icon.
  right->SetText("Find");
  Frames(2);
  EXPECT_EQ(right->text(), "Find <sprite name=DensIconSearch>");
  // A text that already holds the tag is left alone.
  left->SetText("x <sprite name=DensIconCoin> y");
  Frames(1);
  EXPECT_EQ(left->text(), "x <sprite name=DensIconCoin> y");
}

TEST_F(WidgetTest, TheBlinkerShowsItsImageForAFifthOfASecondAfterItsFirstWait) {
  GameObject* object = engine.CreateGameObject("Eyes");
  auto* image = object->AddComponent<platform::Image>();
  auto* blinker = object->AddComponent<Component_UGUI_Blinker>();
  // The image is made invisible as soon as the component is added, before any frame has run.
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  GameObject* bare = engine.CreateGameObject("Bare");
  bare->AddComponent<Component_UGUI_Blinker>();
  Frames(1, 0.05);
  EXPECT_EQ(bare->GetComponent<Component_UGUI_Blinker>(), nullptr) << "without an image it removes itself";

  // Frames of 0.05 s: shown at some frame between 10 and 12 s, hidden 0.2 s later.
  int shownAt = -1;
  int hiddenAt = -1;
  // The bound ends the loop after about 13 s, so a blinker that never shows fails the assertion
  // below instead of hanging the test.
  for (int frame = 1; frame < 260 && hiddenAt < 0; ++frame) {
    Frames(1, 0.05);
    if (shownAt < 0 && image->color().a == 1.0f) shownAt = frame;
    if (shownAt >= 0 && image->color().a == 0.0f) hiddenAt = frame;
  }
  ASSERT_GE(shownAt, 0);
  // One frame ran before the loop, so loop frame 199 is the 200th step, 10 s in. The upper bound
  // of 242 is 12.15 s and leaves a few frames of slack after 12 s.
  EXPECT_GE(shownAt, 199);
  EXPECT_LE(shownAt, 242);
  // Four frames of 0.05 s, a fifth when the float sum falls just short of 0.2 s.
  EXPECT_GE(hiddenAt - shownAt, 4);
  EXPECT_LE(hiddenAt - shownAt, 5);
  EXPECT_FALSE(blinker->Blinking());
  // After the blink the wait has been set again, and it too is no longer than 12 s.
  EXPECT_LE(blinker->BlinkDelay().TimeLeft(), 12.0f);
}

TEST_F(WidgetTest, AHoveredButtonGrowsAlongItsEasingAndALeaveShrinksItBackFromWhereItStands) {
  GameObject* object = engine.CreateGameObject("Button");
  auto* button = object->AddComponent<platform::Button>();
  auto* hover = object->AddComponent<UGUI_ButtonHover_Effect>();
  // A factor of 1 on z must leave the depth as it is, which the check on z below confirms.
  hover->scaleFactor = {2.0f, 2.0f, 1.0f};
  hover->easing = platform::Ease::OutQuad;
  Frames(1, 0.05);  // started: the resting scale is taken
  platform::PointerEventData data;

  hover->OnPointerEnter(data);
  Frames(2, 0.05);  // half of the 0.2 s grow: out-quad is 0.75 of the way
  // Out-quad is 1 - (1 - t)^2: at t = 0.5 that is 0.75, and from 1 towards 2 this gives 1.75.
  EXPECT_NEAR(object->transform().localScale().x, 1.75f, 1e-4f);
  EXPECT_FLOAT_EQ(object->transform().localScale().z, 1.0f);

  hover->OnPointerExit(data);  // from 1.75 back to 1 over 0.1 s
  Frames(1, 0.05);
  // The way back starts at 1.75 and not at the full 2. Half of 0.1 s covers 0.75 of the distance,
  // so a quarter of the 0.75 is left: 1.1875.
  EXPECT_NEAR(object->transform().localScale().x, 1.0f + 0.75f * 0.25f, 1e-4f);
  Frames(2, 0.05);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
  EXPECT_FALSE(hover->IsScaling());

  // A button that cannot be pressed does not grow.
  button->SetInteractable(false);
  hover->OnPointerEnter(data);
  // Four frames are the full 0.2 s of a grow, so a growth that had started would be complete by
  // now.
  Frames(4, 0.05);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace ashvale
