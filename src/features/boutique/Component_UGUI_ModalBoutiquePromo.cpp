/*
 * Fills a modal dialog with two pictures and a countdown, and takes the player from its button to
 * the boutique's shop tab. InitFromDefinition sets pictures and texts from the definition; after
 * that Update rewrites only the time. The game is reached through one process-wide set of
 * services, where an unset entry skips its step or, for the home-area question, answers no.
 * RegisterTemplate builds the object tree and fills the handles that the other methods read.
 */
#include "features/boutique/Component_UGUI_ModalBoutiquePromo.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "features/boutique/QVBoutiqueManager.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

namespace {

using template_pieces::EngineChild;

Component_UGUI_ModalBoutiquePromo::Services& Slot() {
  static Component_UGUI_ModalBoutiquePromo::Services s_services;
  return s_services;
}

bool InHomeArea() { return Slot().inHomeArea && Slot().inHomeArea(); }

// A sprite over the whole texture with its pivot at the centre.
void ShowTexture(const platform::Handle<platform::Image>& image, const std::shared_ptr<platform::Texture2D>& texture) {
  // Without a live widget or a texture the image keeps what it had, so a promo with no icon can
  // still show its picture.
  platform::Image* widget = image.Get();
  if (!widget || !texture) return;
  const platform::Rect rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  widget->SetSprite(platform::Sprite::Create(texture, rect, {0.5f, 0.5f}));
}

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

}  // namespace

void Component_UGUI_ModalBoutiquePromo::InstallServices(Services services) { Slot() = std::move(services); }

void Component_UGUI_ModalBoutiquePromo::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  AudioManager::Play(SoundClipId::SFX_OpenTomeTip);
  // A definition of another type leaves both pictures alone; the texts below are filled all the
  // same.
  if (const auto* promo = dynamic_cast<const ModalDefinition*>(definition.get())) {
    ShowTexture(IconImage, promo->IconTexture);
    ShowTexture(PromoImage, promo->PromoImageTexture);
  }
  // The label has to agree with OnGoButton, which asks InHomeArea again at the tap and then takes
  // the matching branch.
  SetText(ShopButtonLabel, ScriptLocalization::Get(InHomeArea() ? "Script/Button_OkayExclaim" : "Dialogs/LevelExit_ReturnToCamp"));
  SetText(TimeText, QVBoutiqueManager::GetTimeUntilExpiresText());
  _refreshTimer = 0.0f;
}

void Component_UGUI_ModalBoutiquePromo::Update() {
  // Unscaled time keeps the countdown going while the game's time is slowed or stopped. The timer
  // restarts from zero without carrying the excess: frames of 0.4 s refresh at 1.2 s, and then a
  // full second is waited again.
  _refreshTimer += engine().clock().unscaledDeltaTime();
  if (_refreshTimer < k_refreshSeconds) return;
  _refreshTimer = 0.0f;
  SetText(TimeText, QVBoutiqueManager::GetTimeUntilExpiresText());
}

void Component_UGUI_ModalBoutiquePromo::OnGoButton() {
  Hide();
  if (InHomeArea()) {
    if (Slot().openBoutiqueTab) Slot().openBoutiqueTab("boutique_promo");
    return;
  }
  // The request goes in before the load starts, so even a load that finishes at once finds it.
  if (Slot().requestShopInCamp) Slot().requestShopInCamp();
  if (Slot().loadHome) Slot().loadHome();
}

void Component_UGUI_ModalBoutiquePromo::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1100.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalBoutiquePromo>();
    dialog->PromoImage = EngineChild(root, "PromoImage", 0.0f, 120.0f, 800.0f, 600.0f).AddComponent<platform::Image>();
    dialog->IconImage = EngineChild(root, "IconImage", -320.0f, 440.0f, 160.0f, 160.0f).AddComponent<platform::Image>();
    dialog->TimeText = EngineChild(root, "TimeText", 0.0f, -260.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& go = EngineChild(root, "GoButton", 0.0f, -400.0f, 360.0f, 110.0f);
    go.AddComponent<platform::Image>();
    go.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&Component_UGUI_ModalBoutiquePromo::OnGoButton>(dialog));
    dialog->ShopButtonLabel = EngineChild(go, "ShopButtonLabel", 0.0f, 0.0f, 320.0f, 80.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& close = EngineChild(root, "CloseBox", 400.0f, 510.0f, 80.0f, 80.0f);
    close.AddComponent<platform::Image>();
    close.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&Component_UGUI_ModalBoutiquePromo::OnCloseButton>(dialog));
  });
}

}  // namespace ashvale
