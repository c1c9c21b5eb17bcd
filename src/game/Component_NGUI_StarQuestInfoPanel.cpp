/*
 * Shows one active star quest in a panel and lets the player skip it or move on to the next.
 * ToggleGoalInfoPanel selects a slot, renders it and shows the panel; progress and completion
 * events render that slot again while it stays selected. Hide clears the selected slot,
 * m_activeGoalInfoPanel, after which events, skip clicks and the cost query find no goal. A gem
 * skip charges before it skips, while a video skip passes the goal to a static callback that does
 * not need the panel.
 */
#include "game/Component_NGUI_StarQuestInfoPanel.h"

#include <string>
#include <string_view>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/FogMap.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/SystemEventsDataModels.h"
#include "economy/Currencies.h"
#include "economy/rewards/W2EManager.h"
#include "game/Component_ToWinPanel.h"
#include "game/GamePlace.h"
#include "game/Goal.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

namespace {

// A label's text and whether it shows.
void ShowLabel(const platform::Handle<platform::TextLabel>& label, std::string_view text, bool visible) {
  UIUtils::SafeSetText(label, text);
  UIUtils::SafeSetActive(label, visible);
}

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// Every chain other than A and B, NONE included, gets the flourish title.
std::string ChainTitleTerm(GoalChainID chain) {
  switch (chain) {
    case GoalChainID::A: return "Script/Goal_CreationTitle";
    case GoalChainID::B: return "Script/Goal_ActionTitle";
    default: return "Script/Goal_FlourishTitle";
  }
}

bool ShowsReward(const Level* level) {
  const LevelData* data = level ? level->Data() : nullptr;
  if (!data) return false;
  return data->IsAHomeArea || data->IsDragonHouseLevel() || data->IsEventLevel_Type1_ResourceCollection();
}

}  // namespace

// Unsubscribing first keeps a repeated enable from registering the listeners twice. Root has to be
// linked before this runs: nothing else subscribes, and without a root it returns quietly.
void Component_NGUI_StarQuestInfoPanel::OnEnable() {
  Unsubscribe();
  GameRoot* game = Root.Get();
  if (!game) return;
  game->SystemEventManager().Subscribe(SystemEventType::StarQuestProgress,
                                       Listener::Bind<&Component_NGUI_StarQuestInfoPanel::OnGoalEvent>(this));
  game->SystemEventManager().Subscribe(SystemEventType::StarQuestComplete,
                                       Listener::Bind<&Component_NGUI_StarQuestInfoPanel::OnGoalEvent>(this));
}

void Component_NGUI_StarQuestInfoPanel::OnDisable() { Unsubscribe(); }

// Binds the same method and object as OnEnable. The event types in both methods must stay in step,
// or a disabled panel would go on being called.
void Component_NGUI_StarQuestInfoPanel::Unsubscribe() {
  GameRoot* game = Root.Get();
  if (!game) return;
  game->SystemEventManager().Unsubscribe(SystemEventType::StarQuestProgress,
                                         Listener::Bind<&Component_NGUI_StarQuestInfoPanel::OnGoalEvent>(this));
  game->SystemEventManager().Unsubscribe(SystemEventType::StarQuestComplete,
                                         Listener::Bind<&Component_NGUI_StarQuestInfoPanel::OnGoalEvent>(this));
}

// Serves both events and tells them apart by the payload's type; other payloads are ignored.
void Component_NGUI_StarQuestInfoPanel::OnGoalEvent(SystemEvent event) {
  std::int32_t index = k_NO_ACTIVE_GOAL_PANEL;
  if (const auto* progress = event.Data.As<SystemEventsDataModels::StarQuestProgress>()) {
    index = progress->goalIndex;
  } else if (const auto* complete = event.Data.As<SystemEventsDataModels::StarQuestComplete>()) {
    index = complete->goalIndex;
  } else {
    return;
  }
  // With slot 1 open, an event for slot 2 is dropped. The sentinel needs its own test because a
  // closed panel also holds -1 and would otherwise match an event carrying -1.
  if (index == k_NO_ACTIVE_GOAL_PANEL || index != m_activeGoalInfoPanel) return;
  if (const std::shared_ptr<Goal> goal = GoalManager::GetActiveStarQuest(index)) Render(index, *goal);
}

// Needs both a selected slot and an active panel object, so a panel object deactivated by other
// means counts as closed.
bool Component_NGUI_StarQuestInfoPanel::IsOpen() const {
  const platform::GameObject* panel = m_widgets.Panel.Get();
  return m_activeGoalInfoPanel != k_NO_ACTIVE_GOAL_PANEL && panel && panel->activeSelf();
}

// With slot 0 open, pressing 0 closes the panel and pressing 2 switches to it without closing
// first. A slot with no active quest changes nothing, so a panel already open stays as it is.
void Component_NGUI_StarQuestInfoPanel::ToggleGoalInfoPanel(std::int32_t index) {
  if (index == m_activeGoalInfoPanel && IsOpen()) {
    Hide();
    return;
  }
  const std::shared_ptr<Goal> goal = GoalManager::GetActiveStarQuest(index);
  if (!goal) return;
  // Set before Render, because the skip toggler's cost callback reads the active slot and would
  // otherwise quote the previous quest's price.
  m_activeGoalInfoPanel = index;
  goal->EverViewed = true;
  Render(index, *goal);
  Show();
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) {
    if (auto* toWin = dynamic_cast<Component_ToWinPanel*>(hud->ToWinPanel.Get())) toWin->Hide();
  }
  AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
}

void Component_NGUI_StarQuestInfoPanel::Show() {
  BouncingArrow::Disable(HelpArrowTypeID::QuestStar);
  UIUtils::SafeSetActive(m_widgets.Panel, true);
}

void Component_NGUI_StarQuestInfoPanel::Hide() {
  UIUtils::SafeSetActive(m_widgets.Panel, false);
  m_activeGoalInfoPanel = k_NO_ACTIVE_GOAL_PANEL;
}

// Render sets the panel's contents only: whether the panel shows is Show's and Hide's business, so a
// re-render of the open panel on a progress or completion event leaves it open.
void Component_NGUI_StarQuestInfoPanel::Render(std::int32_t index, const Goal& goal) {
  const GamePlace place(Root.Get());
  const Level* level = place.CurrentLevel();
  const bool homeArea = place.InAHomeArea();
  const bool completed = goal.Complete();

  // A home area uses the quest's number within its chain; elsewhere the title counts slots from
  // one, so index 0 reads as 1.
  const std::string title =
      homeArea ? ScriptLocalization::Get(ChainTitleTerm(goal.ChainID)) + " " + std::to_string(goal.ChainQuestNumber)
               : ScriptLocalization::Get("Script/Goal_QuestTitle") + " " + std::to_string(index + 1);
  ShowLabel(m_widgets.Universal_Goals_GoalTitle, title, true);
  ShowLabel(m_widgets.Universal_Goals_HelpText, goal.HelpText(), !completed);
  UIUtils::SafeSetText(m_widgets.Universal_Goals_SkipQuestCostLabels, std::to_string(goal.SkipCostGems), true);

  // A completed goal shows no skip offer even if it could still be paid for.
  const bool skipOpen = goal.CanPayToSkip() && !completed;
  UIUtils::SafeSetActive(m_widgets.Universal_Goals_SkipQuestPanel, skipOpen);
  // Only records the anchor, -993 with the offer and -877 without; it is read through
  // BackgroundBottomAnchor.
  m_backgroundBottomAnchor = skipOpen ? k_backgroundBottomWithSkip : k_backgroundBottomWithoutSkip;
  if (Component_W2E_Toggler* toggler = m_widgets.Universal_Goals_SkipW2EToggler.Get(); toggler && skipOpen) {
    // The toggler gets a cost callback instead of a fixed price, so it quotes whichever slot is
    // active when asked. The handle makes it answer 0 once the panel is gone.
    const platform::Handle<Component_NGUI_StarQuestInfoPanel> self = this;
    toggler->Feature = W2EFeature::QuestSkip;
    toggler->Init(
        [self] {
          const Component_NGUI_StarQuestInfoPanel* panel = self.Get();
          return panel ? panel->W2E_GetSkipQuestGemCostForActiveGoalInfoPanel() : 0;
        },
        true);
  }

  // Exactly one of the two text labels shows and the other is emptied. An open goal to be done
  // once takes the wide label; one to be done 5 times, or a completed one, takes the ordinary
  // label.
  const bool wide = goal.TimesToComplete == 1 && !completed;
  ShowLabel(m_widgets.Universal_Goals_GoalTextWide, wide ? goal.Text() : std::string(), wide);
  ShowLabel(m_widgets.Universal_Goals_GoalText, wide ? std::string() : goal.Text(), !wide);

  if (ShowsReward(level)) {
    UIUtils::SafeSetActive(m_widgets.Universal_Goals_RewardContainerObj, true);
    const std::string reward = goal.GetNormalRewardPrefab();
    // Find returns a pointer to an entry that may itself be null, hence the double test below. An
    // unnamed or unknown reward keeps the row visible with a dash.
    const auto* found = reward.empty() ? nullptr : MatchObjectDefinition::Definitions.Find(reward);
    if (found && *found && level) {
      const MatchObjectDefinition& definition = **found;
      ShowLabel(m_widgets.Universal_Goals_RewardItemName,
                            definition.Name() + " " + definition.GetVisibleLevelTextShortParenthetical(), true);
      Component_NGUI_DrawnObjectIcon* icon = m_widgets.UniversalGoals_RewardIcon_DrawnObject.Get();
      // Render runs again on progress events, so the icon is redrawn only when it is empty or
      // shows another prefab.
      if (icon && (!icon->HasDrawnObject() || icon->PrefabNameOfDrawnObject() != reward))
        icon->DrawObject(reward, true);
    } else {
      ShowLabel(m_widgets.Universal_Goals_RewardItemName, "-", true);
    }
  } else {
    UIUtils::SafeSetActive(m_widgets.Universal_Goals_RewardContainerObj, false);
  }

  std::string count;
  bool showCount = false;
  if (goal.GoalType == GameActionTypeID::HealAllLand && !completed) {
    // Living land is the board's living cells plus the living ones under fog, over all ground
    // cells: 30 and 7 out of 120 read as 37 / 120. Without a board it reads 0 / 0.
    const Board* board = level ? level->GetBoard() : nullptr;
    std::int64_t living = 0;
    std::int32_t ground = 0;
    if (board) {
      living = static_cast<std::int64_t>(board->LivingCells().size());
      if (const FogMap* fog = board->GetFogMap()) living += fog->CountAliveFoggedCells();
      ground = board->TotalGroundCells;
    }
    count = " " + std::to_string(living) + " / " + std::to_string(ground);
    showCount = true;
  } else if (goal.TimesToComplete >= 2 && !completed) {
    count = goal.CountLabelText();
    showCount = true;
  }
  ShowLabel(m_widgets.Universal_Goals_ObjectiveCount, count, showCount);

  UIUtils::SafeSetActive(m_widgets.Universal_Goals_CompleteStamp, completed);
  const LevelData* data = level ? level->Data() : nullptr;
  // The button needs a completed goal that belongs to a chain with goals still to do.
  const bool hasNext =
      completed && goal.ChainID != GoalChainID::NONE && data && data->HasUncompletedGoals(goal.ChainID);
  UIUtils::SafeSetActive(m_widgets.Universal_Goals_NextGoalButton, hasNext);

  if (goal.HasIcon()) {
    UIUtils::SafeSetActive(m_widgets.GoalIcon_Container, true);
    Component_NGUI_DrawnObjectIcon* icon = m_widgets.GoalIcon_DrawnObject.Get();
    if (icon && icon->PrefabNameOfDrawnObject() != goal.IconPrefabName)
      icon->DrawObject(goal.IconPrefabName, false);
  } else {
    UIUtils::SafeSetActive(m_widgets.GoalIcon_Container, false);
  }
}

// Resolves the selected slot against the level's star goals. The closed panel's -1 fails the lower
// bound, and with three goals slot 3 fails the upper one, so callers only have to test for null.
std::shared_ptr<Goal> Component_NGUI_StarQuestInfoPanel::ActiveStarGoal() const {
  if (!GamePlace(Root.Get()).CurrentLevel()) return nullptr;
  const LevelData::GoalList* stars = GoalManager::StarGoals();
  if (!stars || m_activeGoalInfoPanel < 0 || m_activeGoalInfoPanel >= static_cast<std::int32_t>(stars->size()))
    return nullptr;
  return (*stars)[static_cast<std::size_t>(m_activeGoalInfoPanel)];
}

void Component_NGUI_StarQuestInfoPanel::OnClick_SkipQuest() {
  const std::shared_ptr<Goal> goal = ActiveStarGoal();
  if (!goal || !goal->CanPayToSkip()) return;
  if (!Currencies::CanAfford(CurrencyID::Premium, goal->SkipCostGems)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  const Currencies::ChargeResult charged = Currencies::Charge(
      CurrencyID::Premium, goal->SkipCostGems, EnumEconSpendType::SKIP_GOAL, nullptr, goal->LocalID, ToString(goal->GoalType));
  // A refused charge leaves the goal as it was; the skip follows only a confirmed payment.
  if (!charged.charged) return;
  goal->Skip(false);
}

void Component_NGUI_StarQuestInfoPanel::OnClick_W2ESkipQuest() {
  const std::shared_ptr<Goal> goal = ActiveStarGoal();
  if (!goal || !goal->CanPayToSkip()) return;
  GameRoot* game = Root.Get();
  if (!game) return;
  const LevelData* level = GoalManager::CurrentLevelData();
  // Sent before the video is attempted, so it records the click and not a finished video.
  QVAnalyticsHelper::SendQuestEvent(level ? level->LevelID : std::string(), goal->LocalID, "rewarded_click");
  // The boxed shared pointer keeps the goal alive and fixes which quest is skipped, even if the
  // panel closes or switches slot while the video plays.
  game->W2E().TryPlayW2EVideo(W2EFeature::QuestSkip, goal->SkipCostGems, BoxedValue::Box(goal),
                              &Component_NGUI_StarQuestInfoPanel::OnW2ESkipQuestSuccess);
}

// Box contents of another type, or a null goal, are ignored. Skip receives true here and false
// after a gem payment.
void Component_NGUI_StarQuestInfoPanel::OnW2ESkipQuestSuccess(const std::string& /*tag*/, const BoxedValue& data) {
  if (const auto* goal = data.As<std::shared_ptr<Goal>>(); goal && *goal) (*goal)->Skip(true);
}

// Returns 0 when there is no offer: the panel is closed, the slot is invalid or the goal cannot be
// skipped for payment.
std::int32_t Component_NGUI_StarQuestInfoPanel::W2E_GetSkipQuestGemCostForActiveGoalInfoPanel() const {
  const std::shared_ptr<Goal> goal = ActiveStarGoal();
  return goal && goal->CanPayToSkip() ? goal->SkipCostGems : 0;
}

void Component_NGUI_StarQuestInfoPanel::OnClick_NextQuest() {
  // Copied before Hide, which resets the active slot to -1; reading it afterwards would lose the
  // slot to activate.
  const std::int32_t slot = m_activeGoalInfoPanel;
  Hide();
  // If no next quest is activated the panel simply stays closed, with no event and no sound.
  if (!GoalManager::TryActivateNextQuest(slot)) return;
  if (GameRoot* game = Root.Get())
    game->SystemEventManager().RaiseEvent(SystemEventType::StarQuestActivated, BoxedValue::Box(slot));
  AudioManager::Play(SoundClipId::SFX_ShortCelebration_1);
}

}  // namespace ashvale
