/*
 * Shows the daily streak as an object on the board, with its reward, timer, flames and unlock
 * progress. The manager owns the streak's state; UpdateState copies it into _state, and most of
 * the render methods draw from that copy, so it must run before Render. Manager events lead
 * through both, while a tick of about one second watches the end time and redraws only the timer.
 * Start does the wiring and OnDestroy undoes it, but only if Start got past its check of the
 * reward item. Reward and flames are remembered by prefab name and rebuilt only when that name
 * changes.
 */
#include "features/daily/ui/DailyStreakPlinth.h"

#include <algorithm>

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVDate.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/daily/ui/DailyStreakUI.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "net/Logger.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using State = DailyStreakManager::State;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<DailyStreakPlinth>();
  return logger;
}

// Accepts null, and skips SetActive when the object's own flag already matches, so the repeated
// timer renders do not switch it again and again.
void SetShown(platform::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

platform::GameObject& Part(platform::GameObject& parent, const char* name, bool active) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->SetActive(active);
  return *child;
}

std::string TimeLeft(const DailyStreakManager& manager) { return manager.GetSecondsRemainingDisplayString(); }

}  // namespace

// --- The item

void DailyStreakPlinthItem::SetRewardObject(const std::string& prefabName) {
  Component_UGUI_DrawnObjectIcon* icon = ItemIcon.Get();
  if (!icon) return;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.removeShadows = true;
  options.sortingLayer = "Default";
  options.sortingOrder = 2;
  options.scale = [](const MatchObjectDefinition&) { return 1.0f; };
  options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
  options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
  options.applyMask = false;
  // The load callback holds a handle, not a bare this, so a drawing that arrives after the item is
  // destroyed is ignored.
  const platform::Handle<DailyStreakPlinthItem> self(this);
  options.onLoaded = [self](DrawnObject& object) {
    if (DailyStreakPlinthItem* item = self.Get()) item->SizeAndPositionRewardItem(&object);
  };
  // An empty name means no reward: the old drawing is unloaded and nothing new is requested.
  if (prefabName.empty()) {
    icon->Unload();
    return;
  }
  icon->CreateLayeredObject(prefabName, options);
}

void DailyStreakPlinthItem::SizeAndPositionRewardItem(DrawnObject* object) {
  if (!object) return;
  platform::Transform& root = object->Root().transform();
  // Position and scale are reset first, so that the bounds below measure the drawing at its plain
  // size and not with a factor from an earlier call.
  root.SetLocalPosition({0.0f, 0.0f, 0.0f});
  root.SetLocalScale({1.0f, 1.0f, 1.0f});
  const platform::Bounds bounds = GlobalsSceneUtils::GetTotalBounds(object->Root());
  const platform::Vector3 size = bounds.size();
  const platform::BoxCollider2D* box = RewardSizingCollider.Get();
  if (box && size.x > 0.0f && size.y > 0.0f) {
    // One factor for all axes keeps the proportions, and the drawing's longer side decides it.
    // With a 1.2 by 1.2 box, a drawing of 2.4 by 1.2 gets 1.2 / 2.4 = 0.5 and ends up 1.2 by 0.6.
    // A drawing with no width or height skips this, which also avoids a division by zero.
    const float factor = size.x > size.y ? box->size().x / size.x : box->size().y / size.y;
    root.SetLocalScale({factor, factor, factor});
  }
  // The drawing's centre on the item's place.
  const platform::Bounds scaled = GlobalsSceneUtils::GetTotalBounds(object->Root());
  // Moves the root by the opposite of the centre's offset. With the root at x = 3 and the centre
  // at 3.4, the root goes to 2.6 and the centre lands on 3. The bounds are measured again
  // beforehand because scaling shifts the centre too; z is left alone.
  const platform::Vector3 at = root.position();
  root.SetPosition({at.x + (at.x - scaled.center.x), at.y + (at.y - scaled.center.y), at.z});
}

// --- The plinth

void DailyStreakPlinth::Start() {
  // Returning here leaves _started false: the plinth is not given to the manager, does not
  // subscribe, and OnDestroy has nothing to undo.
  if (!RewardItem.Get()) {
    Log().Error("RewardItem cannot be null.");
    return;
  }
  if (auto* drawn = gameObject().GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes)) {
    _timerMeter = drawn->AttachProgressBar(kTimerMeter, false, kTimerMeterOffset, MeterAnchor.Get());
    // The meter component is looked for on the anchor if there is one, otherwise on the drawing's
    // root, matching the anchor passed to AttachProgressBar.
    platform::GameObject& follow = MeterAnchor.Get() ? *MeterAnchor.Get() : drawn->Root();
    if (const auto* attached = follow.GetComponent<Component_ProgressMeter>(); attached && attached->ProgressBar()) {
      _timerMeterGO = attached->ProgressBar();
      _timerRider = attached->ProgressBar()->GetComponent<Component_ProgressMeterRider>();
    }
  }
  _started = true;
  // The state is copied before the manager learns of this plinth and before the listeners are
  // added, so no event finds it still unset up. Render comes last and draws the first picture.
  UpdateState();
  if (DailyStreakManager* manager = DailyStreakUI::Manager()) manager->SetPlinth(this);
  Subscribe();
  Render();
}

void DailyStreakPlinth::OnDestroy() {
  if (!_started) return;
  UnSubscribe();
  // Clears the manager's pointer only if it still names this plinth, so that another one
  // registered since is not dropped.
  if (DailyStreakManager* manager = DailyStreakUI::Manager(); manager && manager->Plinth() == this) manager->SetPlinth(nullptr);
}

void DailyStreakPlinth::Subscribe() {
  // Removing the old listeners first keeps a repeated call from handling each event twice.
  UnSubscribe();
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  // The listeners capture a handle, so an event that outlives the plinth finds null and does
  // nothing.
  const platform::Handle<DailyStreakPlinth> self(this);
  m_stateListener = manager->OnDailyStreakStateChange.Add([self] {
    if (DailyStreakPlinth* plinth = self.Get()) plinth->OnDailyStreakEvent();
  });
  m_unlockListener = manager->OnDPUnlocked.Add([self] {
    if (DailyStreakPlinth* plinth = self.Get()) plinth->OnDailyStreakEvent();
  });
  m_powerListener = manager->OnCampDragonPowerChanged.Add([self] {
    if (DailyStreakPlinth* plinth = self.Get()) plinth->OnDragonPowerChanged();
  });
}

void DailyStreakPlinth::UnSubscribe() {
  if (DailyStreakManager* manager = DailyStreakUI::Manager()) {
    manager->OnDailyStreakStateChange.Remove(m_stateListener);
    manager->OnDPUnlocked.Remove(m_unlockListener);
    manager->OnCampDragonPowerChanged.Remove(m_powerListener);
  }
  // The ids are cleared even without a manager, so a later call does not try to remove listeners
  // by stale ids.
  m_stateListener = m_unlockListener = m_powerListener = 0;
}

void DailyStreakPlinth::OnDailyStreakEvent() {
  UpdateState();
  Render();
}

void DailyStreakPlinth::OnDragonPowerChanged() {
  // Dragon power only drives the unlock progress, so a change matters only while locked, where it
  // may also end that state.
  if (_state != State::Locked) return;
  UpdateState();
  Render();
}

void DailyStreakPlinth::UpdateState() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  const State state = manager->CurrentState();
  // Everything below happens on entering a state, not on each call, so the end time is computed
  // once per entry.
  if (state == _state) return;
  _state = state;
  switch (state) {
    case State::Cooldown:
    case State::ReadyToCollect:
      // Turns the remaining seconds into a fixed point in synced time: at 1000 with 3600 left, the
      // state ends at 4600.
      _stateEndTime = QVDate::CurrentUnixTimeInS_Synced() + manager->GetSecondsRemainingInState();
      // A zero next tick makes the first Update tick at once. Passing from cooldown to ready keeps
      // the running rhythm.
      if (!_ticking) {
        _ticking = true;
        _nextTick = 0.0;
      }
      break;
    case State::Locked:
      // The popup is built on the first locked state and reused after that. If it could not be
      // built, the next entry into this state tries again.
      if (!_dpUnlockProgressBar.Get()) AddUnlockProgressPopup();
      _stateEndTime = 0;
      _ticking = false;
      break;
    case State::Expired:
      _stateEndTime = 0;
      _ticking = false;
      break;
    case State::Unset:
    case State::Disabled: break;
  }
}

void DailyStreakPlinth::Update() {
  if (!_ticking) return;
  const double now = engine().clock().time();
  if (now < _nextTick) return;
  // Counted from the current time, not from the missed mark: a tick due at 11.0 that runs at 11.5
  // puts the next at 12.5. A long pause therefore gives one tick, not a burst.
  _nextTick = now + 1.0;
  OnTick();
}

bool DailyStreakPlinth::HasStateEndTimeExpired() const {
  // Zero stands for no end time and must not count as expired. The end second itself already does.
  return _stateEndTime >= 1 && QVDate::CurrentUnixTimeInS_Synced() >= _stateEndTime;
}

void DailyStreakPlinth::OnTick() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager || !_timerMeter) return;
  if (HasStateEndTimeExpired()) {
    // The manager has to refresh before UpdateState copies its state, otherwise the old state
    // would be read again. Only the two timed states ask for the refresh.
    if (manager->CurrentState() == State::Cooldown || manager->CurrentState() == State::ReadyToCollect)
      manager->RefreshState();
    UpdateState();
  }
  RenderExpirationTimer();
}

void DailyStreakPlinth::AddUnlockProgressPopup() {
  auto* drawn = gameObject().GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes);
  Board* board = drawn ? drawn->Context().Registries().board.Get() : nullptr;
  if (!board || !engine().HasTemplate(kUnlockMeter)) return;
  // The popup hangs under the board's world UI root, not under the plinth. Its position is copied
  // once below, and its visibility has to be switched separately through _dpUnlockProgressBarGO.
  platform::GameObject* unlock = engine().InstantiateTemplate(kUnlockMeter, &board->InWorldUIRoot().transform());
  if (!unlock) return;
  unlock->transform().SetLocalScale(Component_ProgressMeter::k_NGUItoWorldProgressMeterScale);
  const platform::Vector3 at = gameObject().transform().position();
  unlock->transform().SetPosition({at.x, at.y, 0.0f});
  auto* bar = unlock->GetComponentInChildren<Component_NGUI_DragonPowerUnlockMeter>(platform::IncludeInactive::Yes);
  // A template without the meter component gets one here, wired to the first slider and label
  // found inside it.
  if (!bar) {
    bar = unlock->AddComponent<Component_NGUI_DragonPowerUnlockMeter>();
    bar->_uiSlider = unlock->GetComponentInChildren<platform::UISlider>(platform::IncludeInactive::Yes);
    bar->_uiLabel = unlock->GetComponentInChildren<platform::UILabel>(platform::IncludeInactive::Yes);
  }
  DailyStreakManager* manager = DailyStreakUI::Manager();
  bar->SetData(manager ? manager->GetDPUnlockThreshold() : 0);
  _dpUnlockProgressBar = bar;
  _dpUnlockProgressBarGO = unlock;
  // Starts hidden; RenderLockedStatus shows it when the state is locked.
  unlock->SetActive(false);
}

void DailyStreakPlinth::Render() {
  RenderStateSwitch();
  RenderLockedStatus();
  RenderReward();
  RenderExpirationTimer();
  RenderFlames();
}

void DailyStreakPlinth::RenderStateSwitch() {
  ashvale::StateSwitch* states = VisualStateSwitch.Get();
  if (!states) return;
  // Cooldown uses the look named Unlocked, and all states other than the two tested here, Expired
  // included, fall back to Locked. The names must match those registered in the template.
  states->SetState(_state == State::Cooldown         ? "Unlocked"
                   : _state == State::ReadyToCollect ? "ReadyToCollect"
                                                     : "Locked");
}

void DailyStreakPlinth::RenderLockedStatus() {
  const bool locked = _state == State::Locked;
  SetShown(_dpUnlockProgressBarGO.Get(), locked);
  if (Component_NGUI_DragonPowerUnlockMeter* bar = _dpUnlockProgressBar.Get(); bar && locked) bar->UpdateDisplay();
}

void DailyStreakPlinth::RenderReward() {
  SetShown(RewardContainer.Get(), _state != State::Locked);
  DailyStreakManager* manager = DailyStreakUI::Manager();
  // While locked the container is hidden and the remembered prefab is kept, so the same reward
  // need not be loaded again afterwards.
  if (_state == State::Locked || !manager) return;
  const auto day = manager->GetActiveDay();
  const std::string prefab = day && day->RewardDefinition ? day->RewardDefinition->PrefabName : std::string();
  if (prefab.empty()) Log().Error("Failed to load reward for daily streak day " + (day ? day->Id : std::string("null")));
  // An unchanged name leaves the loaded drawing alone. A change to an empty name still goes
  // through and makes the item unload its drawing.
  if (prefab == _rewardPrefab) return;
  _rewardPrefab = prefab;
  if (DailyStreakPlinthItem* item = RewardItem.Get()) item->SetRewardObject(prefab);
}

std::string DailyStreakPlinth::TimerLabel() const {
  const Component_ProgressMeterRider* rider = _timerRider.Get();
  const platform::UILabel* label = rider ? rider->OptionalLabel_1.Get() : nullptr;
  return label ? label->text() : std::string();
}

void DailyStreakPlinth::RenderExpirationTimer() {
  if (!_timerMeter) return;
  DailyStreakManager* manager = DailyStreakUI::Manager();
  // An expired streak still shows the meter, full and with a fixed text; only the other two states
  // ask the manager for a share and a time left.
  const bool timed = manager && (_state == State::Expired || _state == State::ReadyToCollect || _state == State::Cooldown);
  SetShown(_timerMeterGO.Get(), timed);
  if (!timed) return;
  std::string text;
  float value = 1.0f;
  if (_state == State::Expired) {
    text = ScriptLocalization::Get("Script/Expired");
  } else {
    value = manager->GetExpirationTimeProgressPercent();
    text = _state == State::ReadyToCollect ? DailyStreakUI::Text("Script/ExpiresIn", {TimeLeft(*manager)})
                                           : DailyStreakUI::Text("Dialogs/DailyStreak_Subheader_03", {TimeLeft(*manager)});
  }
  _timerMeter->SetValue(value);
  if (Component_ProgressMeterRider* rider = _timerRider.Get())
    if (platform::UILabel* label = rider->OptionalLabel_1.Get()) label->SetText(text);
}

void DailyStreakPlinth::RenderFlames() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  if (!manager) return;
  const std::string flame = manager->GetFlamePrefab();
  if (flame == _flamePrefab) return;
  if (platform::GameObject* old = _flameInstance.Get()) engine().Destroy(old);
  _flameInstance = {};
  // Remembered before the template check, so a name without a template is not tried again until
  // the name changes; the old flame is gone by then.
  _flamePrefab = flame;
  if (flame.empty() || !engine().HasTemplate(flame)) return;
  platform::GameObject* parent = FlameAnchor.Get();
  _flameInstance = engine().InstantiateTemplate(flame, parent ? &parent->transform() : &gameObject().transform());
}

void DailyStreakPlinth::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& go) {
    auto* drawn = go.AddComponent<DrawnObject>();
    // The definition is found under the template's own name; if none is registered, the drawn
    // object is left without one.
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(kTemplateName); definition && *definition)
      drawn->SetDefinition(*definition);
    go.AddComponent<platform::BoxCollider2D>()->SetSize({2.0f, 2.0f});
    auto* plinth = go.AddComponent<DailyStreakPlinth>();
    auto* states = go.AddComponent<ashvale::StateSwitch>();
    // These are the names RenderStateSwitch passes. The looks start inactive, and the first Render
    // picks one.
    for (const char* state : {"Unlocked", "ReadyToCollect", "Locked"}) {
      platform::GameObject& look = Part(go, state, false);
      states->States.push_back(ashvale::StateSwitch::StateContainer{state, {&look}});
    }
    plinth->VisualStateSwitch = states;
    platform::GameObject& meter = Part(go, "MeterAnchor", true);
    meter.transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    plinth->MeterAnchor = &meter;
    platform::GameObject& reward = Part(go, "RewardContainer", true);
    reward.transform().SetLocalPosition({0.0f, 0.9f, -0.1f});
    plinth->RewardContainer = &reward;
    platform::GameObject& itemObject = Part(reward, "RewardItem", true);
    auto* item = itemObject.AddComponent<DailyStreakPlinthItem>();
    item->RewardSizingCollider = itemObject.AddComponent<platform::BoxCollider2D>();
    item->RewardSizingCollider.Get()->SetSize({1.2f, 1.2f});
    // Only the collider's size is read, as the measure for scaling the reward, so it can stay
    // disabled and take no part in hit tests.
    item->RewardSizingCollider.Get()->SetEnabled(false);
    item->ItemIcon = Part(itemObject, "ItemIcon", true).AddComponent<Component_UGUI_DrawnObjectIcon>();
    plinth->RewardItem = item;
    plinth->FlameAnchor = &Part(go, "FlameAnchor", true);
  });
}

}  // namespace ashvale
