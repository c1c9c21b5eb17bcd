#include "ui/InLevel_UIEventHandler.h"

#include "platform/engine/Engine.h"
#include "ui/HUD_ContainerItem.h"

namespace ashvale {

InLevel_UIEventHandler::~InLevel_UIEventHandler() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void InLevel_UIEventHandler::OnDisable() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void InLevel_UIEventHandler::CurrentLevelReady() {
  ++m_levelReadyCount;
  for (HUD_ContainerItem* item : engine().FindObjectsOfType<HUD_ContainerItem>()) item->OnLevelLoaded();
}

void InLevel_UIEventHandler::HideNonLevelWinUI() {
  for (HUD_ContainerItem* item : engine().FindObjectsOfType<HUD_ContainerItem>()) item->OnLevelWin();
}

}  // namespace ashvale
