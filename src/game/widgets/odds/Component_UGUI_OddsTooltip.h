#pragma once

#include <map>
#include <span>
#include <string>

#include "game/widgets/odds/OddsTooltipRows.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

// One engine-UI odds row: the chance and the reward's name with its level, coloured by rarity.
class Component_UGUI_OddsTooltipItem final : public platform::Component {
 public:
  Component_UGUI_OddsTooltipItem()
      : platform::Component(platform::Ticks::None), COLOR_MAP(OddsTooltipRows::MakeColorMap()) {}

  platform::Handle<platform::TextLabel> Probability;
  platform::Handle<platform::TextLabel> Label;
  const std::map<RarityID, platform::Color> COLOR_MAP;

  void SetData(float value_Probability, const MatchObjectDefinition* value_Reward);
};

// The engine-UI odds tooltip, filled once after it is made: the guaranteed-reward line, the
// item-count header and one row per reward, ItemHeight apart downwards. Its template (or the
// screen that owns it) closes it.
class Component_UGUI_OddsTooltip final : public platform::Component {
 public:
  Component_UGUI_OddsTooltip() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> GuaranteedReward;
  platform::Handle<platform::TextLabel> ItemsLabel;
  platform::Handle<platform::GameObject> ItemContainer;
  // The engine template of a row; its root carries the row component.
  std::string ItemPrefab;
  float ItemHeight = 0.0f;

  void SetGuaranteedReward(const std::string& value);
  void SetItemCount(const std::string& value);
  void SetItems(std::span<const LootInfoItem> value);
};

}  // namespace ashvale
