#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Rarity.h"
#include "platform/engine/Math.h"

namespace ashvale {

class MatchObjectDefinition;

// One possible reward of a loot source: its chance (0 to 1) and its object.
struct LootInfoItem {
  float Probability = 0.0f;
  std::shared_ptr<const MatchObjectDefinition> Reward;
};

// What the rows of both odds tooltips show.
class OddsTooltipRows {
 public:
  // The row label colours by rarity (alpha 1); NONE, Premium and Event have none.
  static std::map<RarityID, platform::Color> MakeColorMap();
  // The chance in percent with one decimal: 0.125 -> "12.5%".
  static std::string ProbabilityText(float probability);
  // The reward's name, a space and its short level label.
  static std::string RewardText(const MatchObjectDefinition* reward);
  // The reward's rarity colour from the map, none for a rarity without one (or no reward).
  static std::optional<platform::Color> RewardColor(const std::map<RarityID, platform::Color>& colors,
                                                    const MatchObjectDefinition* reward);
  // The item-count header: the header term with the value as its {0}.
  static std::string ItemCountText(const std::string& value);
};

}  // namespace ashvale
