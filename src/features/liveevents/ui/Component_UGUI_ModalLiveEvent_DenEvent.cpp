/*
 * Fills and runs the dialog for an event with a competition, plus a small info screen. Opening it
 * checks the current event, then fills the labels, the player's tier track and the den's score
 * rewards; Update later refreshes the timer or closes the dialog when the event is no longer live.
 * InitRewards builds the tier list that SetProgress measures against, so the fill has to come
 * after it. The builders near the end create the object trees and assign the handles that the
 * filling code reads, and their templates must be registered before a dialog can be created.
 */
#include "features/liveevents/ui/Component_UGUI_ModalLiveEvent_DenEvent.h"

#include <algorithm>

#include "assets/PrefabNames.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/ui/Component_UGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/DenEventTrack.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "features/liveevents/ui/RewardDiscTemplates.h"
#include "game/AttributionEvents.h"
#include "game/hud/HudText.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/localisation/UITextHelper.h"
#include "ui/widgets/UIUtils.h"
#include "ui/widgets/tooltips/ItemRewardTooltips.h"

namespace ashvale {
namespace {

// A label that is not wired or no longer exists is skipped silently, so callers can fill a partial
// template without checking each handle.
void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// The emblem of the player's den, or the no-emblem look without one.
void ShowDenEmblem(const platform::Handle<DensEmblemContainer>& container) {
  if (DensEmblemContainer* emblem = container.Get()) emblem->ShowMyDenEmblem();
}

// The wishing-well goals of the event at a tier's threshold, in order.
std::vector<RewardDiscGoal> GoalsAt(const QVEventDefinition& event, std::int32_t threshold) {
  // The match is exact: with tiers at 100 and 200, a goal with MinEventPoints 150 appears at
  // neither. The configuration is parsed anew on each call, which InitRewards makes once per
  // reward tier.
  std::vector<RewardDiscGoal> goals;
  const auto& config = event.GetWishingWellConfig();
  if (!config) return goals;
  try {
    for (const auto& goal : QVEventWishingWell::Config::FromJson(*config).Goals)
      if (goal.MinEventPoints == threshold) goals.push_back(RewardDiscGoal{goal.LocId});
  } catch (const std::exception& error) {
    // A configuration that cannot be read costs only the goals: the error is logged and the caller
    // gets what was collected so far, so the rest of the dialog still fills.
    platform::EngineLog::LogError(std::string("[DenEvent] The event's wishing-well goals cannot be read: ") +
                                  error.what());
  }
  return goals;
}

}  // namespace

// --- Filling

void Component_UGUI_ModalLiveEvent_DenEvent::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base class takes the definition first, so the dialog is already set up when the check
  // below has to hide it.
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!QVEventManager::IsEventLoaded() || !event || !event->HasCompetition()) {
    platform::EngineLog::LogWarning("[DenEvent] There is no loaded den event to show");
    Hide();
    return;
  }
  // Comes before Init, which measures rectangles further down the tree for the fill and the scroll
  // position.
  UpdateSafeArea();
  Init(*event);
}

// Replaces only the width of the main container and keeps its height. Without a notch the
// template's own width stays.
void Component_UGUI_ModalLiveEvent_DenEvent::UpdateSafeArea() {
  if (UIUtils::NotchOffset() <= 0) return;
  if (platform::RectTransform* body = _mainContainer.Get())
    body->SetSizeDelta({kNotchWidthOffset, body->sizeDelta().y});
}

// The okay button and the denied text are opposites: exactly one of them is switched on. A player
// without permission still gets the full track and den rewards, and only that case sends the
// funnel event.
void Component_UGUI_ModalLiveEvent_DenEvent::Init(const QVEventDefinition& event) {
  const bool allowed = QVEventManager::HasPermission();
  SetActive(_buttonOkay, allowed);
  if (platform::TextLabel* denied = _textPermissionDenied.Get()) {
    // The localised text can carry colour codes of the older toolkit, which are converted before
    // the label gets them.
    denied->SetText(UITextHelper::ConvertColorCodesFromNguiToUgui(HudText("Dialogs/Den_Event_Cannot_Play_Now")));
    denied->gameObject().SetActive(!allowed);
  }
  SetText(_textEventName, TextFormat::Format(HudText("Script/Event_Title"), event.EventName()));
  // Uses the same test as OnAffirmativeButtonClick, so the wording matches what the click will do.
  // The click asks again, because the player's situation may have changed since the dialog was
  // filled.
  SetText(_textOkayButton, HudText(CanEnterEventLevel() ? "Script/Level_Play" : "Script/Button_Okay"));
  InitRewards(event);
  InitDenRewards(event);
  UpdateTimer();
  if (!allowed) QVAnalyticsHelper::SendEventFunnelEvent(QVEventManager::GetCurrentEventName(), "permission_denied");
}

// True when the okay button should lead into the event level: the player is in the den, events are
// unlocked and the current level is not already the event's. A missing event also gives true, and
// the click then depends on the result of EnterEvent.
bool Component_UGUI_ModalLiveEvent_DenEvent::CanEnterEventLevel() const {
  if (!Screens().InDen() || !QVEventManager::AreEventsUnlockedForPlayer()) return false;
  const auto& event = QVEventManager::GetCurrentEvent();
  const auto& services = QVEventManager::GetServices();
  // The level callback is optional. Without it the current level is nullopt, which differs from
  // any real level id and so does not block entry.
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  return !event || level != event->GetLevelId();
}

// Only a positive override counts; 0 or a negative value falls back to the player's event
// currency, so an override cannot stand for zero points.
std::int32_t Component_UGUI_ModalLiveEvent_DenEvent::Points() const {
  return _overridePoints > 0 ? _overridePoints : QVEventManager::GetCurrentEventCurrency();
}

// Rebuilds the tier track from scratch, so it can run again on a filled dialog: it makes the tier
// list, removes the old discs, creates one disc per tier, then sets the fill and the scroll
// position.
void Component_UGUI_ModalLiveEvent_DenEvent::InitRewards(const QVEventDefinition& event) {
  _progressRewardTiers.clear();
  const auto& competition = event.GetCompetitionConfig();
  const auto unlock = static_cast<std::int32_t>(competition ? competition->UnlockRewardsThreshold : 0);
  // This list, which can hold the den unlock tier besides the event's own tiers, is the one that
  // disc positions, previous thresholds and SetProgress count by. Without a competition the unlock
  // threshold passed in is 0.
  _progressRewardTiers = DenEventTrack::WithUnlockTier(event.GetRewardTiers(), unlock);
  const std::int32_t points = Points();
  m_tierDiscs.clear();
  platform::RectTransform* container = _rewardsContainer.Get();
  if (!container) return;
  platform::Transform& parent = container->gameObject().transform();
  // Runs from the last child down, because immediate destruction shifts the indexes of later
  // children. It stops at 1 to keep child 0: with five children, 4, 3, 2 and 1 go.
  for (int i = parent.childCount() - 1; i >= 1; --i) engine().DestroyImmediate(&parent.GetChild(i)->gameObject());
  // A missing save record counts as zero progress.
  const SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent();
  const auto progress = event.GetEventProgress(record ? record->m_eventProgress : 0);
  // False when there is no progress to show or when the top level is reached; then no disc is
  // highlighted and the track scrolls to its last disc. This comes from the save record, while the
  // choice of the current disc below uses Points().
  const bool running = progress && progress->level != event.GetMaxLevel();
  if (!_prefabRewardHeader.empty()) engine().InstantiateTemplate(_prefabRewardHeader, &parent);
  // Click callbacks stay on the discs, so they hold a handle that can be tested instead of a bare
  // pointer to the dialog.
  platform::Handle<Component_UGUI_ModalLiveEvent_DenEvent> self(this);
  platform::GameObject* target = nullptr;
  for (std::size_t i = 0; i < _progressRewardTiers.size(); ++i) {
    const QVEventRewardTier& tier = _progressRewardTiers[i];
    platform::GameObject* object = engine().InstantiateTemplate(_prefabRewardDisc, &parent);
    auto* disc = object ? object->GetComponent<Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards>() : nullptr;
    // A template without the den disc component ends the whole method here: no further discs are
    // made, and neither the fill nor the scroll position is updated.
    if (!disc) {
      platform::EngineLog::LogError("[DenEvent] The tier disc template " + _prefabRewardDisc + " has no den disc");
      return;
    }
    // Slot 0 is left to the header, hence i + 1. With discs 200 wide, the first tiers sit at 200,
    // 400 and 600.
    if (auto* rect = object->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({static_cast<float>(i + 1) * rect->sizeDelta().x, 0.0f});
    m_tierDiscs.emplace_back(disc);
    const std::int32_t previous = i == 0 ? 0 : _progressRewardTiers[i - 1].scoreThreshold;
    // With rising thresholds at most one tier is current. For thresholds 100, 250 and 600 and 300
    // points, only the third passes: 300 is below 600 and at least 250. At 600 points or more none
    // does.
    const bool current = points < tier.scoreThreshold && (i == 0 || points >= previous);
    const bool unlockTier = tier.rewardId == std::optional<std::string>(DenEventTrack::kUnlockRewardId);
    disc->Highlight(running && current);
    if (running && current) {
      // The unlock tier counts from the threshold before it. With a previous threshold of 100, an
      // unlock at 250 and 180 points, it shows 80 of 150. Other tiers take their numbers from the
      // event's own progress.
      if (unlockTier)
        disc->ShowScore(points - previous, unlock - previous);
      else
        disc->ShowScore(progress->progressInCurrentTier, progress->pointsInCurrentTier);
      target = object;
    } else if (!running) {
      // Overwritten on each pass, so the last disc ends up as the scroll target.
      target = object;
    }
    if (unlockTier) {
      // The unlock tier gives no item to describe, so a click opens the event info instead of a
      // reward tooltip.
      disc->clickCallback = [self](Component_UGUI_LiveEvent_RewardDisc*) {
        if (self.Get()) QVEventManager::ShowEventInfoPopup(PopupAdditionMode::STACK);
      };
      disc->ShowDenRewardsThreshold(points >= tier.scoreThreshold);
      // Skips the reward icon, the completed mark and the goals, which belong to ordinary tiers.
      continue;
    }
    // Needs no handle to the dialog: the tooltip method is static and the reward id is read from
    // the clicked disc.
    disc->clickCallback = [](Component_UGUI_LiveEvent_RewardDisc* clicked) {
      if (clicked) ShowRewardTooltip(clicked->RewardId());
    };
    disc->SetRewardIcon(tier.rewardId.value_or(""));
    disc->ShowCompleted(points >= tier.scoreThreshold);
    const std::vector<RewardDiscGoal> goals = GoalsAt(event, tier.scoreThreshold);
    if (goals.empty()) {
      disc->ShowGoals(false);
    } else {
      disc->SetGoal1(goals[0]);
      // A disc has room for two goals. A single goal passes nullopt for the second, and a third or
      // later one is not shown.
      disc->SetGoal2(goals.size() > 1 ? std::optional<RewardDiscGoal>(goals[1]) : std::nullopt);
    }
  }
  SetProgress();
  // The scroll: the target disc centred in the view, within the bounds.
  platform::RectTransform* content = _scrollContentRoot.Get();
  auto* targetRect = target ? target->GetComponent<platform::RectTransform>() : nullptr;
  // There is no target when the track has no tiers, or when the event is running but no tier
  // counted as current; the scroll position then stays as it was.
  if (!content || !targetRect) return;
  const float viewWidth = _scrollViewRect.Get() ? _scrollViewRect.Get()->rect().width : 0.0f;
  // Worked through with a view of 800, a container of 2400 and a disc at 1000: -1000 + (800 -
  // 2400) * -0.5 = -200, before the bounds apply. A missing view counts as width 0.
  const float x = -targetRect->anchoredPosition().x + (viewWidth - container->rect().width) * -0.5f;
  // std::clamp takes the lower bound first, so ScrollEndPos must not be greater than
  // ScrollStartPos.
  content->SetAnchoredPosition({std::clamp(x, ScrollEndPos, ScrollStartPos), content->anchoredPosition().y});
}

// Sizes the fill from the tier list that InitRewards left behind, and does nothing while that list
// is empty. Level and progress are worked out against this list, so an unlock tier counts as a
// segment of its own.
void Component_UGUI_ModalLiveEvent_DenEvent::SetProgress() {
  const auto& event = QVEventManager::GetCurrentEvent();
  platform::RectTransform* fill = _imageProgress.Get();
  platform::RectTransform* backing = _imageProgressBacking.Get();
  if (!event || !fill || !backing || _progressRewardTiers.empty()) return;
  const std::int32_t points = Points();
  const auto progress = QVEventDefinition::GetEventProgress(points, _progressRewardTiers);
  if (!progress) return;
  const auto count = static_cast<std::int32_t>(_progressRewardTiers.size());
  // Keeps the index on the last tier when the level runs past it: with 5 tiers, a level of 5
  // becomes 4.
  const std::int32_t tier = std::min(progress->level, count - 1);
  const float height = fill->sizeDelta().y;
  const float width =
      DenEventTrack::TrackFill(backing->rect().width, ProgressPadLeft, ProgressPadRight, ProgressMinSize, count, tier,
                               progress->progressInCurrentTier, progress->pointsInCurrentTier);
  fill->SetSizeDelta({width, height});
  // Zero points hide the fill altogether, whatever width was worked out for it.
  fill->gameObject().SetActive(points > 0);
}

// Fills the den's side of the dialog: the emblem, one disc and score label per reward, and the
// upright score bar. The rewards come from the competition configuration; without one, the list is
// empty and all slots are hidden.
void Component_UGUI_ModalLiveEvent_DenEvent::InitDenRewards(const QVEventDefinition& event) {
  ShowDenEmblem(_emblemContainer);
  // The den's total score: its records on the competition's cached board (0 before it is fetched).
  std::int64_t denScore = 0;
  if (!QVNakamaCompetition::TryGetMyGroupScore(denScore)) denScore = 0;
  // Discs and score labels are paired by index, so lists of different lengths leave the panel as
  // the template made it.
  if (_denRewardDiscs.size() != _denRewardScores.size()) return;
  const auto& competition = event.GetCompetitionConfig();
  const std::vector<DenScoreReward> rewards =
      competition ? DenEventTrack::ScoreRewards(*competition) : std::vector<DenScoreReward>{};
  // Reads the player's currency directly, not through Points(), so an override does not affect
  // whether the player passed the unlock threshold.
  const bool passed = competition && QVEventManager::GetCurrentEventCurrency() >= competition->UnlockRewardsThreshold;
  const std::vector<DenRewardDiscState> states = DenEventTrack::DenRewardDiscs(rewards, denScore, passed);
  for (std::size_t i = 0; i < _denRewardDiscs.size(); ++i) {
    Component_UGUI_LiveEvent_RewardDisc* disc = _denRewardDiscs[i].Get();
    platform::TextLabel* label = _denRewardScores[i].Get();
    // Slots beyond the rewards are switched off: with four slots and three rewards, the fourth
    // disc and its label disappear. Rewards beyond the slots are not shown.
    const bool shown = i < states.size();
    if (disc) disc->gameObject().SetActive(shown);
    if (label) label->gameObject().SetActive(shown);
    if (!shown) continue;
    if (disc) {
      disc->SetRewardIcon(states[i].RewardId);
      disc->ShowCompleted(states[i].Earned);
      disc->Highlight(states[i].Highlighted);
      disc->clickCallback = [](Component_UGUI_LiveEvent_RewardDisc* clicked) {
        if (clicked) ShowRewardTooltip(clicked->RewardId());
      };
    }
    if (label) label->SetText(states[i].ScoreLabel);
  }
  // Only the height follows the score; the width is kept. The markers passed in are heights on the
  // bar, filled in by the template builder.
  if (platform::RectTransform* bar = _imageScoreProgress.Get()) {
    const float height = DenEventTrack::ScoreBarHeight(_denRewardProgressMarkers, rewards,
                                                       DenEventTrack::LastEarned(states), denScore, DenProgressPadTop);
    bar->SetSizeDelta({bar->sizeDelta().x, height});
  }
}

void Component_UGUI_ModalLiveEvent_DenEvent::UpdateTimer() {
  // Without a current event the label keeps its last text.
  if (const auto& event = QVEventManager::GetCurrentEvent()) SetText(_textTimer, event->GetEventTimerLongText());
}

// --- Tooltips

void Component_UGUI_ModalLiveEvent_DenEvent::ShowRewardTooltip(const std::string& rewardId) {
  std::shared_ptr<MatchObjectDefinition> definition;
  // An empty id, an unknown id and an entry without a definition all end quietly, so a disc
  // without a reward can still be clicked.
  if (rewardId.empty() || !MatchObjectDefinition::Definitions.TryGetValue(rewardId, definition) || !definition) return;
  ItemRewardTooltipRequest request;
  request.tooltip = PrefabNames::kPrefabName_Tooltip_DenEventReward;
  request.picture = rewardId;
  request.title = definition->Name();
  // Rarity is optional; an item without one gets an empty line under the title.
  request.subtext = definition->Rarity ? HudText(definition->Rarity->m_locKey_Name) : std::string();
  request.body = UITextHelper::ConvertColorCodesFromNguiToUgui(definition->DescriptionShort_Base());
  if (!ItemRewardTooltips::Show(request))
    platform::EngineLog::Log("[DenEvent] Reward tooltip TooltipDenEventReward: " + rewardId + " \"" + definition->Name() +
                             "\" (no reward tooltip in this build)");
}

// Describes the first goal of the disc, and does nothing for a null disc or one without that goal.
void Component_UGUI_ModalLiveEvent_DenEvent::ShowMergeGoalTooltip(const Component_UGUI_LiveEvent_RewardDisc* disc) {
  if (!disc || !disc->MergeGoal1()) return;
  ItemRewardTooltipRequest request;
  request.tooltip = PrefabNames::kPrefabName_Tooltip_DenEventReward;
  // The disc carries the goal's text only, so the tooltip shows no picture.
  request.title = HudText("Dialogs/Den_Event_WW_Context_Title");
  request.body = HudText(disc->MergeGoal1()->LocId);
  if (!ItemRewardTooltips::Show(request))
    platform::EngineLog::Log("[DenEvent] Goal tooltip TooltipDenEventReward: " + request.title + " \"" + request.body +
                             "\" (no reward tooltip in this build)");
}

// --- Buttons

void Component_UGUI_ModalLiveEvent_DenEvent::OnAffirmativeButtonClick() {
  // Decided before Hide, so closing the dialog cannot influence the answer. When it is false, the
  // button simply closes the dialog.
  const bool enter = CanEnterEventLevel();
  Hide();
  if (!enter) return;
  // The dialog is already hidden at this point, so a failed entry leaves only the warning, and the
  // attribution event below is not sent.
  if (!QVEventManager::EnterEvent()) {
    platform::EngineLog::LogWarning("[DenEvent] The event level could not be entered");
    return;
  }
  const auto& event = QVEventManager::GetCurrentEvent();
  platform::EngineLog::Log("[DenEvent] Den event entered: " + QVEventManager::GetEventID(event.get()));
  AppsFlyerEvents::OnDensEventEntered(QVEventManager::GetEventID(event.get()));
}

// Only this button reports confirm_cancel; when Update closes the dialog because the event ended,
// nothing is sent.
void Component_UGUI_ModalLiveEvent_DenEvent::OnCancelButtonClick() {
  Hide();
  QVAnalyticsHelper::SendEventFunnelEvent(QVEventManager::GetCurrentEventName(), "confirm_cancel");
}

void Component_UGUI_ModalLiveEvent_DenEvent::OnInfoButtonClick() {
  QVEventManager::ShowEventInfoPopup(PopupAdditionMode::STACK);
}

// The flag flips even when no animation is wired. The clip is chosen from the state before the
// flip, and both clip names must match those added in BuildDenEvent.
void Component_UGUI_ModalLiveEvent_DenEvent::OnClick_ToggleDenRewardsPanel() {
  const bool wasOpen = _isDenRewardsPanelOpen;
  _isDenRewardsPanelOpen = !_isDenRewardsPanelOpen;
  if (platform::Animation* animation = _denRewardsPanelAnim.Get())
    animation->Play(wasOpen ? "denrewards-close" : "denrewards-open");
}

void Component_UGUI_ModalLiveEvent_DenEvent::OnClickMergeGoal(Component_UGUI_LiveEvent_RewardDisc* disc) {
  ShowMergeGoalTooltip(disc);
}

// --- About once a second

void Component_UGUI_ModalLiveEvent_DenEvent::Update() {
  const double now = engine().clock().time();
  if (now - _lastUpdateTime <= kCheckSeconds) return;
  // Stored before the event is examined, so the full wait applies again whatever the outcome.
  _lastUpdateTime = now;
  const auto& event = QVEventManager::GetCurrentEvent();
  if (event && event->GetEventState() == QVEventDefinition::EventState::Live) {
    UpdateTimer();
    return;
  }
  // Reached when the event is gone or in any state but Live. The test avoids hiding a dialog that
  // is not showing.
  if (IsShowing()) Hide();
}

// --- The info screen

void Component_UGUI_ModalLiveEvent_DenEventInfo::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto& event = QVEventManager::GetCurrentEvent();
  // A missing event gives an empty title here, whereas the main dialog hides itself.
  SetText(_textEventName, event ? event->EventName() : std::string());
  ShowDenEmblem(_emblemContainer);
}

// --- Templates

namespace {

using template_pieces::EngineChild;

platform::TextLabel* Text(platform::GameObject& parent, const char* name, float x, float y, float width = 600.0f) {
  return EngineChild(parent, name, x, y, width, 50.0f).AddComponent<platform::TextLabel>();
}

// The handler is a template argument, so each button is bound to its method at compile time. The
// result is the label inside the button, not the button itself, which lets callers set the caption
// directly.
template <auto Handler, class D>
platform::TextLabel* Button(platform::GameObject& parent, D* dialog, const char* name, float x, float y) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 240.0f, 90.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(template_pieces::Bound<Handler>(dialog));
  return Text(child, "Label", 0.0f, 0.0f, 240.0f);
}

DensEmblemContainer* Emblem(platform::GameObject& parent, float x, float y) {
  return DensEmblemTemplates::AddContainer(parent, "EmblemContainer", x, y, 120.0f, true);
}

// The number of reward slots built into the panel; InitDenRewards hides those that the event does
// not use.
constexpr int kDenRewardCount = 4;

// Creates the object tree of the main dialog and assigns its handles. Sizes that depend on the
// event start at zero here, such as the widths and heights of the two fills, and are set when the
// dialog is filled.
void BuildDenEvent(platform::GameObject& root, const EventScreens& screens) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1400.0f});
  root.AddComponent<platform::Image>();
  auto* dialog = root.AddComponent<Component_UGUI_ModalLiveEvent_DenEvent>();
  dialog->m_screens = screens;
  platform::GameObject& body = EngineChild(root, "MainContainer", 0.0f, 0.0f, 0.0f, 1300.0f);
  dialog->_mainContainer = body.GetComponent<platform::RectTransform>();
  dialog->_textEventName = Text(body, "TextEventName", 0.0f, 620.0f);
  dialog->_textTimer = Text(body, "TextTimer", 0.0f, 560.0f);
  dialog->_emblemContainer = Emblem(body, -340.0f, 600.0f);
  // The player's tier track, scrolled sideways.
  platform::GameObject& view = EngineChild(body, "ScrollView", 0.0f, 250.0f, 800.0f, 300.0f);
  dialog->_scrollViewRect = view.GetComponent<platform::RectTransform>();
  platform::GameObject& content = EngineChild(view, "ScrollContentRoot", 0.0f, 0.0f, 2400.0f, 300.0f);
  dialog->_scrollContentRoot = content.GetComponent<platform::RectTransform>();
  platform::GameObject& backing = EngineChild(content, "ImageProgressBacking", 0.0f, -100.0f, 2400.0f, 30.0f);
  backing.AddComponent<platform::Image>();
  dialog->_imageProgressBacking = backing.GetComponent<platform::RectTransform>();
  // A child of the backing, whose width SetProgress uses as the full length of the track.
  platform::GameObject& fill = EngineChild(backing, "ImageProgress", 0.0f, 0.0f, 0.0f, 30.0f);
  fill.AddComponent<platform::Image>();
  dialog->_imageProgress = fill.GetComponent<platform::RectTransform>();
  platform::GameObject& rewards = EngineChild(content, "RewardsContainer", 0.0f, 0.0f, 2400.0f, 240.0f);
  dialog->_rewardsContainer = rewards.GetComponent<platform::RectTransform>();
  // The first child stays: the track's start.
  EngineChild(rewards, "TrackStart", 0.0f, 0.0f, 10.0f, 10.0f);
  // Must equal the name registered in RegisterDenEventDialogTemplates, since InitRewards creates
  // the header by this name.
  dialog->_prefabRewardHeader = "LiveEvent_DenEvent_RewardHeader";
  dialog->_prefabRewardDisc = RewardDiscTemplates::kDenRewardsDiscUGUI;
  // The den's rewards on the score bar.
  platform::GameObject& panel = EngineChild(body, "DenRewardsPanel", 0.0f, -250.0f, 800.0f, 500.0f);
  dialog->_denRewardsPanelAnim = panel.AddComponent<platform::Animation>();
  dialog->_denRewardsPanelAnim.Get()->AddClip("denrewards-open", 0.3f);
  dialog->_denRewardsPanelAnim.Get()->AddClip("denrewards-close", 0.3f);
  platform::GameObject& scoreBacking = EngineChild(panel, "ImageScoreProgressBacking", -300.0f, 0.0f, 30.0f, 400.0f);
  scoreBacking.AddComponent<platform::Image>();
  dialog->_imageScoreProgressBacking = scoreBacking.GetComponent<platform::RectTransform>();
  platform::GameObject& scoreFill = EngineChild(scoreBacking, "ImageScoreProgress", 0.0f, 0.0f, 30.0f, 0.0f);
  scoreFill.AddComponent<platform::Image>();
  dialog->_imageScoreProgress = scoreFill.GetComponent<platform::RectTransform>();
  for (int i = 0; i < kDenRewardCount; ++i) {
    const std::string name = "DenReward_" + std::to_string(i);
    // The four slots lie at -150, -50, 50 and 150, from bottom to top.
    const float y = -150.0f + 100.0f * static_cast<float>(i);
    platform::GameObject* disc = root.engine().InstantiateTemplate(RewardDiscTemplates::kDiscUGUI, &panel.transform());
    // Skips the slot before anything is added to the three lists, so discs, labels and markers
    // stay matched by index.
    if (!disc) continue;
    disc->SetName(name);
    if (auto* rect = disc->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, y});
    dialog->_denRewardDiscs.emplace_back(disc->GetComponent<Component_UGUI_LiveEvent_RewardDisc>());
    dialog->_denRewardScores.emplace_back(
        Text(panel, ("DenRewardScore_" + std::to_string(i)).c_str(), 200.0f, y, 200.0f));
    // Gives the heights 50, 140, 230 and 320 on the score bar.
    dialog->_denRewardProgressMarkers.push_back(50.0f + 90.0f * static_cast<float>(i));
  }
  // One marker more than there are slots: the last equals the 400 height of the bar's backing.
  dialog->_denRewardProgressMarkers.push_back(400.0f);
  Button<&Component_UGUI_ModalLiveEvent_DenEvent::OnClick_ToggleDenRewardsPanel>(body, dialog, "ToggleDenRewardsButton",
                                                                                 300.0f, -20.0f)
      ->SetText("v");
  platform::TextLabel* denied = Text(body, "TextPermissionDenied", 0.0f, -560.0f);
  // Stays hidden until Init finds that the player lacks permission.
  denied->gameObject().SetActive(false);
  dialog->_textPermissionDenied = denied;
  dialog->_textOkayButton = Button<&Component_UGUI_ModalLiveEvent_DenEvent::OnAffirmativeButtonClick>(
      body, dialog, "ButtonOkay", 0.0f, -600.0f);
  // Button returned the label, so its parent is the button object. Init switches that whole
  // object, not just the caption.
  dialog->_buttonOkay = &dialog->_textOkayButton.Get()->gameObject().transform().parent()->gameObject();
  Button<&Component_UGUI_ModalLiveEvent_DenEvent::OnInfoButtonClick>(body, dialog, "InfoButton", 380.0f, 620.0f)
      ->SetText("i");
  Button<&Component_UGUI_ModalLiveEvent_DenEvent::OnCancelButtonClick>(body, dialog, "CloseButton", 420.0f, 680.0f)
      ->SetText("X");
}

void BuildDenEventInfo(platform::GameObject& root) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
  root.AddComponent<platform::Image>();
  auto* dialog = root.AddComponent<Component_UGUI_ModalLiveEvent_DenEventInfo>();
  dialog->_textEventName = Text(root, "TextEventName", 0.0f, 380.0f);
  dialog->_emblemContainer = Emblem(root, 0.0f, 200.0f);
  Button<&Component_UGUI_ModalLiveEvent_DenEventInfo::OnCloseClicked>(root, dialog, "CloseButton", 340.0f, 400.0f)
      ->SetText("X");
}

}  // namespace

// Registers the emblem templates too, because both dialogs contain an emblem. The reward disc
// templates are not registered here, yet they must be known to the engine by the time a dialog is
// built and filled.
void RegisterDenEventDialogTemplates(platform::Engine& engine, const EventScreens& screens) {
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate("LiveEvent_DenEvent_RewardHeader", [](platform::GameObject& go) {
    go.AddComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 240.0f});
    // The text is looked up when a header is created, not at registration.
    Text(go, "Label", 0.0f, 0.0f, 200.0f)->SetText(HudText("Dialogs/Den_Event_Den_Track_Title"));
  });
  // The services are captured by copy, because the builder runs later, when the caller's reference
  // may no longer be valid.
  engine.RegisterTemplate(Component_UGUI_ModalLiveEvent_DenEvent::kTemplate,
                          [screens](platform::GameObject& root) { BuildDenEvent(root, screens); });
  engine.RegisterTemplate(Component_UGUI_ModalLiveEvent_DenEventInfo::kTemplate, BuildDenEventInfo);
}

}  // namespace ashvale
