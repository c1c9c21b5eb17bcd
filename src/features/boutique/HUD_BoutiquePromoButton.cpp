/*
 * Keeps a HUD button in step with the boutique and routes its tap. UpdateState asks
 * QVBoutiqueManager at each call whether the boutique runs, so the button is only as current as
 * the last call. HandleOpenShop works through process-wide services, each tested before use.
 * RegisterTemplate builds the button under a UI root of its own and gives the component the
 * handles UpdateState needs.
 */
#include "features/boutique/HUD_BoutiquePromoButton.h"

#include <utility>

#include "features/boutique/QVBoutiqueManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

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
  // The icon is set once: a widget that already has a texture keeps it, and later calls rewrite
  // only the time.
  if (platform::UITexture* icon = Icon.Get(); icon && !icon->mainTexture())
    icon->SetMainTexture(QVBoutiqueManager::IconTexture());
  if (platform::TextLabel* label = Label.Get()) label->SetText(QVBoutiqueManager::GetTimeUntilExpiresText());
}

void HUD_BoutiquePromoButton::HandleOpenShop() {
  if (Slot().sendUiEvent) Slot().sendUiEvent("Boutique");
  if (Slot().inHomeArea && Slot().inHomeArea()) {
    if (Slot().openBoutiqueTab) Slot().openBoutiqueTab("boutique_hud");
    return;
  }
  if (Slot().forceTeaser) Slot().forceTeaser();
}

void HUD_BoutiquePromoButton::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    root.AddComponent<platform::UIRoot>();
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, k_buttonDepth);
    platform::GameObject& button = sprite->gameObject();
    button.SetName("BoutiqueButton");
    sprite->SetSpriteName("HUD_Boutique");
    // Both horizontal anchors measure from the left edge and both vertical ones from the top,
    // which fixes the size: 160 - 20 = 140 wide and -320 + 460 = 140 high.
    sprite->SetAnchor(platform::UIWidget::Edge::Left, nullptr, 0.0f, 20.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Right, nullptr, 0.0f, 160.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Bottom, nullptr, 1.0f, -460.0f);
    sprite->SetAnchor(platform::UIWidget::Edge::Top, nullptr, 1.0f, -320.0f);
    platform::UIToolkit::AddWidgetCollider(button);
    auto* click = button.AddComponent<platform::UIButton>();
    auto* icon = platform::UIToolkit::AddWidget<platform::UITexture>(button, k_buttonDepth + 1);
    icon->gameObject().SetName("Icon");
    auto* label = engine.CreateGameObject("TimeLabel", &button.transform())->AddComponent<platform::TextLabel>();
    // The component sits on the root and not on the button, so hiding the button in UpdateState
    // leaves the component itself active.
    auto* hud = root.AddComponent<HUD_BoutiquePromoButton>();
    hud->Button = &button;
    hud->Icon = icon;
    hud->Label = label;
    click->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&HUD_BoutiquePromoButton::HandleOpenShop>(hud));
  });
}

}  // namespace ashvale
