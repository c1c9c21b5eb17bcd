#include "game/widgets/Component_NGUI_RewardScrollItem.h"

#include <string>

#include "board/data/MatchObjectDefinition.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

namespace {

void Show(const platform::Handle<platform::GameObject>& object) {
  if (platform::GameObject* target = object.Get()) target->SetActive(true);
}

void ShowLabel(const platform::Handle<platform::UILabel>& label) {
  if (platform::UILabel* target = label.Get()) target->gameObject().SetActive(true);
}

void Grey(const platform::Handle<platform::UILabel>& label) {
  if (platform::UILabel* target = label.Get()) target->SetColor(Component_NGUI_RewardScrollItem::k_unavailableGrey);
}

}  // namespace

void Component_NGUI_RewardScrollItem::SetInfo(const MatchObjectDefinition& definition, RewardTierID tier,
                                              bool available) {
  if (platform::UIButton* button = m_button.Get()) button->SetIsEnabled(available);
  Show(available ? m_greenCheck : m_redX);

  if (Component_NGUI_DrawnObjectIcon* icon = m_drawnRewardItemIcon.Get())
    icon->DrawObject(definition.PrefabName, /*alignToBottom=*/true);

  const Rarity* rarity = definition.Rarity.get();
  if (platform::UILabel* name = m_itemName.Get()) {
    name->SetText(definition.Name());
    if (available && rarity) {
      name->SetColor(rarity->TextColor);
      name->SetEffectColor(rarity->TextShadowColor);
    } else {
      if (!available) name->SetColor(k_unavailableGrey);
      name->SetEffectStyle(platform::UILabel::Effect::None);
    }
  }
  if (platform::UILabel* level = m_itemLevel.Get()) {
    level->SetText(definition.HasVisibleLevel() ? ScriptLocalization::Get("Script/ObjectLevelLabel") + " " +
                                                      std::to_string(definition.VisibleLevel)
                                                : std::string());
  }
  if (platform::UILabel* description = m_itemDesc.Get()) description->SetText(definition.DescriptionShort_Base());
  if (!available) {
    Grey(m_itemLevel);
    Grey(m_itemDesc);
  }
  if (platform::UILabel* label = m_rarity.Get(); label && rarity)
    rarity->FormatRarityLabel(*label, ScriptLocalization::Get(rarity->m_locKey_Name));

  if (DragonAttributeViewSet* attributes = DragonAttributeViews.Get())
    attributes->TryRenderMatchObjectDragonAttributes(definition);

  switch (tier) {
    case RewardTierID::Exalted:
      Show(m_exaltedStars);
      if (!available) ShowLabel(m_exaltedOnly);
      break;
    case RewardTierID::Elite:
      Show(m_eliteStars);
      if (!available) ShowLabel(m_eliteOnly);
      break;
    case RewardTierID::Free:
      break;
  }
}

}  // namespace ashvale
