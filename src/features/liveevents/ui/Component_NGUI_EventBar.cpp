/*
 * Draws the event's reward bar and counts it up as points come in. RefreshScoreState builds the
 * slots from the event's reward tiers and picks the look that goes with them; other methods find
 * the slot of a score through GetDataIndexByScore and fill the icon, label, slider and indicators
 * from it. AnimateIncrease starts a tween from _lastTweenedScore to the saved progress,
 * OnTweenUpdate walks the slots passed, and ShowRewardReceived pauses the tween until its dialog
 * closes. m_tweenSlot is the next slot to reach, m_lastRewardedIndex the last one dealt with, and
 * m_tweenId goes back to -1 when the tween ends.
 */
#include "features/liveevents/ui/Component_NGUI_EventBar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ITimerService.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Tweening.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

template <class W>
void SetWidgetActive(const platform::Handle<W>& widget, bool active) {
  if (W* w = widget.Get()) w->gameObject().SetActive(active);
}

std::string Slash(std::int32_t a, std::int32_t b) {
  std::string text = std::to_string(a);
  text += '/';
  text += std::to_string(b);
  return text;
}

// Whether the tier's reward goes to Arcadia (the realm answers).
bool HasArcadiaRewardForIndex(std::int32_t index) { return QVEventArcadiaRewards::HasRealmRewardForIndex(index); }

bool RemoteTimeDirty() {
  // No timer service counts as dirty time; that test comes first, so the service is not asked for
  // when it is missing.
  return !ServiceLocator::Instance().HasService<ITimerService>() || QVServices::GetTimerService().isDirty();
}

}  // namespace

// --- Slots

bool Component_NGUI_EventBar::BuildSlots(const QVEventDefinition::RewardTierList& tiers,
                                         const std::vector<std::pair<std::string, std::int32_t>>& rewards,
                                         std::int64_t threshold, std::vector<RewardSlotData>& slots) {
  slots.clear();
  bool special = false;
  std::int32_t previous = 0;
  for (std::size_t k = 0; k < tiers.size(); ++k) {
    const QVEventRewardTier& tier = tiers[k];
    // The special slot goes in where the unlock threshold lies strictly between two tiers; a
    // threshold at a tier's own score, before the first tier or not above 0 gives none. Tiers at
    // 100 and 300 with a threshold of 200 give slots 0 to 100, 100 to 200 (special, 100 points
    // shown) and 100 to 300.
    if (threshold > 0 && k > 0 && threshold < tier.scoreThreshold && tiers[k - 1].scoreThreshold < threshold) {
      RewardSlotData slot;
      slot.minScore = previous;
      slot.maxScore = static_cast<std::int32_t>(threshold);
      slot.isSpecial = true;
      slot.maxScoreShow = static_cast<std::int32_t>(threshold - tiers[k - 1].scoreThreshold);
      slots.push_back(std::move(slot));
      special = true;
    }
    RewardSlotData slot;
    slot.minScore = previous;
    slot.maxScore = tier.scoreThreshold;
    slot.maxScoreShow = tier.pointsInTier;
    if (k < rewards.size()) {
      slot.rewardId = rewards[k].first;
      slot.rewardCount = rewards[k].second;
    }
    slots.push_back(std::move(slot));
    // Not moved by the special slot, so the tier slot after it starts at the same score and
    // overlaps it. GetDataIndexByScore takes the first match, which is why the special slot must
    // come first: with tiers at 100 and 300 and a threshold of 200, 150 finds it and 250 finds the
    // tier.
    previous = tier.scoreThreshold;
  }
  return special;
}

void Component_NGUI_EventBar::RecreateRewardData() {
  // Cleared before the event is looked up, so without an event the slots stay empty.
  m_rewardSlotDatas.clear();
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event) return;
  const auto& competition = event->GetCompetitionConfig();
  const std::int64_t threshold = competition ? competition->UnlockRewardsThreshold : -1;
  const FeatureBeaconType beacon = QVEventDefinition::GetBeaconType(event->GetEventType());
  std::vector<std::pair<std::string, std::int32_t>> rewards;
  rewards.reserve(event->GetRewardTiers().size());
  for (const QVEventRewardTier& tier : event->GetRewardTiers()) {
    // A slot holds one reward: the first of the tier, or an empty id with count 1, which keeps
    // rewards aligned with the tiers by index.
    auto tierRewards = QVEventBeaconRewards::GetFeatureRewards(tier, beacon, 0);
    rewards.push_back(tierRewards.empty() ? std::pair<std::string, std::int32_t>{std::string(), 1}
                                          : std::move(tierRewards.front()));
  }
  // A rebuild never takes the special slot's variant away once the bar has shown it.
  if (BuildSlots(event->GetRewardTiers(), rewards, threshold, m_rewardSlotDatas)) m_hasDenReward = true;
}

void Component_NGUI_EventBar::RefreshScoreState(std::int32_t points) {
  // The set-up is done once; while the flag is set, later calls return here and leave score and
  // slots alone.
  if (m_initializedRewardData) return;
  _lastTweenedScore = points;
  m_initializedRewardData = true;
  // Must run before the looks are switched, since it can set m_hasDenReward.
  RecreateRewardData();
  const bool quick = QVEventManager::CheckIfUsingQuickEvent();
  SetActive(quickEvents.main, quick);
  SetActive(wishingWellEvents.main, m_hasDenReward);
  SetActive(events.main, !quick && !m_hasDenReward);
  m_currentEvent = quick ? &quickEvents : (m_hasDenReward ? &wishingWellEvents : &events);
  // Slots before the current one count as already rewarded, so they are not announced again. At
  // 150 points with slots ending at 100 and 300 the index is 1, and slot 0 is taken as done.
  m_lastRewardedIndex = GetDataIndexByScore(points) - 1;
}

std::int32_t Component_NGUI_EventBar::GetDataIndexByScore(std::int32_t score) const {
  // Returns 0 for no slots too, so callers that index with the result test for empty slots first.
  // A slot includes its minScore and excludes its maxScore: with ends 100 and 300, 99 gives 0, 100
  // gives 1, and 300 or more gives the last.
  if (m_rewardSlotDatas.empty() || score < m_rewardSlotDatas.front().maxScore) return 0;
  for (std::size_t i = 0; i < m_rewardSlotDatas.size(); ++i) {
    const RewardSlotData& slot = m_rewardSlotDatas[i];
    if (slot.minScore <= score && score < slot.maxScore) return static_cast<std::int32_t>(i);
  }
  return static_cast<std::int32_t>(m_rewardSlotDatas.size()) - 1;
}

// --- Indicators

std::size_t Component_NGUI_EventBar::IndicatorCount() const {
  if (!m_currentEvent) return 0;
  return std::min(m_currentEvent->progressIndicators.size(), m_rewardSlotDatas.size());
}

bool Component_NGUI_EventBar::IsUnlockThresshold(std::int32_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < m_rewardSlotDatas.size() &&
         m_rewardSlotDatas[static_cast<std::size_t>(index)].isSpecial;
}

bool Component_NGUI_EventBar::IsStar(std::int32_t index) const {
  const std::size_t count = IndicatorCount();
  // The last shown indicator is the star. Testing count first keeps count - 1 from wrapping round
  // at 0.
  return count > 0 && static_cast<std::size_t>(index) == count - 1;
}

Component_NGUI_EventBar::ItemType Component_NGUI_EventBar::GetUnfilledType(std::int32_t index) const {
  // The wishing-well look wins over the star when the special slot is also the last one shown.
  if (m_hasDenReward && IsUnlockThresshold(index)) return ItemType::WISHING_WELL;
  return IsStar(index) ? ItemType::STAR : ItemType::COMMON;
}

Component_NGUI_EventBar::ItemType Component_NGUI_EventBar::GetFilledType(std::int32_t index) const {
  if (m_hasDenReward && IsUnlockThresshold(index)) return ItemType::WISHING_WELL_FILLED;
  return IsStar(index) ? ItemType::STAR_FILLED : ItemType::COMMON_FILLED;
}

Component_NGUI_EventBar::ItemType Component_NGUI_EventBar::GetSpriteType(std::int32_t index, std::int32_t score) const {
  // An index outside the slots is not below anything and gets the filled look.
  const bool below = index >= 0 && static_cast<std::size_t>(index) < m_rewardSlotDatas.size() &&
                     score < m_rewardSlotDatas[static_cast<std::size_t>(index)].maxScore;
  return below ? GetUnfilledType(index) : GetFilledType(index);
}

void Component_NGUI_EventBar::SetOverallRewardProgress(std::int32_t score) {
  if (!m_currentEvent) return;
  const std::size_t shown = IndicatorCount();
  // An indicator without a slot of its index has nothing to show.
  for (std::size_t i = 0; i < m_currentEvent->progressIndicators.size(); ++i) {
    Component_NGUI_EventBar_Item* item = m_currentEvent->progressIndicators[i].Get();
    if (!item) continue;
    item->gameObject().SetActive(i < shown);
    if (i < shown) item->SetGraphic(GetSpriteType(static_cast<std::int32_t>(i), score));
  }
}

// --- Next reward and progress

void Component_NGUI_EventBar::SetEventCurrencyIcon(const QVEventDefinition& event) {
  platform::UISprite* icon = resourceIcon.Get();
  if (!icon) return;
  const bool show = !event.GetEventResourceId().empty();
  icon->gameObject().SetActive(show);
  if (show && event.EventAtlas() && event.GetEventAtlasName()) {
    icon->SetAtlas(*event.GetEventAtlasName());
    icon->SetSpriteName(event.GetEventResourceIconSpriteName());
  }
}

void Component_NGUI_EventBar::SetRewardGraphics(std::int32_t score) {
  if (m_rewardSlotDatas.empty()) return;
  const RewardSlotData& slot = m_rewardSlotDatas[static_cast<std::size_t>(GetDataIndexByScore(score))];
  if (Component_NGUI_DrawnObjectIcon* icon = nextReward.Get()) icon->gameObject().SetActive(!slot.isSpecial);
  SetWidgetActive(nextRewardWishing, slot.isSpecial);
  if (slot.isSpecial) {
    const auto& event = QVEventManager::GetCurrentEvent();
    platform::UISprite* wishing = nextRewardWishing.Get();
    if (event && wishing && event->EventAtlas() && event->GetEventAtlasName()) {
      wishing->SetAtlas(*event->GetEventAtlasName());
      wishing->SetSpriteName(event->GetEventResourceIconSpriteName());
    }
  } else if (Component_NGUI_DrawnObjectIcon* icon = nextReward.Get(); icon && !slot.rewardId.empty()) {
    if (icon->PrefabNameOfDrawnObject() != slot.rewardId && !icon->DrawObject(slot.rewardId, false))
      platform::EngineLog::LogWarning("[EventBar] The next reward " + slot.rewardId + " cannot be shown");
  }
  platform::UILabel* count = nextRewardCount.Get();
  if (!count) return;
  count->gameObject().SetActive(slot.rewardCount > 1);
  if (slot.rewardCount > 1) count->SetText(std::to_string(slot.rewardCount));
}

void Component_NGUI_EventBar::SetCurrentRewardProgress(std::int32_t score) {
  if (m_rewardSlotDatas.empty()) {
    RefreshScoreState(score);
    if (m_rewardSlotDatas.empty()) return;
  }
  // A copy, because RefreshScoreState below may rebuild the vector and leave a reference dangling.
  const RewardSlotData slot = m_rewardSlotDatas[static_cast<std::size_t>(GetDataIndexByScore(score))];
  RefreshScoreState(score);
  // The numbers come from _lastTweenedScore, the score on display, while the argument picks the
  // slot. With a last slot from 100 to 300 that shows 200 points, a score of 150 gives 50/200 and
  // a quarter of the bar; past the end, at 350, the limit holds it at 200/200.
  const std::int32_t shown = std::min(_lastTweenedScore - slot.minScore, m_rewardSlotDatas.back().maxScoreShow);
  // A slot of no span is full once reached and empty before.
  const float fraction = slot.maxScoreShow != 0 ? static_cast<float>(shown) / static_cast<float>(slot.maxScoreShow)
                                                : (_lastTweenedScore >= slot.maxScore ? 1.0f : 0.0f);
  SetBarFraction(fraction);
  if (platform::UILabel* label = progressLabel.Get()) label->SetText(Slash(shown, slot.maxScoreShow));
}

void Component_NGUI_EventBar::SetBarFraction(float fraction) {
  if (platform::UISlider* slider = uiSlider.Get()) slider->SetValue(std::clamp(fraction, 0.0f, 1.0f));
}

bool Component_NGUI_EventBar::HasAllRewards(std::int32_t score) const {
  return !m_rewardSlotDatas.empty() && score >= m_rewardSlotDatas.back().maxScore;
}

// --- Count-up

void Component_NGUI_EventBar::AnimateIncrease() {
  const SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent();
  if (m_rewardSlotDatas.empty() || !record || HasAllRewards(_lastTweenedScore)) return;
  m_tweenSlot = GetDataIndexByScore(_lastTweenedScore);
  const std::int32_t span = m_rewardSlotDatas[static_cast<std::size_t>(m_tweenSlot)].maxScoreShow;
  // Larger gains take longer, by whole slots: from 150 to 400 with a span of 100 the integer
  // quotient is 2, so 0.9 seconds; 3 or more would pass 1 second and is cut to it. A span of 0
  // gives 0.3.
  const std::int32_t quotient = span != 0 ? (record->m_eventProgress - _lastTweenedScore) / span : 0;
  const float seconds = std::clamp(0.3f * static_cast<float>(quotient) + 0.3f, 0.3f, 1.0f);
  // A count-up still running gives way to the new one, which starts where it stood; while a reward
  // dialog is open the new one waits for it too.
  if (m_tweenId >= 0) platform::Tweening::Cancel(m_tweenId);
  platform::Handle<Component_NGUI_EventBar> self(this);
  m_tweenId = platform::Tweening::Value(
      gameObject(), static_cast<float>(_lastTweenedScore), static_cast<float>(record->m_eventProgress), seconds,
      platform::Ease::Linear,
      [self](float value) {
        if (Component_NGUI_EventBar* bar = self.Get()) bar->OnTweenUpdate(value);
      },
      [self] {
        if (Component_NGUI_EventBar* bar = self.Get()) bar->OnTweenComplete();
      });
  if (m_rewardDialogOpen) platform::Tweening::Pause(m_tweenId);
}

void Component_NGUI_EventBar::OnTweenUpdate(float value) {
  // Without the slider (or the slots, rebuilt empty meanwhile) there is nothing to count on.
  if (!uiSlider.Get() || m_rewardSlotDatas.empty()) {
    platform::Tweening::Cancel(m_tweenId);
    m_tweenId = -1;
    return;
  }
  _lastTweenedScore = static_cast<std::int32_t>(value);
  const RewardSlotData& current =
      m_rewardSlotDatas[static_cast<std::size_t>(GetDataIndexByScore(static_cast<std::int32_t>(std::floor(value))))];
  const float range = static_cast<float>(current.maxScore - current.minScore);
  float fraction = range != 0.0f ? static_cast<float>(_lastTweenedScore - current.minScore) / range : 1.0f;
  // Every slot this step reached is passed in order; one with a reward is announced and the
  // count-up waits for its dialog before the next.
  const auto last = static_cast<std::int32_t>(m_rewardSlotDatas.size()) - 1;
  while (m_tweenSlot <= last && value >= static_cast<float>(m_rewardSlotDatas[static_cast<std::size_t>(m_tweenSlot)].maxScore)) {
    const RewardSlotData& reached = m_rewardSlotDatas[static_cast<std::size_t>(m_tweenSlot)];
    // The index test keeps a slot already dealt with from being announced a second time.
    const bool announce = !reached.rewardId.empty() && m_lastRewardedIndex < m_tweenSlot;
    if (announce) ShowRewardReceived(m_tweenSlot, reached.rewardId, reached.rewardCount);
    m_lastRewardedIndex = m_tweenSlot;
    if (m_tweenSlot == last) {
      m_tweenSlot = last + 1;  // nothing further to reach
      break;
    }
    ++m_tweenSlot;
    // One point past the score, so the icon shows the reward now ahead.
    SetRewardGraphics(_lastTweenedScore + 1);
    // m_tweenSlot has moved on already, so the slots left over wait for a later update. A step
    // from 90 to 310 over ends 100 and 300 announces slot 0 now and leaves slot 1 until after the
    // dialog.
    if (announce) break;
  }
  if (HasAllRewards(_lastTweenedScore)) fraction = 1.0f;
  SetCurrentRewardProgress(_lastTweenedScore);
  SetOverallRewardProgress(_lastTweenedScore);
  // Set last, because SetCurrentRewardProgress has already moved the slider to its own fraction,
  // which is based on maxScoreShow.
  SetBarFraction(fraction);
}

void Component_NGUI_EventBar::OnTweenComplete() {
  // Forgets the finished tween, so AnimateIncrease and OnDestroy do not cancel an id that is no
  // longer in use.
  m_tweenId = -1;
  QVEventManager::HighlightReceivedRewards();
}

void Component_NGUI_EventBar::ShowRewardReceived(std::int32_t index, const std::string& rewardTemplate,
                                                 std::int32_t count) {
  platform::Tweening::Pause(m_tweenId);
  // While this is set, AnimateIncrease pauses a new count-up as soon as it starts.
  m_rewardDialogOpen = true;
  std::shared_ptr<MatchObjectDefinition> definition;
  MatchObjectDefinition::Definitions.TryGetValue(rewardTemplate, definition);
  // An unknown template leaves definition null; its id then stands in for the name.
  std::string name = rewardTemplate;
  if (definition) name = count >= 2 ? definition->NamePlural() : definition->Name();
  const char* term =
      HasArcadiaRewardForIndex(index) ? "Script/Event_Reward_Description_Arcadia" : "Script/Event_Reward_Description";
  const std::string body = TextFormat::Format(HudText(term), count, name);
  platform::Handle<Component_NGUI_EventBar> self(this);
  auto resume = [self] {
    if (Component_NGUI_EventBar* bar = self.Get()) {
      bar->m_rewardDialogOpen = false;
      // m_tweenId is read when the dialog closes, so a count-up that replaced the paused one is
      // the one resumed.
      platform::Tweening::Resume(bar->m_tweenId);
    }
  };
  platform::EngineLog::Log("[EventBar] Reward " + std::to_string(index + 1) + " reached: " + rewardTemplate + " x" +
                           std::to_string(count));
  // This dialog is built from the definition, so without one the general dialog below is used.
  // resume is moved into just one of the two, and that dialog has to call it or the count-up stays
  // paused.
  if (QVEventManager::IsEventPortalUXRevampEnabled() && definition) {
    PopupManager::Show(std::make_shared<Modal_EventRewardDefinition>(definition, count, std::move(resume)),
                       PopupAdditionMode::STACK);
    return;
  }
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         HudText("Script/Event_Reward_Title"), body, HudText("Script/Button_Okay"), true, definition,
                         true, std::move(resume), nullptr),
                     PopupAdditionMode::STACK);
}

void Component_NGUI_EventBar::OnClickHandler() {
  // Sent before the checks, so a click that opens nothing is counted too.
  UiAnalytics::SendUIEvent("event", "event_info");
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!level || !event || !level->Data()) return;
  // The event popup needs a time that is not dirty, unless the event's level is the home level;
  // otherwise the player gets the offline message. An event without a level id does not match the
  // home level.
  if (!RemoteTimeDirty() || event->GetLevelId() == std::optional<std::string>(QVEventManager::kHomeLevelId)) {
    QVEventManager::ShowLiveEventPopup(PopupAdditionMode::STACK);
    return;
  }
  QVAnalyticsHelper::SendEventFunnelEvent(QVEventManager::GetCurrentEventName(), "offline");
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         TextFormat::Format(HudText("Script/Event_Title"), event->EventName()),
                         HudText("Script/Event_Offline_Popup_Desc"), HudText("Script/Button_Okay"), true),
                     PopupAdditionMode::STACK);
}

// --- Life

void Component_NGUI_EventBar::Awake() {
  SetWidgetActive(resourceIcon, false);
  for (const RewardsData* variant : {&events, &wishingWellEvents, &quickEvents}) SetActive(variant->main, false);
}

void Component_NGUI_EventBar::OnDestroy() {
  if (m_tweenId >= 0) platform::Tweening::Cancel(m_tweenId);
}

void Component_NGUI_EventBar_Item::SetGraphic(Component_NGUI_EventBar::ItemType type) {
  using Type = Component_NGUI_EventBar::ItemType;
  m_graphic = type;
  const std::pair<const platform::Handle<platform::GameObject>*, Type> looks[] = {
      {&common, Type::COMMON},           {&star, Type::STAR},
      {&wishingWell, Type::WISHING_WELL}, {&commonFilled, Type::COMMON_FILLED},
      {&starFilled, Type::STAR_FILLED},   {&wishingWellFilled, Type::WISHING_WELL_FILLED}};
  // Switches the looks by comparison, so the one shown before goes off without having to be
  // remembered.
  for (const auto& [look, lookType] : looks)
    if (platform::GameObject* object = look->Get()) object->SetActive(lookType == type);
}

}  // namespace ashvale
