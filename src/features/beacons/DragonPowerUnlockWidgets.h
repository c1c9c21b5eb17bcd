#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The older-toolkit dialog of a feature that opens at a camp dragon power: its texts and the power
// it needs, asked when the dialog opens.
class DragonPowerToUnlockPopupDefinition final : public ModalDialogDefinition {
 public:
  DragonPowerToUnlockPopupDefinition();

  std::string Title;
  std::string Message;  // "{0}" becomes the dragon power needed
  std::string AdditionalText;
  std::function<std::int32_t()> GetDragonPowerRequired;
};

// The camp's dragon power against the power a feature needs: the slider's fill and "power/needed"
// inside the localised text, or the tap-to-unlock text once the power is reached. It redraws only
// when the power or the maximum changed.
class Component_NGUI_DragonPowerUnlockMeter final : public platform::Component {
 public:
  Component_NGUI_DragonPowerUnlockMeter() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UISlider> _uiSlider;
  platform::Handle<platform::UILabel> _uiLabel;

  void SetData(std::int32_t maxPower);
  void UpdateDisplay();
  void ForceShowTapToUnlockText();
  std::int32_t MaxPower() const { return _maxPower; }

 private:
  std::optional<std::int32_t> _cachedValue;
  std::optional<std::int32_t> _cachedMax;
  std::int32_t _maxPower = 0;
};

// The older-toolkit unlock dialog: title, the message with the power needed (and an additional
// text after an empty line), the meter, and a button to the shop's eggs.
class Component_NGUI_DragonPowerToUnlock final : public NGUI_ModalDialog {
 public:
  static constexpr const char* sPrefabName = "ModalDialog_DragonPowerToUnlock";

  Component_NGUI_DragonPowerToUnlock() : NGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::UILabel> _title;
  platform::Handle<platform::UILabel> _message;
  platform::Handle<platform::UIButton> _buyDragons;
  platform::Handle<Component_NGUI_DragonPowerUnlockMeter> _dragonPowerMeter;

  // The texts are already localised (the parameter names say keys, the callers pass texts).
  static std::shared_ptr<DragonPowerToUnlockPopupDefinition> CreateDefinition(
      std::string titleKey, std::string messageKey, std::string additionalTextKey,
      std::function<std::int32_t()> getDragonPowerRequired);
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnBuyDragonsClicked();

  // While shown the meter follows the camp's dragon power.
  void Update() override;
};

// The plain dragon-power bar of the event screens: a text and a fill.
class DragonPowerProgressBar final : public platform::Component {
 public:
  DragonPowerProgressBar() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> ProgressText;
  platform::Handle<platform::Image> ProgressImage;

  void SetProgress(std::string progressText, float progressFillAmount);
};

// "ModalDialog_DragonPowerToUnlock".
void RegisterDragonPowerUnlockTemplates(platform::Engine& engine);

}  // namespace ashvale
