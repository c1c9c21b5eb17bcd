#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Rarity.h"
#include "game/widgets/odds/LootInfoItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace ashvale {

class MatchObjectDefinition;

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

  // Writes one row of either toolkit's labels: the chance, and the reward's name in its rarity
  // colour.
  template <class Label>
  static void Fill(Label* probability, Label* label, const std::map<RarityID, platform::Color>& colors,
                   float chance, const MatchObjectDefinition* reward) {
    if (probability) probability->SetText(ProbabilityText(chance));
    if (!label) return;
    label->SetText(RewardText(reward));
    if (const auto color = RewardColor(colors, reward)) label->SetColor(*color);
  }

  // Lays out one row template per reward under the container, `height` apart downwards, each
  // filled through its row component; stops at a template that cannot be made.
  template <class Row>
  static void LayOut(platform::Engine& engine, platform::GameObject& container, const std::string& rowTemplate,
                     float height, std::span<const LootInfoItem> items) {
    float offset = 0.0f;
    for (const LootInfoItem& item : items) {
      platform::GameObject* row = engine.InstantiateTemplate(rowTemplate, &container.transform());
      if (!row) return;
      row->transform().SetLocalPosition({0.0f, -offset, 0.0f});
      if (auto* rowItem = row->GetComponent<Row>()) rowItem->SetData(item.Probability, item.Reward.get());
      offset += height;
    }
  }
};

}  // namespace ashvale
