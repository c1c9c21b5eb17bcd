/*
 * Drives the shrine screen from two levels, the one for the present wish count and the one for the
 * count last checked. Opening compares them to decide which slots unlock at once and which
 * animate, and where the bar, the scroll and the chest's size start. Slots receive this screen as
 * their delegate and report back by index. Update advances the screen's own clock, which moves the
 * scroll, runs delayed steps and refreshes the countdown. Outside services come from
 * DragonShrineUI::Installed() and are tested before each call, as a service may not be set.
 */
#include "features/dragon_shrine_ui/DragonShrineModal.h"

#include <algorithm>

#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "features/daily/DragonShrineManager.h"
#include "features/dragon_shrine_ui/DragonShrineRewardPopup.h"
#include "features/dragon_shrine_ui/DragonShrineUIServices.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale {
namespace {

// Divides both the bar's share and the scroll position, so a level takes up the same fraction of
// each.
constexpr std::int32_t kRewardCount = DragonShrineManager::DRAGON_SHRINE_REWARD_COUNT;

// Without a localiser the key itself is returned, so a label shows its key instead of staying
// blank.
std::string Term(const std::string& term) {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  return ui.localise ? ui.localise(term) : term;
}

void UIEvent(const char* button) {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (ui.uiEvent) ui.uiEvent("dragon_shrine_screen", button);
}

// Missing progress counts as level 0, the same as a track with nothing unlocked, so callers need
// no separate case.
std::int32_t LevelOf(const DragonShrineManager& manager, std::int32_t wishes) {
  const auto progress = manager.GetDragonShrineProgress(wishes);
  return progress ? progress->Level : 0;
}

}  // namespace

// Looked up afresh on each call and null when no manager is provided, so callers have to test the
// result.
DragonShrineManager* DragonShrineModal::Manager() const {
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  return ui.manager ? ui.manager() : nullptr;
}

// The due time is on the screen's clock, which moves only in Update: a step never runs inside this
// call, and it waits as long as the screen is not updated.
void DragonShrineModal::After(double seconds, std::function<void()> step) {
  m_pending.push_back({m_time + seconds, std::move(step)});
}

void DragonShrineModal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Steps left from an earlier showing were timed on the old clock. With the clock back at zero
  // they would fire late and act on the newly filled slots.
  m_pending.clear();
  m_time = 0.0;
  DragonShrineManager* manager = Manager();
  if (!manager) {
    Hide();
    return;
  }
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  // Both levels are read before the manager is told to update its last-checked count further down;
  // their difference is what selects the animations.
  const std::int32_t current = LevelOf(*manager, manager->WishCount());
  const std::int32_t lastSeen = LevelOf(*manager, manager->WishCountSinceLastChecked());
  InitRewards();
  SetWishRewardProgress(current, lastSeen);
  SetWishProgressBar();
  StartScroll(lastSeen, current);
  UpdateButtonsAndInfoForState(RewardViewState::Current);
  m_timerRuns = true;
  // A next update at 0 is already due, so the call below fills in the countdown at once instead of
  // a second later.
  m_nextTimerUpdate = 0.0;
  UpdateTimer();
  SetShrineSprite();
  UIUtils::SafeSetText(Button_GemsCostText, std::to_string(manager->DragonShrineChestPrice()));
  const bool inCamp = ui.inCamp && ui.inCamp();
  // Paying needs at least one unlocked reward and the player in camp. The description depends on
  // the reward alone, so outside the camp it stays visible and tells the player to go there.
  if (platform::Selectable* pay = Button_PayGems.Get()) pay->SetInteractable(current >= 1 && inCamp);
  UIUtils::SafeSetActive(Button_PayGemsTextDescription, current > 0);
  UIUtils::SafeSetText(Button_PayGemsTextDescription, Term(inCamp ? "Dialogs/Shrine_New_OpenCTA" : "Script/Den_VisitCamp"));
  // Uses the level last seen: with nine slots the glow is on from the start only if level 8 was
  // seen before. A track filled since then gets it from RewardTweenCallback when the last slot
  // reports.
  const bool full = static_cast<std::int32_t>(Rewards_RewardList.size()) == lastSeen + 1;
  UIUtils::SafeSetActive(Shrine_Ray, full);
  UIUtils::SafeSetActive(Shrine_Sparkle, full);
  // Starts at the size for the rewards already seen, 1.2 for four of them; RewardTweenCallback
  // then adds the growth for each new one.
  SetShrineScale(1.0f + 0.05f * static_cast<float>(lastSeen));
  // Has to follow SetWishProgressBar, which reads the last-checked count itself as the bar's
  // starting point.
  manager->UpdateCurrentDragonShrineWishCountSinceLastChecked();
  manager->SetShowHUDFullNotification(false);
  manager->SendFunnelEvent("open", 0);
  // The tutorial is marked as seen only when its object exists, so a layout without it does not
  // use up the one showing.
  if (current > 0 && !manager->HasSeenDragonShrinePurchaseTutorial() && FTUE_Purchase.Get()) {
    UIUtils::SafeSetActive(FTUE_Purchase, true);
    manager->SetHasSeenDragonShrinePurchaseTutorial(true);
  }
  if (!manager->HasSeenDragonShrineTimerTutorial() && manager->IsWaitingForChestToExpire() && FTUE_Timer.Get()) {
    UIUtils::SafeSetActive(FTUE_Timer, true);
    manager->SetHasSeenDragonShrineTimerTutorial(true);
  }
}

void DragonShrineModal::InitRewards() {
  DragonShrineManager* manager = Manager();
  if (!manager) return;
  // Stands in for a list the manager does not have. Its size of zero then makes the slot count
  // zero.
  static const EventRewardList kNone;
  const EventRewardList& rewards = manager->CurrentRewardList() ? *manager->CurrentRewardList() : kNone;
  const EventRewardList& previews = manager->PreviewRewardList() ? *manager->PreviewRewardList() : kNone;
  // The loop indexes all three lists with one counter, so the shortest sets the limit: nine slots,
  // nine rewards and eight previews fill eight slots.
  const std::size_t slots = std::min({Rewards_RewardList.size(), rewards.size(), previews.size()});
  // The slots never outnumber the lists: the extra slots are left as they are.
  if (Rewards_RewardList.size() > slots) {
    const DragonShrineUI& ui = DragonShrineUI::Installed();
    if (ui.logError)
      ui.logError("[DragonShrine] The screen has " + std::to_string(Rewards_RewardList.size()) + " reward slots but the track " +
                  std::to_string(std::min(rewards.size(), previews.size())) + " rewards; the extra slots stay empty");
  }
  for (std::size_t i = 0; i < slots; ++i) {
    DragonShrineRewardSlot* slot = Rewards_RewardList[i].Get();
    if (!slot) continue;
    const std::string current = rewards[i].first.value_or(std::string());
    slot->InitRewardData(current, rewards[i].second, previews[i].first.value_or(std::string()), previews[i].second,
                         static_cast<std::int32_t>(i), manager->CheckIfDecisionEgg(current), this);
  }
}

void DragonShrineModal::SetWishRewardProgress(std::int32_t current, std::int32_t lastSeen) {
  const auto count = static_cast<std::int32_t>(Rewards_RewardList.size());
  platform::GameObject* chest = Shrine_DrawnObject.Get() ? &Shrine_DrawnObject.Get()->gameObject() : nullptr;
  for (std::int32_t i = 0; i < std::min(current, count); ++i) {
    DragonShrineRewardSlot* slot = Rewards_RewardList[static_cast<std::size_t>(i)].Get();
    if (!slot) continue;
    if (i < lastSeen)
      slot->UnlockRewardWithoutAnim();
    else
      slot->UnlockRewardWithAnim(chest, Rewards_RewardTweenDuration, Rewards_RewardTweenStartDelay,
                                 Rewards_RewardTweenSequenceDelay * static_cast<float>(i - lastSeen));
  }
  // Every reward before the last unlocked: the completion bonus slot too, a second after its turn.
  if (count > 0 && count == current + 1) {
    // With nine slots this is reached at level 8. If level 6 was last seen, slots 6 and 7 get
    // sequence delays 0 and 0.4, and this one 0.8 on top of its longer start delay.
    DragonShrineRewardSlot* last = Rewards_RewardList.back().Get();
    if (!last) return;
    if (lastSeen < current)
      last->UnlockRewardWithAnim(chest, Rewards_RewardTweenDuration, Rewards_RewardTweenStartDelay + 1.0f,
                                 Rewards_RewardTweenSequenceDelay * static_cast<float>(current - lastSeen));
    else
      last->UnlockRewardWithoutAnim();
  }
}

void DragonShrineModal::SetWishProgressBar() {
  DragonShrineManager* manager = Manager();
  ProgressBar* bar = Rewards_EventPointsProgressBar.Get();
  if (!manager || !bar) return;
  const auto p = manager->GetDragonShrineProgress(manager->WishCount());
  const auto q = manager->GetDragonShrineProgress(manager->WishCountSinceLastChecked());
  if (!p || !q) return;
  bar->gameObject().SetActive(true);
  const std::int32_t a = std::min(p->Level, 8);
  const std::int32_t b = std::min(q->Level, 8);
  // The zero test comes first because the division relies on it. 9 of 10 wishes does not give 1,
  // 10 of 10 does.
  const bool fulfilled = p->WishesRequireInCurrentTier != 0 && p->ProgressInCurrentTier / p->WishesRequireInCurrentTier == 1;
  const std::string text = fulfilled ? Term("Dialogs/SB_SR_Fulfilled")
                                     : Term("Dialogs/Shrine_WishesNeeded") + std::to_string(p->ProgressInCurrentTier) + "/" +
                                           std::to_string(p->WishesRequireInCurrentTier);
  // Turns a level and the progress inside it into a fraction of the whole track. With nine
  // rewards, level 3 and 5 of 10 wishes give 3.5 / 9, about 0.39. A tier that requires no wishes
  // adds nothing beyond its level.
  const auto share = [](const DragonShrineRewardProgress& progress, std::int32_t level) {
    const float within = progress.WishesRequireInCurrentTier == 0
                             ? 0.0f
                             : static_cast<float>(progress.ProgressInCurrentTier) /
                                   static_cast<float>(progress.WishesRequireInCurrentTier);
    return (within + static_cast<float>(level)) / static_cast<float>(kRewardCount);
  };
  bar->SetWithAnimationFromPoint(share(*q, b), share(*p, a), text, Rewards_ProgressBarTweenDuration);
}

// The position is stored even without a scroll view, because StartScroll begins its tween from it
// and Update compares it with the sparkle threshold.
void DragonShrineModal::SetScroll(float position) {
  m_scrollPosition = position;
  if (platform::ScrollRect* scroll = Rewards_ScrollView.Get()) scroll->SetHorizontalNormalizedPosition(position);
}

// Stops a running scroll and jumps to the last seen level; the tween is set up only when levels
// were gained since.
void DragonShrineModal::StartScroll(std::int32_t lastSeen, std::int32_t current) {
  m_scrollStart = -1.0;
  SetScroll(static_cast<float>(lastSeen) / static_cast<float>(kRewardCount));
  if (lastSeen >= current) return;
  m_scrollFrom = m_scrollPosition;
  m_scrollTo = static_cast<float>(current) / static_cast<float>(kRewardCount);
  // The speed field works as seconds per level: three new levels at 0.3 take 0.9 seconds.
  m_scrollLength = static_cast<double>(Rewards_ScrollTweenSpeed) * static_cast<double>(current - lastSeen);
  m_scrollStart = m_time + Rewards_ScrollTweenDelay;
}

void DragonShrineModal::Update() {
  m_time += engine().clock().deltaTime();
  // A negative start means that no scroll is running.
  if (m_scrollStart >= 0.0 && m_time >= m_scrollStart) {
    // A length of zero or less ends the scroll at once instead of dividing by it. The cap at 1
    // makes the last frame land exactly on the target.
    const double t = m_scrollLength > 0.0 ? std::min(1.0, (m_time - m_scrollStart) / m_scrollLength) : 1.0;
    SetScroll(m_scrollFrom + (m_scrollTo - m_scrollFrom) * static_cast<float>(t));
    if (t >= 1.0) m_scrollStart = -1.0;
  }
  UIUtils::SafeSetActive(Rewards_CompletionBonusSparkles, m_scrollPosition >= mEnableCompletionBonusThreshold);
  // Steps that come due run in the order they were asked for; a step may ask for more.
  for (std::size_t i = 0; i < m_pending.size();) {
    // The index moves on only past steps that are not yet due; after an erase the next step has
    // slid into the same place.
    if (m_pending[i].at > m_time) {
      ++i;
      continue;
    }
    // The step is moved out and erased before it runs, since it may call After, and growing the
    // vector would invalidate a reference into it.
    std::function<void()> step = std::move(m_pending[i].step);
    m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
    if (step) step();
  }
  UpdateTimer();
}

// Called every frame, but does its work at most once a second.
void DragonShrineModal::UpdateTimer() {
  if (!m_timerRuns || m_time < m_nextTimerUpdate) return;
  m_nextTimerUpdate = m_time + 1.0;
  DragonShrineManager* manager = Manager();
  // Once the wait is over the countdown stays off until InitFromDefinition starts it again.
  if (!manager || !manager->IsWaitingForChestToExpire()) {
    m_timerRuns = false;
    return;
  }
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  const std::int64_t left = manager->TimeOfChestExpiring() - (ui.now ? ui.now() : 0);
  UIUtils::SafeSetText(Header_TimerText, ui.formatRemaining ? ui.formatRemaining(left) : std::to_string(left));
}

// The x axis can stand for all three because the code here scales the chest evenly. Zero means
// that there is no container.
float DragonShrineModal::ShrineScale() const {
  const platform::GameObject* container = Shrine_Container.Get();
  return container ? container->transform().localScale().x : 0.0f;
}

// A tween still running would overwrite the new scale on its next step, so it is killed first.
void DragonShrineModal::SetShrineScale(float scale) {
  if (platform::GameObject* container = Shrine_Container.Get()) {
    (void)platform::Tweening::Kill(*container);
    container->transform().SetLocalScale({scale, scale, scale});
  }
}

// Index 3 makes the chest swell to 1.4 in 0.3 seconds and settle at 1.2 in another 0.2. Slots
// start 0.4 seconds apart by default, so the next landing can come during the settling; killing
// the old tween lets the new swell take over from there.
void DragonShrineModal::RewardTweenCallback(std::int32_t index) {
  const bool full = static_cast<std::int32_t>(Rewards_RewardList.size()) == index + 1;
  if (full) {
    UIUtils::SafeSetActive(Shrine_Ray, true);
    UIUtils::SafeSetActive(Shrine_Sparkle, true);
  }
  platform::GameObject* container = Shrine_Container.Get();
  if (!container) return;
  // The chest grows by 0.05 a reward, with a short swell above its new size.
  const float s = 1.0f + 0.05f * static_cast<float>(index + 1);
  (void)platform::Tweening::Kill(*container);
  (void)platform::Tweening::Scale(*container, {s + 0.2f, s + 0.2f, s + 0.2f}, 0.3f, platform::Ease::Linear);
  // The step runs later, when the container may be gone; the handle lets it find that out, which a
  // raw pointer could not.
  const platform::Handle<platform::GameObject> held(container);
  After(0.3, [held, s] {
    if (platform::GameObject* grown = held.Get()) {
      (void)platform::Tweening::Kill(*grown);
      (void)platform::Tweening::Scale(*grown, {s, s, s}, 0.2f, platform::Ease::Linear);
    }
  });
}

// Tier, index and number unlocked together form the cache key: tier 1, index 3 and two unlocked
// give "Dragon_Shrine 1, 3, 2". A change in one of them asks for a new offer.
void DragonShrineModal::OnDecisionEggPicked(std::int32_t index) {
  DragonShrineManager* manager = Manager();
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (!manager || !ui.chooseDecisionEgg || index < 0 || static_cast<std::size_t>(index) >= Rewards_RewardList.size()) return;
  const DragonShrineRewardSlot* slot = Rewards_RewardList[static_cast<std::size_t>(index)].Get();
  if (!slot) return;
  // The eggs offered for this place of the track stay the same when the screen opens again.
  const std::string cacheId = "Dragon_Shrine " + std::to_string(manager->CurrentShrineTier()) + ", " + std::to_string(index) +
                              ", " + std::to_string(manager->NumberUnlockedThisTier());
  // Captures just the index and looks the manager up again, so the choice does not depend on this
  // screen still existing. An empty choice leaves the reward as it was.
  ui.chooseDecisionEgg(slot->CurrentTemplate(), cacheId, [index](const std::string& chosen) {
    const DragonShrineUI& services = DragonShrineUI::Installed();
    DragonShrineManager* shrine = services.manager ? services.manager() : nullptr;
    if (shrine && !chosen.empty()) shrine->ReplaceCurrentRewardAtIndex(static_cast<std::size_t>(index), chosen);
  });
}

void DragonShrineModal::ShowRewardInfo(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Rewards_RewardList.size()) return;
  const DragonShrineRewardSlot* slot = Rewards_RewardList[static_cast<std::size_t>(index)].Get();
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (!slot || !ui.definitionOf) return;
  const auto current = ui.definitionOf(slot->CurrentTemplate());
  const auto preview = ui.definitionOf(slot->PreviewTemplate());
  // Both rewards are handed to the popup either way; the side the slot is showing only sets this
  // flag.
  const bool showPreview = slot->ViewState() == RewardViewState::Preview;
  (void)TooltipManager::ShowFeatureTooltip<DragonShrineRewardPopup>(
      DragonShrineRewardPopup::kTemplateName, [&](DragonShrineRewardPopup& popup) {
        popup.Show(current, slot->CurrentAmount(), preview, slot->PreviewAmount(), showPreview);
      });
}

void DragonShrineModal::ShowBonusInfo() {
  DragonShrineManager* manager = Manager();
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  // The completion bonus sits in the last slot, so the list must not be empty before back() is
  // called.
  if (!manager || !ui.definitionOf || Rewards_RewardList.empty() || !Rewards_RewardList.back().Get()) return;
  const auto bonus = ui.definitionOf(Rewards_RewardList.back().Get()->CurrentTemplate());
  const std::vector<std::string> names = manager->GetCompletionBonusPreview();
  (void)TooltipManager::ShowFeatureTooltip<DragonShrineRewardPopup>(
      DragonShrineRewardPopup::kTemplateName,
      [&](DragonShrineRewardPopup& popup) { popup.ShowCompletionBonus(names, bonus); });
}

void DragonShrineModal::UpdateButtonsAndInfoForState(RewardViewState state) {
  DragonShrineManager* manager = Manager();
  if (!manager) return;
  // All four go off first, then at most one comes back on, so no button from the earlier state
  // stays visible.
  for (const auto* button : {&Button_BlueUpgrade, &Button_GreenUpgrade, &Button_Confirm, &Button_Ok})
    UIUtils::SafeSetActive(*button, false);
  const bool reached = manager->ReachedDragonPowerForNextLevel();
  if (state == RewardViewState::Preview) {
    UIUtils::SafeSetActive(Header_PreviewNewsContainer, true);
    UIUtils::SafeSetActive(Header_CurrentNewsContainer, false);
    const DragonShrineUI& ui = DragonShrineUI::Installed();
    if (ProgressBar* bar = Header_PreviewDragonPowerProgressBar.Get())
      bar->Set(ui.campDragonPower ? ui.campDragonPower() : 0, manager->DragonPowerRequiredForNextLevel(), "");
    UIUtils::SafeSetActive(reached ? Button_Confirm : Button_Ok, true);
    UIUtils::SafeSetText(Header_PreviewInfoText,
                         Term(reached ? "Dialogs/Shrine_Dialog_Promo_Upgrade_Ready" : "Dialogs/QuickEvents_ComingSoon_cta"));
    return;
  }
  UIUtils::SafeSetActive(Header_CurrentNewsContainer, true);
  UIUtils::SafeSetActive(Header_PreviewNewsContainer, false);
  // Green means the camp has the dragon power for the next level, blue that it has not. The button
  // does not depend on the chest timer, so it can show while the text below gives the timer's
  // reminder.
  if (!manager->IsMaxTier() && manager->IsUpgradeAvailable()) UIUtils::SafeSetActive(reached ? Button_GreenUpgrade : Button_BlueUpgrade, true);
  // The blocked text is the default, and the order below is a priority: a running chest timer wins
  // over a ready upgrade, and that over the highest tier.
  const char* term = "Dialogs/Shrine_New_Upgrade_Blocked";
  if (manager->IsWaitingForChestToExpire()) {
    term = "Dialogs/Shrine_New_HelpAndFTUE_OpenReminder";
    UIUtils::SafeSetActive(Header_TimerContainer, true);
  } else if (manager->IsUpgradeAvailable() && reached) {
    term = "Dialogs/Shrine_InfoPopop_UpgradeText";
  } else if (manager->IsMaxTier()) {
    term = "Dialogs/Shrine_Upgrade_Max";
  }
  UIUtils::SafeSetText(Header_CurrentInfoText, Term(term));
}

// The buttons change at once while the slots flip in turn, the first after 0.1 seconds and the
// ninth after 0.9 by default. Switching back midway leaves the earlier flips queued, but each
// slot's newer flip comes due after its older one, so the last request decides the final state.
void DragonShrineModal::UpdateViewState(RewardViewState state) {
  for (std::size_t i = 0; i < Rewards_RewardList.size(); ++i) {
    const platform::Handle<DragonShrineRewardSlot> slot = Rewards_RewardList[i];
    After(static_cast<double>(Rewards_FlipAnimSequeneDelay) * static_cast<double>(i + 1), [slot, state] {
      if (DragonShrineRewardSlot* flipped = slot.Get()) flipped->SetRewardState(state);
    });
  }
  UpdateButtonsAndInfoForState(state);
}

void DragonShrineModal::SetShrineSprite() {
  DragonShrineManager* manager = Manager();
  if (!manager) return;
  // Tiers count from zero, so tier 0 is shown as level 1. The text is set before the icon checks
  // and appears even when the icon cannot be built.
  UIUtils::SafeSetText(Shrine_LevelText, std::to_string(manager->CurrentShrineTier() + 1));
  const std::string chest = manager->CurrentDragonShrineChestID();
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  // A missing chest definition leaves the icon empty.
  Component_UGUI_DrawnObjectIcon* icon = Shrine_DrawnObject.Get();
  if (!icon || !ui.definitionOf || !ui.definitionOf(chest)) return;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
  options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
  (void)icon->CreateLayeredObject(chest, options);
}

// Nothing is bought here: the overlay asks first, and its confirm callback leads to
// PayGemConfirmed.
void DragonShrineModal::PayGemsIsPressed() {
  DragonShrineManager* manager = Manager();
  Component_UGUI_ModalConfirmPurchase* overlay = Overlay_ModalConfirmPurchase.Get();
  if (!manager || !overlay) return;
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  // May be null; the overlay then gets an empty name and no chest.
  std::shared_ptr<const MatchObjectDefinition> chest =
      ui.definitionOf ? ui.definitionOf(manager->CurrentDragonShrineChestID()) : nullptr;
  // The callback holds a handle instead of this, so a confirmation that arrives after the screen
  // is gone does nothing.
  const platform::Handle<DragonShrineModal> self(this);
  overlay->InitFromDefinition(std::make_shared<Component_UGUI_ModalConfirmPurchase::ModalDefinition>(
      Term("Script/Dialog_ConfirmPurchase_Header"), chest ? chest->NameShort() : std::string(), CurrencyID::Premium,
      manager->DragonShrineChestPrice(), true, true, chest, false,
      [self] {
        if (DragonShrineModal* screen = self.Get()) screen->PayGemConfirmed();
      },
      nullptr, nullptr));
  overlay->Show();
  UIEvent("pay_with_gems");
}

// The screen closes and the event is sent whatever the chest call returns.
void DragonShrineModal::PayGemConfirmed() {
  Hide();
  DragonShrineManager* manager = Manager();
  if (manager) (void)manager->RewardDragonShrineChest();
  UIEvent("pay_with_gems_confirmed");
}

// Only switches the view to the next tier's rewards; the shrine itself changes in
// OnConfirmUpgradePressed.
void DragonShrineModal::OnUpgradePressed() {
  UpdateViewState(RewardViewState::Preview);
  UIEvent("upgrade");
}

void DragonShrineModal::OnCancelUpgradePressed() {
  UpdateViewState(RewardViewState::Current);
  UIEvent("upgrade_cancel");
}

void DragonShrineModal::OnConfirmUpgradePressed() {
  DragonShrineManager* manager = Manager();
  // When the upgrade does not go through, the preview stays as it is and no confirmed event is
  // sent.
  if (!manager || !manager->UpgradeDragonShrine()) return;
  // Comes after the upgrade because the level text and the chest are read from the manager's
  // current tier.
  SetShrineSprite();
  if (platform::GameObject* container = Shrine_Container.Get()) {
    // The present scale is kept as the target, so the growth from landed rewards survives the
    // punch: a chest at 1.2 jumps to 1.7 and springs back to 1.2 within a second.
    const platform::Vector3 at = container->transform().localScale();
    container->transform().SetLocalScale({at.x + 0.5f, at.y + 0.5f, at.z + 0.5f});
    (void)platform::Tweening::Scale(*container, at, 1.0f, platform::Ease::OutElastic);
  }
  // The slots need the new tier's rewards before UpgradeReward is called on them.
  InitRewards();
  for (const auto& slot : Rewards_RewardList)
    if (DragonShrineRewardSlot* shown = slot.Get()) shown->UpgradeReward();
  // Updates the buttons and texts alone; UpdateViewState would also queue a flip for every slot,
  // which have just been handled by UpgradeReward.
  UpdateButtonsAndInfoForState(RewardViewState::Current);
  UIEvent("upgrade_confirmed");
}

// The "close" funnel event belongs to this button; PayGemConfirmed hides the screen without
// sending it.
void DragonShrineModal::OnClosePressed() {
  Hide();
  if (DragonShrineManager* manager = Manager()) manager->SendFunnelEvent("close", 0);
  UIEvent("close");
}

// The press is reported even when no dialog service is there to open the info screen.
void DragonShrineModal::OnInfoButtonPressed() {
  UIEvent("info_button");
  const DragonShrineUI& ui = DragonShrineUI::Installed();
  if (ui.showDialog) ui.showDialog(ModalDialogDefinition::Create(DragonShrineManager::INFO_PREFAB_NAME));
}

}  // namespace ashvale
