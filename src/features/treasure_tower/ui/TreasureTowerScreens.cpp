#include "features/treasure_tower/ui/TreasureTowerScreens.h"

#include "features/treasure_tower/ui/Component_UGUI_TreasureTowerHudButton.h"
#include "features/treasure_tower/ui/TreasureTowerBeacon.h"
#include "features/treasure_tower/ui/TreasureTowerDebugView.h"
#include "features/treasure_tower/ui/TreasureTowerDialogs.h"
#include "features/treasure_tower/ui/TreasureTowerHUD.h"
#include "features/treasure_tower/ui/TreasureTowerLootWidget.h"
#include "features/treasure_tower/ui/TreasureTowerProgressMeter.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace ashvale {

void TreasureTowerScreens::RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui) {
  TreasureTowerRewardCard::RegisterTemplate(engine, ui);
  TreasureTowerRewardView::RegisterTemplate(engine);
  TreasureTowerLootWidget::RegisterTemplates(engine, ui);
  TreasureTowerProgressMeter::RegisterTemplates(engine, ui);
  RegisterTreasureTowerDialogTemplates(engine, ui);
  TreasureTowerBeacon::RegisterTemplate(engine, ui);
  Component_UGUI_TreasureTowerHudButton::RegisterTemplate(engine, ui);
  TreasureTowerDebugView::RegisterTemplate(engine, ui);
  // The HUD holds the meter, the loot widget and the report panel: it comes after them.
  TreasureTowerHUD::RegisterTemplate(engine, ui);
  for (const char* art : kThemeArt) {
    if (engine.HasTemplate(art)) continue;
    engine.RegisterTemplate(art, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1100.0f});
      root.AddComponent<platform::Image>();
    });
  }
}

}  // namespace ashvale
