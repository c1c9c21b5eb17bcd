// Tooltips stepped frame by frame: lazy creation under the tooltip root and re-creation once the
// root was cleared, placement, and closing on the back key or a tap outside the panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "support/OwnSlot.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"
#include "ui/widgets/tooltips/TooltipManager.h"
#include "ui/widgets/tooltips/UGUITooltip.h"

namespace ashvale {
namespace {

// Builds a tooltip scene in a bare engine and drives it one frame at a time, with the manager
// reached through its static calls. The fixture registers two templates, builds the UI scene and
// adds a TooltipManager, so each test starts with no tooltip made. Input goes from the engine
// through the fixture's hooks to the tooltip, which reacts during the next frame. The last test
// leaves the fixture out and runs with neither scene nor manager.
constexpr const char* kTip = "TooltipPlain";
constexpr const char* kOtherTip = "TooltipOther";

class TooltipTest : public ::testing::Test {
 protected:
  TooltipTest() {
    UIGameHooks given;
    // Both hooks read the input at the moment they are called, so a key set by a test is seen in
    // the frame that follows.
    given.backButtonReleased = [this] { return engine.input().GetKeyUp(platform::Input::Key::Escape); };
    given.mainActionJustPressed = [this] { return engine.input().GetButtonDown("MainAction"); };
    hooks = std::make_shared<const UIGameHooks>(std::move(given));
    for (const char* name : {kTip, kOtherTip}) {
      // Runs for each instantiation, by which time hooks is filled. The object is left inactive,
      // so a tooltip that was merely requested is not yet on screen.
      engine.RegisterTemplate(name, [this](platform::GameObject& object) {
        object.AddComponent<platform::RectTransform>();
        object.AddComponent<UGUITooltip>()->GameHooks = hooks;
        object.SetActive(false);
      });
    }
    UISceneBuilder::Build(engine);
    engine.CreateGameObject("Tooltips")->AddComponent<TooltipManager>();
  }

  void Frame() { engine.Advance(1.0 / 60.0); }

  // Declared before the engine, so it is destroyed after it and the shell state outlasts the
  // engine's objects.
  testing_support::OwnSlot<UIShellState> shellState;
  platform::Engine engine;
  // The tooltips' own hooks, reading the engine's input.
  std::shared_ptr<const UIGameHooks> hooks;
};

TEST_F(TooltipTest, CreatedOnceUnderTheTooltipRootAndAgainAfterTheRootWasCleared) {
  UGUITooltip* first = TooltipManager::GetTooltip(kTip);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().transform().parent(), UIPanelManager::GetRootTransform(UIPanelType::UGUI_Tooltip));
  EXPECT_EQ(TooltipManager::GetTooltip(kTip), first) << "the template is instantiated once";
  EXPECT_NE(TooltipManager::GetTooltip(kOtherTip), first);

  engine.Destroy(&first->gameObject());
  Frame();
  UGUITooltip* again = TooltipManager::GetTooltip(kTip);
  ASSERT_NE(again, nullptr) << "a destroyed tooltip is made again on the next request";
  EXPECT_NE(again->gameObject().IsDestroyPending(), true);

  EXPECT_EQ(TooltipManager::GetTooltip("NoSuchTooltip"), nullptr);
}

TEST_F(TooltipTest, ShowPlacesThePanelAtDepthZeroAndMovesItByTheOffset) {
  TooltipManager::ShowTooltip(kTip, {3.0f, 4.0f, 9.0f}, {10.0f, -5.0f}, RectTransformPresets::TopCenter);
  UGUITooltip* tip = TooltipManager::GetTooltip(kTip);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->gameObject().activeSelf());
  const platform::Vector3 at = tip->gameObject().transform().position();
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.y, 4.0f);
  // The 9 passed as z is dropped, while x and y arrive unchanged.
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  const platform::Vector2 anchored = tip->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition();
  EXPECT_FLOAT_EQ(anchored.x, 10.0f);
  EXPECT_FLOAT_EQ(anchored.y, -5.0f);
}

TEST_F(TooltipTest, TapInsideKeepsItOpenTapOutsideOrBackHidesAndRunsOnHide) {
  struct Case {
    const char* name;
    bool focused;
    bool back;
    bool shownAfter;
  };
  // The third row differs from the first just in the back key: focus shields the panel from a tap
  // but not from back.
  const Case cases[] = {
      {"tap on the panel", true, false, true},
      {"tap elsewhere", false, false, false},
      {"back key over the panel", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TooltipManager::ShowTooltip(kTip, {}, {}, RectTransformPresets::MiddleCenter);
    UGUITooltip* tip = TooltipManager::GetTooltip(kTip);
    ASSERT_NE(tip, nullptr);
    int hides = 0;
    // Counts from zero each turn, so the check for 1 also catches a callback that runs twice for
    // one hide.
    tip->SetOnHide([&hides] { ++hides; });
    platform::PointerEventData pointer;
    if (c.focused) tip->OnPointerEnter(pointer);
    if (c.back) {
      engine.input().ReleaseKey(platform::Input::Key::Escape);
    } else {
      engine.input().PressButton("MainAction");
    }
    Frame();
    EXPECT_EQ(tip->gameObject().activeSelf(), c.shownAfter);
    EXPECT_EQ(hides, c.shownAfter ? 0 : 1);
    EXPECT_FALSE(!c.shownAfter && tip->HasFocus()) << "a hide drops the focus";
    // The tooltip and the input are shared by all rows. The button is let go and a frame run so
    // that the next press counts as new.
    engine.input().ReleaseButton("MainAction");
    Frame();
    tip->OnPointerExit(pointer);
    // The callback holds a reference to this turn's counter and must be gone before the counter
    // leaves scope.
    tip->SetOnHide({});
  }
}

TEST_F(TooltipTest, HideAllHidesEveryCreatedTooltip) {
  TooltipManager::ShowTooltip(kTip, {}, {}, RectTransformPresets::MiddleCenter);
  TooltipManager::ShowTooltip(kOtherTip, {}, {}, RectTransformPresets::MiddleCenter);
  int hides = 0;
  TooltipManager::GetTooltip(kTip)->SetOnHide([&hides] { ++hides; });
  TooltipManager::HideAllTooltips();
  EXPECT_FALSE(TooltipManager::GetTooltip(kTip)->gameObject().activeSelf());
  EXPECT_FALSE(TooltipManager::GetTooltip(kOtherTip)->gameObject().activeSelf());
  // The callback sits on kTip alone, so hiding two tooltips counts 1.
  EXPECT_EQ(hides, 1);
}

TEST(TooltipWithoutManager, EveryOperationIsANoOp) {
  platform::Engine engine;
  EXPECT_EQ(TooltipManager::GetTooltip(kTip), nullptr);
  TooltipManager::ShowTooltip(kTip, {}, {}, RectTransformPresets::TopLeft);
  TooltipManager::HideAllTooltips();
  // The setup callback fails the test if it runs: with no tooltip there is nothing to hand it.
  EXPECT_EQ(TooltipManager::ShowFeatureTooltip<UGUITooltip>(kTip, [](UGUITooltip&) { FAIL(); }), nullptr);
}

}  // namespace
}  // namespace ashvale
