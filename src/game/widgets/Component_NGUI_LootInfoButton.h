#pragma once

#include <memory>
#include <string>

#include "game/widgets/LootInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_OddsTooltip;
class MatchObjectDefinition;

// The older toolkit's button that tells what a victory-chest slot, a mystery item, a gacha tier or
// a given object may give: a gacha tier's odds in a tooltip beside the button, everything else in
// the scrollable text dialog. Main thread only.
class Component_NGUI_LootInfoButton final : public platform::Component {
 public:
  Component_NGUI_LootInfoButton() : platform::Component(platform::Ticks::None) {}

  // Equips the object as the button (a toolkit sprite with a collider and the tap handler).
  static Component_NGUI_LootInfoButton* AddTo(platform::GameObject& object, LootInfoType type, int depth);

  LootInfoType Type = LootInfoType::GENERIC;
  // The template of the odds tooltip (its root carries Component_NGUI_OddsTooltip).
  std::string Tooltip;
  std::string _header;
  std::string _body;

  // The tap: the texts, then the odds tooltip for a gacha tier, else the text dialog.
  void ShowLootInfo();
  // The texts of the victory-chest and mystery-item types; the others keep theirs.
  void SetData();
  // The object's name and formatted tap loot; the button hides when there is no loot to tell.
  void SetObject(const MatchObjectDefinition& def);
  // The odds tooltip of the gacha tier, made beside the button; none without the tier.
  void ShowOddsTip();
  Component_NGUI_OddsTooltip* ShownTooltip() const { return m_tooltip.Get(); }

  // The texts of the two mystery items: the shared heading, then one line per possible item.
  static std::string GetVavuMysteryItemLootInfo();
  static std::string GetEggBankMysteryItemLootInfo();

 protected:
  void Start() override;

 private:
  platform::Handle<Component_NGUI_OddsTooltip> m_tooltip;
};

// The engine UI's loot information button, for the gacha tiers only: their odds tooltip. Its
// loot of a tier without items leaves nothing out of the object's tables.
class Component_UGUI_LootInfoButton final : public platform::Component {
 public:
  Component_UGUI_LootInfoButton() : platform::Component(platform::Ticks::None) {}

  LootInfoType Type = LootInfoType::GACHA_SMALL;
  // The template of the odds tooltip (its root carries Component_UGUI_OddsTooltip).
  std::string Tooltip;

  // The odds tooltip for a gacha type; other types do nothing.
  void ShowLootInfo();
  void ShowOddsTip();
  platform::GameObject* ShownTooltip() const { return m_tooltip.Get(); }

 protected:
  void Start() override;

 private:
  platform::Handle<platform::GameObject> m_tooltip;
};

}  // namespace ashvale
