#pragma once

#include <array>
#include <memory>

#include "game/chests/VictoryChestRoomChestItem.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The chest room: one chest item per slot, refreshed whenever a slot changes while the room shows.
class Component_UGUI_ModalVictoryChestRoom final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalDialog_VictoryChestRoom_UGUI";

  explicit Component_UGUI_ModalVictoryChestRoom(
      std::array<platform::Handle<Component_UGUI_VictoryChestRoom_ChestItem>, 3> items)
      : chestItems(std::move(items)) {}

  // Registers the room's template with its three chest items.
  static void RegisterTemplate(platform::Engine& engine);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void RefreshChests();

  std::array<platform::Handle<Component_UGUI_VictoryChestRoom_ChestItem>, 3> chestItems;

 protected:
  void OnDestroy() override;

 private:
  bool m_subscribed = false;
};

}  // namespace ashvale
