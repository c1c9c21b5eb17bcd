#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The realm's entry dialog: unlocked or not, the camp's dragon power against the unlock threshold,
// and what runs after the enter button has started the realm's load (none from the HUD).
class ArcadiaEntryModalDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "Modal_ArcadiaEntry";

  ArcadiaEntryModalDefinition(bool isFeatureUnlocked, std::int32_t currentDragonPower,
                              std::int32_t unlockDragonPowerThreshold, std::function<void()> onEnteredArcadia)
      : ModalDialogDefinition(kTemplate),
        IsFeatureUnlocked(isFeatureUnlocked),
        CurrentDragonPower(currentDragonPower),
        UnlockDragonPowerThreshold(unlockDragonPowerThreshold),
        OnEnteredArcadia(std::move(onEnteredArcadia)) {}

  // Current against threshold; a threshold of 0 or less counts as reached.
  float ProgressAmount() const {
    return UnlockDragonPowerThreshold > 0
               ? static_cast<float>(CurrentDragonPower) / static_cast<float>(UnlockDragonPowerThreshold)
               : 1.0f;
  }

  const bool IsFeatureUnlocked;
  const std::int32_t CurrentDragonPower;
  const std::int32_t UnlockDragonPowerThreshold;
  const std::function<void()> OnEnteredArcadia;
};

}  // namespace ashvale
