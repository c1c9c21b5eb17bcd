#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace testing_support {

// What the popup queue needs in a test engine that has no game: a fresh queue, the UI shell with its
// panel roots, the queue's stepping component, and UI hooks that read the back key and the main
// action from the engine's input where the installed hooks have none. Undone on destruction.
class DialogScene {
 public:
  explicit DialogScene(platform::Engine& engine) : m_engine(engine), m_previousHooks(ashvale::UIGameHooks::Current()) {
    ashvale::PopupManager::Reset();
    ashvale::UIPanelManager::Reset();
    ashvale::UIGameHooks hooks = m_previousHooks;
    if (!hooks.backButtonReleased)
      hooks.backButtonReleased = [&engine] { return engine.input().GetKeyUp(platform::Input::Key::Escape); };
    if (!hooks.mainActionJustPressed)
      hooks.mainActionJustPressed = [&engine] { return engine.input().GetButtonDown("MainAction"); };
    ashvale::UIGameHooks::Install(std::move(hooks));
    ashvale::UISceneBuilder::Build(engine);
    ashvale::PopupManager::EnsureInstance();
  }
  ~DialogScene() {
    ashvale::PopupManager::Reset();
    ashvale::UIPanelManager::Reset();
    ashvale::UIGameHooks::Install(m_previousHooks);
  }
  DialogScene(const DialogScene&) = delete;
  DialogScene& operator=(const DialogScene&) = delete;

  // The back key released in the next frame.
  void PressBack() { m_engine.input().ReleaseKey(platform::Input::Key::Escape); }

 private:
  platform::Engine& m_engine;
  ashvale::UIGameHooks m_previousHooks;
};

// The definition a dialog was given, as the kind D; none for another kind or no dialog.
template <class D, class T>
std::shared_ptr<D> DefinitionOf(const T* dialog) {
  return dialog ? std::dynamic_pointer_cast<D>(dialog->Definition()) : nullptr;
}

// The dialog on screen when it is a T and still counts as open; none otherwise.
template <class T = ashvale::IModalDialog>
T* ShownDialog() {
  ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
  if (!dialog || !dialog->IsShowing()) return nullptr;
  return dynamic_cast<T*>(dialog);
}

// The template of the dialog on screen, "" without one.
inline std::string ShownDialogName() {
  const auto& definition = ashvale::PopupManager::CurrentDefinition();
  return ShownDialog() && definition ? definition->PrefabName : std::string();
}

// The dialog on screen when it is a T; first steps the current engine one frame when a queued
// definition is still waiting for the queue's next step.
template <class T = ashvale::IModalDialog>
T* SettledDialog() {
  if (!ShownDialog() && ashvale::PopupManager::QueuedCount() > 0)
    if (platform::Engine* engine = platform::Engine::Current()) engine->Advance(1.0 / 60.0);
  return ShownDialog<T>();
}

// The template of the dialog on screen after that step, "" without one.
inline std::string SettledDialogName() {
  SettledDialog();
  return ShownDialogName();
}

}  // namespace testing_support
