/*
 * Keeps the dens tab on the HUD and its icon in step with the state of the dens. Awake registers
 * the component as the instance that the static calls act on, and Start asks the owner whether the
 * tab should show already. A tap goes back to the owner's toggle.
 */
#include "features/dens/DensHUDButton.h"

#include "backend/dens/QVNakamaGroupService.h"
#include "features/social/PictovellReportManager.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void DensHUDButton::Awake() {
  s_instance = this;
  UIUtils::SafeSetActive(_mainTabParent.Get(), false);
}

void DensHUDButton::Start() {
  // No answer leaves the tab hidden, as Awake set it. An answer brings a tab made after the dens
  // were shown up to date, since it missed the earlier Show.
  const std::optional<bool> open = s_owner.rootOpenWhileShown ? s_owner.rootOpenWhileShown() : std::nullopt;
  if (!open) return;
  Show();
  Refresh(*open);
}

void DensHUDButton::OnDestroy() {
  // Clears the handle only while it still points here, so an older tab that is destroyed late does
  // not unregister its successor.
  if (s_instance.Get() == this) s_instance = nullptr;
}

void DensHUDButton::Show() {
  if (DensHUDButton* button = s_instance.Get()) UIUtils::SafeSetActive(button->_mainTabParent.Get(), true);
}

void DensHUDButton::Hide() {
  if (DensHUDButton* button = s_instance.Get()) UIUtils::SafeSetActive(button->_mainTabParent.Get(), false);
}

void DensHUDButton::Refresh(bool isRootOpen) {
  if (DensHUDButton* button = s_instance.Get()) button->RefreshMainTabEmblem(isRootOpen);
}

void DensHUDButton::RefreshMainTabEmblem(bool isRootOpen) {
  // One icon at a time, in this order: open, banned, in a den, no den.
  const bool banned = !isRootOpen && PictovellReportManager::Instance().IsBanned();
  const bool inDen = !isRootOpen && !banned && QVNakamaGroupService::MyGroup() != nullptr;
  UIUtils::SafeSetActive(_mainTabCloseIcon.Get(), isRootOpen);
  UIUtils::SafeSetActive(_mainTabBannedIcon.Get(), banned);
  UIUtils::SafeSetActive(_mainTabEmblem.Get(), inDen);
  if (DensEmblemContainer* emblem = _mainTabEmblemContainer.Get(); emblem && inDen) {
    emblem->SetEmblem(DensEmblemCode::OfMetadata(QVNakamaGroupService::MyGroup()->GetMetadata()));
    emblem->ShowHighlight(true);
  }
  UIUtils::SafeSetActive(_mainTabNoEmblem.Get(), !isRootOpen && !banned && !inDen);
}

void DensHUDButton::OnClick_TogglePanel() {
  if (s_owner.togglePanel) s_owner.togglePanel();
}

}  // namespace ashvale
