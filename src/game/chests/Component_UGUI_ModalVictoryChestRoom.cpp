/*
 * Builds the chest room dialog and keeps its three items in step with the chest slots. The
 * template creates the items and hands them to the dialog; InitFromDefinition subscribes to
 * UpdatedChests and fills them, and from then on each event runs RefreshChests until OnDestroy
 * removes the handler.
 */
#include "game/chests/Component_UGUI_ModalVictoryChestRoom.h"

#include <string>

#include "core/GlobalsSceneUtils.h"
#include "game/chests/VictoryChestManager.h"
#include "platform/engine/Engine.h"

namespace ashvale {

void Component_UGUI_ModalVictoryChestRoom::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    std::array<platform::Handle<Component_UGUI_VictoryChestRoom_ChestItem>, 3> items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      platform::GameObject* item = engine.CreateGameObject("ChestItem_" + std::to_string(i), &root.transform());
      items[i] = platform::Handle<Component_UGUI_VictoryChestRoom_ChestItem>(
          item->AddComponent<Component_UGUI_VictoryChestRoom_ChestItem>(VictoryChestItemWidgets::Create(engine, *item)));
    }
    root.AddComponent<Component_UGUI_ModalVictoryChestRoom>(std::move(items));
  });
}

void Component_UGUI_ModalVictoryChestRoom::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  GlobalsSceneUtils::LogEngineMessage("[QUORVANE] Setting chests in chest room");
  // Guards against a second handler should the dialog be initialised again; the refresh below
  // still runs each time.
  if (!m_subscribed) {
    VictoryChestManager::UpdatedChests().Add(
        EventHandlerList<>::Handler::Bind<&Component_UGUI_ModalVictoryChestRoom::RefreshChests>(this));
    m_subscribed = true;
  }
  RefreshChests();
}

void Component_UGUI_ModalVictoryChestRoom::RefreshChests() {
  for (std::int32_t i = 0; i < VictoryChestManager::chestCount; ++i) {
    Component_UGUI_VictoryChestRoom_ChestItem* item = chestItems[static_cast<std::size_t>(i)].Get();
    if (!item) continue;
    // SetChest takes no argument, so the item must be given its slot first.
    item->chestIndex = i;
    item->SetChest();
  }
}

void Component_UGUI_ModalVictoryChestRoom::OnDestroy() {
  // The handler is bound to this object, so it must leave the list before the dialog is gone, or
  // the next event would call into a destroyed object.
  if (m_subscribed) {
    VictoryChestManager::UpdatedChests().Remove(
        EventHandlerList<>::Handler::Bind<&Component_UGUI_ModalVictoryChestRoom::RefreshChests>(this));
    m_subscribed = false;
  }
  UGUI_ModalDialog::OnDestroy();
}

}  // namespace ashvale
