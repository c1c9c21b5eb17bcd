#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The older not-enough-chalices dialog: the price of a full refill in gems, kept current once a
// second while the dialog is enabled, with the buttons to play the camp or to buy the refill.
class Component_NGUI_ModalDialogNotEnoughChalice final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kScreenName = "NotEnoughChalice";
  static constexpr double k_costRefreshSeconds = 1.0;

  struct Widgets {
    platform::Handle<platform::TextLabel> m_costLabel;
    platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnCurrencyIcon;
  };

  explicit Component_NGUI_ModalDialogNotEnoughChalice(Widgets widgets) : m_widgets(std::move(widgets)) {}

  // Registers a template of that name carrying this dialog (no definition of the game names one).
  static void RegisterTemplate(platform::Engine& engine, const char* templateName);

  // Shows the gem icon inside its container and the current price.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnPlayCampClicked();
  void OnRefillChalicesClicked();
  // Writes CostToRefillEnergy into the cost label.
  void UpdateCost();

  const Widgets& widgets() const { return m_widgets; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Routine RefreshCost();

  Widgets m_widgets;
  platform::RoutineHandle m_refresh;
  bool m_refreshing = false;
};

}  // namespace ashvale
