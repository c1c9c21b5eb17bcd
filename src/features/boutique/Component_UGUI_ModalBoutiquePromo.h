#pragma once

#include <functional>
#include <memory>

#include "features/boutique/BoutiquePromoDefinition.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The boutique's promo: its icon and picture, the time left (refreshed each second) and a button that
// opens the boutique's shop tab in a home area, or goes back to the camp and opens it there.
class Component_UGUI_ModalBoutiquePromo final : public UGUI_UpgradedModalDialog {
 public:
  static constexpr const char* kTemplateName = BoutiquePromoDefinition::kTemplateName;
  static constexpr float k_refreshSeconds = 1.0f;

  using ModalDefinition = BoutiquePromoDefinition;

  // What the dialog asks of the game: whether the player is in a home area, opening the shop's
  // boutique tab, and the camp's load; and of the boutique, its shop tab once the camp has loaded.
  struct Services {
    std::function<bool()> inHomeArea;
    std::function<void(const std::string& source)> openBoutiqueTab;
    std::function<void()> loadHome;
    std::function<void()> requestShopInCamp;
  };
  static void InstallServices(Services services);

  Component_UGUI_ModalBoutiquePromo() : UGUI_UpgradedModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::Image> IconImage;
  platform::Handle<platform::Image> PromoImage;
  platform::Handle<platform::TextLabel> TimeText;
  platform::Handle<platform::TextLabel> ShopButtonLabel;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnGoButton();
  void OnCloseButton() { Hide(); }

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Update() override;

 private:
  float _refreshTimer = 0.0f;
};

}  // namespace ashvale
