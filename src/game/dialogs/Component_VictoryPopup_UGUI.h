#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The victory banner over the unobscured board (VictoryPopupDialogDefinition): the title, bullet
// points when the definition has a description, a celebration sound and two fireworks. Without
// bullet points it hides itself when its header animation is over; a tap outside and the back
// button close it too. However it closes, OnPopupHidden runs once.
class Component_VictoryPopup_UGUI final : public UGUI_UpgradedModalDialog {
 public:
  // Seconds of the header animation ("Play"), at whose end the banner without bullet points hides.
  static constexpr float k_headerAnimSeconds = 2.5f;

  // Registers the template "VictoryScreen_UGUI".
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::TextLabel> title;
  platform::Handle<platform::TextLabel> bulletDescription;
  platform::Handle<platform::GameObject> bulletPanel;
  platform::Handle<platform::Animator> animator;

  // Only a victory definition is taken; another kind closes the banner at once.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The end of the header animation.
  void OnHeaderAnimOver();

 protected:
  void OnDisable() override;

 private:
  platform::Routine HeaderAnimRoutine();

  bool _showBulletPoints = false;
  std::function<void()> _onPopupHidden;
  platform::RoutineHandle m_headerAnim;
};

}  // namespace ashvale
