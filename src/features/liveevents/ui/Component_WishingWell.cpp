/*
 * Runs the wishing well through one state machine: wish coins are taken from the board, a wish is
 * sent to QVEventWishingWell, and its answer starts the activation that reveals the running goal.
 * Refresh is the hub: it reads the current goal and score again, picks the state and panel from
 * them and raises the listeners, and landings, closed dialogs and the timed tick in Update all
 * lead back to it. While a wish is out the state is WAITING_FOR_TRANSACTION, which blocks a second
 * one. Coins still in flight are counted in waitingForConsumable, and the activation holds until
 * that count is zero. Board, sound and dialogs are reached through the optional callbacks of
 * Scene, so each is tested before it is called.
 */
#include "features/liveevents/ui/Component_WishingWell.h"

#include <algorithm>
#include <utility>

#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/hints/HintManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_Event.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Request = QVEventManager::EventCurrencyRequest;

// Holds handles, not pointers, so a destroyed well leaves an entry that resolves to null. Start
// adds entries and GetWishingWellWithDrawnObject prunes the dead ones; other readers must still
// check each handle.
std::vector<platform::Handle<Component_WishingWell>>& Wells() {
  static std::vector<platform::Handle<Component_WishingWell>> wells;
  return wells;
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

// With no current event, no save record or no level id, the duration is asked for with an empty
// level id.
float LevelPlayTime() {
  const SaveData_Event* record =
      QVEventManager::GetCurrentEvent() ? QVEventManager::GetEventSaveDataForCurrentEvent() : nullptr;
  return QVEventManager::GetCurrentLevelPlayedDuration(record ? record->m_eventLevelId.value_or("") : std::string());
}

void Funnel(const char* type) {
  QVAnalyticsHelper::SendEventWishingWell(QVEventManager::GetCurrentEventName(), type,
                                          QVEventManager::GetCurrentEventCurrency(), LevelPlayTime());
}

std::int64_t NowSeconds() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

}  // namespace

Component_WishingWell::Scene& Component_WishingWell::Hooks() { return ContextSlot<Scene>::Current(); }

std::vector<std::function<void(Component_WishingWell::WWState, const Component_WishingWell::GoalConfig*)>>&
Component_WishingWell::OnWWStateChange() {
  // One list shared by all wells, created on first use. Callers get it by reference and add their
  // listener directly, so a listener stays until someone removes it from the list.
  static std::vector<std::function<void(WWState, const GoalConfig*)>> listeners;
  return listeners;
}

std::vector<std::function<void(const Component_WishingWell::GoalConfig*)>>& Component_WishingWell::OnGoalUpdated() {
  static std::vector<std::function<void(const GoalConfig*)>> listeners;
  return listeners;
}

Component_WishingWell* Component_WishingWell::GetWishingWellWithDrawnObject() {
  auto& wells = Wells();
  // Dead handles are dropped first, which lets the loop below dereference each remaining well
  // without a null check.
  wells.erase(std::remove_if(wells.begin(), wells.end(), [](const auto& well) { return !well.Get(); }), wells.end());
  for (const auto& well : wells)
    if (well.Get()->_owner.Get()) return well.Get();
  return nullptr;
}

std::int32_t Component_WishingWell::Paid() const { return _activeScore ? _activeScore->WishingWellItemsPaid : 0; }

std::int32_t Component_WishingWell::Cost() const {
  const auto config = QVEventWishingWell::GetConfig();
  return config ? config->WishCostItemCount : 0;
}

platform::Vector3 Component_WishingWell::TargetPoint() const {
  // The effect target is optional; without a live one, flights and hit effects aim at the well's
  // own position.
  if (const platform::GameObject* target = _coinFxTarget.Get()) return target->transform().position();
  return gameObject().transform().position();
}

bool Component_WishingWell::IsWishActive() const {
  // An expired wish can leave both the goal and the score set, so expiry is tested on every call.
  // Update relies on this to tell a wish that has run out from one that never existed.
  return _activeWish && _activeScore && !QVEventWishingWell::IsWishingWellGoalExpired(_activeScore);
}

std::string Component_WishingWell::GetExpectedThrownItemId() const {
  const auto config = QVEventWishingWell::GetConfig();
  if (!config) return {};
  // The accepted item depends on the wish: without a running one the well takes the cost item,
  // with one it takes the item that opens the goal chooser.
  return IsWishActive() ? config->WishChooseItemId : config->WishCostItemId;
}

bool Component_WishingWell::GetViewedExclamationSymbol() {
  platform::Engine* engine = platform::Engine::Current();
  // Without a current engine the symbol counts as not viewed, the same as a missing preference,
  // which defaults to 0.
  return engine && engine->preferences().GetInt(EXCLAMATION_MARK_KEY, 0) == 1;
}

void Component_WishingWell::SetViewedInfo(int value) { engine().preferences().SetInt(EXCLAMATION_MARK_KEY, value); }

// ---------------------------------------------------------------------------------------------
// Life

void Component_WishingWell::Start() {
  // Registration comes before the check that may switch the well off, so a well that is off is
  // still in the list and still gets OnUnlockRewardsForAll.
  Wells().emplace_back(this);
  HintManager::InitDenHints(engine());
  SetActive(_wwSpriteRenderer, true);
  SetActive(_activeWellObject, false);
  const Scene& scene = Hooks();
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!(scene.playableWishingWellLevel && scene.playableWishingWellLevel()) || !event || !event->HasWishingWell()) {
    platform::EngineLog::Log("[WishingWell] off: not in the playable level of an event with a wishing well");
    SetPanelState(PanelBehavior::NONE);
    // Without ticks Update no longer runs, so a well switched off here does not refresh itself
    // every second.
    SetTicks(platform::Ticks::None);
    return;
  }
  _isTutorialPlaying = false;
  Refresh(true);
  SetActive(_loadingIcon, wwState == WWState::WAITING_FOR_TRANSACTION);
}

void Component_WishingWell::Update() {
  HintManager::SetDenHintsActive(HintManager::GetDenHintsActive(engine()));
  // Runs every frame, ahead of the once-a-second limit below. A zero end timestamp means no wish
  // was ever timed, so there is nothing to announce. While a wish runs, the shown flag is cleared
  // so that its own expiry can raise the banner again.
  if (!IsWishActive() && _activeScore && _activeScore->WishingWellGoalEndTimestamp != 0) CheckBanner();
  if (IsWishActive())
    if (SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent()) record->m_bannerShownFlag = false;

  const double now = engine().clock().time();
  // The rest runs at most about once a second. With no wish running it ends in a forced Refresh,
  // so coins that appear on or leave the board change the state within about a second.
  if (now - _lastUpdateTime <= 1.0) return;
  _lastUpdateTime = now;
  // Only a wish still out keeps the well waiting: one answered with an error is left here.
  if (wwState == WWState::WAITING_FOR_TRANSACTION && _wishOut) return;
  SetActive(_loadingIcon, false);
  _payGemsInteractable = true;
  if (_activeWish && _activeScore) {
    // Seconds left until the goal's end: an end at 1000 and a present time of 940 give 60, which
    // goes to the timer label. While the value is positive the tick stops here without a Refresh;
    // at zero or below the wish is reported as expired and the views are rebuilt.
    const std::int64_t left = _activeScore->WishingWellGoalEndTimestamp - NowSeconds();
    if (left > 0) {
      if (platform::TextLabel* timer = _textTimer.Get())
        timer->SetText(QVEventDefinition::FormatTimeSpanWithUnits(std::chrono::seconds(left)));
      return;
    }
    Funnel("expired");
  }
  Refresh(true);
}

void Component_WishingWell::CheckBanner() {
  if (!QVEventWishingWell::IsWishingWellGoalExpired(_activeScore)) return;
  SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent();
  // The flag lives in the event's save record and is set below, so the banner is raised once per
  // expiry although this is called every frame. The points are reset only after they were handed
  // to the banner.
  if (!record || record->m_bannerShownFlag) return;
  if (Hooks().showBoonPointsBanner) Hooks().showBoonPointsBanner(record->m_pointsThisBoon);
  record->m_pointsThisBoon = 0;
  record->m_bannerShownFlag = true;
}

// ---------------------------------------------------------------------------------------------
// State and views

void Component_WishingWell::Refresh(bool force) {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (event && (!event->HasCompetition() || !event->HasWishingWell())) return;
  const Scene& scene = Hooks();
  QVEventWishingWell::TryGetActiveGoalConfig(_activeWish, _activeScore);
  // A goal that has no score record yet counts as running here, whereas IsWishActive needs both.
  if (_activeWish && (!_activeScore || !QVEventWishingWell::IsWishingWellGoalExpired(_activeScore))) {
    if (!force && IsActive()) return;
    // WAITING_FOR_TRANSACTION and ANIMATING are left alone, because the wish's answer and
    // ActivationSequence move the well out of them. Switching here would reveal the goal while
    // coins are still flying.
    if (wwState == WWState::OFF || wwState == WWState::THROW || wwState == WWState::NO_COIN) {
      SetWWState(WWState::GOAL_ACTIVE);
      SetPanelState(PanelBehavior::ACTIVE);
    }
    // The timer is blanked until the next timed tick of Update writes the remaining time.
    if (platform::TextLabel* timer = _textTimer.Get()) timer->SetText({});
    if (platform::TextLabel* text = _textGoalInfo.Get())
      text->SetText(scene.localize ? scene.localize(_activeWish->LocId) : _activeWish->LocId);
    // Iterates over a copy, so a listener may add or remove listeners during the call without
    // invalidating the loop.
    for (const auto& listener : std::vector(OnGoalUpdated())) listener(_activeWish);
    _payGemsInteractable = wwState != WWState::WAITING_FOR_TRANSACTION && wwState != WWState::ANIMATING;
    VisualRefresh();
    if (scene.setPlinthActive) scene.setPlinthActive(_activeWish, _activeScore);
    return;
  }
  if (scene.stopWindLoot) scene.stopWindLoot();
  if (!force && !IsActive()) return;
  const std::int32_t paid = Paid();
  const std::int32_t cost = Cost();
  // A fully paid wish can be made without a coin on the board. With a cost of 10 and 10 already
  // paid, the give button stays usable and TryThrowItemIntoWishingWell sends that wish again.
  const bool canWish = !GetAvailableWishCostItemsInLevel().empty() || paid >= cost;
  if (canWish && wwState != WWState::THROW) {
    SetWWState(WWState::THROW);
    SetPanelState(PanelBehavior::INACTIVE);
  } else if (!canWish && wwState != WWState::NO_COIN) {
    SetWWState(WWState::NO_COIN);
    SetPanelState(PanelBehavior::INACTIVE);
  }
  _giveInteractable = canWish && wwState != WWState::WAITING_FOR_TRANSACTION && wwState != WWState::ANIMATING;
  if (platform::TextLabel* progress = _textCostProgress.Get())
    progress->SetText(std::to_string(std::min(paid, cost)) + "/" + std::to_string(cost));
  // With 3 of 10 coins paid the label reads "3/10" and the fill is 0.3. The test on cost avoids a
  // division by zero when there is no config and Cost returns 0.
  _costFill = cost > 0 ? static_cast<float>(paid) / static_cast<float>(cost) : 0.0f;
  VisualRefresh();
  if (scene.setPlinthInactive) scene.setPlinthInactive();
}

void Component_WishingWell::VisualRefresh() {
  const bool tutorial = DoShowTutorialAnim();
  if (tutorial != _isTutorialPlaying) {
    _isTutorialPlaying = tutorial;
    SetActive(_tutorialAnimation, tutorial);
  }
  // WAITING_FOR_TRANSACTION and ANIMATING match neither branch, so the well keeps the look it had.
  // ActivationSequence switches the two objects itself while it animates.
  if (wwState == WWState::OFF || wwState == WWState::THROW || wwState == WWState::NO_COIN) {
    SetActive(_wwSpriteRenderer, true);
    SetActive(_activeWellObject, false);
  } else if (wwState == WWState::GOAL_ACTIVE) {
    SetActive(_wwSpriteRenderer, false);
    SetActive(_activeWellObject, true);
  }
  SetActive(_exclamationSymbol, DoShowExclamationSymbol());
}

const char* WWStateName(Component_WishingWell::WWState state) {
  switch (state) {
    case Component_WishingWell::WWState::OFF: return "OFF";
    case Component_WishingWell::WWState::THROW: return "THROW";
    case Component_WishingWell::WWState::NO_COIN: return "NO_COIN";
    case Component_WishingWell::WWState::WAITING_FOR_TRANSACTION: return "WAITING_FOR_TRANSACTION";
    case Component_WishingWell::WWState::ANIMATING: return "ANIMATING";
    case Component_WishingWell::WWState::GOAL_ACTIVE: return "GOAL_ACTIVE";
  }
  return "OFF";
}

// Listeners are called even when the state stays the same; only the log line depends on a change.
// The new state is stored first, so a listener that asks State() sees the value it was given.
void Component_WishingWell::SetWWState(WWState state) {
  if (state != wwState)
    platform::EngineLog::Log(std::string("[WishingWell] ") + WWStateName(state) +
                             (_activeWish ? " (goal " + _activeWish->GoalId + ")" : std::string()));
  wwState = state;
  for (const auto& listener : std::vector(OnWWStateChange())) listener(state, _activeWish);
}

void Component_WishingWell::SetPanelState(PanelBehavior state) {
  if (state == panelBehavior) return;
  panelBehavior = state;
  // NONE matches neither comparison, so it hides both panels.
  SetActive(_parentActiveWish, state == PanelBehavior::ACTIVE);
  SetActive(_parentInactiveWish, state == PanelBehavior::INACTIVE);
}

// ---------------------------------------------------------------------------------------------
// Throwing and collecting

std::vector<platform::GameObject*> Component_WishingWell::GetAvailableWishCostItemsInLevel() const {
  const auto config = QVEventWishingWell::GetConfig();
  if (!config || !Hooks().liveObjectsOf) return {};
  return Hooks().liveObjectsOf(config->WishCostItemId);
}

bool Component_WishingWell::CanThrowItemIntoWishingWell(platform::GameObject& item) const {
  const std::string expected = GetExpectedThrownItemId();
  // The test for an empty expected id matters: without a config it is empty, and an object whose
  // template name is also empty would otherwise be accepted.
  return !expected.empty() && Hooks().templateOf && Hooks().templateOf(item) == expected;
}

bool Component_WishingWell::TryThrowItemIntoWishingWell(platform::GameObject* item) {
  // Disabled at once so that the button cannot be used again while this throw is handled. A later
  // Refresh on the no-goal path works the value out anew.
  _giveInteractable = false;
  if (wwState == WWState::WAITING_FOR_TRANSACTION) {
    platform::EngineLog::LogError("Try throw rejected: waiting");
    return false;
  }
  if (!_activeScore) {
    platform::EngineLog::LogError("Try throw rejected: no active score");
    return false;
  }
  if (Hooks().playSound) Hooks().playSound("SFX_Vavu_TapGiveButton");
  // Applies to the give button alone; a dragged item goes on to CollectThrownWishItemFromLevel.
  if (!item && !IsWishActive() && Paid() >= Cost()) {
    // An earlier wish was paid but not answered: send it again in full.
    ActivateWishingWell(0, Cost(), std::nullopt, true);
    return true;
  }
  CollectThrownWishItemFromLevel(item);
  return true;
}

void Component_WishingWell::CollectThrownWishItemFromLevel(platform::GameObject* item) {
  const auto config = QVEventWishingWell::GetConfig();
  if (!config) return;
  const Scene& scene = Hooks();
  if (!item) {
    if (IsWishActive()) {
      const std::vector<platform::GameObject*> choosers =
          scene.liveObjectsOf ? scene.liveObjectsOf(config->WishChooseItemId) : std::vector<platform::GameObject*>{};
      // While a wish runs, the give button uses up one chooser item and opens the goal chooser
      // when it lands. With none on the board it leads to the gacha instead, if that is unlocked.
      if (!choosers.empty()) {
        FlyToUiAndDie(choosers, 1, false, [this] { OpenGoalChooser(); }, false);
      } else if (scene.isGachaUnlocked && scene.isGachaUnlocked()) {
        QVAnalyticsHelper::SendUIEvent_Revised("FrogGacha");
        if (scene.openGacha) scene.openGacha();
      }
      return;
    }
    const std::vector<platform::GameObject*> coins = GetAvailableWishCostItemsInLevel();
    if (coins.empty()) return;
    // Takes no more coins than the wish still needs. With a cost of 10, 7 paid and 5 coins on the
    // board, 3 are owed, so 3 fly and complete the wish while 2 stay. With only 2 coins on the
    // board both fly and the wish stands at 9.
    const std::int32_t owed = std::max(0, Cost() - Paid());
    const std::int32_t n = std::min(static_cast<std::int32_t>(coins.size()), owed);
    const bool complete = Paid() + n >= Cost();
    FlyToUiAndDie(coins, n, complete, nullptr, false);
    ActivateWishingWell(0, n, std::nullopt, false);
    return;
  }
  const std::string name = scene.templateOf ? scene.templateOf(*item) : std::string();
  if (name == config->WishCostItemId && !IsWishActive()) {
    // A dragged coin pays one coin.
    const bool complete = Paid() + 1 >= Cost();
    // A dragged item is consumed within this call, which ends in a forced Refresh that may set
    // THROW or NO_COIN. The wish is sent afterwards so that its WAITING_FOR_TRANSACTION state is
    // the one that remains.
    FlyToUiAndDie({item}, 1, complete, nullptr, true);
    ActivateWishingWell(0, 1, std::nullopt, false);
  } else if (name == config->WishChooseItemId && IsWishActive()) {
    FlyToUiAndDie({item}, 1, false, [this] { OpenGoalChooser(); }, true);
  }
}

void Component_WishingWell::FlyToUiAndDie(const std::vector<platform::GameObject*>& items, std::int32_t count,
                                          bool complete, std::function<void()> onArrived, bool dragged) {
  std::int32_t sent = 0;
  for (platform::GameObject* item : items) {
    if (sent >= count) break;
    if (!item) continue;
    ++sent;
    // Counted before the flight starts, so ActivationSequence already sees the item as pending.
    // Each way out of Flight and ItemConsumedByWell takes the count back down.
    ++waitingForConsumable;
    if (dragged) {
      ItemConsumedByWell(*item, complete, onArrived);
    } else {
      if (Hooks().createEffect) Hooks().createEffect("ItemTrail_WW_FX", item->transform().position());
      StartRoutine(Flight(platform::Handle<platform::GameObject>(item), complete, onArrived));
    }
  }
}

// Holds the item by handle and looks it up again after each frame, since the object can be
// destroyed on the way. Every early exit lowers waitingForConsumable; a missed one would leave
// ActivationSequence waiting forever.
platform::Routine Component_WishingWell::Flight(platform::Handle<platform::GameObject> item, bool complete,
                                                std::function<void()> onArrived) {
  platform::GameObject* start = item.Get();
  if (!start) {
    --waitingForConsumable;
    co_return;
  }
  const platform::Vector3 from = start->transform().position();
  const platform::Vector3 scale = start->transform().localScale();
  const platform::Vector3 to = TargetPoint();
  double t = 0.0;
  while (t < 1.0) {
    co_await platform::NextFrame{};
    platform::GameObject* live = item.Get();
    if (!live) {
      --waitingForConsumable;
      co_return;
    }
    // Progress is capped at 1 so the last step lands exactly on the target. The position is eased:
    // a t of 0.25 covers 0.0625 of the way and 0.75 covers 0.9375. The scale shrinks evenly with
    // t, down to 0.3 of its start.
    t = std::min(1.0, t + engine().clock().deltaTime());
    // Ease in-out cubic.
    const double e = t < 0.5 ? 4 * t * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) * (-2 * t + 2) / 2;
    const auto f = static_cast<float>(e);
    live->transform().SetPosition(from + (to - from) * f);
    live->transform().SetLocalScale(scale * (1.0f - 0.7f * static_cast<float>(t)));
  }
  if (platform::GameObject* live = item.Get()) {
    ItemConsumedByWell(*live, complete, onArrived);
  } else {
    --waitingForConsumable;
  }
}

void Component_WishingWell::ItemConsumedByWell(platform::GameObject& item, bool complete,
                                               const std::function<void()>& onArrived) {
  const Scene& scene = Hooks();
  // The item is not used after this call, because consume removes it; the effect below is placed
  // at the well's target instead.
  if (scene.consume) scene.consume(item);
  if (scene.createEffect) scene.createEffect("ItemHit_WW_FX", TargetPoint());
  if (scene.playSound) scene.playSound(complete ? "SFX_Vavu_QuestConditionComplete" : "SFX_Vavu_ItemHitsShip");
  waitingForConsumable = std::max(0, waitingForConsumable - 1);
  // The callback runs before the Refresh, so the views are rebuilt from whatever it changed.
  if (onArrived) onArrived();
  Refresh(true);
}

void Component_WishingWell::OpenGoalChooser() {
  if (!Hooks().openGoalChooser) return;
  // The dialog may close after the well is gone, so the callback holds a handle and does nothing
  // once it resolves to null.
  platform::Handle<Component_WishingWell> self(this);
  Hooks().openGoalChooser([self] {
    if (Component_WishingWell* well = self.Get()) well->Refresh(true);
  });
}

// ---------------------------------------------------------------------------------------------
// Dialogs and wishes

void Component_WishingWell::OnClick_WishingWell() {
  if (!_activeWish || !_activeScore || QVEventWishingWell::IsWishingWellGoalExpired(_activeScore)) return;
  if (Hooks().openInfoDialog) {
    platform::Handle<Component_WishingWell> self(this);
    Hooks().openInfoDialog([self] {
      if (Component_WishingWell* well = self.Get()) well->Refresh(true);
    });
  }
  // The first click on a running goal marks the symbol as viewed and hides it at once. The mark is
  // kept in the preferences and is cleared when a later wish is answered.
  if (!GetViewedExclamationSymbol()) {
    SetViewedInfo(1);
    VisualRefresh();
  }
}

void Component_WishingWell::OnClick_PayToRefresh() {
  const auto config = QVEventWishingWell::GetConfig();
  if (wwState == WWState::WAITING_FOR_TRANSACTION || !_activeScore || !config) return;
  const std::int32_t gems = config->WishCostGems;
  const Scene& scene = Hooks();
  // Captures the price but not this well, since the confirmation can come after the well was
  // destroyed. The well to use is looked up at that moment through GetWishingWellWithDrawnObject.
  auto confirmed = [gems] {
    const Scene& hooks = Hooks();
    // The gems are checked now and charged when the wish is answered, with the goal they buy.
    if (hooks.canAffordGems && !hooks.canAffordGems(gems)) {
      if (hooks.showNotEnoughGems) hooks.showNotEnoughGems();
      return;
    }
    if (Component_WishingWell* well = GetWishingWellWithDrawnObject()) well->ActivateWishingWell(gems, 0, std::nullopt, false);
  };
  if (scene.confirmGemWish) scene.confirmGemWish(gems, std::move(confirmed));
}

void Component_WishingWell::ActivateWishingWell(std::int32_t gemsPaid, std::int32_t coinsThrown,
                                                const std::optional<std::string>& chooseGoalId, bool isRetry) {
  // One wish at a time: a call made while another is waiting is dropped without a report to its
  // caller.
  if (wwState == WWState::WAITING_FOR_TRANSACTION) return;
  const bool chosen = chooseGoalId && !chooseGoalId->empty();
  if ((gemsPaid > 0 || chosen) && _coinFxTarget.Get() && Hooks().createEffect)
    Hooks().createEffect("ItemHit_WW_FX", TargetPoint());
  // Gems take precedence, then a chosen goal, and anything else counts as coins. An empty goal id
  // is treated as not chosen, so it is reported as "pay_coin".
  Funnel(gemsPaid > 0 ? "pay_gems" : !chosen ? "pay_coin" : "pay_frog");
  SetWWState(WWState::WAITING_FOR_TRANSACTION);
  SetActive(_loadingIcon, true);
  // Set before the request goes out, so that an answer arriving within the call itself would still
  // clear it last.
  _wishOut = true;
  platform::Handle<Component_WishingWell> self(this);
  QVEventWishingWell::ActivateWishingWell(
      coinsThrown, chooseGoalId, isRetry,
      [self](const Request& answer) {
        Component_WishingWell* well = self.Get();
        if (!well) return;
        // Cleared before the checks below, whatever the answer. After a failed coin wish the state
        // is still WAITING_FOR_TRANSACTION, and this flag is what lets the next timed tick of
        // Update hide the loading icon and refresh the well.
        well->_wishOut = false;
        const Scene& scene = Hooks();
        if (!(scene.playableWishingWellLevel && scene.playableWishingWellLevel())) return;
        if (answer.response == Request::Response::Success) {
          well->SetWWState(WWState::GOAL_ACTIVE);
          SetActive(well->_loadingIcon, false);
          well->StartRoutine(well->ActivationSequence());
        }
        // Makes the exclamation symbol due again, so it shows with GOAL_ACTIVE until the player
        // opens the information.
        well->SetViewedInfo(0);
      },
      gemsPaid);
}

// Keeps the well in its resting look with both panels hidden until the last thrown item has
// landed, then shows the active well for a second before the panel appears.
platform::Routine Component_WishingWell::ActivationSequence() {
  SetWWState(WWState::ANIMATING);
  SetPanelState(PanelBehavior::NONE);
  SetActive(_wwSpriteRenderer, true);
  SetActive(_activeWellObject, false);
  while (waitingForConsumable > 0) co_await platform::NextFrame{};
  SetActive(_activeWellObject, true);
  co_await platform::WaitForSeconds{1.0};
  // The goal is read again because the answer may have brought a new one. If the coins paid only
  // part of the cost there is no goal, and the forced Refresh at the end moves the well on to
  // THROW or NO_COIN.
  QVEventWishingWell::TryGetActiveGoalConfig(_activeWish, _activeScore);
  SetWWState(WWState::GOAL_ACTIVE);
  SetPanelState(PanelBehavior::ACTIVE);
  Refresh(true);
}

void Component_WishingWell::OnUnlockRewards(const std::string& userId, const std::string& ownUserId) {
  // Celebrates only for the player's own id, and only on wells whose template enables the
  // animation.
  if (!_playUnlockAnimation || userId != ownUserId) return;
  const std::string term = "Dialogs/Den_Event_Den_Rewards_Unlocked_Celebration";
  StartRoutine(Celebrate(Hooks().localize ? Hooks().localize(term) : term, 4.5f));
}

void Component_WishingWell::OnUnlockRewardsForAll(const std::string& userId, const std::string& ownUserId) {
  // Works on a copy of the list, so wells added or pruned during the calls cannot invalidate the
  // loop.
  const std::vector<platform::Handle<Component_WishingWell>> wells = Wells();
  for (const auto& well : wells)
    if (Component_WishingWell* live = well.Get()) live->OnUnlockRewards(userId, ownUserId);
}

// The text is taken by value because the routine outlives its caller across the waits. Counted
// from the end of a simulation pause, the camera moves at 0 s, the victory animation starts at 1
// s, and the celebration text appears at 4 s and again at 5.5 s together with the impact effect.
platform::Routine Component_WishingWell::Celebrate(std::string text, float zoom) {
  while (Hooks().isSimulationPaused && Hooks().isSimulationPaused()) co_await platform::NextFrame{};
  platform::EngineLog::Log("[WishingWell] Celebration: " + text);
  const platform::Vector3 at = gameObject().transform().position();
  if (Hooks().swoopCamera) Hooks().swoopCamera(at.x, at.y + 0.4f);
  if (Hooks().cinematicZoom) Hooks().cinematicZoom(zoom);
  co_await platform::WaitForSeconds{1.0};
  if (Hooks().showVictoryAnimation) Hooks().showVictoryAnimation(text);
  co_await platform::WaitForSeconds{3.0};
  if (Hooks().showCelebrationText) Hooks().showCelebrationText(at);
  co_await platform::WaitForSeconds{1.5};
  if (Hooks().showCelebrationText) Hooks().showCelebrationText(at);
  if (Hooks().createEffect) Hooks().createEffect("ParticleRoot_ShopBuyImpact", {at.x, at.y, 1.5f});
}

}  // namespace ashvale
