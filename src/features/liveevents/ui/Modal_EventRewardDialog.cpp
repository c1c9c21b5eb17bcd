/*
 * Builds and fills two reward dialogs on the engine UI, a plain one and one that also shows a
 * rarity. The registered templates create the widgets and store them in the dialog's handles;
 * InitFromDefinition later writes the reward from its definition into those handles. FillReward
 * and RewardBody hold what both dialogs share. The rarity dialog also turns a localized rarity
 * text into a state name for its StateSwitch, so the names in RarityState and in the template have
 * to match. Closing goes through Hide, which runs the definition's hide action before the base
 * class hides the dialog.
 */
#include "features/liveevents/ui/Modal_EventRewardDialog.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

// A handle that yields no label is skipped, so a template may leave a text out.
void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

// Name by count, amount container and text, icon: alike in both dialogs.
void FillReward(const MatchObjectDefinition& object, std::int32_t count, const std::string& namePrefix,
                const platform::Handle<platform::TextLabel>& nameText,
                const platform::Handle<platform::TextLabel>& amountText,
                const platform::Handle<platform::GameObject>& amountContainer,
                const platform::Handle<Component_UGUI_DrawnObjectIcon>& image) {
  // Counts below 2 take the singular name. With a count of 3 the name is plural, the container is
  // switched on and the amount reads "x3"; with 1 the text "x1" is still written, but its
  // container is off.
  SetText(nameText, namePrefix + (count < 2 ? object.Name() : object.NamePlural()));
  if (platform::GameObject* container = amountContainer.Get()) container->SetActive(count > 1);
  SetText(amountText, "x" + std::to_string(count));
  if (Component_UGUI_DrawnObjectIcon* icon = image.Get())
    (void)icon->CreateMaskedLayeredObject(object.PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove);
}

}  // namespace

void Modal_EventRewardDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // A definition of another type stops here, before the base class is initialized and before the
  // stored definition changes.
  auto own = std::dynamic_pointer_cast<Modal_EventRewardDefinition>(definition);
  if (!own) return;
  // Stored ahead of the object check below, so Hide can still run the hide action for a definition
  // without an object.
  mDefinition = own;
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (!own->ObjectDef) return;
  FillReward(*own->ObjectDef, own->RewardCount, HudText("Script/RV_YouEarned") + " ", RewardNameText,
             RewardAmountText, RewardAmountContainer, RewardImage);
}

void Modal_EventRewardDialog::Hide() {
  // Both checks are needed: Hide may come before a definition was accepted, and calling an empty
  // std::function throws.
  if (mDefinition && mDefinition->HideAction) mDefinition->HideAction();
  UGUI_ModalDialog::Hide();
}

// Works backwards from displayed text to state name, because an override arrives as text rather
// than as a rarity object. Rows are tried in order and the first match wins.
std::string Modal_EventRewardRarityDialog::RarityState(const std::string& rarityText) {
  struct Row {
    const char* shortName;
    const char* longName;
    const char* state;
  };
  // The state column has to match the names the rarity template gives its StateSwitch. Rows
  // without a long name hold nullptr, which the loop tests before looking the key up.
  static constexpr Row kRows[] = {
      {"Script/Rarity_Common", "Dialogs/TreasureTower_Loot_Common_Long", "Common"},
      {"Script/Rarity_Uncommon", "Dialogs/TreasureTower_Loot_Uncommon_Long", "Uncommon"},
      {"Script/Rarity_Rare", "Dialogs/TreasureTower_Loot_Rare_Long", "Rare"},
      {"Script/Rarity_Epic", "Dialogs/TreasureTower_Loot_Epic_Long", "Epic"},
      {"Script/Rarity_Legendary", "Dialogs/TreasureTower_Loot_Legendary_Long", "Legendary"},
      {"Script/Rarity_Mythical", nullptr, "Mythical"},
      {"Script/Rarity_Event", nullptr, "Event"},
      {"Script/Rarity_Special", "Dialogs/TreasureTower_Loot_Limited_Long", "Limited Time"},
  };
  for (const Row& row : kRows) {
    if (rarityText == HudText(row.shortName) || (row.longName && rarityText == HudText(row.longName)))
      return row.state;
  }
  platform::EngineLog::LogError("Unknown rarity: " + rarityText);
  // "Common" is one of the template's states, so an unknown text still selects an existing look.
  return "Common";
}

void Modal_EventRewardRarityDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  auto own = std::dynamic_pointer_cast<Modal_EventRewardRarityDefinition>(definition);
  if (!own) return;
  mDefinition = own;
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (!own->ObjectDef) return;
  const MatchObjectDefinition& object = *own->ObjectDef;
  // The prefix is empty because this dialog shows the object's name alone, without the "You
  // earned" text.
  FillReward(object, own->RewardCount, std::string(), RewardNameText, RewardAmountText, RewardAmountContainer,
             RewardImage);
  std::string rarity;
  // A non-empty override replaces the object's own rarity. It is used as finished text, while the
  // object's rarity goes through HudText first.
  if (own->RarityOverride && !own->RarityOverride->empty())
    rarity = *own->RarityOverride;
  else if (object.Rarity)
    rarity = HudText(object.Rarity->m_locKey_Name);
  SetText(TitleText, rarity);
  // Title and look come from the same text but may differ: the text of "Script/Rarity_Special" is
  // shown as it is, while the switch receives "Limited Time".
  if (StateSwitch* look = RaritySwitch.Get()) look->SetState(RarityState(rarity));
}

void Modal_EventRewardRarityDialog::Hide() {
  if (mDefinition && mDefinition->HideAction) mDefinition->HideAction();
  UGUI_ModalDialog::Hide();
}

// --- Templates

namespace {

using template_pieces::EngineChild;

platform::TextLabel* Text(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 560.0f, 60.0f).AddComponent<platform::TextLabel>();
}

// A template because the two dialog classes each declare their own reward handles under the same
// names, with no common base that holds them.
template <class Dialog>
void RewardBody(platform::GameObject& root, Dialog* dialog) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({720.0f, 720.0f});
  root.AddComponent<platform::Image>();
  dialog->RewardImage =
      EngineChild(root, "RewardImage", 0.0f, 60.0f, 240.0f, 240.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
  dialog->RewardNameText = Text(root, "RewardNameText", 0.0f, -120.0f);
  platform::GameObject& amount = EngineChild(root, "RewardAmountContainer", 120.0f, -20.0f, 120.0f, 60.0f);
  amount.AddComponent<platform::Image>();
  dialog->RewardAmountText = Text(amount, "RewardAmountText", 0.0f, 0.0f);
  // Starts hidden; FillReward switches it on from a count of 2.
  amount.SetActive(false);
  dialog->RewardAmountContainer = &amount;
  platform::GameObject& okay = EngineChild(root, "OkayButton", 0.0f, -260.0f, 300.0f, 100.0f);
  okay.AddComponent<platform::Image>();
  // Bound to the base class's Hide, which is virtual, so a tap reaches the dialog's own override
  // and with it the hide action.
  okay.AddComponent<platform::Button>()->onClick().AddListener(
      template_pieces::Bound<&UGUI_ModalDialog::Hide>(static_cast<UGUI_ModalDialog*>(dialog)));
  Text(okay, "Label", 0.0f, 0.0f)->SetText(HudText("Script/Button_Okay"));
}

}  // namespace

void RegisterEventRewardDialogTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(Modal_EventRewardDefinition::kTemplate, [](platform::GameObject& root) {
    RewardBody(root, root.AddComponent<Modal_EventRewardDialog>());
  });
  engine.RegisterTemplate(Modal_EventRewardRarityDefinition::kTemplate, [](platform::GameObject& root) {
    auto* dialog = root.AddComponent<Modal_EventRewardRarityDialog>();
    RewardBody(root, dialog);
    dialog->TitleText = Text(root, "TitleText", 0.0f, 300.0f);
    platform::GameObject& looks = EngineChild(root, "RaritySwitch", 0.0f, 0.0f, 720.0f, 720.0f);
    auto* rarity = looks.AddComponent<StateSwitch>();
    // Drops whatever states the component starts with, so that just the ones added below remain.
    rarity->States.clear();
    // These names are what RarityState returns; a state renamed or added there needs the same
    // change here.
    for (const char* state : {"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical", "Event", "Limited Time"}) {
      platform::GameObject& look = EngineChild(looks, state, 0.0f, 0.0f, 720.0f, 720.0f);
      look.AddComponent<platform::Image>();
      look.SetActive(false);
      rarity->States.push_back(StateSwitch::StateContainer{state, {platform::Handle<platform::GameObject>(&look)}});
    }
    dialog->RaritySwitch = rarity;
    // The rarity's look is the dialog's backdrop: under the reward and the okay button, which it
    // would otherwise cover from taps.
    looks.transform().SetAsFirstSibling();
  });
}

}  // namespace ashvale
