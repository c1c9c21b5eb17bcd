#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

// The older toolkit's notice that the live event needs a connection (any definition): its button
// hides it and runs the confirm callback (the game sends the player to the world map). Once a
// second it checks whether the server time is known again and then closes by itself.
class Component_NGUI_ModalDialogOfflineBlocker : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialogOfflineBlocker";

  Component_NGUI_ModalDialogOfflineBlocker() : NGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::UILabel> Title;
  platform::Handle<platform::UILabel> Description;
  platform::Handle<platform::UILabel> ButtonLabel;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  virtual void Confirm();
  // The server time is in sync again (the timer service is no longer dirty).
  virtual bool CheckIfShouldHide();

 protected:
  void Update() override;

 private:
  std::function<void()> _confirmCallback;
  float _lastUpdateTime = 0.0f;
};

}  // namespace ashvale
