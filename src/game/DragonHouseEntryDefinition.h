#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The dragon-house entry dialog: the stamp just earned (0 for none, 1 to 3; 3 also the crate) and
// the template of the next crate's reward (may be empty).
class DragonHouseEntryDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "Canvas-DragonHouse_Beacon_Enter";

  DragonHouseEntryDefinition(std::int32_t playStampIndex, std::string rewardId)
      : ModalDialogDefinition(kTemplate), PlayStampIndex(playStampIndex), RewardId(std::move(rewardId)) {}

  std::int32_t PlayStampIndex = 0;
  std::string RewardId;
};

}  // namespace ashvale
