// Taps on the UI over a playing board, through the frame loop with the UI's event system: a tap on
// a dialog's button (of either UI kind) is the button's and the board under it gets nothing; a tap
// through a canvas group that blocks no raycasts, or where no UI lies, is the board's.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InputSessionTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"

namespace ashvale::game_test {
namespace {

class UITapTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    LoadLevel("Level_Start_1");
    // The game's answer for the engine UI under a point, as the game root installs it.
    GlobalsSceneHooks hooks;
    hooks.inLevelOrHome = [] { return true; };
    hooks.isScreenPosOverUgui = GameBoardHooks::IsScreenPosOverEventSystemUI;
    *sceneHooks = hooks;
    engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
  }

  // An engine-UI dialog on its own canvas with a 200-pixel button centred on the screen point.
  platform::GameObject* EngineDialogButton(const platform::Vector2& at, bool blocksRaycasts) {
    platform::GameObject* canvas = engine.CreateGameObject("Dialog");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>()->SetSortingOrder(10);
    canvas->AddComponent<platform::GraphicRaycaster>();
    if (!blocksRaycasts) canvas->AddComponent<platform::CanvasGroup>()->SetBlocksRaycasts(false);
    platform::GameObject* object = engine.CreateGameObject("OK", &canvas->transform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta({200, 200});
    object->AddComponent<platform::Image>();
    object->AddComponent<platform::Button>()->onClick().AddListener([this] { ++clicks; });
    return object;
  }

  // A toolkit dialog's button (a panel under the root) centred on the screen point.
  platform::GameObject* ToolkitDialogButton(const platform::Vector2& at) {
    platform::GameObject* root = engine.CreateGameObject("UI Root");
    root->AddComponent<platform::UIRoot>();
    platform::GameObject* panel = engine.CreateGameObject("Dialog", &root->transform());
    panel->AddComponent<platform::UIPanel>()->SetDepth(10);
    platform::GameObject* object = engine.CreateGameObject("OK", &panel->transform());
    const float toolkitPixel = 1920.0f / 720.0f;
    object->transform().SetLocalPosition({(at.x - 540.0f) / toolkitPixel, (at.y - 960.0f) / toolkitPixel, 0.0f});
    object->AddComponent<platform::UIWidget>()->SetDimensions(75, 75);
    object->AddComponent<platform::BoxCollider>()->SetSize({75, 75, 0});
    object->AddComponent<platform::UIButton>()->onClick().AddListener([this] { ++clicks; });
    return object;
  }

  int clicks = 0;
};

TEST_F(UITapTest, ATapOnADialogIsTheDialogsAndATapElsewhereIsTheBoards) {
  enum class Kind { EngineButton, ToolkitButton, NonBlockingGroup, Elsewhere };
  struct Case {
    const char* name;
    Kind kind;
    bool clicked;
    bool boardGetsIt;
  };
  const Case cases[] = {
      {"a dialog's button", Kind::EngineButton, true, false},
      {"a toolkit dialog's button", Kind::ToolkitButton, true, false},
      {"through a canvas group that blocks no raycasts", Kind::NonBlockingGroup, false, true},
      {"on nothing", Kind::Elsewhere, false, true},
  };
  Define("Crate");
  DrawnObject* crate = Place("Crate", 2, 4);
  Frames(2);
  const platform::Vector2 onCrate = ScreenOf(2, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    platform::GameObject* button = nullptr;
    switch (c.kind) {
      case Kind::EngineButton:
        button = EngineDialogButton(onCrate, true);
        break;
      case Kind::ToolkitButton:
        button = ToolkitDialogButton(onCrate);
        break;
      case Kind::NonBlockingGroup:
        button = EngineDialogButton(onCrate, false);
        break;
      case Kind::Elsewhere:
        button = EngineDialogButton({onCrate.x + 400, onCrate.y + 400}, true);
        break;
    }
    input().PressAt(kFinger, onCrate);
    Frames(1);
    // While the finger is down, the touch is the UI's exactly when it began on the button.
    platform::GameObject* touched =
        c.kind == Kind::ToolkitButton ? InputManager::NGUI_TouchedObject() : InputManager::UGUI_TouchedObject();
    EXPECT_EQ(touched, c.boardGetsIt ? nullptr : button);
    EXPECT_EQ(InputManager::NGUI_HasPriority(), c.kind == Kind::ToolkitButton);
    input().Release(kFinger);
    Frames(2);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(crate->Selected(), c.boardGetsIt);
    // Back to nothing selected and no UI for the next case.
    if (crate->Selected()) {
      mover().DeselectActiveObject(FromObjectDeselect::No);
      Frames(1);
    }
    engine.Destroy(&button->transform().root().gameObject());
    Frames(60);  // past the double-tap time
  }
}

}  // namespace
}  // namespace ashvale::game_test
