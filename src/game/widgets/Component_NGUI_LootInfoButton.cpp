#include "game/widgets/Component_NGUI_LootInfoButton.h"

#include "board/data/MatchObjectDefinition.h"
#include "game/widgets/LootInfo.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void Component_NGUI_LootInfoButton::SetObject(const MatchObjectDefinition& def) {
  UIUtils::SafeSetText(m_header, def.Name());
  const std::string info =
      FormatLootInfo ? FormatLootInfo(def) : LootInfo::FormatLootInfo(LootInfo::GetObjectLootInfo(def));
  UIUtils::SafeSetText(m_body, info);
  if (info.empty()) gameObject().SetActive(false);
}

}  // namespace ashvale
