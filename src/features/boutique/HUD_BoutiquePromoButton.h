#pragma once

#include <functional>
#include <string>

#include "game/hud/HUD_ButtonBase.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The HUD button of a running boutique (a toolkit button of its own root on the screen's left edge):
// shown exactly while the boutique is active, with its icon and the time left. A tap opens the shop's boutique tab in a home area, elsewhere the promo again.
class HUD_BoutiquePromoButton final : public HUD_ButtonBase {
 public:
  static constexpr const char* kTemplateName = "HUD_BoutiquePromoButton";
  static constexpr int k_buttonDepth = 20;

  struct Services {
    std::function<bool()> inHomeArea;
    std::function<void(const std::string& source)> openBoutiqueTab;
    std::function<void(const std::string& button)> sendUiEvent;
    // The boutique's teaser away from home, even for a boutique the player has seen.
    std::function<void()> forceTeaser;
  };
  static void InstallServices(Services services);

  platform::Handle<platform::UITexture> Icon;

  void UpdateState() override;
  void HandleOpenShop();

  static void RegisterTemplate(platform::Engine& engine);
};

}  // namespace ashvale
