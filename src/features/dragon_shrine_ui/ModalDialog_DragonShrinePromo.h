#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The shrine's promo: the downloaded art (transparent until it has come, looked for every 100 ms)
// over the how-to-play text. Confirming hides it and runs its definition's confirm action, the first
// spark; the info button opens the how-to-play dialog.
class ModalDialog_DragonShrinePromo final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "DragonShrine_PromoPopup";
  static constexpr double kArtPollSeconds = 0.1;

  ModalDialog_DragonShrinePromo() : UGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::Image> Promo_TeaserArt;
  platform::Handle<platform::TextLabel> Promo_TextBody;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnConfirm();
  void OnInfoPressed();
  bool ArtShown() const { return m_artShown; }

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Update() override;

 private:
  void LookForArt();

  std::shared_ptr<ModalDialogDefinition> _definition;
  bool m_lookingForArt = false;
  bool m_artShown = false;
  double m_nextLook = 0.0;
};

}  // namespace ashvale
