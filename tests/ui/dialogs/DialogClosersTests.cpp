// The dialog bases' closers stepped frame by frame: the back key (ignored in the frame the closer
// first runs in), the outside-tap closers of both generations against where the tap lands, the
// closers of a window the game opens itself, and the generic two-callback dialog that stands for
// screens not built yet.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWidget.h"
#include "support/DialogScene.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/hooks/UIGameHooks.h"

namespace ashvale {
namespace {

class EngineDialog final : public UGUI_ModalDialog {};
class UpgradedDialog final : public UGUI_UpgradedModalDialog {};
class ToolkitDialog final : public NGUI_ModalDialog {};

class DialogClosersTest : public ::testing::Test {
 protected:
  DialogClosersTest() {
    UIGameHooks hooks;
    hooks.mainActionJustPressed = [this] { return tapped; };
    hooks.uguiTouchedObject = [this] { return touched; };
    hooks.nguiTouchedObject = [this] { return touched; };
    dialogs = std::make_unique<testing_support::DialogScene>(engine, std::move(hooks));
    engine.RegisterTemplate("Engine", [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>();
      root.AddComponent<EngineDialog>();
    });
    engine.RegisterTemplate("Upgraded", [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>();
      root.AddComponent<UpgradedDialog>();
    });
    engine.RegisterTemplate("Toolkit", [](platform::GameObject& root) {
      root.AddComponent<platform::UIPanel>();
      root.AddComponent<ToolkitDialog>();
      platform::GameObject* child = root.engine().CreateGameObject("Button", &root.transform());
      root.engine().CreateGameObject("Label", &child->transform());
    });
    NGUI_GenericPopupDialog::RegisterTemplate(engine, "Generic");
  }
  ~DialogClosersTest() override {
    dialogs.reset();
  }

  void Frame() { engine.Advance(1.0 / 60.0); }
  // One frame with a tap on that object (none: on nothing).
  void TapFrame(platform::GameObject* on) {
    tapped = true;
    touched = on;
    Frame();
    tapped = false;
    touched = nullptr;
  }
  static platform::GameObject* ShownObject() {
    auto* component = dynamic_cast<platform::Component*>(testing_support::ShownDialog());
    return component ? &component->gameObject() : nullptr;
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  bool tapped = false;
  platform::GameObject* touched = nullptr;
};

TEST_F(DialogClosersTest, TheBackKeyInTheFrameTheCloserFirstRunsIsIgnoredAndTheNextClosesTheDialog) {
  for (const char* name : {"Engine", "Toolkit"}) {
    SCOPED_TRACE(name);
    PopupManager::Show(ModalDialogDefinition::Create(name), PopupAdditionMode::STACK);
    dialogs->PressBack();
    Frame();  // the dialog comes up with its closer, which starts in the next frame
    ASSERT_NE(testing_support::ShownDialog(), nullptr);
    dialogs->PressBack();
    Frame();  // the closer's first run
    ASSERT_NE(testing_support::ShownDialog(), nullptr) << "the back press of the closer's first frame does nothing";
    dialogs->PressBack();
    Frame();
    EXPECT_EQ(testing_support::ShownDialog(), nullptr);
    Frame();
    EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
  }

  // A kept dialog shown again has no first-frame skip: the back key of the frame it returns in
  // closes it.
  auto kept = ModalDialogDefinition::Create("Engine");
  kept->SetPersist(true);
  PopupManager::Show(kept, PopupAdditionMode::STACK);
  Frame();
  Frame();
  testing_support::ShownDialog()->Hide();
  Frame();
  PopupManager::Show(kept, PopupAdditionMode::STACK);
  dialogs->PressBack();
  Frame();
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  EXPECT_TRUE(PopupManager::IsShowing("Engine")) << "it did come up in that frame";
  PopupManager::CloseAll();
  Frame();

  // Without the flag the back key does nothing.
  auto fixed = ModalDialogDefinition::Create("Engine");
  fixed->CloseWithBackButton = false;
  PopupManager::Show(fixed, PopupAdditionMode::STACK);
  Frame();
  Frame();
  dialogs->PressBack();
  Frame();
  EXPECT_NE(testing_support::ShownDialog(), nullptr);
}

TEST_F(DialogClosersTest, AnOutsideTapClosesUnlessItLandsInTheDialogOrOnAnotherDialogOrItsDirectChild) {
  // Another dialog's object with a child and a grandchild, outside the dialog under test.
  platform::GameObject* other = engine.CreateGameObject("OtherDialog");
  other->AddComponent<ModalDialogCounter>();
  platform::GameObject* otherChild = engine.CreateGameObject("Child", &other->transform());
  platform::GameObject* otherGrandchild = engine.CreateGameObject("Grandchild", &otherChild->transform());
  platform::GameObject* hud = engine.CreateGameObject("HudButton");

  enum class Where { Nothing, Own, OwnGrandchild, OtherDialog, OtherChild, OtherGrandchild, Hud };
  const struct {
    Where where;
    bool closes;
  } cases[] = {{Where::Nothing, true},      {Where::Own, false},        {Where::OwnGrandchild, false},
               {Where::OtherDialog, false}, {Where::OtherChild, false}, {Where::OtherGrandchild, true},
               {Where::Hud, true}};
  for (const char* name : {"Upgraded", "Toolkit"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + " case " + std::to_string(static_cast<int>(c.where)));
      PopupManager::Show(ModalDialogDefinition::Create(name), PopupAdditionMode::STACK);
      Frame();
      platform::GameObject* own = ShownObject();
      ASSERT_NE(own, nullptr);
      Frame();  // past the closer's first frame
      platform::GameObject* target = nullptr;
      switch (c.where) {
        case Where::Nothing:
          break;
        case Where::Own:
          target = own;
          break;
        case Where::OwnGrandchild:
          target = own->transform().childCount() > 0 && own->transform().GetChild(0)->childCount() > 0
                       ? &own->transform().GetChild(0)->GetChild(0)->gameObject()
                       : own;
          break;
        case Where::OtherDialog:
          target = other;
          break;
        case Where::OtherChild:
          target = otherChild;
          break;
        case Where::OtherGrandchild:
          target = otherGrandchild;
          break;
        case Where::Hud:
          target = hud;
          break;
      }
      TapFrame(target);
      EXPECT_EQ(testing_support::ShownDialog() == nullptr, c.closes);
      PopupManager::CloseAll();
      Frame();
    }
  }

  // The engine-UI base without the upgrade ignores the flag: no outside-tap closer.
  PopupManager::Show(ModalDialogDefinition::Create("Engine"), PopupAdditionMode::STACK);
  Frame();
  Frame();
  TapFrame(nullptr);
  EXPECT_NE(testing_support::ShownDialog(), nullptr);
  EXPECT_EQ(ShownObject()->GetComponent<Component_UGUI_CloseWithExternalTap>(), nullptr);
}

TEST_F(DialogClosersTest, TheGenericDialogConfirmsOnceAndRunsItsCloseCallbackOnceHoweverItCloses) {
  std::vector<std::string> calls;
  const auto show = [&] {
    auto definition = ModalDialogDefinition::Create("Generic");
    definition->SetCallbacks([&] { calls.push_back("confirm"); }, [&] { calls.push_back("close"); });
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    Frame();
    Frame();
    return testing_support::ShownDialog<NGUI_GenericPopupDialog>();
  };

  NGUI_GenericPopupDialog* dialog = show();
  ASSERT_NE(dialog, nullptr);
  dialog->OnClick_Confirm();
  dialog->OnClick_Confirm();  // closing already: ignored
  EXPECT_EQ(calls, (std::vector<std::string>{"confirm", "close"}));

  calls.clear();
  Frame();
  ASSERT_NE(show(), nullptr);
  dialogs->PressBack();
  Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"close"}) << "the back key";

  calls.clear();
  Frame();
  ASSERT_NE(show(), nullptr);
  TapFrame(nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"close"}) << "a tap outside";
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
}

// A closer on a window the game opens itself (no dialog of the queue's on it) and given no hooks by
// its maker reads the back key and the taps through the hooks of the queue in use.
TEST_F(DialogClosersTest, AWindowTheGameOpensItselfClosesThroughTheHooksOfTheQueueInUse) {
  enum class Closer { BackKey, EngineTap, ToolkitTap };
  for (const Closer closer : {Closer::BackKey, Closer::EngineTap, Closer::ToolkitTap}) {
    SCOPED_TRACE(static_cast<int>(closer));
    platform::GameObject* window = engine.CreateGameObject("Window");
    int closed = 0;
    const auto count = [&closed] { ++closed; };
    switch (closer) {
      case Closer::BackKey:
        window->AddComponent<CloseWithBackButton>()->HideCallback = count;
        break;
      case Closer::EngineTap:
        window->AddComponent<Component_UGUI_CloseWithExternalTap>()->Event_ToCallWhenHideIsActivated = count;
        break;
      case Closer::ToolkitTap:
        window->AddComponent<Component_NGUI_CloseWithExternalTap>()->Event_ToCallWhenHideIsActivated = count;
        break;
    }
    Frame();  // the closer's first run
    if (closer == Closer::BackKey) {
      dialogs->PressBack();
      Frame();
    } else {
      TapFrame(nullptr);
      EXPECT_FALSE(window->activeSelf());
    }
    EXPECT_EQ(closed, 1);
    engine.Destroy(window);
    Frame();
  }
}

}  // namespace
}  // namespace ashvale
