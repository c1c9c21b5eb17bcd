/*
 * Runs the royal pass screen and the panel of its active quest. InitFromDefinition fills in texts,
 * boosts and art and leaves the rest to FinishInitFromDefinition on a later LateUpdate, which lays
 * out day markers and quest columns on one horizontal scale, sets the scroll position and may
 * highlight a claimable reward. Update then calls UpdateState once a second for both timers, the
 * switch from countdown to progress and the closing when the season ends. Hide stores the scroll
 * position in RoyalPassScreenMemory when that asks for it. The button handlers open dialogs and
 * report events through UI.
 */
#include "features/royal_pass/ui/ModalRoyalPass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DateTimeUtils.h"
#include "core/EventTimeSpanFormat.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "features/royal_pass/ui/RoyalPassScreenMemory.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "platform/engine/Engine.h"
#include "platform/ui/ScrollRect.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using RT = SeasonQuestRewardType;
constexpr const char* kScreen = "SeasonPass";
constexpr float kInfinity = RoyalPassScreenMemory::kInfinity;

std::string Localised(const RoyalPassUI& ui, const std::string& term) { return ui.localise ? ui.localise(term) : std::string(); }

// The quest's name with its target for "{#}"; "not found: '<term>'" without a translation.
std::string QuestText(const RoyalPassUI& ui, const std::string& term, std::int32_t target) {
  std::string text = Localised(ui, term);
  if (text.empty()) return "not found: '" + term + "'";
  const std::string value = std::to_string(target);
  // With a target of 25, "Win {#} levels" becomes "Win 25 levels". The search resumes behind the
  // inserted digits, so each placeholder is replaced once and the loop ends.
  for (std::size_t at = text.find("{#}"); at != std::string::npos; at = text.find("{#}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

// A null rect is accepted, so callers can pass the result of a failed lookup straight in; y keeps
// its value.
void SetX(platform::RectTransform* rect, float x) {
  if (!rect) return;
  platform::Vector2 position = rect->anchoredPosition();
  position.x = x;
  rect->SetAnchoredPosition(position);
}

void SetWidth(platform::RectTransform* rect, float width) {
  if (!rect) return;
  platform::Vector2 size = rect->sizeDelta();
  size.x = width;
  rect->SetSizeDelta(size);
}

platform::RectTransform* RectOf(platform::GameObject* object) {
  return object ? object->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// --- The active quest's panel

void Component_UGUI_SeasonPassQuestProgress::Start() {
  UIUtils::SafeSetActive(ContainerHasGoldPass, RoyalPassManager::HasGoldPass());
}

void Component_UGUI_SeasonPassQuestProgress::ShowCurrentQuestState() {
  const std::int32_t active = RoyalPassProgressManager::GetActiveQuestId();
  // This check comes first, so a finished season hides the panel, and neither a countdown nor an
  // error about a missing config can follow.
  if (RoyalPassProgressManager::DidCompleteAllQuests()) {
    ShowProgressComplete();
    return;
  }
  if (!RoyalPassManager::IsQuestUnlocked(active)) {
    ShowCountdown();
    return;
  }
  SeasonQuestData quest;
  if (!RoyalPassConfigManager::TryGetQuestConfig(active, quest)) {
    if (UI.logError) UI.logError("[Season] Failed to show current quest state UI: " + std::to_string(active));
    return;
  }
  ShowProgress(RoyalPassProgressManager::GetActiveQuestProgress(), quest.Target, quest.Type, quest.Category, quest.Name);
}

void Component_UGUI_SeasonPassQuestProgress::ShowClaimableQuestState(std::int32_t questId) {
  SeasonQuestData quest;
  if (!RoyalPassConfigManager::TryGetQuestConfig(questId, quest)) {
    if (UI.logError) UI.logError("[Season] Failed to show claimable quest state UI: " + std::to_string(questId));
    return;
  }
  // Passing the target as the current value too gives a full bar. ShowProgress switches
  // ContainerQuestIsActive on, so the lines that hide the active-quest parts must come after it.
  ShowProgress(quest.Target, quest.Target, quest.Type, quest.Category, quest.Name);
  UIUtils::SafeSetActive(ContainerFinishNow, false);
  UIUtils::SafeSetActive(ContainerQuestIsActive, false);
  gameObject().SetActive(true);
}

void Component_UGUI_SeasonPassQuestProgress::ShowProgress(std::int32_t current, std::int32_t target,
                                                          std::int32_t questType, std::int32_t category,
                                                          const std::string& nameTerm) {
  gameObject().SetActive(true);
  UIUtils::SafeSetActive(ContainerNextQuest, false);
  UIUtils::SafeSetActive(ContainerProgress, true);
  UIUtils::SafeSetActive(ContainerQuestIsActive, true);
  UIUtils::SafeSetText(LabelQuestDescription, QuestText(UI, nameTerm, target));
  // 30 of 40 fills 0.75 of the bar. A target of zero or less gives an empty bar instead of a
  // division by zero.
  if (platform::Image* fill = ProgressBarFill.Get())
    fill->SetFillAmount(target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 0.0f);
  if (RoyalPassQuestIconToggler* icon = QuestIconToggler.Get()) icon->Show(questType, category, current, target);
  // Finishing early is offered to gold pass owners alone, and the price is looked up only when it
  // will be shown.
  const bool finishNow = RoyalPassManager::HasGoldPass() && current < target;
  UIUtils::SafeSetActive(ContainerFinishNow, finishNow);
  if (finishNow) UIUtils::SafeSetText(LabelFinishNowPrice, std::to_string(RoyalPassManager::GetActiveQuestFastFinishCost()));
}

// Only arranges the containers. The remaining time is written by UpdateQuestUnlockTimer, which the
// screen's UpdateState calls while the quest is locked.
void Component_UGUI_SeasonPassQuestProgress::ShowCountdown() {
  gameObject().SetActive(true);
  UIUtils::SafeSetActive(ContainerProgress, false);
  UIUtils::SafeSetActive(ContainerFinishNow, false);
  UIUtils::SafeSetActive(ContainerNextQuest, true);
  UIUtils::SafeSetActive(ContainerQuestIsActive, true);
}

void Component_UGUI_SeasonPassQuestProgress::ShowProgressComplete() { gameObject().SetActive(false); }

void Component_UGUI_SeasonPassQuestProgress::UpdateQuestUnlockTimer(std::int64_t now) {
  const std::int64_t left = RoyalPassProgressManager::GetNextQuestUnlockDate() - now;
  UIUtils::SafeSetText(LabelCountdown,
                       EventTimeSpanFormat::FormatTimeSpanSingleUnit(DateTimeUtils::FromSeconds(static_cast<double>(left))));
}

// --- The screen

void ModalRoyalPass::SaveLastScrollPosition() { RoyalPassScreenMemory::SaveLastScrollPosition(); }

// The remembered position doubles as a flag. Both axes at kInfinity mean that Hide should store
// the position, finite values wait to be restored by FinishInitFromDefinition, and -kInfinity,
// written after restoring, means neither.
bool ModalRoyalPass::IsWaitingForSavingScrollPosition() {
  const platform::Vector2 position = RoyalPassScreenMemory::Get().lastScrollPosition;
  return position.x == kInfinity && position.y == kInfinity;
}

bool ModalRoyalPass::IsWaitingForLoadingScrollPosition() {
  const platform::Vector2 position = RoyalPassScreenMemory::Get().lastScrollPosition;
  return std::isfinite(position.x) && std::isfinite(position.y);
}

std::int32_t ModalRoyalPass::LastSeenClaimableRewardId() {
  return RoyalPassScreenMemory::Get().lastSeenClaimableRewardId;
}
platform::Vector2 ModalRoyalPass::LastScrollPosition() { return RoyalPassScreenMemory::Get().lastScrollPosition; }

void ModalRoyalPass::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  _hideOnLateUpdate = false;
  // The queue shows the dialog after this: a refused opening hides it on the next late update.
  if (RoyalPassManager::IsSeasonEnded()) {
    _hideOnLateUpdate = true;
    return;
  }
  if (UI.playSound) UI.playSound("SFX_OpenTomeTip");
  SetupData();
  if (platform::RectTransform* main = MainContainer.Get()) {
    const float left = UI.safeAreaLeft ? UI.safeAreaLeft() : 0.0f;
    const platform::Vector2 min = main->offsetMin();
    // Only the left edge moves, to the safe area's inset; the other three offsets are written back
    // as they were.
    main->SetOffsets({left, min.y}, main->offsetMax());
  }
  const std::string background = RoyalPassConfigManager::GetMainUiBackgroundImage().value_or(std::string());
  const std::string teaser = RoyalPassConfigManager::GetMainUiTeaserImage().value_or(std::string());
  if (background.empty() || teaser.empty()) {
    if (UI.logError) UI.logError("[Season] The royal pass screen has no background or teaser; it closes");
    _hideOnLateUpdate = true;
    return;
  }
  if (engine().HasTemplate(background)) {
    for (const auto* art : {&ContainerSeasonArt, &ContainerSeasonArt2})
      if (platform::GameObject* parent = art->Get()) engine().InstantiateTemplate(background, &parent->transform());
  }
  const bool inTest = SeasonBeaconManager::IsPlayerInTest();
  if (engine().HasTemplate(teaser) && !inTest) {
    if (platform::GameObject* parent = ContainerSmallTeaser.Get()) engine().InstantiateTemplate(teaser, &parent->transform());
    UIUtils::SafeSetActive(PortalPanelParent, false);
  }
  // In the season beacon's test the beacon's panel shows in the teaser's place.
  if (platform::GameObject* parent = PortalPanelParent.Get(); inTest && parent && UI.showPortalPanel)
    UI.showPortalPanel(*parent);
  // Reached only when nothing above refused the opening, so LateUpdate either hides the screen or
  // finishes it, not both.
  _doLateUpdate = true;
}

void ModalRoyalPass::SetupData() {
  // Sorts the boost rewards by type, with the flag telling gold from free.
  // FinishInitFromDefinition hands this map to each quest column, so it must be filled before
  // then, and clearing it keeps a second opening from doubling the entries.
  boostRewardsByType.clear();
  for (const SeasonQuestData& quest : RoyalPassConfigManager::GetQuests()) {
    const SeasonQuestRewardData free = RoyalPassConfigManager::GetFreeReward(quest);
    const SeasonQuestRewardData gold = RoyalPassConfigManager::GetRoyalReward(quest);
    if (SeasonUIHelper::IsBoostReward(free)) boostRewardsByType[free.Type].emplace_back(quest, false);
    if (SeasonUIHelper::IsBoostReward(gold)) boostRewardsByType[gold.Type].emplace_back(quest, true);
  }
  const bool gold = RoyalPassManager::HasGoldPass();
  // The boost is a multiplier, so 1.2 becomes 20 and the label reads "+20%". Rounding keeps a
  // float slightly below 1.2 from showing as 19.
  const auto percent = [](RT type) {
    return static_cast<std::int32_t>(std::nearbyint((static_cast<double>(RoyalPassManager::GetBoost(type)) - 1.0) * 100.0));
  };
  const std::string inactive = Localised(UI, "Script/Season_UI_Boostinactive");
  const auto label = [&](const platform::Handle<platform::TextLabel>& handle, const std::string& text) {
    platform::TextLabel* shown = handle.Get();
    if (!shown) return;
    shown->SetText(gold ? text : inactive);
    shown->SetColor(gold ? BoostLabelGoldColor : BoostLabelFreeColor);
  };
  label(BuffSpeedLabel, "+" + std::to_string(percent(RT::SpeedBoost)) + "%");
  label(BuffEnergyLabel, "+" + std::to_string(percent(RT::EnergyBoost)) + "%");
  {
    char text[32];
    // %g drops trailing zeros, so 1.5 gives "x1.5" and 2.0 gives "x2". Its six significant digits
    // fit well within the buffer.
    std::snprintf(text, sizeof text, "x%g", static_cast<double>(RoyalPassManager::GetBoost(RT::StorageBoost)));
    label(BuffStorageLabel, text);
  }
  for (const auto* decoration : {&BuffSpeedGold, &BuffEnergyGold, &BuffStorageGold}) UIUtils::SafeSetActive(*decoration, gold);
  UIUtils::SafeSetActive(GoldPassActivated, gold);
  UIUtils::SafeSetActive(ButtonActivateNow, !gold);
  const std::string name = RoyalPassConfigManager::GetSeasonName().value_or(std::string());
  const std::string localised = Localised(UI, name);
  UIUtils::SafeSetText(LabelSeasonName, localised.empty() ? name : localised);
}

void ModalRoyalPass::FinishInitFromDefinition() {
  const std::vector<SeasonQuestData> quests = RoyalPassConfigManager::GetQuests();
  const float n = static_cast<float>(quests.size());
  const float L = _leftPadding, R = _rightPadding, S = _spacing;
  platform::ScrollRect* scroll = ScrollView.Get();
  platform::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  // Makes room for one spacing per quest between the paddings: with paddings of 100 and 50, a
  // spacing of 200 and 30 quests the content is 100 + 50 + 6000 = 6150 wide.
  SetWidth(content, L + R + S * n);

  // The copies of an earlier layout go, but QuestDayMarker itself must stay, as the new copies are
  // made from it.
  for (const auto& marker : _dayMarkers)
    if (marker.Get() && marker.Get() != QuestDayMarker.Get()) engine().Destroy(marker.Get());
  _dayMarkers.clear();
  if (platform::GameObject* first = QuestDayMarker.Get()) {
    platform::Transform* parent = first->transform().parent();
    // Runs to quests.size() inclusive because the markers stand on the column borders: 30 quests
    // need 31 markers, from 0 at the left padding to 30 behind the last column.
    for (std::size_t c = 0; c <= quests.size(); ++c) {
      platform::GameObject* marker = c == 0 ? first : engine().Instantiate(*first, parent);
      if (!marker) continue;
      marker->SetName(c == 0 ? "QuestDayMarker" : "QuestDayMarker" + std::to_string(c));
      if (auto* text = marker->GetComponent<platform::TextLabel>()) text->SetText(std::to_string(c));
      if (platform::RectTransform* rect = RectOf(marker)) rect->SetAnchoredPosition({L + S * static_cast<float>(c), 0.0f});
      _dayMarkers.emplace_back(marker);
    }
  }

  for (const auto& column : _modalSeasonPassRewardItems)
    if (column.Get()) engine().Destroy(&column.Get()->gameObject());
  _modalSeasonPassRewardItems.clear();
  if (platform::GameObject* parent = QuestRewardContainer.Get(); parent && engine().HasTemplate(QuestRewardPrefab)) {
    for (std::size_t i = 0; i < quests.size(); ++i) {
      platform::GameObject* made = engine().InstantiateTemplate(QuestRewardPrefab, &parent->transform());
      RoyalPassQuest* column = made ? made->GetComponent<RoyalPassQuest>() : nullptr;
      if (!column) continue;
      made->SetName("Quest" + std::to_string(quests[i].Id));
      SetX(RectOf(made), L + S * static_cast<float>(i));
      column->UI = UI;
      _modalSeasonPassRewardItems.emplace_back(column);
      column->SetQuestData(quests[i], boostRewardsByType);
    }
  }

  std::int32_t active = RoyalPassProgressManager::GetActiveQuestId();
  // With no quest running, the marker goes to the quest after the last completed one. Ids serve as
  // positions counted from 1: when the last completed is 4, the left padding 100 and the spacing
  // 200, active is 5 and markerX is 100 + 200 * 4 = 900, the left edge of the fifth column.
  if (active < 1) active = RoyalPassProgressManager::GetLastCompletedQuestId() + 1;
  const float markerX = L + S * static_cast<float>(std::max(active - 1, 0));
  SetX(QuestProgressContainer.Get(), markerX);
  SetWidth(ProgressBarBacking.Get(), L + S * n);
  SetWidth(ProgressBar.Get(), markerX);

  if (Component_UGUI_SeasonPassQuestProgress* panel = QuestProgress.Get()) panel->ShowCurrentQuestState();

  if (content) {
    if (IsWaitingForLoadingScrollPosition()) {
      content->SetAnchoredPosition(RoyalPassScreenMemory::Get().lastScrollPosition);
      // A stored position is used once; the next opening centres the marker again unless a new
      // position is saved before it.
      RoyalPassScreenMemory::Get().lastScrollPosition = {-kInfinity, -kInfinity};
    } else {
      // Centres the marker in the bar. With markerX at 900, a bar of 1000 and a marker 200 wide, x
      // is -900 + 400 = -500, which leaves the marker between 400 and 600 of the bar's width.
      const float bar = RightBar.Get() ? RightBar.Get()->sizeDelta().x : 0.0f;
      const float marker = QuestProgressContainer.Get() ? QuestProgressContainer.Get()->sizeDelta().x : 0.0f;
      SetX(content, -markerX + (bar - marker) / 2.0f);
    }
  }

  const std::int32_t last = RoyalPassProgressManager::GetLastCompletedQuestId();
  std::int32_t& lastSeen = RoyalPassScreenMemory::Get().lastSeenClaimableRewardId;
  // Only the newest completed quest is considered, and only its free reward. Because lastSeen
  // refers into RoyalPassScreenMemory, storing the id there keeps later openings from repeating
  // the highlight for the same quest.
  if (last >= 1 && last != lastSeen && !RoyalPassProgressManager::IsRewardClaimed(last, false)) {
    lastSeen = last;
    if (Component_UGUI_SeasonPassQuestProgress* panel = QuestProgress.Get()) panel->ShowClaimableQuestState(last);
    if (platform::GameObject* parent = QuestRewardClaimableParent.Get(); parent && engine().HasTemplate(kClaimableEffect))
      _rewardClaimableFx = engine().InstantiateTemplate(kClaimableEffect, &parent->transform());
    // The highlight's animation ends after its second.
    if (UI.later) {
      // The screen may be gone before the second is over, so the callback goes through a handle
      // and checks it.
      const platform::Handle<ModalRoyalPass> self(this);
      UI.later(1.0, [self] {
        if (ModalRoyalPass* screen = self.Get()) screen->AnimEvent_ClaimableRewardAnimFinished();
      });
    }
  }
}

// Gives the panel back to the current quest, whose place ShowClaimableQuestState had taken for the
// completed one.
void ModalRoyalPass::AnimEvent_ClaimableRewardAnimFinished() {
  if (platform::GameObject* effect = _rewardClaimableFx.Get()) engine().Destroy(effect);
  _rewardClaimableFx = nullptr;
  if (Component_UGUI_SeasonPassQuestProgress* panel = QuestProgress.Get()) panel->ShowCurrentQuestState();
}

void ModalRoyalPass::LateUpdate() {
  // Each flag is cleared before its work, so one InitFromDefinition leads to one Hide or one
  // FinishInitFromDefinition. The hide test comes first and returns.
  if (_hideOnLateUpdate) {
    _hideOnLateUpdate = false;
    Hide();
    return;
  }
  if (!_doLateUpdate) return;
  _doLateUpdate = false;
  FinishInitFromDefinition();
}

void ModalRoyalPass::OnEnable() {
  _nextTick = 0.0;
  _countdownShown = false;
}

void ModalRoyalPass::Update() {
  const double now = engine().clock().realtimeSinceStartup();
  if (now < _nextTick) return;
  _nextTick = now + 1.0;
  UpdateState();
}

void ModalRoyalPass::UpdateState() {
  const std::int64_t now = UI.syncedNow ? UI.syncedNow() : 0;
  UIUtils::SafeSetText(LabelSeasonEndTimer,
                       SeasonUIHelper::Fill(Localised(UI, "Script/Season_UI_TimeLeft"),
                                            EventTimeSpanFormat::FormatTimeSpan(DateTimeUtils::FromSeconds(
                                                static_cast<double>(RoyalPassConfigManager::GetSeasonEnd() - now)))));
  const std::int32_t active = RoyalPassProgressManager::GetActiveQuestId();
  Component_UGUI_SeasonPassQuestProgress* panel = QuestProgress.Get();
  // Quest 1 never counts down here. For a later quest that is still locked, the flag records that
  // the timer ran, so the branch below knows to switch the panel back.
  if (active != 1 && !RoyalPassProgressManager::DidCompleteAllQuests() && !RoyalPassManager::IsQuestUnlocked(active)) {
    _countdownShown = true;
    if (panel) panel->UpdateQuestUnlockTimer(now);
  } else if (_countdownShown) {
    // Runs once per countdown: the first tick after the unlock turns the panel from timer to
    // progress, and later ticks skip the redraw because the flag is down.
    _countdownShown = false;
    if (panel) panel->ShowCurrentQuestState();
  }
  if (RoyalPassManager::IsSeasonEnded()) Hide();
}

void ModalRoyalPass::Hide() {
  // The position is read before the base class hides the dialog, and only on request, so an
  // ordinary close leaves the next opening centred on the marker.
  if (IsWaitingForSavingScrollPosition()) {
    platform::ScrollRect* scroll = ScrollView.Get();
    if (platform::RectTransform* content = scroll ? scroll->content.Get() : nullptr)
      RoyalPassScreenMemory::Get().lastScrollPosition = content->anchoredPosition();
  }
  UGUI_ModalDialog::Hide();
}

void ModalRoyalPass::OnCloseClicked() {
  Hide();
  RoyalPassManager::SendFunnel("confirm_cancel", std::nullopt);
  if (UI.uiEvent) UI.uiEvent(kScreen, "Close");
}

void ModalRoyalPass::OnActivateClicked() {
  // The screen closes even when the season has ended; in that case no purchase dialog follows and
  // no event is sent.
  Hide();
  if (UI.playSound) UI.playSound("SFX_TapPurpleStar1");
  if (RoyalPassManager::IsSeasonEnded()) return;
  if (UI.showDialog) UI.showDialog(ModalDialogDefinition::Create(kSeasonPurchaseTemplate), PopupAdditionMode::STACK);
  if (UI.uiEvent) UI.uiEvent(kScreen, "Activate");
}

void ModalRoyalPass::ShowQuestDialog(bool finishNow, const char* button) {
  SeasonQuestData quest;
  // The season may end while the screen is open, and between quests there may be no config for the
  // active id. Either way the tap opens nothing and reports nothing.
  if (RoyalPassManager::IsSeasonEnded() ||
      !RoyalPassConfigManager::TryGetQuestConfig(RoyalPassProgressManager::GetActiveQuestId(), quest))
    return;
  auto definition = std::make_shared<SeasonQuestDefinition>();
  definition->QuestType = quest.Type;
  definition->QuestCategory = quest.Category;
  definition->Name = QuestText(UI, quest.Name, quest.Target);
  definition->FinishNowMode = finishNow;
  // Progress and cost are filled in for the finish-now form only; the info form keeps the
  // definition's defaults.
  if (finishNow) {
    definition->CurrentProgress = RoyalPassProgressManager::GetActiveQuestProgress();
    definition->TargetProgress = quest.Target;
    definition->FinishNowCost = RoyalPassManager::GetActiveQuestFastFinishCost();
  }
  if (UI.showDialog) UI.showDialog(std::move(definition), PopupAdditionMode::STACK);
  if (UI.uiEvent) UI.uiEvent(kScreen, button);
}

void ModalRoyalPass::OnQuestInfoClicked() { ShowQuestDialog(false, "QuestInfo"); }
void ModalRoyalPass::OnFinishNowClicked() { ShowQuestDialog(true, "FinishNow"); }

void ModalRoyalPass::ShowBoostTooltip(SeasonQuestRewardType type, const char* button) {
  if (UI.showBoostInfo) UI.showBoostInfo(type);
  if (UI.uiEvent) UI.uiEvent(kScreen, button);
}

void ModalRoyalPass::ShowToolTipForSpeedBuff() { ShowBoostTooltip(RT::SpeedBoost, "ShowToolTipForSpeedBuff"); }
// The compass buff is the energy boost among the reward types; the reported event keeps the
// button's own name.
void ModalRoyalPass::ShowToolTipForCompassBuff() { ShowBoostTooltip(RT::EnergyBoost, "ShowToolTipForCompassBuff"); }
void ModalRoyalPass::ShowToolTipForStorageBuff() { ShowBoostTooltip(RT::StorageBoost, "ShowToolTipForStorageBuff"); }

}  // namespace ashvale
