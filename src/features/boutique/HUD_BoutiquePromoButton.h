#pragma once

#include <functional>
#include <string>

#include "game/hud/HUD_ButtonBase.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The HUD button of a running boutique: shown exactly while the boutique is active, with its icon
// and the time left. A tap opens the shop's boutique tab in a home area, elsewhere the promo again.
class HUD_BoutiquePromoButton final : public HUD_ButtonBase {
 public:
  static constexpr const char* kTemplateName = "HUD_BoutiquePromoButton";

  struct Services {
    std::function<bool()> inHomeArea;
    std::function<void(const std::string& source)> openBoutiqueTab;
    std::function<void(const std::string& button)> sendUiEvent;
  };
  static void InstallServices(Services services);

  platform::Handle<platform::Image> Icon;

  void UpdateState() override;
  void HandleOpenShop();

  static void RegisterTemplate(platform::Engine& engine);
};

}  // namespace ashvale
