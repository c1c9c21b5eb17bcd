#pragma once

#include "features/dens/DensViewPanel.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DensEmblemContainer;

// The leave confirmation the dens UI shows in place of the ordinary one while the player has den
// chest progress in the den: leaving now forfeits this event's chest.
class DensViewChestLeave final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-ConfirmLeave-DenChest";

  platform::Handle<DensEmblemContainer> _emblem;
  platform::Handle<platform::TextLabel> _textTitle, _textErrorDesc;
  platform::Handle<platform::GameObject> _leaveButtonParent, _leaveDisabledParent, _loadingParent;

  static void RegisterTemplate(platform::Engine& engine);

  void Show() override;
  void Close() override { gameObject().SetActive(false); }
  void Event_Button_Cancel();
  void Event_ConfirmLeaveGroup();
};

}  // namespace ashvale
