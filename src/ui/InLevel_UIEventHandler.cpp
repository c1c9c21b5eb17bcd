#include "ui/InLevel_UIEventHandler.h"

#include "platform/engine/Engine.h"
#include "ui/HUD_ContainerItem.h"
#include "ui/ICurrencyBar.h"

namespace ashvale {

InLevel_UIEventHandler::~InLevel_UIEventHandler() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void InLevel_UIEventHandler::OnDisable() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void InLevel_UIEventHandler::CurrentLevelReady(LevelArea area) {
  ++m_levelReadyCount;
  if (HealMeterBars) HealMeterBars->Prefill(area == LevelArea::Home ? k_meterPoolAtHome : k_meterPoolElsewhere);
  UpdateEventUIState();
  for (HUD_ContainerItem* item : engine().FindObjectsOfType<HUD_ContainerItem>()) item->OnLevelLoaded();
}

void InLevel_UIEventHandler::HideNonLevelWinUI() {
  for (HUD_ContainerItem* item : engine().FindObjectsOfType<HUD_ContainerItem>()) item->OnLevelWin();
}

void InLevel_UIEventHandler::RefreshHudForBoosts() {
  for (const auto* bar : {&Bar_Emblems, &Bar_Stone, &Bar_Energy})
    if (auto* refreshable = dynamic_cast<ICurrencyBar*>(bar->Get())) refreshable->RefreshGoldPassStatus();
}

}  // namespace ashvale
