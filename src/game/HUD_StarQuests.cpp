/*
 * Drives the star-quest buttons of the level HUD from goal events. The bar turns activation,
 * progress and completion events into calls on the button at the goal's index, and the button
 * plays its feedback in routines that wait before they touch the widgets. Those routines can
 * outlive the button and the goal list, so they hold the button by handle and the goal by a shared
 * reference obtained through ShareGoal. A completion can go on to drop the level's reward and, in
 * a home area, to raise the event that refreshes the star total.
 */
#include "game/HUD_StarQuests.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "core/GlobalsSceneUtils.h"
#include "core/SceneAttachment.h"
#include "core/SystemEventsDataModels.h"
#include "game/Component_NGUI_StarQuestInfoPanel.h"
#include "game/GameContext.h"
#include "game/GamePlace.h"
#include "game/Goal.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "net/UiAnalytics.h"

namespace ashvale {
namespace {

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// The goals of the root's context; none without a root.
const GoalManager* RootGoals(const GameRootLink& root) {
  GameRoot* game = root.Get();
  return game ? &game->Context().Goals() : nullptr;
}

// Without a current level the answer is false, so feedback is not held back.
bool CurrentLevelIsWon(const GameRootLink& root) {
  const Level* level = GamePlace(root.Get()).CurrentLevel();
  return level && level->State() == LevelStateID::Complete;
}

void RaiseEvent(const GameRootLink& root, SystemEventType type, BoxedValue data = {}) {
  if (GameRoot* game = root.Get()) game->SystemEventManager().RaiseEvent(type, std::move(data));
}

}  // namespace

// Goals are matched by address alone and the pointer is not read, so a goal that was already
// dropped simply yields none.
std::shared_ptr<Goal> ShareGoal(const GoalManager* goals, const Goal* goal) {
  if (!goal) return nullptr;
  if (goals)
    for (const auto& held : goals->AllGoals)
      if (held.get() == goal) return held;
  if (const LevelData::GoalList* stars = GoalManager::StarGoals()) {
    for (const auto& held : *stars)
      if (held.get() == goal) return held;
  }
  return nullptr;
}

// Count popup.

Component_NGUI_UITransition* Component_NGUI_GoalProgressPopup::Transitioner() {
  // Looked up on first use and again whenever the stored handle has become empty.
  if (!m_transitioner) m_transitioner = gameObject().GetComponent<Component_NGUI_UITransition>();
  return m_transitioner.Get();
}

void Component_NGUI_GoalProgressPopup::Show(const std::string& countText, bool isComplete) {
  if (CurrentLevelIsWon(Root)) return;
  if (platform::TextLabel* complete = m_widgets.completeText.Get()) complete->gameObject().SetActive(isComplete);
  if (platform::TextLabel* progress = m_widgets.progressText.Get()) progress->gameObject().SetActive(!isComplete);
  if (platform::TextLabel* count = m_widgets.labelCount.Get()) count->SetText(countText + " ");
  // The button's Awake left the alpha at 0, so it has to be raised here for the transition to have
  // something visible to show.
  WidgetAlpha = 1.0f;
  if (Component_NGUI_UITransition* transition = Transitioner()) transition->Show();
}

// Goal button.

void HUD_StarQuestItem::Awake() {
  if (Component_NGUI_GoalProgressPopup* toaster = m_widgets.ProgressToaster.Get()) {
    // The popup's object stays active and is hidden through its alpha, so Show only needs to raise
    // the alpha and start the transition.
    toaster->gameObject().SetActive(true);
    toaster->WidgetAlpha = 0.0f;
  }
}

void HUD_StarQuestItem::SetGoalButtonState(const Goal* goal) {
  if (!goal) {
    gameObject().SetActive(false);
    return;
  }
  const bool completed = goal->Complete();
  if (platform::GameObject* inProgress = m_widgets.ContainerInProgress.Get()) inProgress->SetActive(!completed);
  if (platform::GameObject* complete = m_widgets.ContainerComplete.Get()) complete->SetActive(completed);
  bool showNew = false;
  // A goal counts as new while it is neither completed nor viewed. In the home camp that is
  // enough; in an away level the level must also never have been completed, so a replay shows no
  // mark.
  if (!completed && !goal->EverViewed) {
    const GamePlace place(Root.Get());
    const Level* level = place.CurrentLevel();
    showNew = place.InHomeCampArea() ||
              (place.InAwayLevel() && level && level->Data() && !level->Data()->EverCompleted());
  }
  if (platform::GameObject* mark = m_widgets.ContainerNew.Get()) mark->SetActive(showNew);
  gameObject().SetActive(true);
}

// Only the mark is hidden. The goal's EverViewed is not written here, and SetGoalButtonState
// decides by that flag when it next runs.
void HUD_StarQuestItem::MarkSeen() {
  if (platform::GameObject* mark = m_widgets.ContainerNew.Get()) mark->SetActive(false);
}

void HUD_StarQuestItem::Hide() { gameObject().SetActive(false); }

void HUD_StarQuestItem::PlayProgressFeedback(std::shared_ptr<Goal> goal) {
  SceneAttachment::AttachRoutine(ProgressFeedback(this, std::move(goal)));
}

void HUD_StarQuestItem::PlayCompleteFeedback(std::shared_ptr<Goal> goal, float delay) {
  SceneAttachment::AttachRoutine(CompleteFeedback(this, std::move(goal), delay, Root));
  // The re-tally is a routine of its own at twice the delay: with a delay of 2 seconds the
  // completed look appears at 2 and the stars are counted again at 4, whatever became of the
  // button.
  SceneAttachment::AttachRoutine(ReTallyStars(delay * 2.0f, Root));
}

platform::Routine HUD_StarQuestItem::ProgressFeedback(platform::Handle<HUD_StarQuestItem> item,
                                                      std::shared_ptr<Goal> goal) {
  co_await platform::WaitForSeconds{k_progressFeedbackDelay};
  // The handle is resolved only after the wait, since the button may be gone by then; in that case
  // neither the popup nor the sound plays.
  HUD_StarQuestItem* self = item.Get();
  platform::GameObject* inProgress = self ? self->m_widgets.ContainerInProgress.Get() : nullptr;
  if (!inProgress || !goal) co_return;
  if (Component_NGUI_GoalProgressPopup* toaster = self->m_widgets.ProgressToaster.Get())
    toaster->Show(goal->CountLabelText(), goal->Complete());
  AudioManager::Play(SoundClipId::SFX_QuestProgressed);
  // Particles are left out when the in-progress look is hidden, for instance because the goal was
  // completed during the wait; popup and sound still play.
  if (inProgress->activeInHierarchy()) GlobalsSceneUtils::CreateUIParticles("ParticleRoot_GoalProgressUI", *inProgress);
}

// The root is passed by value because it is needed after waits during which the button, and its
// own Root, may be destroyed.
platform::Routine HUD_StarQuestItem::CompleteFeedback(platform::Handle<HUD_StarQuestItem> item,
                                                      std::shared_ptr<Goal> goal, float delay, GameRootLink root) {
  co_await platform::WaitForSeconds{delay};
  // Resolves the button anew at each call. It is called again after each wait, and none means the
  // button or its completed look is gone, which ends the remaining steps.
  const auto completeLook = [&item]() -> platform::GameObject* {
    HUD_StarQuestItem* self = item.Get();
    return self ? self->m_widgets.ContainerComplete.Get() : nullptr;
  };
  platform::GameObject* complete = completeLook();
  if (!complete || !goal) co_return;
  // On a won level the look, popup, sound and particles are skipped, but the reward and the star
  // event below still follow.
  if (!CurrentLevelIsWon(root)) {
    // No check is needed: completeLook has just found the widget through this button and nothing
    // has waited since.
    HUD_StarQuestItem* self = item.Get();
    complete->SetActive(true);
    if (platform::GameObject* inProgress = self->m_widgets.ContainerInProgress.Get()) inProgress->SetActive(false);
    if (Component_NGUI_GoalProgressPopup* toaster = self->m_widgets.ProgressToaster.Get())
      toaster->Show(goal->CountLabelText(), goal->Complete());
    AudioManager::Play(SoundClipId::SFX_QuestComplete);
    GlobalsSceneUtils::CreateUIParticles("ParticleRoot_GoalCompleteUI", *complete);
  }
  const Level* level = GamePlace(root.Get()).CurrentLevel();
  // Only a level that names a reward prefab drops one. The shared reference keeps the goal alive
  // over the wait even if its list was replaced. With a delay of 2 seconds the reward falls at
  // 3.5.
  if (level && level->Data() && !level->Data()->GoalRewardPrefab().empty()) {
    co_await platform::WaitForSeconds{k_rewardDelay};
    if (!completeLook()) co_return;
    goal->DropReward();
  }
  if (GamePlace(root.Get()).InAHomeArea()) {
    co_await platform::WaitForSeconds{k_homeStarsDelay};
    // HUD_StarQuestTotal listens to this event and refreshes its tally with feedback.
    if (completeLook()) RaiseEvent(root, SystemEventType::TotalStarsChanged);
  }
}

platform::Routine HUD_StarQuestItem::ReTallyStars(float delay, GameRootLink root) {
  co_await platform::WaitForSeconds{delay};
  if (GamePlace(root.Get()).InAHomeArea()) LevelDataManager::ReTallyNumStarsEarned();
}

// Star-quest bar.

HUD_StarQuests::~HUD_StarQuests() {
  // Cleared only if it still points here, so destroying an old bar does not remove a newer one
  // that has taken its place.
  if (s_instance.Get() == this) s_instance.Reset();
}

void HUD_StarQuests::OnEnable() {
  s_instance = this;
  // Removing the listeners first keeps a repeated enable from subscribing them twice.
  Unsubscribe();
  GameRoot* game = Root.Get();
  if (!game) return;
  auto& events = game->SystemEventManager();
  events.Subscribe(SystemEventType::StarQuestActivated,
                   Listener::Bind<&HUD_StarQuests::OnStarQuestActivated>(this));
  events.Subscribe(SystemEventType::StarQuestProgress,
                   Listener::Bind<&HUD_StarQuests::OnStarQuestProgress>(this));
  events.Subscribe(SystemEventType::StarQuestComplete,
                   Listener::Bind<&HUD_StarQuests::OnStarQuestComplete>(this));
}

void HUD_StarQuests::OnDisable() {
  Unsubscribe();
  if (s_instance.Get() == this) s_instance.Reset();
}

void HUD_StarQuests::Unsubscribe() {
  GameRoot* game = Root.Get();
  if (!game) return;
  auto& events = game->SystemEventManager();
  events.Unsubscribe(SystemEventType::StarQuestActivated,
                     Listener::Bind<&HUD_StarQuests::OnStarQuestActivated>(this));
  events.Unsubscribe(SystemEventType::StarQuestProgress,
                     Listener::Bind<&HUD_StarQuests::OnStarQuestProgress>(this));
  events.Unsubscribe(SystemEventType::StarQuestComplete,
                     Listener::Bind<&HUD_StarQuests::OnStarQuestComplete>(this));
}

// None for an index outside the bar and for a button that was destroyed, so callers test the
// result instead of the index.
HUD_StarQuestItem* HUD_StarQuests::Item(std::int32_t index) const {
  return VerifyGoalIndex(index) ? QuestItems[static_cast<std::size_t>(index)].Get() : nullptr;
}

void HUD_StarQuests::OnStarQuestActivated(SystemEvent /*event*/) {
  const LevelData::GoalList* goals = GoalManager::StarGoals();
  if (!goals) {
    SetActiveGoals(nullptr);
    return;
  }
  // The copy holds its own references, so the goals stay alive and the loop stays valid if the
  // level's list changes while the buttons are being set.
  const LevelData::GoalList copy = *goals;
  SetActiveGoals(&copy);
}

// Every button is visited, not every goal: with three buttons and two goals the third gets none
// and is deactivated. Goals beyond the last button are not shown.
void HUD_StarQuests::SetActiveGoals(const LevelData::GoalList* goals) {
  for (std::size_t i = 0; i < QuestItems.size(); ++i) {
    HUD_StarQuestItem* item = QuestItems[i].Get();
    if (!item) continue;
    item->SetGoalButtonState(goals && i < goals->size() ? (*goals)[i].get() : nullptr);
  }
}

void HUD_StarQuests::OnStarQuestProgress(SystemEvent event) {
  const auto* payload = event.Data.As<SystemEventsDataModels::StarQuestProgress>();
  if (!payload) return;
  HUD_StarQuestItem* item = Item(payload->goalIndex);
  // Score goals give no progress feedback; their completion is still shown, as OnStarQuestComplete
  // does not look at the type.
  if (!item || !payload->goal || payload->goal->GoalType == GameActionTypeID::Score) return;
  item->PlayProgressFeedback(ShareGoal(RootGoals(Root), payload->goal));
}

void HUD_StarQuests::OnStarQuestComplete(SystemEvent event) {
  const auto* payload = event.Data.As<SystemEventsDataModels::StarQuestComplete>();
  if (!payload) return;
  // A goal that can no longer be shared is passed on as none: CompleteFeedback then stops after
  // its delay, while the re-tally still runs.
  if (HUD_StarQuestItem* item = Item(payload->goalIndex))
    item->PlayCompleteFeedback(ShareGoal(RootGoals(Root), payload->goal), payload->feedbackDelay);
}

// The new mark goes at the first press, whether the panel opens or closes. An index without a
// button leaves the marks alone but still reaches the panel and the analytics.
void HUD_StarQuests::ToggleGoalInfoPanel(std::int32_t index) {
  UiAnalytics::SendUIEvent("HUD", "Quest");
  if (Component_NGUI_StarQuestInfoPanel* panel = Universal_Goals_InfoPanel.Get()) panel->ToggleGoalInfoPanel(index);
  if (HUD_StarQuestItem* item = Item(index)) item->MarkSeen();
}

// The buttons stay hidden until SetGoalButtonState is called with a goal, which activates them
// again.
void HUD_StarQuests::HideNonLevelWinUI() {
  for (const auto& handle : QuestItems)
    if (HUD_StarQuestItem* item = handle.Get()) item->Hide();
}

}  // namespace ashvale
