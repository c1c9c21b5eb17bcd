#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace testing_support {

// What the popup queue needs in a test engine that has no game: a queue and shell state of the
// scene's own (in use while it lives), the UI shell with its panel roots, the queue's stepping
// component, and game hooks on the queue (the ones given, else those of the queue in use before)
// that read the back key and the main action from the engine's input where those have none.
class DialogScene {
 public:
  explicit DialogScene(platform::Engine& engine, ashvale::UIGameHooks given)
      : m_engine(engine) {
    if (!given.backButtonReleased)
      given.backButtonReleased = [&engine] { return engine.input().GetKeyUp(platform::Input::Key::Escape); };
    if (!given.mainActionJustPressed)
      given.mainActionJustPressed = [&engine] { return engine.input().GetButtonDown("MainAction"); };
    m_hooks = std::make_shared<const ashvale::UIGameHooks>(std::move(given));
    ashvale::PopupQueue::Current().gameHooks = m_hooks;
    ashvale::UISceneBuilder::Build(engine);
    ashvale::PopupManager::EnsureInstance();
  }
  explicit DialogScene(platform::Engine& engine) : DialogScene(engine, ashvale::UIGameHooks::Of(ashvale::PopupQueue::Current().gameHooks)) {}
  DialogScene(const DialogScene&) = delete;
  DialogScene& operator=(const DialogScene&) = delete;

  // The back key released in the next frame.
  void PressBack() { m_engine.input().ReleaseKey(platform::Input::Key::Escape); }
  // The hooks the scene put on the queue, for the parts a test makes outside it.
  const std::shared_ptr<const ashvale::UIGameHooks>& GameHooks() const { return m_hooks; }

 private:
  platform::Engine& m_engine;
  OwnSlot<ashvale::PopupQueue> m_popups;
  OwnSlot<ashvale::UIShellState> m_shell;
  std::shared_ptr<const ashvale::UIGameHooks> m_hooks;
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
