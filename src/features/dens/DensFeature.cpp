#include "features/dens/DensFeature.h"

#include "backend/dens/QVNakamaGroupService.h"

#include "features/dens/DensHUDButton.h"
#include "features/dens/DensScreens.h"
#include "features/dens/DensUI.h"
#include "game/GameCustomCallServices.h"
#include "game/GameServices.h"
#include "ui/shell/DensShellHooks.h"

namespace ashvale {

void DensFeature::Install() {
  DensShellHooks::Hooks hooks;
  hooks.createDensUI = [] { DensUI::CreateInstanceIfNotExists(); };
  hooks.refreshDensTab = [] {
    if (const DensUI* ui = DensUI::Instance()) DensHUDButton::Refresh(ui->IsVisible());
  };
  hooks.densTipRoot = [] { return DensUI::TometipRoot(); };
  hooks.densUIVisible = [] { return DensUI::IsDensUIVisible(); };
  // Without a dens UI the den service forgets the den alone; the next dens UI starts it again.
  hooks.reloadFromSave = [] {
    if (DensUI* ui = DensUI::Instance()) {
      ui->ReloadFromSave();
    } else {
      QVNakamaGroupService::ReloadFromSave();
    }
  };
  DensShellHooks::Set(std::move(hooks));
  // The castle's tap with the dens unlocked and the camp profile set.
  GameCustomCallServices::SetToggleDensMainPanel([] {
    DensUI::CreateInstanceIfNotExists();
    if (DensUI* ui = DensUI::Instance()) ui->ToggleMainPanel();
  });
  // The sign-in: the dens UI starts the den service (a new one does so on its first frame).
  GameServices::SetDensStart([] {
    if (DensUI* ui = DensUI::Instance()) {
      ui->Initialize();
    } else {
      DensUI::CreateInstanceIfNotExists();
    }
  });
}

void DensFeature::RegisterTemplates(platform::Engine& engine) { DensScreens::RegisterTemplates(engine); }

}  // namespace ashvale
