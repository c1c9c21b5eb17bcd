#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/Math.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The dialog of an object the player received (the season's camp object and realm object rewards,
// the end-of-competition rewards of live events): title, rarity name and colour, description, the
// count as "x{0} " (with the trailing blank) and the icon's template.
class CampObjectClaimedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSeasonCampObjectClaimed";
  CampObjectClaimedDefinition() : ModalDialogDefinition(kTemplateName) {}
  CampObjectClaimedDefinition(std::string title, std::string rarity, platform::Color rarityColor, std::string description,
                              std::int32_t count, std::string iconPrefab, bool isArcadiaReward)
      : ModalDialogDefinition(kTemplateName),
        Title(std::move(title)),
        Rarity(std::move(rarity)),
        RarityColor(rarityColor),
        Description(std::move(description)),
        Count(FormatCount(count)),
        IconPrefab(std::move(iconPrefab)),
        IsArcadiaReward(isArcadiaReward) {}

  static std::string FormatCount(std::int32_t count) { return "x" + std::to_string(count) + " "; }

  std::string Title, Rarity;
  platform::Color RarityColor;
  std::string Description;
  std::string Count;
  std::string IconPrefab;
  bool IsArcadiaReward = false;
};

}  // namespace ashvale
