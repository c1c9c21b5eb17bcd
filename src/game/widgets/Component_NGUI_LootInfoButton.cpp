#include "game/widgets/Component_NGUI_LootInfoButton.h"

#include "app/AshvaleAppConfig.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "game/widgets/odds/Component_NGUI_OddsTooltip.h"
#include "game/widgets/odds/Component_UGUI_OddsTooltip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* kEmptyChestSlot = "Empty";

std::shared_ptr<const MatchObjectDefinition> DefinitionNamed(const std::string& name) {
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(name);
  return found ? *found : nullptr;
}

int ChestSlotOf(LootInfoType type) {
  return static_cast<int>(type) - static_cast<int>(LootInfoType::VICTORY_CHEST_1) + 1;
}

bool IsVictoryChest(LootInfoType type) {
  return type >= LootInfoType::VICTORY_CHEST_1 && type <= LootInfoType::VICTORY_CHEST_3;
}

std::string ChestSlotTemplate(LootInfoType type) {
  const auto& slot = LootInfo::InstalledSources().victoryChestSlot;
  return slot ? slot(ChestSlotOf(type)) : std::string(kEmptyChestSlot);
}

std::optional<LootInfo::GachaTier> TierOf(LootInfoType type) {
  const auto& tier = LootInfo::InstalledSources().gachaTier;
  if (!tier || !LootInfo::IsGacha(type)) return std::nullopt;
  return tier(LootInfo::GachaTierKey(type));
}

std::string GuaranteedText(const std::string& points) {
  const std::string text = ScriptLocalization::Get("Script/LootDropRates_GachaEventPoints");
  try {
    return TextFormat::Format(text, {points});
  } catch (const FormatError& error) {
    platform::EngineLog::LogError("The gacha points text cannot be formatted: " + std::string(error.what()));
    return text;
  }
}

// Makes the tooltip of the template beside the button, at its place, and fills it with the tier.
template <class Tooltip>
platform::GameObject* MakeTooltip(platform::Component& button, const std::string& templateName,
                                  LootInfoType type, const LootInfo::GachaTier& tier, LootInfo::Skips skips) {
  platform::Transform* parent = button.gameObject().transform().parent();
  if (templateName.empty() || !button.engine().HasTemplate(templateName)) {
    platform::EngineLog::LogError("The loot information button has no odds tooltip template " + templateName);
    return nullptr;
  }
  platform::GameObject* made = button.engine().InstantiateTemplate(templateName, parent);
  if (!made) return nullptr;
  made->transform().SetLocalPosition(button.gameObject().transform().localPosition());
  auto* tooltip = made->GetComponent<Tooltip>();
  if (!tooltip) {
    platform::EngineLog::LogError("The odds tooltip template " + templateName + " has no odds tooltip");
    return made;
  }
  const std::string points =
      LootInfo::GachaPointsText(LootInfo::GachaTierKey(type), tier.MinRewardPoints, tier.MaxRewardPoints);
  tooltip->SetGuaranteedReward(GuaranteedText(points));
  tooltip->SetItemCount(LootInfo::GachaItemCountText(tier));
  const std::vector<LootInfoItem> items = LootInfo::GetGachaLootInfo(tier, skips);
  tooltip->SetItems(items);
  return made;
}

}  // namespace

Component_NGUI_LootInfoButton* Component_NGUI_LootInfoButton::AddTo(platform::GameObject& object, LootInfoType type,
                                                                    int depth) {
  auto* sprite = object.AddComponent<platform::UISprite>();
  sprite->SetDepth(depth);
  sprite->SetDimensions(60, 60);
  sprite->SetSpriteName("LootInfoButton");
  platform::UIToolkit::AddWidgetCollider(object);
  auto* button = object.AddComponent<Component_NGUI_LootInfoButton>();
  button->Type = type;
  object.AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_LootInfoButton::ShowLootInfo>(button));
  return button;
}

void Component_NGUI_LootInfoButton::Start() {
  bool shown = AshvaleAppConfig::LOOT_BOX_INFO_ENABLED();
  if (shown && IsVictoryChest(Type)) shown = ChestSlotTemplate(Type) != kEmptyChestSlot;
  if (!shown) gameObject().SetActive(false);
}

void Component_NGUI_LootInfoButton::ShowLootInfo() {
  SetData();
  if (LootInfo::IsGacha(Type)) {
    ShowOddsTip();
    return;
  }
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Scrollable1Button(_header, _body),
                     PopupAdditionMode::STACK);
}

void Component_NGUI_LootInfoButton::SetData() {
  switch (Type) {
    case LootInfoType::VICTORY_CHEST_1:
    case LootInfoType::VICTORY_CHEST_2:
    case LootInfoType::VICTORY_CHEST_3:
      if (const auto chest = DefinitionNamed(ChestSlotTemplate(Type))) SetObject(*chest);
      break;
    case LootInfoType::VAVU_MYSTERY_ITEM:
      _header = TermTable::Get("Dialogs/Smart_Timed_Shop_Vavu_Mystery_Item_Label");
      _body = GetVavuMysteryItemLootInfo();
      break;
    case LootInfoType::EGG_BANK_MYSTERY_ITEM: {
      const auto egg = DefinitionNamed("EggBankMystery");
      _header = egg ? egg->Name() : std::string();
      _body = GetEggBankMysteryItemLootInfo();
      break;
    }
    default:
      break;
  }
}

void Component_NGUI_LootInfoButton::SetObject(const MatchObjectDefinition& def) {
  _header = def.Name();
  _body = LootInfo::FormatLootInfo(LootInfo::GetObjectLootInfo(def, LootInfo::InstalledSources().blockedTable));
  if (_body.empty()) gameObject().SetActive(false);
}

void Component_NGUI_LootInfoButton::ShowOddsTip() {
  const std::optional<LootInfo::GachaTier> tier = TierOf(Type);
  if (!tier) return;
  gameObject().SetActive(AshvaleAppConfig::LOOT_BOX_INFO_ENABLED() && tier->Cost > 0);
  platform::GameObject* made =
      MakeTooltip<Component_NGUI_OddsTooltip>(*this, Tooltip, Type, *tier, LootInfo::Skips::SingletonAndBlocked);
  m_tooltip = made ? made->GetComponent<Component_NGUI_OddsTooltip>() : nullptr;
  // The tooltip reads the taps through the hooks of the dialog the button lives in.
  const IModalDialog* dialog = gameObject().GetComponentInParent<IModalDialog>(platform::IncludeInactive::Yes);
  if (Component_NGUI_OddsTooltip* tooltip = m_tooltip.Get(); tooltip && dialog)
    tooltip->GameHooks = dialog->SharedGameHooks();
}

std::string Component_NGUI_LootInfoButton::GetVavuMysteryItemLootInfo() {
  const auto& items = LootInfo::InstalledSources().vavuMysteryItems;
  return LootInfo::MysteryItemLootInfo(items ? items() : std::vector<LootInfo::MysteryItem>{});
}

std::string Component_NGUI_LootInfoButton::GetEggBankMysteryItemLootInfo() {
  const auto& items = LootInfo::InstalledSources().eggBankMysteryItems;
  return LootInfo::MysteryItemLootInfo(items ? items() : std::vector<LootInfo::MysteryItem>{});
}

void Component_UGUI_LootInfoButton::Start() {
  if (!(AshvaleAppConfig::LOOT_BOX_INFO_ENABLED() && LootInfo::IsGacha(Type))) gameObject().SetActive(false);
}

void Component_UGUI_LootInfoButton::ShowLootInfo() {
  if (LootInfo::IsGacha(Type)) ShowOddsTip();
}

void Component_UGUI_LootInfoButton::ShowOddsTip() {
  const std::optional<LootInfo::GachaTier> tier = TierOf(Type);
  if (!tier) return;
  gameObject().SetActive(AshvaleAppConfig::LOOT_BOX_INFO_ENABLED() && tier->Cost > 0);
  m_tooltip = MakeTooltip<Component_UGUI_OddsTooltip>(*this, Tooltip, Type, *tier, LootInfo::Skips::None);
}

}  // namespace ashvale
