/*
 * Passes its labels and container to the helpers in OddsTooltipRows, supplying just the label and
 * row types of this toolkit. It runs on no tick, so its content changes only when a setter is
 * called.
 */
#include "game/widgets/odds/Component_UGUI_OddsTooltip.h"

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

void Component_UGUI_OddsTooltipItem::SetData(float value_Probability, const MatchObjectDefinition* value_Reward) {
  // Either label may be missing; Fill skips that one and still writes the other.
  OddsTooltipRows::Fill(Probability.Get(), Label.Get(), COLOR_MAP, value_Probability, value_Reward);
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
  // Rows are added below the container and earlier ones are not removed, so a second call would
  // lay new rows over the old.
  OddsTooltipRows::LayOut<Component_UGUI_OddsTooltipItem>(engine(), *container, ItemPrefab, ItemHeight, value);
}

}  // namespace ashvale
