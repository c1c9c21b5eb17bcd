#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;

// Opens the season beacon's upgrade screen over every other dialog (nothing without the beacon's
// record).
void ShowSeasonBeaconUpgradeScreen();

class ModalDialog_SeasonBeaconRewardUpgrade final : public UGUI_ModalDialog {
 public:
  platform::Handle<platform::TextLabel> _firstText, _firstLevel, _secondText, _secondLevel, _firstAmount, _secondAmount;
  platform::Handle<StateSwitch> _buttonState;
  platform::Handle<StateSwitch> _notReadyNotificationState;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnUpgradeButton();
  void OnCloseButton() { Hide(); }
};

// The season beacon's panel in the royal pass screen.
class UI_SeasonPortalPanel final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "UI_SeasonPortalPanel";
  UI_SeasonPortalPanel() : platform::Component(platform::Ticks::None) {}
  // The panel made under the parent and set from the beacon's state; none without its template.
  static UI_SeasonPortalPanel* ShowUnder(platform::GameObject& parent);
  platform::Handle<platform::TextLabel> _description;
  platform::Handle<StateSwitch> _buttonState;
  platform::Handle<StateSwitch> _notReadyNotificationState;
  void Initialize();
  void OnUpgradeClick();
};

// The camp has not yet the dragon power the season needs.
class Component_UGUI_ModalSeasonNotEnoughDragonPower final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalSeasonNotEnoughDragonPower";
  platform::Handle<platform::TextLabel> DragonPowerText;
  platform::Handle<platform::GameObject> TooltipButton;
  // "{DPCOUNT}" of the term filled with "power/threshold".
  static std::string DragonPowerLine(const std::string& term, std::int32_t power, std::int32_t threshold);
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnCloseClicked() { Hide(); }
  void OnClick_TooltipButton();
};

void RegisterSeasonBeaconEntryTemplates(platform::Engine& engine);

}  // namespace ashvale
