/*
 * Fills the shrine's reward popup and builds its template. It has two views in one object: Show
 * fills one or two reward columns, ShowCompletionBonus fills a row of icons, and each switches its
 * own container on and the other off, so the same popup can serve both in turn. Texts, the manager
 * and logging are reached through the installed DragonShrineUI services, which are tested before
 * use because they may be unset. RegisterTemplate creates the objects and sets the handles the two
 * views write to.
 */
#include "features/dragon_shrine_ui/DragonShrineRewardPopup.h"

#include <algorithm>

#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "ui/localisation/UITextHelper.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// Without a localise service the term itself is returned, so a label shows its key instead of
// staying blank.
std::string Term(const std::string& term) {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  return ui.localise ? ui.localise(term) : term;
}

// An empty name or an icon that is gone does nothing, and the icon keeps what it showed before.
// Particles and tweens are kept here, while the icons of the track drop them.
void Render(const platform::Handle<Component_UGUI_DrawnObjectIcon>& icon, const std::string& templateName) {
  if (Component_UGUI_DrawnObjectIcon* shown = icon.Get(); shown && !templateName.empty())
    (void)shown->CreateLayeredObject(templateName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                     Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

// Without a manager the answer is false, and the object is treated as an ordinary one that shows
// its level.
bool IsDecisionEgg(const std::string& templateName) {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  const DragonShrineManager* manager = ui.manager ? ui.manager() : nullptr;
  return manager && manager->CheckIfDecisionEgg(templateName);
}

}  // namespace

// The amount is written before the definition is tested, so a null definition updates the amount
// and leaves name, rarity, level and picture as they were. An amount of 3 shows "x3"; an amount of
// 1 writes "x1" but hides its container.
void DragonShrineRewardPopupItem::Show(const std::shared_ptr<const MatchObjectDefinition>& definition, std::int32_t amount) {
  UIUtils::SafeSetText(LabelAmount, "x" + std::to_string(amount));
  UIUtils::SafeSetActive(AmountConatiner, amount > 1);
  if (!definition) return;
  UIUtils::SafeSetText(LabelPrefabName, definition->Name());
  // An object without rarity gets an empty text, which also clears the rarity of the object shown
  // before.
  UIUtils::SafeSetText(LabelRarity, definition->Rarity ? Term(definition->Rarity->m_locKey_Name) : std::string());
  UIUtils::SafeSetActive(LabelLevel, !IsDecisionEgg(definition->PrefabName));
  // The localised text carries a "{0}" for the number: "Level {0}" with visible level 7 becomes
  // "Level 7". The 3 in the replace is the length of that placeholder. A translation without it is
  // shown unchanged.
  std::string level = Term("Script/ObjectLevelLabel_WithNumber");
  if (const std::size_t at = level.find("{0}"); at != std::string::npos)
    level.replace(at, 3, std::to_string(definition->VisibleLevel));
  UIUtils::SafeSetText(LabelLevel, level);
  Render(RewardImage, definition->PrefabName);
}

// Starts from the short description and adds the dragon power for the Monster type alone. Colour
// codes are converted at the end, so codes in the localised term are handled together with those
// of the description.
std::string DragonShrineRewardPopup::GetDefinitionDescription(const MatchObjectDefinition& definition) {
  std::string text = definition.DescriptionShort_Base();
  if (definition.Type == MatchObjectDefinitionTypeID::Monster)
    text += Term("Script/DragonPower") + ": " + std::to_string(definition.DragonPower);
  return UITextHelper::ConvertColorCodesFromNguiToUgui(text);
}

// Fills both columns whatever the view; with showPreview false the second one is filled but
// inactive. Either definition may be null, since the column copes with that itself.
void DragonShrineRewardPopup::Show(const std::shared_ptr<const MatchObjectDefinition>& current, std::int32_t currentAmount,
                                   const std::shared_ptr<const MatchObjectDefinition>& preview, std::int32_t previewAmount,
                                   bool showPreview) {
  if (DragonShrineRewardPopupItem* column = PreviewReward.Get()) column->gameObject().SetActive(showPreview);
  if (DragonShrineRewardPopupItem* column = CurrentReward.Get()) column->Show(current, currentAmount);
  if (DragonShrineRewardPopupItem* column = PreviewReward.Get()) column->Show(preview, previewAmount);
  // The upgrade text takes precedence over the description of the current reward. With neither a
  // preview nor a current definition the label is cleared.
  UIUtils::SafeSetText(LabelDescription, showPreview ? Term("Dialogs/Shrine_InfoPopop_UpgradeText")
                                         : current   ? GetDefinitionDescription(*current)
                                                     : std::string());
  // The containers are set on each call because an earlier ShowCompletionBonus may have left the
  // other one on.
  UIUtils::SafeSetActive(DeafultRewardInfoContainer, true);
  UIUtils::SafeSetActive(CompletionBonusIfoContainer, false);
  UGUITooltip::Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, RectTransformPresets::MiddleCenter);
}

void DragonShrineRewardPopup::ShowCompletionBonus(const std::vector<std::string>& names,
                                                  const std::shared_ptr<const MatchObjectDefinition>& bonus) {
  // Surplus names are reported and dropped, not treated as a failure: six names for four icons log
  // one error and show the first four.
  if (names.size() > CompletionBonusIcons.size()) {
    const DragonShrineUI& ui = DragonShrineUI::Installed();
    if (ui.logError) ui.logError("[DragonShrine] Trying to show more rewards than icon objects");
  }
  UIUtils::SafeSetActive(DeafultRewardInfoContainer, false);
  UIUtils::SafeSetActive(CompletionBonusIfoContainer, true);
  if (bonus) Render(CompletionBonusEggIcon, bonus->PrefabName);
  // The smaller of the two counts bounds both the copied names and the loop, so neither the names
  // nor the icons are read past their end.
  const std::size_t shown = std::min(names.size(), CompletionBonusIcons.size());
  // Replaces the earlier list, so ShownBonusNames matches the latest call, cut to the number of
  // icons.
  m_shownBonusNames.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(shown));
  for (std::size_t i = 0; i < shown; ++i) Render(CompletionBonusIcons[i], names[i]);
  UGUITooltip::Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, RectTransformPresets::MiddleCenter);
}

// Reports the press if a service is set, and hides the popup either way.
void DragonShrineRewardPopup::OnCloseClicked() {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (ui.uiEvent) ui.uiEvent("Events", "Close");
  Hide();
}

void DragonShrineRewardPopup::RegisterTemplate(platform::Engine& engine) {
  using template_pieces::Bound;
  using template_pieces::EngineButton;
  using template_pieces::EngineChild;
  using template_pieces::EngineLabel;
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 700.0f});
    auto* popup = root.AddComponent<DragonShrineRewardPopup>();
    platform::GameObject& rewards = EngineChild(root, "DeafultRewardInfoContainer", 0.0f, 50.0f, 760.0f, 500.0f);
    popup->DeafultRewardInfoContainer = &rewards;
    // Builds one column and returns its item. Both columns share this layout: 340 wide with 380
    // between their positions, they leave a gap of 40.
    const auto column = [](platform::GameObject& parent, const char* name, float x) {
      platform::GameObject& holder = EngineChild(parent, name, x, 0.0f, 340.0f, 480.0f);
      auto* item = holder.AddComponent<DragonShrineRewardPopupItem>();
      item->LabelPrefabName = EngineLabel(holder, "LabelPrefabName", 0.0f, 200.0f);
      item->LabelRarity = EngineLabel(holder, "LabelRarity", 0.0f, 150.0f);
      item->LabelLevel = EngineLabel(holder, "LabelLevel", 0.0f, 100.0f);
      item->RewardImage = EngineChild(holder, "RewardImage", 0.0f, -40.0f, 200.0f, 200.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      platform::GameObject& amount = EngineChild(holder, "AmountConatiner", 90.0f, -140.0f, 100.0f, 50.0f);
      // Matches an amount of 1; Show switches it on for larger amounts.
      amount.SetActive(false);
      item->AmountConatiner = &amount;
      item->LabelAmount = EngineLabel(amount, "LabelAmount", 0.0f, 0.0f);
      return item;
    };
    popup->CurrentReward = column(rewards, "CurrentReward", -190.0f);
    popup->PreviewReward = column(rewards, "PreviewReward", 190.0f);
    platform::GameObject& bonus = EngineChild(root, "CompletionBonusIfoContainer", 0.0f, 50.0f, 760.0f, 500.0f);
    // The popup starts in the reward view, so the bonus container is off and the other one stays
    // on.
    bonus.SetActive(false);
    popup->CompletionBonusIfoContainer = &bonus;
    popup->CompletionBonusEggIcon =
        EngineChild(bonus, "CompletionBonusEggIcon", 0.0f, 120.0f, 220.0f, 220.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    // The number of icons made here is the limit ShowCompletionBonus applies. They are 180 apart:
    // icon 0 at -270, icon 1 at -90, icon 3 at 270. That row is centred for four, so another count
    // needs a new starting position.
    for (std::size_t i = 0; i < DragonShrineManager::COMPLETION_BONUS_PREVIEW_COUNT; ++i) {
      const std::string name = "CompletionBonusIcon_" + std::to_string(i);
      popup->CompletionBonusIcons.emplace_back(
          EngineChild(bonus, name.c_str(), -270.0f + 180.0f * static_cast<float>(i), -140.0f, 150.0f, 150.0f)
              .AddComponent<Component_UGUI_DrawnObjectIcon>());
    }
    popup->LabelDescription = EngineLabel(root, "LabelDescription", 0.0f, -260.0f);
    (void)EngineButton(root, "CloseButton", 360.0f, 310.0f, 80.0f, 80.0f, Bound<&DragonShrineRewardPopup::OnCloseClicked>(popup));
    // The finished popup starts inactive, so it does not appear before one of the show methods is
    // called.
    root.SetActive(false);
  });
}

}  // namespace ashvale
