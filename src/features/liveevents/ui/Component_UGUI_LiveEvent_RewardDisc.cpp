/*
 * Shows one reward of the event track: its icon, its tick, its highlight and its clicks.
 * SetRewardIcon stores the id and either loads the icon or, while refreshIconAfterFrame is set,
 * leaves that to Update, which counts frames and then calls it again. The den variant builds on
 * the same ticks and highlight and adds a state switch, a score and goals. Its message and its
 * first goal share one label, and several methods set the same switch, so the last call decides
 * what is seen.
 */
#include "features/liveevents/ui/Component_UGUI_LiveEvent_RewardDisc.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "core/TextFormat.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

void Component_UGUI_LiveEvent_RewardDisc::SetRewardIcon(const std::string& rewardId) {
  // Stored before the early return, because the delayed load reads the id back from here.
  m_rewardId = rewardId;
  if (refreshIconAfterFrame) return;
  if (rewardId.empty()) {
    if (platform::Image* image = rewardIcon.Get()) image->SetEnabled(false);
    return;
  }
  if (rewardIcon.Get()) {
    // The load may finish after the disc is gone, so the callback holds a handle and checks it
    // again. The image is enabled once it has its sprite, which also undoes an earlier empty id.
    platform::Handle<platform::Image> image = rewardIcon;
    PrefabDB::GetPrefabAsync(rewardId, [image, rewardId](std::shared_ptr<const Prefab> prefab) {
      platform::Image* live = image.Get();
      if (!prefab || !live) return;
      live->SetSprite(PrefabDB::GetSpriteFromPrefab(rewardId));
      live->SetEnabled(true);
    });
  } else if (Component_UGUI_DrawnObjectIcon* icon = rewardIconV2.Get()) {
    icon->CreateLayeredObject(rewardId, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                              Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  }
}

void Component_UGUI_LiveEvent_RewardDisc::ShowCompleted(bool completed) {
  SetActive(tickImage, completed);
  SetActive(untickedImage, !completed);
}

void Component_UGUI_LiveEvent_RewardDisc::Highlight(bool highlighted) {
  for (const auto& piece : highlight) SetActive(piece, highlighted);
}

void Component_UGUI_LiveEvent_RewardDisc::OnClick() {
  if (clickCallback) clickCallback(this);
}

void Component_UGUI_LiveEvent_RewardDisc::OnClickMergeGoal() {
  if (clickMergeGoalCallback) clickMergeGoalCallback(this);
}

// The first call just moves the step from 0 to 1, the second loads the icon and moves it to 2, and
// later calls do nothing.
void Component_UGUI_LiveEvent_RewardDisc::HACK_RefreshIconAfterFrame() {
  if (_waitFrameThenRefreshRewardIcon == 0) {
    _waitFrameThenRefreshRewardIcon = 1;
  } else if (_waitFrameThenRefreshRewardIcon == 1) {
    // Must be cleared before SetRewardIcon, which otherwise returns without loading.
    refreshIconAfterFrame = false;
    _waitFrameThenRefreshRewardIcon = 2;
    SetRewardIcon(m_rewardId);
  }
}

void Component_UGUI_LiveEvent_RewardDisc::Update() {
  if (refreshIconAfterFrame) HACK_RefreshIconAfterFrame();
}

// --- Den rewards

void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::ShowDenRewardsThreshold(bool unlocked) {
  SetRewardIcon(std::string());
  SetActive(_parentRewardItem, false);
  SetActive(_parentRewardUnlock, true);
  // Set directly and not through ShowCompleted, which would put the switch in its goal states
  // instead of the info ones.
  SetActive(tickImage, unlocked);
  SetActive(untickedImage, !unlocked);
  ShowMessage(HudText(kTrackTitleTerm), unlocked);
  if (DensEmblemContainer* emblem = _emblemContainer.Get()) emblem->ShowMyDenEmblem();
}

// Writes into the first goal's label, so a later SetGoal1 with a goal replaces the message.
void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::ShowMessage(const std::string& message, bool unlocked) {
  SetText(_textGoal1, message);
  if (StateSwitch* state = _goalsState.Get()) state->SetState(unlocked ? "InfoUnlocked" : "InfoLocked");
}

void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::ShowCompleted(bool completed) {
  Component_UGUI_LiveEvent_RewardDisc::ShowCompleted(completed);
  if (StateSwitch* state = _goalsState.Get()) state->SetState(completed ? "Unlocked" : "Locked");
}

void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::Highlight(bool highlighted) {
  Component_UGUI_LiveEvent_RewardDisc::Highlight(highlighted);
  SetActive(_highlightUnlock, highlighted);
}

std::string Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::ScoreText(std::int64_t score,
                                                                             std::int64_t nextRewardScore) {
  // A score of 1500 toward 12000 reads "1,500/12,000" where the comma is the group separator.
  return TextFormat::Format("{0:n0}/{1:n0}", score, nextRewardScore);
}

void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::ShowScore(std::int64_t score, std::int64_t nextRewardScore) {
  SetText(_textScore, ScoreText(score, nextRewardScore));
}

// No goal hides the goal's parent and leaves the old text in the hidden label; the stored goal is
// replaced either way.
void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::SetGoal1(std::optional<RewardDiscGoal> goal) {
  SetActive(_parentGoal1, goal.has_value());
  if (goal) SetText(_textGoal1, HudText(goal->LocId));
  // Moved last, since the lines above still read the goal.
  m_mergeGoal1 = std::move(goal);
}

void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::SetGoal2(std::optional<RewardDiscGoal> goal) {
  SetActive(_parentGoal2, goal.has_value());
  if (goal) SetText(_textGoal2, HudText(goal->LocId));
  m_mergeGoal2 = std::move(goal);
}

void Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::ShowGoals(bool shown) { SetActive(_parentGoals, shown); }

}  // namespace ashvale
