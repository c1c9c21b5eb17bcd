/*
 * Fills the reward-claimed dialogs from their definitions and times them against one real-time
 * clock. InitFromDefinition writes the texts and ends in StartEntering, Update starts the pop-in
 * once the pause is over, and Entered then lets taps and the count through.
 * _closeAnimationStarted, shared by the base and its dialogs, marks the closing step as begun so
 * that it runs once per showing. The resource and boost dialog counts in Update and hides itself;
 * the camp object and portrait dialogs hide when the icon's flight ends.
 */
#include "features/royal_pass/ui/ModalRoyalPassRewardClaimed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/TextFormat.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using RT = SeasonQuestRewardType;

// The pause before the content pops in.
constexpr double kEnterDelay = 0.5;
// The amount's pulse at the start and the end of the count, and the wait after it before closing.
constexpr double kPulse = 0.1;
constexpr double kCloseDelay = 1.0;

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

void SetScale(const platform::Handle<platform::GameObject>& object, float scale) {
  if (platform::GameObject* o = object.Get()) o->transform().SetLocalScale({scale, scale, scale});
}

// Anything but coin or stone comes out as Premium, boosts included, so the caller checks
// IsResource first.
CurrencyID CurrencyOf(RT type) {
  return type == RT::Coin ? CurrencyID::Emblems : type == RT::Stone ? CurrencyID::Stone : CurrencyID::Premium;
}

}  // namespace

double SeasonClaimedDialog::Now() const { return engine().clock().realtimeSinceStartup(); }

// The start time is infinite until the pop-in begins, which keeps this false through the pause. A
// pop-in begun at 10.0 with the default 0.5 seconds counts as entered just after 10.5.
bool SeasonClaimedDialog::Entered() const { return Now() > _enterAnimationStartTime + EnterAnimationDuration; }

void SeasonClaimedDialog::EnterAnimation() {
  platform::GameObject* all = ContainerAll.Get();
  if (all) {
    (void)platform::Tweening::Kill(*all);
    all->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  }
  _enterAnimationStartTime = Now();
  if (all) (void)platform::Tweening::Scale(*all, platform::Vector3::One(), EnterAnimationDuration, platform::Ease::OutBack);
}

void SeasonClaimedDialog::StartEntering(const std::string& iconPrefab) {
  // A dialog shown again still holds the last showing's start time; infinity shuts out taps until
  // the new pop-in.
  _enterAnimationStartTime = std::numeric_limits<double>::infinity();
  _closeAnimationStarted = false;
  SetScale(ContainerAll, 0.01f);
  if (Component_UGUI_DrawnObjectIcon* icon = IconReward.Get(); icon && !iconPrefab.empty())
    (void)icon->CreateLayeredObject(iconPrefab, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  _enterDue = Now() + kEnterDelay;
}

void SeasonClaimedDialog::Update() {
  // The pop-in after the pause.
  if (!_enterDue || Now() < *_enterDue) return;
  // Cleared so that the pop-in starts once; the due time stays in the past on every later update.
  _enterDue.reset();
  EnterAnimation();
  _closeAnimationStarted = false;
}

bool ModalRoyalPassRewardClaimed::IsResource(RT type) { return type == RT::Coin || type == RT::Stone || type == RT::Gem; }

void ModalRoyalPassRewardClaimed::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* claimed = dynamic_cast<const ModalRoyalpassRewardClaimedDefinition*>(definition.get());
  // Set at each filling, so a right definition after a wrong one makes the dialog usable again.
  // Show and Update both read it.
  _refused = !claimed;
  if (!claimed) {
    if (UI.logError) UI.logError("[Season] the reward-claimed dialog was given another dialog's definition");
    return;
  }
  SetText(LabelTitle, claimed->Title);
  SetText(LabelRarity, claimed->Rarity);
  SetText(LabelDescription, claimed->Description);
  _rewardType = claimed->RewardType;
  _resourceAmount = claimed->AnimateResourceAmountFrom;
  _resourceGain = claimed->Amount;
  _fillStart.reset();
  if (RoyalPassRewardIconToggler* toggler = RewardToggler.Get()) toggler->Show(_rewardType, -1);
  if (IsResource(_rewardType)) {
    UIUtils::SafeSetActive(ContainerButton, false);
    const bool boosted = RoyalPassManager::HasGoldPass() && (_rewardType == RT::Coin || _rewardType == RT::Stone);
    UIUtils::SafeSetActive(GoldPassBoostContainer, boosted);
    // Without a currencyCap service the cap shows as 0; it is only displayed and does not limit
    // the count.
    _resourceCap = static_cast<std::int32_t>(UI.currencyCap ? UI.currencyCap(CurrencyOf(_rewardType)) : 0);
  } else {
    UIUtils::SafeSetActive(GoldPassBoostContainer, false);
  }
  if (Component_UGUI_DrawnObjectIcon* icon = IconReward.Get()) icon->transform().SetLocalScale(platform::Vector3::One());
  StartEntering(claimed->IconPrefab);
}

void ModalRoyalPassRewardClaimed::Show() {
  UGUI_ModalDialog::Show();
  if (_refused) Hide();
}

void ModalRoyalPassRewardClaimed::Update() {
  SeasonClaimedDialog::Update();
  if (!Definition() || _refused) return;
  const double now = Now();
  if (_fillStart) {
    // The count: the gain moves into the shown amount over the fill's duration.
    const double elapsed = now - *_fillStart;
    // A fill duration of 0 or less counts as finished at once, which also avoids the division.
    const double fraction = FillProgressBarDuration > 0.0f ? std::clamp(elapsed / FillProgressBarDuration, 0.0, 1.0) : 1.0;
    // A gain of 250 on top of 1000, halfway through: 125 counted, 125 left, 1125 shown. Each
    // update works from the stored start values, so uneven frames add no drift, and at fraction 1
    // the whole gain has moved.
    const auto counted = static_cast<std::int32_t>(std::floor(fraction * _fillGain));
    _resourceGain = _fillGain - counted;
    _resourceAmount = _fillFrom + counted;
    const bool pulsing = elapsed < kPulse || (elapsed >= FillProgressBarDuration && elapsed < FillProgressBarDuration + kPulse);
    SetScale(ContainerAmount, pulsing ? 1.2f : 1.0f);
    if (elapsed >= FillProgressBarDuration + kCloseDelay) {
      _fillStart.reset();
      Hide();
      return;
    }
  }
  // FillProgressBar raises the closing flag, so a resource passes this once and a boost's button
  // does not come back after the tap.
  const bool ready = Entered() && !_closeAnimationStarted;
  if (IsResource(_rewardType)) {
    if (ready) FillProgressBar();
    SetText(LabelAmount, TextFormat::Format("{0:n0} / {1:n0}", _resourceAmount, _resourceCap));
  } else {
    if (ready)
      if (platform::GameObject* button = ContainerButton.Get(); button && !button->activeSelf()) button->SetActive(true);
    SetText(LabelAmount, std::to_string(_resourceAmount) + "%");
  }
}

void ModalRoyalPassRewardClaimed::OnTapped() {
  if (!Entered() || _closeAnimationStarted) return;
  UIUtils::SafeSetActive(ContainerButton, false);
  FillProgressBar();
}

void ModalRoyalPassRewardClaimed::FillProgressBar() {
  if (_closeAnimationStarted) return;
  _closeAnimationStarted = true;
  // The count needs these copies because Update overwrites _resourceGain and _resourceAmount while
  // it runs.
  _fillGain = _resourceGain;
  _fillFrom = _resourceAmount;
  _fillStart = Now();
}

// The flight leaves the icon shrunk to nothing at the garden. Its tweens are killed before scale
// and position are restored, or they could move it again; with no earlier flight there is no
// stored position and the icon stays where it is.
void Component_UGUI_ModalSeasonCampObjectClaimed::ResetIcon() {
  if (Component_UGUI_DrawnObjectIcon* icon = IconReward.Get()) {
    (void)platform::Tweening::Kill(icon->gameObject());
    icon->transform().SetLocalScale(platform::Vector3::One());
    if (_properIconPosition) icon->transform().SetPosition(*_properIconPosition);
  }
}

void Component_UGUI_ModalSeasonCampObjectClaimed::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* claimed = dynamic_cast<const CampObjectClaimedDefinition*>(definition.get());
  if (!claimed) {
    if (UI.logError) UI.logError("[Season] the camp object dialog was given another dialog's definition");
    return;
  }
  SetText(LabelTitle, claimed->Title);
  SetText(LabelRarity, claimed->Rarity);
  if (platform::TextLabel* rarity = LabelRarity.Get()) rarity->SetColor(claimed->RarityColor);
  SetText(LabelDescription, claimed->Description);
  SetText(Count, claimed->Count);
  ResetIcon();
  UIUtils::SafeSetActive(ArcadiaBadgeRoot, claimed->IsArcadiaReward);
  const std::string key = claimed->IsArcadiaReward ? MOVE_TO_ARCADIA_LOC_KEY : MOVE_TO_CAMP_LOC_KEY;
  SetText(MoveToCampButtonLabel, UI.localise ? UI.localise(key) : std::string());
  StartEntering(claimed->IconPrefab);
}

void Component_UGUI_ModalSeasonPortraitClaimed::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // Goes straight to the shared base: the camp object's version casts to
  // CampObjectClaimedDefinition and would turn a portrait's definition down.
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* claimed = dynamic_cast<const PortraitClaimedDefinition*>(definition.get());
  if (!claimed) {
    if (UI.logError) UI.logError("[Season] the portrait dialog was given another dialog's definition");
    return;
  }
  SetText(LabelTitle, claimed->Title);
  SetText(LabelRarity, claimed->Rarity);
  ResetIcon();
  StartEntering(claimed->IconPrefab);
}

void Component_UGUI_ModalSeasonCampObjectClaimed::OnTapped() {
  if (!Entered() || _closeAnimationStarted) return;
  MoveRewardToGarden();
}

void Component_UGUI_ModalSeasonCampObjectClaimed::MoveRewardToGarden() {
  // Raised before the tweens start, so OnTapped drops a second tap during the flight.
  _closeAnimationStarted = true;
  Component_UGUI_DrawnObjectIcon* icon = IconReward.Get();
  platform::GameObject* garden = IconGarden.Get();
  if (!icon || !garden) {
    Hide();
    return;
  }
  _properIconPosition = icon->transform().position();
  platform::GameObject& iconObject = icon->gameObject();
  (void)platform::Tweening::Scale(iconObject, platform::Vector3{0.0f, 0.0f, 0.0f}, MoveToGardenDuration, platform::Ease::Linear);
  // The dialog may be gone when the flight ends, so the callback asks this handle before it calls
  // Hide.
  const platform::Handle<platform::GameObject> self = OwnObject();
  auto move = platform::Tweening::MoveTo(iconObject, garden->transform().position(), MoveToGardenDuration);
  if (move) {
    move->SetOnComplete([this, self] {
      if (self.Get()) Hide();
    });
  } else {
    // No tween means no completion callback, so the dialog closes here.
    Hide();
  }
}

}  // namespace ashvale
