/*
 * Fills the missions' explanation dialog with its localised texts before the base dialog shows it,
 * closes it from its single button, and registers the template that builds both labels and that
 * button.
 */
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissionsInfo.h"

#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

// The terms are looked up on every call, and both labels are filled before the base class's Show
// runs, so the dialog opens with its texts already in place.
void Component_UGUI_ModalDragonMissionsInfo::Show() {
  const auto& localise = DragonMissionsBeacon::Services().localise;
  UIUtils::SafeSetText(TitleLabel, localise("Tips/DragonMissions_Unlocked_Header"));
  UIUtils::SafeSetText(BodyLabel, localise("Tips/DragonMissions_Unlocked_Body"));
  UGUI_ModalDialog::Show();
}

void Component_UGUI_ModalDragonMissionsInfo::BT_Okay() {
  ServicesOf(UIServices).playSoundBundle(SoundBundleId::SFX_Bundle_PageFlipSound);
  Hide();
}

void Component_UGUI_ModalDragonMissionsInfo::RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui) {
  // The name is registered once: a repeated call returns here and leaves the first builder, with
  // the services it captured by value, in place.
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [ui](platform::GameObject& root) {
    using namespace hub_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalDragonMissionsInfo>();
    dialog->UIServices = ui;
    Picture(root, "Background", {0.0f, 0.0f}, {800.0f, 900.0f}, "DM_Info_Background");
    dialog->TitleLabel = Label(root, "TitleLabel", {0.0f, 380.0f}, {700.0f, 60.0f});
    dialog->BodyLabel = Label(root, "BodyLabel", {0.0f, 0.0f}, {700.0f, 600.0f});
    ButtonOn<&Component_UGUI_ModalDragonMissionsInfo::BT_Okay>(root, "BT_Okay", {0.0f, -380.0f}, {260.0f, 90.0f},
                                                               dialog);
  });
}

}  // namespace ashvale
