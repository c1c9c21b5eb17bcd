/*
 * Fills and runs the shrine's promo dialog. InitFromDefinition resets the art state and tries for
 * the texture at once; if it has not come, Update keeps trying until LookForArt finds it. The
 * services are fetched again at each use and each one is tested first, since calling an unset
 * std::function throws.
 */
#include "features/dragon_shrine_ui/ModalDialog_DragonShrinePromo.h"

#include <string>
#include <utility>

#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"

namespace ashvale {
namespace {

// Without a localise service the term itself is returned, so the body shows its key rather than
// nothing.
std::string Term(const std::string& term) {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  return ui.localise ? ui.localise(term) : term;
}

}  // namespace

void ModalDialog_DragonShrinePromo::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  _definition = definition;
  // The art is made transparent before the first look, because LookForArt turns it opaque at once
  // when the texture is already there.
  if (platform::Image* art = Promo_TeaserArt.Get()) art->SetColor(platform::Color{0.0f, 0.0f, 0.0f, 0.0f});
  m_lookingForArt = true;
  m_artShown = false;
  // Zero lets the next Update look again without waiting.
  m_nextLook = 0.0;
  LookForArt();
  if (platform::TextLabel* body = Promo_TextBody.Get())
    body->SetText(Term("Dialogs/Shrine_HowToPlay_1") + " " + Term("Dialogs/Shrine_HowToPlay_2"));
}

// Until the shrine has its promo texture, looks again every 100 ms; a download that never comes
// leaves the art transparent.
void ModalDialog_DragonShrinePromo::LookForArt() {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  DragonShrineManager* manager = ui.manager ? ui.manager() : nullptr;
  const std::shared_ptr<platform::Texture2D> texture = manager ? manager->PromoArtTexture() : nullptr;
  if (!texture) return;
  // The search ends as soon as a texture exists, even if the image is gone, in which case
  // m_artShown stays false.
  m_lookingForArt = false;
  platform::Image* art = Promo_TeaserArt.Get();
  if (!art) return;
  art->SetColor(platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
  // The sprite covers the whole texture: one of 800 by 600 pixels gives the rectangle 0, 0, 800,
  // 600.
  art->SetSprite(platform::Sprite::Create(
      texture, platform::Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      platform::Vector2{0.0f, 0.0f}));
  m_artShown = true;
}

void ModalDialog_DragonShrinePromo::Update() {
  if (!m_lookingForArt) return;
  const double now = engine().clock().realtimeSinceStartup();
  if (now < m_nextLook) return;
  // The next look counts from this frame, not from the time that was due. With a look due at 12.10
  // and a frame at 12.13, the next is due at 12.23, so a slow frame causes no burst of looks.
  m_nextLook = now + kArtPollSeconds;
  LookForArt();
}

void ModalDialog_DragonShrinePromo::OnConfirm() {
  // The local copy keeps the definition, and the callback in it, alive through Hide and the call,
  // whatever happens to the member meanwhile.
  const std::shared_ptr<ModalDialogDefinition> definition = _definition;
  Hide();
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
}

void ModalDialog_DragonShrinePromo::OnInfoPressed() {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (ui.uiEvent) ui.uiEvent("dragon_shrine_screen", "info_button");
  if (ui.showDialog) ui.showDialog(ModalDialogDefinition::Create(DragonShrineManager::INFO_PREFAB_NAME));
}

void ModalDialog_DragonShrinePromo::RegisterTemplate(platform::Engine& engine) {
  using template_pieces::Bound;
  using template_pieces::EngineButton;
  using template_pieces::EngineChild;
  using template_pieces::EngineLabel;
  // A second registration leaves the first template in place.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1200.0f});
    // The buttons below are bound to this component, so each dialog made from the template answers
    // its own presses.
    auto* dialog = root.AddComponent<ModalDialog_DragonShrinePromo>();
    dialog->Promo_TeaserArt = EngineChild(root, "Promo_TeaserArt", 0.0f, 200.0f, 800.0f, 600.0f).AddComponent<platform::Image>();
    dialog->Promo_TextBody = EngineLabel(root, "Promo_TextBody", 0.0f, -200.0f);
    (void)EngineButton(root, "ConfirmButton", 0.0f, -450.0f, 360.0f, 120.0f,
                       Bound<&ModalDialog_DragonShrinePromo::OnConfirm>(dialog));
    (void)EngineButton(root, "InfoButton", 380.0f, 530.0f, 90.0f, 90.0f,
                       Bound<&ModalDialog_DragonShrinePromo::OnInfoPressed>(dialog));
  });
}

}  // namespace ashvale
