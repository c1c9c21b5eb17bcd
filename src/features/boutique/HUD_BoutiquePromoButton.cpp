#include "features/boutique/HUD_BoutiquePromoButton.h"

#include <utility>

#include "features/boutique/QVBoutiqueManager.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace ashvale {

namespace {

HUD_BoutiquePromoButton::Services& Slot() {
  static HUD_BoutiquePromoButton::Services s_services;
  return s_services;
}

}  // namespace

void HUD_BoutiquePromoButton::InstallServices(Services services) { Slot() = std::move(services); }

void HUD_BoutiquePromoButton::UpdateState() {
  platform::GameObject* button = Button.Get();
  if (!button) return;
  const bool active = QVBoutiqueManager::IsActive();
  button->SetActive(active);
  if (!active) return;
  if (platform::Image* icon = Icon.Get(); icon && !icon->spriteObject())
    icon->SetSprite(QVBoutiqueManager::IconSprite());
  if (platform::TextLabel* label = Label.Get()) label->SetText(QVBoutiqueManager::GetTimeUntilExpiresText());
}

void HUD_BoutiquePromoButton::HandleOpenShop() {
  if (Slot().sendUiEvent) Slot().sendUiEvent("Boutique");
  if (Slot().inHomeArea && Slot().inHomeArea()) {
    if (Slot().openBoutiqueTab) Slot().openBoutiqueTab("boutique_hud");
    return;
  }
  QVBoutiqueManager::ForcePromoPopUp = true;
  QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup();
}

void HUD_BoutiquePromoButton::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.SetName(kTemplateName);
    auto* hud = root.AddComponent<HUD_BoutiquePromoButton>();
    platform::GameObject& button = template_pieces::EngineChild(root, "BoutiqueButton", -460.0f, 300.0f, 140.0f, 140.0f);
    button.AddComponent<platform::Image>();
    button.AddComponent<platform::Button>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&HUD_BoutiquePromoButton::HandleOpenShop>(hud));
    hud->Button = &button;
    hud->Icon = template_pieces::EngineChild(button, "Icon", 0.0f, 10.0f, 120.0f, 120.0f).AddComponent<platform::Image>();
    hud->Label = template_pieces::EngineChild(button, "TimeLabel", 0.0f, -70.0f, 160.0f, 40.0f).AddComponent<platform::TextLabel>();
  });
}

}  // namespace ashvale
