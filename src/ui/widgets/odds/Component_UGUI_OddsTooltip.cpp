/*
 * Fills the odds tooltip's labels and builds a row under the container for each possible reward.
 * SetItems instantiates ItemPrefab per item and hands the chance and the reward to the row's own
 * SetData, which leaves wording and colours to OddsTooltipRows. Labels that are not set are
 * skipped, while a missing container is logged as an error.
 */
#include "ui/widgets/odds/Component_UGUI_OddsTooltip.h"

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

void Component_UGUI_OddsTooltipItem::SetData(float value_Probability, const MatchObjectDefinition* value_Reward) {
  if (platform::TextLabel* probability = Probability.Get())
    probability->SetText(OddsTooltipRows::ProbabilityText(value_Probability));
  platform::TextLabel* label = Label.Get();
  if (!label) return;
  label->SetText(OddsTooltipRows::RewardText(value_Reward));
  // A rarity without an entry in COLOR_MAP leaves the label in the colour it already has.
  if (const auto color = OddsTooltipRows::RewardColor(COLOR_MAP, value_Reward)) label->SetColor(*color);
}

void Component_UGUI_OddsTooltip::SetGuaranteedReward(const std::string& value) {
  if (platform::TextLabel* label = GuaranteedReward.Get()) label->SetText(value);
}

void Component_UGUI_OddsTooltip::SetItemCount(const std::string& value) {
  if (platform::TextLabel* label = ItemsLabel.Get()) label->SetText(OddsTooltipRows::ItemCountText(value));
}

void Component_UGUI_OddsTooltip::SetItems(std::span<const LootInfoItem> value) {
  platform::GameObject* container = ItemContainer.Get();
  if (!container) {
    Logger::Factory::Create<Component_UGUI_OddsTooltip>().Error("The odds tooltip has no item container");
    return;
  }
  float offset = 0.0f;
  for (const LootInfoItem& item : value) {
    platform::GameObject* row = engine().InstantiateTemplate(ItemPrefab, &container->transform());
    if (!row) return;
    // Rows stack downwards from the container's origin: with an ItemHeight of 40 they sit at y 0,
    // -40 and -80.
    row->transform().SetLocalPosition({0.0f, -offset, 0.0f});
    if (auto* rowItem = row->GetComponent<Component_UGUI_OddsTooltipItem>())
      rowItem->SetData(item.Probability, item.Reward.get());
    offset += ItemHeight;
  }
}

}  // namespace ashvale
