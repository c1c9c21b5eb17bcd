#pragma once

#include "features/dens/DensViewPanel.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The welcome popup of a newly founded den: its emblem and its name in the title.
class DensViewOnCreate final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-OnCreate";

  platform::Handle<DensEmblemContainer> _emblem;
  platform::Handle<platform::TextLabel> _textDenName;

  static void RegisterTemplate(platform::Engine& engine);

  // Reads the player's den anew; without one it logs the fault and closes.
  void Show() override;
  void Close() override { gameObject().SetActive(false); }
  // Click "OnCreate:Close".
  void Event_Button_Close();
};

}  // namespace ashvale
