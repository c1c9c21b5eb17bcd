#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The level loot dialog ("ModalLevelLoot") the world map's loot button opens: how many rewards the
// last won level holds for the camp.
class Component_NGUI_Modal_LevelLootInfo final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalLevelLoot";
  static constexpr const char* kOkayButton = "OkayButton";

  platform::Handle<platform::UILabel> m_labelCount;
  platform::Handle<platform::UILabel> m_labelBody;

  static void RegisterTemplate(platform::Engine& engine);
  // The body term with "{0}" replaced by the count label's text.
  static std::string BodyText(const std::string& countText);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnOkayClicked() { Hide(); }
};

}  // namespace ashvale
