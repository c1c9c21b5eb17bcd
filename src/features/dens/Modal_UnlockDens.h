#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The dialog shown while the dens are still locked: the camp's dragon power against the unlock
// threshold, and a shortcut to the egg shop.
class Modal_UnlockDens final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "Canvas-DensUnlock";

  platform::Handle<platform::TextLabel> DescLabel;
  platform::Handle<platform::TextLabel> ProgressLabel;
  platform::Handle<platform::Image> ProgressSprite;

  static void RegisterTemplate(platform::Engine& engine);

  // The texts and the fill for a camp's dragon power and the unlock threshold, from the two
  // localised formats (each "{0}" replaced).
  struct Texts {
    std::string progress;
    std::string description;
    float fill = 0.0f;
  };
  static Texts TextsFor(int dragonPower, int threshold, const std::string& progressFormat,
                        const std::string& howToFormat);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnGetDragonsClick();
  void OnCloseClick() { Hide(); }
};

}  // namespace ashvale
