#include "features/dens/DensFeature.h"

#include "backend/dens/QVNakamaGroupService.h"

#include "features/dens/DensHUDButton.h"
#include "features/dens/DensScreens.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewCastle.h"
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
  // The sign-in starts the den service at once, as early as the services that read the player's
  // den need it, through the dens UI's start (a dens UI made later asks again).
  GameServices::SetDensStart([] { DensUI::StartDenService(); });
}

void DensFeature::RegisterTemplates(platform::Engine& engine, DensGroupServiceSource groups,
                                    ProfanityFilterSource filter) {
  DensScreens::RegisterTemplates(engine, groups, filter);
  // The camp's den castle with its unlock meter, emblem and chest pip.
  DensViewCastle::RegisterTemplate(engine, groups);
}

}  // namespace ashvale
