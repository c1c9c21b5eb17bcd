#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

// Shown to a competition player while the event's points cannot reach the server: the HUD hides
// behind it, it offers the way to the camp or the world map, and it closes itself within a second
// of the player leaving the event level or the server answering again.
class Component_NGUI_ModalDialogCompetitionTimeout : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_CompetitionTimeout";

  Component_NGUI_ModalDialogCompetitionTimeout() : NGUI_ModalDialog(platform::Ticks::Update) {}

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Update() override;

  void OnClick_GoToCamp();
  void OnClick_GoToWorldmap();
  // Out of the playable event level, or permitted with the server's time known and no time-out.
  static bool CheckIfShouldHide();

  static void RegisterTemplate(platform::Engine& engine);

 private:
  double _lastUpdateTime = 0.0;
};

}  // namespace ashvale
