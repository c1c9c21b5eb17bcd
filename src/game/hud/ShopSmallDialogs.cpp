/*
 * Builds the templates of two shop dialogs and runs what they do when filled and closed.
 * Registration stores a builder under each prefab name; the builder adds the panel and widgets
 * and, for the bought-gems dialog, sets the handles that InitFromDefinition later fills from the
 * pack. The showcase has no content to fill here: its definition carries a callback that runs when
 * the component is disabled.
 */
#include "game/hud/ShopSmallDialogs.h"

#include <string>

#include "core/GlobalsSceneUtils.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Base depth of both panels. The widgets stack above it: close box and icon at 51, body text at
// 52, the particle widget at 53.
constexpr int kDialogDepth = 50;

void CloseButton(platform::GameObject& parent, platform::SerialEvent<>::Listener onClick) {
  using namespace toolkit_dialog;
  platform::GameObject& child = template_pieces::ToolkitChild(parent, "CloseButton", kCloseBoxX, kCloseBoxY);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(kCloseBoxSize, kCloseBoxSize);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
}

}  // namespace

void Component_NGUI_ModalBoughtGems::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto* bought = dynamic_cast<const BoughtGemsPopupDefinition*>(definition.get());
  // A definition of another type leaves the pack null, and the return below then leaves the text
  // and icon untouched.
  _premiumPackDef = bought ? bought->Defintion : nullptr;
  if (!_premiumPackDef) return;
  std::string body = ScriptLocalization::Get("Script/Dialog_BoughtGems_Body");
  const std::string gems = std::to_string(_premiumPackDef->NumberOfGems);
  // Replaces the first placeholder only; 3 is the length of "{0}". With 500 gems, "You got {0}"
  // becomes "You got 500", and a text without the placeholder stays as it is.
  if (const auto at = body.find("{0}"); at != std::string::npos) body.replace(at, 3, gems);
  if (platform::UILabel* label = BodyText.Get()) label->SetText(std::move(body));
  if (Component_NGUI_DrawnObjectIcon* icon = IconContainer.Get())
    if (const auto& prefab = _premiumPackDef->IconPrefab()) icon->DrawObject(*prefab, false);
  if (const auto& particles = _premiumPackDef->ParticlesOnGotGemsDialog)
    if (platform::UIWidget* widget = WidgetToCreateParticlesOver.Get())
      GlobalsSceneUtils::CreateParticlesOverUI(*particles, *widget, &widget->gameObject().transform());
}

void Component_NGUI_ModalBoughtGems::Event_Hide() {
  UiAnalytics::SendUIEvent("BoughtGems", "Hide");
  Hide();
}

// Tied to disabling rather than to the close button, so closing by another path that disables the
// dialog runs the continuation too.
void ModalLegendaryShowcase::OnDisable() {
  const auto* showcase = dynamic_cast<const ModalDefinition*>(Definition().get());
  if (showcase && showcase->OnClose) {
    // Run once: the definition may be shown again after a stacked dialog.
    const std::function<void()> onClose = showcase->OnClose;
    // Cleared before the call, so a disable caused by the callback itself finds nothing left to
    // run; the local copy keeps the function alive meanwhile.
    const_cast<ModalDefinition*>(showcase)->OnClose = nullptr;
    onClose();
  }
}

void ModalLegendaryShowcase::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<ModalLegendaryShowcase>();
    CloseButton(root, template_pieces::Bound<&NGUI_ModalDialog::Hide>(static_cast<NGUI_ModalDialog*>(dialog)));
  });
}

void RegisterShopSmallDialogTemplates(platform::Engine& engine) {
  // Comes before the check below, whose early return would otherwise skip the showcase when the
  // bought-gems template already exists.
  ModalLegendaryShowcase::RegisterTemplate(engine);
  if (engine.HasTemplate(BoughtGemsPopupDefinition::kPrefabName)) return;
  engine.RegisterTemplate(BoughtGemsPopupDefinition::kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<Component_NGUI_ModalBoughtGems>();
    using namespace toolkit_dialog;
    auto* body = template_pieces::ToolkitChild(root, "BodyText", 0.0f, kBodyY).AddComponent<platform::UILabel>();
    body->SetDepth(kDialogDepth + 2);
    body->SetDimensions(kLabelWidth, 60);
    dialog->BodyText = body;
    platform::GameObject& iconObject = template_pieces::ToolkitChild(root, "IconContainer", 0.0f, kPictureY);
    dialog->IconContainer = Component_NGUI_DrawnObjectIcon::AddWithFrame(iconObject, kIconSize, kDialogDepth + 1);
    // Same spot and size as the icon but two depths higher, so particles made over this widget
    // cover the icon.
    auto* particlesOver =
        template_pieces::ToolkitChild(root, "ParticlesOver", 0.0f, kPictureY).AddComponent<platform::UISprite>();
    particlesOver->SetDepth(kDialogDepth + 3);
    particlesOver->SetDimensions(static_cast<int>(kIconSize), static_cast<int>(kIconSize));
    dialog->WidgetToCreateParticlesOver = particlesOver;
    CloseButton(root, template_pieces::Bound<&Component_NGUI_ModalBoughtGems::Event_Hide>(dialog));
  });
}

}  // namespace ashvale
