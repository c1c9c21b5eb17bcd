/*
 * Fills and opens the season's tooltips: the scale of a boost with the player's value on it, a
 * boost reward with its values before and after, and the details of a reward. Each tooltip's Show
 * sets its texts and switches its objects first and opens through UGUITooltip::Show last. The
 * boost scale also remembers which type it shows, so that a second call for that type closes it.
 * Amounts come from the royal pass managers, and SeasonUIHelper turns boost values into text.
 */
#include "features/royal_pass/ui/RoyalPassTooltips.h"

#include <algorithm>
#include <cmath>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using RT = SeasonQuestRewardType;

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

// Without a translator the result is empty, so the label it goes to is cleared and does not keep
// an earlier text.
std::string Localised(const RoyalPassUI& ui, const std::string& term) { return ui.localise ? ui.localise(term) : std::string(); }

// The content follows the type alone; the label also needs a value of at least 0. So -1 shows the
// icon without a number, while 0 still shows "+0%" for speed.
void Toggle(const platform::Handle<platform::GameObject>& content, const platform::Handle<platform::TextLabel>& label, bool own,
            RT type, std::int32_t value) {
  UIUtils::SafeSetActive(content, own);
  platform::TextLabel* l = label.Get();
  if (!l) return;
  const bool shown = own && value >= 0;
  l->SetEnabled(shown);
  if (shown) l->SetText(SeasonUIHelper::FormatBoostValue(type, value));
}

}  // namespace

// Each call sets all three blocks, so the block of an earlier type goes off. A type that is no
// boost turns all of them off.
void Component_UGUI_SeasonBoostToggler::Show(RT type, std::int32_t value) {
  Toggle(ContentSpeed, LabelSpeedValue, type == RT::SpeedBoost, type, value);
  Toggle(ContentEnergy, LabelEnergyValue, type == RT::EnergyBoost, type, value);
  Toggle(ContentStorage, LabelStorageValue, type == RT::StorageBoost, type, value);
}

void Component_UGUI_BoostInfoTooltip::Show(RT boostType, const platform::Vector3& position, RectTransformPresets anchor) {
  // Set before the repeat check, so the handler is in place for the Hide below too. Once it has
  // reset the id, the next tap on the same boost opens the tooltip again.
  SetOnHide([this] { _lastShownTooltipId = -1; });
  if (static_cast<std::int32_t>(boostType) == _lastShownTooltipId) {
    Hide();
    return;
  }
  _lastShownTooltipId = static_cast<std::int32_t>(boostType);
  const bool gold = RoyalPassManager::HasGoldPass();
  std::int32_t minimum = 0, maximum = 0, current = 0;
  if (boostType == RT::StorageBoost) {
    // Storage is a percentage of the base capacity, so its scale starts at 100. It knows no steps
    // in between: the gold pass puts the player at the maximum, and without it 0 leaves the bar at
    // its empty end.
    minimum = 100;
    maximum = 100 + RoyalPassConfigManager::GetBaseStorageBoost();
    current = gold ? maximum : 0;
  } else {
    current = RoyalPassManager::GetBoostMultiplier(boostType);
    maximum = RoyalPassConfigManager::GetBaseBoost(boostType);
    // The maximum adds every reward of this type on both tracks to the base, claimed or not. A
    // base of 10 with matching rewards of 5 and 15 gives 30.
    for (const SeasonQuestData& quest : RoyalPassConfigManager::GetQuests())
      for (const SeasonQuestRewardData& reward :
           {RoyalPassConfigManager::GetFreeReward(quest), RoyalPassConfigManager::GetRoyalReward(quest)})
        if (reward.Type == boostType) maximum += reward.Amount;
  }
  const std::size_t count = LabelBoostPercent.size();
  // One label would make the step divide by zero. The step is a whole number, so the last label
  // takes the maximum itself: 0 to 50 over four labels has a step of 16 and shows 0, 16, 32 and
  // 50.
  if (count >= 2) {
    const std::int32_t step = (maximum - minimum) / static_cast<std::int32_t>(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t value = i == 0           ? minimum
                                 : i == count - 1 ? maximum
                                                  : minimum + static_cast<std::int32_t>(i) * step;
      SetText(LabelBoostPercent[i], SeasonUIHelper::FormatBoostValue(boostType, value));
    }
  }
  // An empty scale (no boost of the type this season) shows an empty bar.
  const float share = maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
  // Maps the share onto the part of the image between the paddings. With 0.313 at each end, a
  // share of 0 fills 0.313, one half fills 0.5 and 1 fills 0.687.
  _fill = ProgressBarPadding + share * (1.0f - 2.0f * ProgressBarPadding);
  const auto bar = [this](const platform::Handle<platform::Image>& image, bool own) {
    if (platform::Image* i = image.Get()) {
      i->SetFillAmount(_fill);
      i->gameObject().SetActive(own);
    }
  };
  bar(ProgressBarSpeed, boostType == RT::SpeedBoost);
  bar(ProgressBarEnergy, boostType == RT::EnergyBoost);
  bar(ProgressBarStorage, boostType == RT::StorageBoost);
  const char* name = boostType == RT::SpeedBoost    ? "Script/Season_Tooltip_Speedboost"
                     : boostType == RT::EnergyBoost ? "Script/Season_Tooltip_Chaliceboost"
                                                    : "Script/Season_Tooltip_Doublestorage";
  const char* description = boostType == RT::SpeedBoost    ? "Script/Season_Tooltip_Speeddesc"
                            : boostType == RT::EnergyBoost ? "Script/Season_Tooltip_Compassdesc"
                                                           : "Script/Season_Tooltip_Storagedesc";
  SetText(LabelBoostName, Localised(UI, name));
  SetText(LabelDescription, Localised(UI, description));
  // Storage without the gold pass has a current value of 0, which would read "x0"; raised to the
  // minimum of 100 it reads "x1". The bar above keeps the 0.
  if (Component_UGUI_SeasonBoostToggler* toggler = BoostToggler.Get())
    toggler->Show(boostType, boostType == RT::StorageBoost ? std::max(minimum, current) : current);
  UIUtils::SafeSetActive(ContentGoldPassActive, gold);
  UIUtils::SafeSetActive(ContentGoldPassInactive, !gold);
  UGUITooltip::Show(position, {0.0f, -50.0f}, anchor);
}

void Component_UGUI_BoostInfoTooltip::OnClickGoldPass() {
  Hide();
  if (UI.closeAllDialogs) UI.closeAllDialogs();
  // Comes after closeAllDialogs, which would otherwise take the purchase dialog down with the
  // rest.
  if (UI.showDialog) UI.showDialog(ModalDialogDefinition::Create("ModalSeasonPurchase"), PopupAdditionMode::STACK);
}

void Component_UGUI_BoostRewardTooltip::Show(RT type, const std::string& templateName, const std::string& title,
                                             const std::string& body, const std::string& from, const std::string& to,
                                             bool gold, std::int32_t amount) {
  UIUtils::SafeSetActive(GoldPassObjects, gold);
  if (RoyalPassQuestRewardItem* item = RewardItem.Get()) item->Show(type, gold, templateName, amount);
  SetText(LabelTitle, title);
  SetText(LabelDescription, body);
  SetText(LabelAmountFrom, from);
  SetText(LabelAmountTo, to);
  // The flag tells the reward's track, not what the player owns, so the note needs both a gold
  // reward and a player without the pass.
  UIUtils::SafeSetActive(ContainerRequiresGoldPass, gold && !RoyalPassManager::HasGoldPass());
  UGUITooltip::Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, RectTransformPresets::MiddleCenter);
}

void Component_UGUI_ItemRewardTooltip::Show(const std::string& templateName, const std::string& title,
                                            const std::string& subtext, const std::string& body, bool isGold, RT type,
                                            std::int32_t amount) {
  UIUtils::SafeSetActive(GoldPassObjects, isGold);
  SetText(LabelTitle, title);
  SetText(LabelDescription, body);
  UIUtils::SafeSetActive(ContainerRequiresGoldPass, isGold && !RoyalPassManager::HasGoldPass());
  // The same three types as in SeasonUIHelper::IsResourceRewardType; a change to one has to reach
  // the other.
  const bool resource = type == RT::Coin || type == RT::Stone || type == RT::Gem;
  if (platform::TextLabel* level = LabelLevel.Get()) {
    level->gameObject().SetActive(!resource);
    if (!resource) level->SetText(subtext);
  }
  if (RoyalPassQuestRewardItem* item = RewardItem.Get()) item->Show(type, isGold, templateName, amount);
  UGUITooltip::Show({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, RectTransformPresets::MiddleCenter);
}

// Show does not touch the colour, so one set here stays for later rewards until the next call.
void Component_UGUI_ItemRewardTooltip::SetSubtextColor(const platform::Color& color) {
  if (platform::TextLabel* level = LabelLevel.Get()) level->SetColor(color);
}

void Component_UGUI_ItemRewardTooltip::OnCloseClicked() {
  if (UI.uiEvent) UI.uiEvent("SeasonReward", "Close");
  Hide();
}

}  // namespace ashvale
