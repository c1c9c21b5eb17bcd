/*
 * Drives the island beacon: it shows the active lock's item as a silhouette, takes that item when
 * it is dropped on it, and hands out the rewards on a tap. CloudIsleManager holds the saved day
 * and its locks, while _state is only what is displayed and is rebuilt from the manager by
 * SetInitialState. SetState applies each change and can be entered again from within, since
 * unlocking leads through RevealRewards to the next state. LateUpdate moves between the hover
 * states during a drag, and OnTap handles taps. The templates at the end create the parts whose
 * handles these methods use.
 */
#include "features/cloud_isle/CloudIsleBeacon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/audio/NamedSound.h"
#include "board/Board.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_ProgressMeter.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/FillEmptyMembers.h"
#include "core/Globals.h"
#include "core/Timer.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/cloud_isle/CloudIsleDialogDefinitions.h"
#include "features/cloud_isle/CloudIsleManager.h"
#include "game/Game.h"
#include "game/InputManager.h"
#include "game/MasterObjectMover.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using S = CloudIsleBeacon::CloudIsleBeaconState;

// The running game's manager, as the game's place installs it.
std::function<CloudIsleManager*()>& GameManagerSlot() {
  static std::function<CloudIsleManager*()> lookup;
  return lookup;
}

// The game's services, for the members a set leaves empty.
CloudIsleBeaconServices DefaultServices() {
  CloudIsleBeaconServices d;
  // Reads the slot at each call, so a lookup installed after this set was filled still counts.
  d.manager = []() -> CloudIsleManager* { return GameManagerSlot() ? GameManagerSlot()() : nullptr; };
  d.draggedObject = []() -> DrawnObject* {
    return MasterObjectMover::IsDraggingObject() ? MasterObjectMover::Instance().ActiveObject() : nullptr;
  };
  d.mainActionHeld = [] { return InputManager::MainActionDown(); };
  d.fingerScreen = [] { return InputManager::MouseFingerPosition(); };
  d.overEngineUI = [](const platform::Vector2& screen) { return InputManager::IsScreenPosOverUgui(screen); };
  // Ignores its argument and gives the world position of the finger as it is now, so it suits only
  // the point that fingerScreen has just returned.
  d.screenToWorld = [](const platform::Vector2&) { return InputManager::MouseFingerPositionWorldSpace(); };
  d.show = [](std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
    PopupManager::Show(std::move(definition), mode);
  };
  d.uiEvent = [](const std::string& name) { QVAnalyticsHelper::SendUIEvent_Revised(name); };
  d.tutorialEvent = [](const std::string& step) {
    QVAnalyticsHelper::SendFirstStepsEvent(std::string(Globals::k_homeLevelID), "", step);
  };
  d.playSound = [](const std::string& sound) { NamedSound::Play(sound); };
  d.localise = [](std::string_view term) { return ScriptLocalization::Get(term); };
  return d;
}

// Calls apply on each pair of the two sets' same member.
template <class F>
void EachMember(CloudIsleBeaconServices& a, CloudIsleBeaconServices& b, F apply) {
  // A member added to CloudIsleBeaconServices needs a line here too; without it FillEmptyMembers
  // does not see the member, and an empty one stays empty.
  apply(a.manager, b.manager);
  apply(a.draggedObject, b.draggedObject);
  apply(a.mainActionHeld, b.mainActionHeld);
  apply(a.fingerScreen, b.fingerScreen);
  apply(a.overEngineUI, b.overEngineUI);
  apply(a.screenToWorld, b.screenToWorld);
  apply(a.show, b.show);
  apply(a.uiEvent, b.uiEvent);
  apply(a.tutorialEvent, b.tutorialEvent);
  apply(a.playSound, b.playSound);
  apply(a.localise, b.localise);
}

// The set of the game context in use, else the process one; its empty members take the defaults.
CloudIsleBeaconServices& InstalledServices() {
  return FillEmptyMembers(
      ContextSlot<CloudIsleBeaconServices>::Current(), [](auto& a, auto& b, auto apply) { EachMember(a, b, apply); },
      DefaultServices);
}

// A dead or unset handle is skipped, so callers can pass optional parts of the template without
// testing them.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* go = object.Get()) go->SetActive(shown);
}

void SetSwitch(const platform::Handle<StateSwitch>& stateSwitch, const std::string& state) {
  if (StateSwitch* s = stateSwitch.Get()) s->SetState(state);
}

// An effect or widget from its template; an empty object of that name where the engine has none (the
// headless build has no art for effects).
platform::GameObject* Spawn(platform::Engine& engine, std::string_view templateName, platform::Transform* parent) {
  if (engine.HasTemplate(templateName)) return engine.InstantiateTemplate(templateName, parent);
  return engine.CreateGameObject(std::string(templateName), parent);
}

}  // namespace

void CloudIsleBeacon::InstallGameManager(std::function<CloudIsleManager*()> lookup) {
  GameManagerSlot() = std::move(lookup);
}

const CloudIsleBeaconServices& CloudIsleBeacon::Services() {
  return InstalledServices();
}

const char* CloudIsleBeacon::StateName(CloudIsleBeaconState state) {
  switch (state) {
    case S::Locked:
      return "Locked";
    case S::Silhouette:
      return "Silhouette";
    case S::SilhouetteValidItem:
      return "SilhouetteValidItem";
    case S::SilhouetteInvalidItem:
      return "SilhouetteInvalidItem";
    case S::SilhouetteUnlocking:
      return "SilhouetteUnlocking";
    case S::RewardAvailable:
      return "RewardAvailable";
    case S::DayCompleteCanReset:
      return "DayCompleteCanReset";
    case S::DayCompleteCannotReset:
      return "DayCompleteCannotReset";
  }
  // Reached only by a value outside the enum. The switch has no default label, which lets a
  // compiler warn when a new state lacks its name.
  return "Unknown";
}

// Null while no lookup is installed or the lookup finds no manager, so callers test the result.
CloudIsleManager* CloudIsleBeacon::Manager() const {
  return Services().manager ? Services().manager() : nullptr;
}

DrawnObject* CloudIsleBeacon::BoardObject() const {
  return Drawn();
}

// --- FeatureBeacon

void CloudIsleBeacon::SetData(const FeatureBeaconExperiment& data) {
  FeatureBeacon::SetData(data);
  RenderTapToUnlock();
  // The popup is made once and kept; a repeat call goes straight on to applying the state.
  if (!_rewardPopupObject) {
    DrawnObject* drawn = Drawn();
    Board* board = drawn ? drawn->GetBoard() : nullptr;
    platform::Transform* parent = board ? &board->InWorldUIRoot().transform() : nullptr;
    if (platform::GameObject* popup = Spawn(engine(), Component_NGUI_DailyQuest_Progress::k_templateName, parent)) {
      const platform::Vector3 scale = Component_ProgressMeter::k_NGUItoWorldProgressMeterScale;
      popup->transform().SetLocalScale({scale.x * 2.0f, scale.y * 2.0f, scale.z});
      const platform::Vector3 at = drawn ? drawn->Root().transform().position() : transform().position();
      popup->transform().SetPosition({at.x, at.y + 3.0f, at.z});
      popup->SetActive(false);
      _rewardPopupObject = popup;
      _rewardPopup = popup->GetComponent<Component_NGUI_DailyQuest_Progress>();
    }
  }
  // SetState works in full even for an unchanged state, which is what shows or hides the new popup
  // to match it.
  SetState(_state);
}

bool CloudIsleBeacon::IsFeatureUnlocked() {
  const CloudIsleManager* manager = Manager();
  return manager && manager->SaveData() && manager->IsFeatureEnabled() && manager->IsBeaconUnlocked();
}

// Takes the manager's threshold first, then the one in the beacon's data, and 0 when there is
// neither.
std::int32_t CloudIsleBeacon::FeatureDPThreshold() {
  if (const CloudIsleManager* manager = Manager()) return manager->GetUnlockDP();
  return BeaconData() ? BeaconData()->DpThreshold : 0;
}

std::string CloudIsleBeacon::UnlockString() {
  return Services().localise("Dialogs/CloudIsle_Unlocked_Celebration");
}

void CloudIsleBeacon::OnUnlock() {
  if (CloudIsleManager* manager = Manager()) manager->OnBeaconUnlocked();
  platform::EngineLog::Log("CloudIsle: the beacon is unlocked");
}

void CloudIsleBeacon::OnUnlockAnimationCompleted() {
  RenderTapToUnlock();
}

// --- Life cycle

void CloudIsleBeacon::Start() {
  // ReanchorCountdownMeter does nothing before this is set, so states applied earlier do not
  // attach the meter.
  _started = true;
  CloudIsleManager* manager = Manager();
  const SaveData_CloudIsle* save = manager ? manager->SaveData() : nullptr;
  // A save can say that the beacon was seen but not unlocked. The unlock is made up for here,
  // ahead of the meter, because AttachCountdownMeter returns at once for a locked feature.
  if (save && save->HasSeenBeacon && !save->BeaconUnlocked) OnUnlock();
  if (manager && manager->IsBeaconUnlocked()) AttachCountdownMeter();
}

void CloudIsleBeacon::OnEnable() {
  SetShown(ValidHoverContainer, false);
  SetSwitch(ValidHoverStateSwitch, "none");
  SetInitialState();
  if (CloudIsleManager* manager = Manager()) {
    manager->SetBeacon(this, this);
    // The manager keeps the listener and may outlive the beacon; the expired pointer then stops
    // the callback from using a destroyed object.
    std::weak_ptr<int> alive = m_alive;
    _unsubscribe = manager->ListenLocksGenerated([this, alive] {
      if (!alive.expired()) OnLocksGenerated();
    });
  }
  // A routine left from an earlier enabling is stopped first, or two of them would tick side by
  // side.
  if (_countdownRoutine) StopRoutine(_countdownRoutine);
  _countdownRoutine = StartRoutine(CountdownRoutine());
}

void CloudIsleBeacon::OnDisable() {
  if (_unsubscribe) _unsubscribe();
  _unsubscribe = nullptr;
}

void CloudIsleBeacon::OnDestroy() {
  FeatureBeacon::OnDestroy();
  if (_unsubscribe) _unsubscribe();
  _unsubscribe = nullptr;
  // Only the beacon that is still registered clears the entry, so one that registered itself in
  // the meantime stays in place.
  if (CloudIsleManager* manager = Manager(); manager && manager->Beacon() == this) manager->SetBeacon(nullptr, nullptr);
  if (Component_ProgressMeter* meter = _countdownMeter.Get()) {
    meter->DetachProgressBar();
    engine().Destroy(meter);
  }
  _countdownMeter = nullptr;
  // The popup and the tap meter hang under the board's in-world UI when there is a board, so they
  // do not go away with the beacon's own children.
  if (platform::GameObject* popup = _rewardPopupObject.Get()) engine().Destroy(popup);
  if (platform::GameObject* meter = _tapToUnlockMeterObject.Get()) engine().Destroy(meter);
}

// New locks replace the ones on display: the state is read anew, and the clouds that the last
// reveal removed are put back.
void CloudIsleBeacon::OnLocksGenerated() {
  SetInitialState();
  HideRewards();
}

// --- States

void CloudIsleBeacon::SetInitialState() {
  const CloudIsleManager* manager = Manager();
  // Without a manager or a save the day counts as inactive and the beacon shows as locked. The
  // Active and Complete cases can therefore use manager without a test.
  const CloudIsleState day = manager && manager->SaveData() ? manager->State() : CloudIsleState::Inactive;
  switch (day) {
    case CloudIsleState::Inactive:
    case CloudIsleState::GeneratingLocks:
      SetState(S::Locked);
      break;
    case CloudIsleState::Active: {
      // For a lock that is already open both states are applied in turn: the first clears the
      // hover parts and loads the item, the second switches to the rewards.
      SetState(S::Silhouette);
      const SaveData_CloudIsleLock* lock = manager->ActiveLock();
      if (lock && lock->Unlocked) SetState(S::RewardAvailable);
      break;
    }
    case CloudIsleState::Complete:
      SetState(manager->IsResetAvailable() ? S::DayCompleteCanReset : S::DayCompleteCannotReset);
      break;
  }
  // Comes after the state is set, because the arrow and the meter stay hidden while _state is
  // Locked.
  RenderTapToUnlock();
}

// Applies the state in full even when it is already shown, since callers also use it to redraw;
// only the log line depends on a change. The shared part first puts torches, island, popup and
// hover effect back to a common base, and each case then adds what is its own. A case that shows
// something the others lack relies on that base to have it removed again.
void CloudIsleBeacon::SetState(CloudIsleBeaconState state) {
  // Leaving the valid hover unmarks the item and forgets it. On the way to SilhouetteUnlocking the
  // handle is kept, because that case reads the item's name from it and ConsumeTurnedIn needs it
  // to destroy the item.
  if (_state == S::SilhouetteValidItem && state != S::SilhouetteUnlocking) {
    if (DrawnObject* valid = _validHoverObject.Get()) valid->MarkCloudIsleObject(false);
    _validHoverObject = nullptr;
  }
  // _stateApplied makes the first call count as a change even when it asks for the value _state
  // started with.
  const bool changed = !_stateApplied || _state != state;
  _state = state;
  _stateApplied = true;
  if (changed) platform::EngineLog::Log(std::string("CloudIsle: the beacon shows ") + StateName(state));
  RenderTorches();
  SetShown(Island, true);
  // Hidden for each state at first; RenderRewards shows it again for RewardAvailable.
  SetShown(_rewardPopupObject, false);

  if (state == S::DayCompleteCanReset) {
    SetSwitch(BeaconImageSwitch, "dayComplete");
    RemoveValidHoverEffect();
    RemoveSilhouette();
    SetSwitch(ActiveStateSwitch, "complete");
    ReanchorCountdownMeter();
    return;
  }
  SetSwitch(BeaconImageSwitch, "default");
  // Removed before the cases run, so applying SilhouetteValidItem twice does not leave two effects
  // in the slot.
  RemoveValidHoverEffect();
  switch (state) {
    case S::Locked:
      SetSwitch(ActiveStateSwitch, "locked");
      break;
    case S::Silhouette:
      SetSwitch(ActiveStateSwitch, "silhouette");
      LoadSilhouette();
      SetShown(ValidHoverContainer, false);
      SetSwitch(ValidHoverStateSwitch, "none");
      ReanchorCountdownMeter();
      break;
    case S::SilhouetteValidItem: {
      SetShown(ValidHoverContainer, true);
      SetSwitch(ValidHoverStateSwitch, "valid");
      DrawnObject* dragged = Services().draggedObject ? Services().draggedObject() : nullptr;
      _validHoverObject = dragged;
      if (dragged) dragged->MarkCloudIsleObject(true);
      platform::GameObject* slot = ActiveItemObjectParent.Get();
      platform::GameObject* effect =
          Spawn(engine(), "ParticleRoot_KeyholePendingMatch", slot ? &slot->transform() : &transform());
      if (effect) {
        effect->transform().SetLocalPosition({});
        for (platform::Renderer* renderer :
             effect->GetComponentsInChildren<platform::Renderer>(platform::IncludeInactive::Yes)) {
          renderer->SetSortingLayerName("Default");
          renderer->SetSortingOrder(k_silhouetteSortingOrder);
        }
        _validHoverEffect = effect;
      }
      break;
    }
    case S::SilhouetteInvalidItem:
      SetShown(ValidHoverContainer, true);
      SetSwitch(ValidHoverStateSwitch, "invalid");
      // Remembered for the funnel event that LateUpdate sends on release, when the drag may be
      // over and draggedObject no longer names the item.
      _invalidHoverObject = Services().draggedObject ? Services().draggedObject() : nullptr;
      break;
    case S::SilhouetteUnlocking: {
      std::optional<std::string> turnedIn;
      // The name is copied before the manager is called, as the item itself may not outlive that
      // call.
      if (const DrawnObject* valid = _validHoverObject.Get(); valid && valid->Definition())
        turnedIn = valid->Definition()->PrefabName;
      if (CloudIsleManager* manager = Manager()) manager->UnlockActiveLock(turnedIn);
      // Can call SetState again before it returns, so code placed after it must not expect _state
      // to be SilhouetteUnlocking still.
      RevealRewards();
      break;
    }
    case S::RewardAvailable:
      SetSwitch(ActiveStateSwitch, "reward");
      SetShown(ValidHoverContainer, false);
      SetSwitch(ValidHoverStateSwitch, "none");
      RenderRewards();
      break;
    case S::DayCompleteCannotReset:
      RemoveSilhouette();
      SetSwitch(ActiveStateSwitch, "vortex");
      SetShown(Island, false);
      ReanchorCountdownMeter();
      break;
    // Dealt with before the switch; the case is here so that the switch covers the whole enum.
    case S::DayCompleteCanReset:
      break;
  }
}

void CloudIsleBeacon::RemoveValidHoverEffect() {
  if (platform::GameObject* effect = _validHoverEffect.Get()) engine().Destroy(effect);
  _validHoverEffect = nullptr;
}

std::optional<std::string> CloudIsleBeacon::GetRequiredLockItem() const {
  const CloudIsleManager* manager = Manager();
  const SaveData_CloudIsleLock* lock = manager ? manager->ActiveLock() : nullptr;
  return lock ? lock->LockItem : std::nullopt;
}

void CloudIsleBeacon::RemoveSilhouette() {
  if (DrawnObject* silhouette = _silhouette.Get())
    silhouette->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::Yes);
  _silhouette = nullptr;
}

void CloudIsleBeacon::LoadSilhouette() {
  RemoveSilhouette();
  platform::GameObject* slot = ActiveItemObjectParent.Get();
  // Hover and unlock effects are spawned in this slot too, so it is emptied whole and not only of
  // the old icon.
  if (slot)
    for (platform::Transform* child : slot->transform().children())
      if (child) engine().Destroy(&child->gameObject());
  const std::optional<std::string> item = GetRequiredLockItem();
  DrawnObject* drawn = Drawn();
  // The slot has been emptied by now, so when no lock item is known it stays bare instead of
  // showing the previous one.
  if (!item || !drawn || !slot) return;
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(drawn->Site(), *item);
  if (!icon) return;
  _silhouette = icon;
  platform::Transform& root = icon->Root().transform();
  root.SetParent(&slot->transform());
  root.SetLocalPosition({0.0f, 0.0f, -0.1f});
  root.SetLocalRotationZ(0.0f);
  auto* death = icon->gameObject().GetComponent<Component_FilledWithDeath>();
  if (!death) death = icon->gameObject().AddComponent<Component_FilledWithDeath>();
  // The silhouette is the item's ordinary icon with the look of a dead object laid over it, which
  // saves separate art for each item.
  death->FakeDeath(k_silhouetteDeadLevel, icon->Root());
  const float height = icon->Height();
  // Only shrinks, and by one factor in x and y so that the proportions hold: an icon twice as tall
  // as the limit has its scale halved, while one below the limit is left alone.
  if (height > k_itemSilhouetteMaxHeight) {
    const float factor = k_itemSilhouetteMaxHeight / height;
    const platform::Vector3 scale = root.localScale();
    root.SetLocalScale({scale.x * factor, scale.y * factor, scale.z});
  }
  (void)platform::Tweening::Kill(icon->Root());
  (void)platform::Tweening::Kill(icon->gameObject());
  // Inactive sprites are included, so one that is switched on later sorts with the rest.
  for (platform::SpriteRenderer* sprite :
       icon->Root().GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes))
    sprite->SetSortingOrder(k_silhouetteSortingOrder);
}

void CloudIsleBeacon::RenderTorches() {
  const CloudIsleManager* manager = Manager();
  const SaveData_CloudIsle* save = manager ? manager->SaveData() : nullptr;
  const std::size_t locks = save ? save->Locks.size() : 0;
  for (std::size_t i = 0; i < Torches.size(); ++i) {
    CloudIsleBeacon_Torch* torch = Torches[i].Get();
    if (!torch) continue;
    // Torch i stands for lock i: with 2 locks and 3 torches the third is hidden, and without a
    // save the count is 0 and all are.
    const bool shown = locks > i;
    torch->gameObject().SetActive(shown);
    // shown also proves that save is set and that i is within Locks, so the index needs no test of
    // its own.
    if (shown) SetSwitch(torch->StateSwitch, save->Locks[i].Unlocked ? "Lit" : "Unlit");
  }
}

// --- Rewards

void CloudIsleBeacon::HideRewards() {
  SetShown(CloudContainer, true);
  if (platform::Animation* appear = CloudAppearAnimation.Get()) {
    // Rewound first, so the clouds come in from the start even if the animation has played before.
    appear->Rewind();
    appear->Play();
  }
  SetShown(CloudDisappearVFX, false);
  SetShown(CloudDisappearFinalRewardVFX, false);
}

// Plays the burst, removes the clouds and then moves on to RewardAvailable, at once or after the
// cloud effect. Both ways send "ready_to_claim", but only after the state has changed.
void CloudIsleBeacon::RevealRewards() {
  platform::GameObject* slot = ActiveItemObjectParent.Get();
  if (platform::GameObject* burst =
          Spawn(engine(), "ParticleRoot_KeyholeUnlock_CloudDungeon", slot ? &slot->transform() : &transform()))
    burst->transform().SetLocalPosition({});
  SetShown(CloudContainer, false);
  const CloudIsleManager* manager = Manager();
  const bool last = manager && manager->IsOnLastLock();
  // Sent when the last lock opens, which is before its rewards have been collected.
  if (last) Funnel("complete");
  const platform::Handle<platform::GameObject>& vfx = last ? CloudDisappearFinalRewardVFX : CloudDisappearVFX;
  // With an effect object the change of state is left to RevealAfterEffect. Without one it happens
  // in this call, and so inside the SetState that led here.
  if (vfx.Get()) {
    SetShown(vfx, true);
    if (_revealRoutine) StopRoutine(_revealRoutine);
    _revealRoutine = StartRoutine(RevealAfterEffect());
    return;
  }
  SetState(S::RewardAvailable);
  Funnel("ready_to_claim");
}

platform::Routine CloudIsleBeacon::RevealAfterEffect() {
  co_await platform::WaitForSeconds{k_revealSeconds};
  const CloudIsleManager* manager = Manager();
  const SaveData_CloudIsleLock* lock = manager ? manager->ActiveLock() : nullptr;
  // The day can change during the wait. If new locks were generated meanwhile, the active one is
  // closed again, and the display is rebuilt from the manager instead of offering rewards that are
  // not there.
  if (!lock || !lock->Unlocked) {
    SetInitialState();
    co_return;
  }
  SetState(S::RewardAvailable);
  Funnel("ready_to_claim");
}

void CloudIsleBeacon::RenderRewards() {
  const CloudIsleManager* manager = Manager();
  const SaveData_CloudIsleLock* lock = manager ? manager->ActiveLock() : nullptr;
  const std::size_t count = lock ? lock->RewardItems.size() : 0;
  for (std::size_t i = 0; i < Rewards.size(); ++i) {
    // Slots are filled in order: 2 items light the first two of 3 slots and hide the third, while
    // a fourth item would have no slot.
    const bool shown = i < count;
    SetShown(Rewards[i].Container, shown);
    if (!shown) continue;
    if (platform::SpriteRenderer* icon = Rewards[i].ItemIcon.Get()) {
      // The board's objects are drawn from their template's sprite of the same name.
      icon->SetSprite(lock->RewardItems[i]);
      PlaceRewardIcon(i);
    }
  }
  if (platform::GameObject* popup = _rewardPopupObject.Get()) {
    popup->SetActive(true);
    if (Component_NGUI_DailyQuest_Progress* progress = _rewardPopup.Get()) progress->ShowCollectState();
  }
}

// Scales first and moves second, because the distance between the sprite's centre and its pivot
// changes with the scale; the bounds are read again in between for that reason.
void CloudIsleBeacon::PlaceRewardIcon(std::size_t slot) {
  platform::SpriteRenderer* icon = Rewards[slot].ItemIcon.Get();
  if (!icon) return;
  platform::Transform& t = icon->transform();
  const platform::Bounds bounds = icon->bounds();
  const platform::Vector3 size = bounds.size();
  const float largest = std::max(size.x, size.y);
  // Empty bounds have no side to divide by, so such an icon keeps its scale and is only placed.
  if (largest > 0.0f) {
    // Brings the larger side to the constant, whether that means growing or shrinking: a 4 by 2
    // sprite gets a quarter of the constant as its factor and ends as wide as the constant and
    // half as tall.
    const float factor = k_rewardIconLargestSide / largest;
    const platform::Vector3 scale = t.localScale();
    t.SetLocalScale({scale.x * factor, scale.y * factor, scale.z});
  }
  // Without a loot orb the icon's own position serves as the anchor.
  platform::Vector3 anchor = t.position();
  if (const platform::GameObject* orb = Rewards[slot].LootOrbIcon.Get()) anchor = orb->transform().position();
  const platform::Vector3 target{anchor.x + k_iconOffsetFromLootOrb.x, anchor.y + k_iconOffsetFromLootOrb.y,
                                 anchor.z + k_iconOffsetFromLootOrb.z};
  // Centre the sprite's bounds on the target: shift by the bounds' offset from the pivot.
  const platform::Bounds scaled = icon->bounds();
  const platform::Vector3 pivot = t.position();
  // For a 1 by 1 sprite with its pivot in the lower left corner this gives (0.5, 0.5), so the
  // pivot goes half a unit left of and below the target and the picture is centred on it.
  const platform::Vector3 offset{scaled.center.x - pivot.x, scaled.center.y - pivot.y, 0.0f};
  t.SetPosition({target.x - offset.x, target.y - offset.y, target.z});
  // The depth is set last and in local space, replacing the z that came from the orb with a fixed
  // one inside the slot.
  const platform::Vector3 local = t.localPosition();
  t.SetLocalPosition({local.x, local.y, 0.01f});
}

// --- Tap-to-unlock display and countdown

void CloudIsleBeacon::RenderTapToUnlock() {
  const CloudIsleManager* manager = Manager();
  const SaveData_CloudIsle* save = manager ? manager->SaveData() : nullptr;
  // The display lasts from the unlock until a tap marks the beacon as seen. save is set only when
  // there is a manager, so testing it covers the use of manager here and further down.
  const bool shown = save && manager->IsBeaconUnlocked() && !save->HasSeenBeacon && _state != S::Locked;
  if (!shown) {
    SetShown(_tapArrow, false);
    SetShown(_tapToUnlockMeterObject, false);
    return;
  }
  // Arrow and meter are each created at first need and afterwards only switched on and off.
  if (!_tapArrow) {
    platform::GameObject* container = TapArrowContainer.Get();
    if (platform::GameObject* arrow =
            Spawn(engine(), DrawnObject::k_tapArrowTemplate, container ? &container->transform() : &transform())) {
      arrow->transform().SetLocalPosition({});
      _tapArrow = arrow;
    }
  }
  SetShown(_tapArrow, true);
  // The meter takes its position from the beacon's data. Before SetData has supplied it only the
  // arrow appears, and a later call adds the meter.
  if (BeaconData() && !_tapToUnlockMeterObject) {
    DrawnObject* drawn = Drawn();
    Board* board = drawn ? drawn->GetBoard() : nullptr;
    platform::Transform* parent = board ? &board->InWorldUIRoot().transform() : nullptr;
    if (platform::GameObject* meter = Spawn(engine(), k_tapToUnlockMeterTemplate, parent)) {
      meter->transform().SetLocalScale(Component_ProgressMeter::k_NGUItoWorldProgressMeterScale);
      const auto& at = BeaconData()->UnlockedPosition;
      meter->transform().SetPosition({at[0], at[1] - k_tapToUnlockMeterDrop, at[2]});
      _tapToUnlockMeterObject = meter;
      _tapToUnlockMeter =
          meter->GetComponentInChildren<Component_NGUI_DragonPowerUnlockMeter>(platform::IncludeInactive::Yes);
    }
  }
  SetShown(_tapToUnlockMeterObject, true);
  if (Component_NGUI_DragonPowerUnlockMeter* meter = _tapToUnlockMeter.Get()) {
    // Can be false although the beacon is unlocked, since it also wants the feature enabled; the
    // meter is then given the threshold instead of the tap text.
    if (IsFeatureUnlocked()) {
      meter->ForceShowTapToUnlockText();
    } else {
      meter->SetData(manager->GetUnlockDP());
    }
  }
}

void CloudIsleBeacon::AttachCountdownMeter() {
  if (!IsFeatureUnlocked()) return;
  // The choice follows _state, so the state has to be set before this runs. A template without
  // that anchor falls back to the beacon object itself.
  platform::GameObject* anchor = (_state == S::DayCompleteCannotReset ? TimerAnchorVortex : TimerAnchorBeacon).Get();
  if (!anchor) anchor = &gameObject();
  if (Component_ProgressMeter* meter = _countdownMeter.Get()) {
    // The meter already exists, so it is moved, and only when the anchor is a different one.
    if (_countdownAnchor.Get() != anchor) meter->UpdateRelativePosition(*anchor);
    _countdownAnchor = anchor;
    return;
  }
  Component_ProgressMeter::RegisterBarTemplatesFor(engine());
  auto* meter = gameObject().AddComponent<Component_ProgressMeter>();
  // A component whose bar could not be set up is destroyed, and _countdownMeter stays empty, so
  // the next call tries again.
  if (!meter->Init(*anchor, k_countdownMeterTemplate, 0.0f, true)) {
    engine().Destroy(meter);
    return;
  }
  _countdownMeter = meter;
  _countdownAnchor = anchor;
  // Kept hidden until CountdownTick has a time to show.
  if (platform::GameObject* bar = meter->ProgressBar()) bar->SetActive(false);
}

void CloudIsleBeacon::ReanchorCountdownMeter() {
  if (_started) AttachCountdownMeter();
}

// Ticks before it waits, so a restarted routine refreshes the meter without a second's delay. The
// loop has no end of its own, which is why OnEnable stops the old routine before it starts
// another.
platform::Routine CloudIsleBeacon::CountdownRoutine() {
  while (true) {
    CountdownTick();
    co_await platform::WaitForSeconds{1.0f};
  }
}

void CloudIsleBeacon::CountdownTick() {
  Component_ProgressMeter* meter = _countdownMeter.Get();
  const CloudIsleManager* manager = Manager();
  if (!meter || !manager) return;
  const std::int64_t left = manager->GetTimeLeftForNextIsle();
  // The bar fills as the time runs out: with a quarter of the day left it stands at 1 - 0.25 =
  // 0.75. The division is done in double, as both counts are whole seconds.
  if (platform::UISlider* slider = meter->ProgressBarSlider())
    slider->SetValue(static_cast<float>(1.0 - static_cast<double>(left) / k_secondsInCloudIsleDay));
  if (platform::UILabel* label = meter->OptionalLabel())
    label->SetText(Services().localise("Dialogs/CloudIsle_Reset_TimerPrefix") + " " +
                   Timer::GetDisplayString(static_cast<double>(left), LeadingZeros::No));
  // At zero the bar disappears instead of standing full.
  if (platform::GameObject* bar = meter->ProgressBar()) bar->SetActive(left > 0);
}

// --- Dragging onto the beacon

bool CloudIsleBeacon::IsCursorColliding() const {
  const CloudIsleBeaconServices& s = Services();
  if (!s.fingerScreen) return false;
  const platform::Vector2 screen = s.fingerScreen();
  // A finger on the engine's UI does not count, even where the beacon's collider lies beneath it.
  if (s.overEngineUI && s.overEngineUI(screen)) return false;
  const platform::Vector3 world = s.screenToWorld ? s.screenToWorld(screen) : platform::Vector3{};
  // The dragged item may have a collider at the same point, so all hits are searched and not just
  // the first.
  for (platform::Collider2D* collider : platform::Physics2D::OverlapPointAll(engine(), world.XY()))
    if (collider && &collider->gameObject() == &gameObject()) return true;
  return false;
}

// Follows a drag from frame to frame, but only in the three silhouette states. While the finger is
// down the hover state goes with its position; the first frame without it decides between
// unlocking, reporting a wrong item and doing nothing. It makes at most one change of state itself
// per frame.
void CloudIsleBeacon::LateUpdate() {
  if (_state != S::Silhouette && _state != S::SilhouetteValidItem && _state != S::SilhouetteInvalidItem) return;
  const CloudIsleBeaconServices& s = Services();
  const bool held = s.mainActionHeld && s.mainActionHeld();
  DrawnObject* dragged = s.draggedObject ? s.draggedObject() : nullptr;
  const std::optional<std::string> required = GetRequiredLockItem();
  switch (_state) {
    case S::Silhouette: {
      const CloudIsleManager* manager = Manager();
      const bool seen = manager && manager->SaveData() && manager->SaveData()->HasSeenBeacon;
      // A beacon that has not been tapped yet ignores dragged items; OnTap marks it as seen first.
      if (!seen || !dragged || !dragged->Definition() || !held || !IsCursorColliding()) return;
      const std::string& name = dragged->Definition()->PrefabName;
      if (required && name == *required) {
        SetState(S::SilhouetteValidItem);
      } else if (name != k_templateName) {
        // The test above leaves out the beacon's own template, so dragging a beacon does not show
        // as a wrong item.
        SetState(S::SilhouetteInvalidItem);
      }
      return;
    }
    case S::SilhouetteValidItem: {
      const DrawnObject* valid = _validHoverObject.Get();
      const bool over = IsCursorColliding();
      if (held) {
        // Checked by object and by name: another item of the right kind is not the one that
        // carries the mark, and the required item can change when new locks are generated.
        const bool stillLockItem = dragged && dragged == valid && dragged->Definition() && required &&
                                   dragged->Definition()->PrefabName == *required;
        // Goes back to Silhouette and not straight to the invalid hover, so the next frame judges
        // the item under the finger afresh.
        if (!stillLockItem || !over) SetState(S::Silhouette);
        return;
      }
      // On release the item is the one remembered when the hover began, as the drag itself may
      // already be over. If it has been destroyed since, the handle is empty and nothing is
      // unlocked.
      if (over && valid) {
        if (s.playSound) s.playSound("SFX_ReviveDeadLand");
        SetState(S::SilhouetteUnlocking);
      } else {
        SetState(S::Silhouette);
      }
      return;
    }
    case S::SilhouetteInvalidItem: {
      const bool over = IsCursorColliding();
      if (held) {
        if (!over) SetState(S::Silhouette);
        return;
      }
      // A wrong item is reported only when it is let go on the beacon; passing over it leaves no
      // event.
      if (over) {
        const DrawnObject* invalid = _invalidHoverObject.Get();
        Funnel("invalid_item", invalid && invalid->Definition() ? invalid->Definition()->PrefabName : std::string());
      }
      _invalidHoverObject = nullptr;
      SetState(S::Silhouette);
      return;
    }
    default:
      return;
  }
}

// Works on the handle that SetState keeps on the way to SilhouetteUnlocking. It is cleared at the
// end, so a second call finds no item and returns.
void CloudIsleBeacon::ConsumeTurnedIn() {
  DrawnObject* valid = _validHoverObject.Get();
  if (!valid) return;
  valid->OnCloudIsleTargetConsumed();
  valid->MarkCloudIsleObject(false);
  valid->DestroyDrawnObject(DeathReasonID::CloudIsleLockItem);
  _validHoverObject = nullptr;
}

std::optional<platform::Vector3> CloudIsleBeacon::LockPosition() const {
  const platform::GameObject* slot = ActiveItemObjectParent.Get();
  if (!slot) return std::nullopt;
  return slot->transform().position();
}

// --- Taps

void CloudIsleBeacon::Funnel(const std::string& type, const std::string& item) {
  // The log line is written with or without a manager, while the event needs one.
  if (CloudIsleManager* manager = Manager()) manager->SendCloudIsleFunnelEvent(type, item);
  platform::EngineLog::Log("CloudIsle: funnel " + type + (item.empty() ? std::string() : " " + item));
}

void CloudIsleBeacon::Queue(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
  if (Services().show) Services().show(std::move(definition), mode);
}

// Answers in a fixed order: a locked feature first, then the first tap on an unlocked beacon, then
// the state on display.
void CloudIsleBeacon::OnTap() {
  const CloudIsleBeaconServices& s = Services();
  CloudIsleManager* manager = Manager();
  auto uiEvent = [&s] {
    if (s.uiEvent) s.uiEvent("cloud_isle");
  };
  // Returns here while the feature is locked, so the code below can count on an unlocked beacon
  // with a manager and a save.
  if (!IsFeatureUnlocked()) {
    Queue(std::make_shared<UnlockDPFeatureDefinition>(k_unlockDialogTemplate, FeatureDPThreshold()),
          PopupAdditionMode::STACK);
    Funnel("locked");
    uiEvent();
    return;
  }
  // There is no return after this block: SetInitialState has just set the state, and the same tap
  // goes on to the switch. A first tap on a silhouette therefore marks the beacon as seen and
  // opens the info dialog as well.
  if (manager && manager->SaveData() && !manager->SaveData()->HasSeenBeacon) {
    manager->MarkBeaconSeen();
    SetInitialState();
    RenderTapToUnlock();
    Funnel("unlocked");
    if (s.tutorialEvent) s.tutorialEvent("Cloud_Isle");
  }
  switch (_state) {
    case S::DayCompleteCannotReset:
      Funnel("unavailable");
      return;
    case S::DayCompleteCanReset:
      if (s.playSound) s.playSound("SFX_OpenTomeTip");
      Queue(std::make_shared<CloudIsleModalDefinition>(CloudIsleModalMode::Reset),
            PopupAdditionMode::ENQUEUE);
      Funnel("reset_gems_popup");
      uiEvent();
      return;
    case S::RewardAvailable: {
      if (!manager) return;
      manager->CollectRewards();
      // Asked only after collecting, since that call can move the day on to its next lock. An
      // active day whose lock is still unrewarded goes back to the silhouette; otherwise the day's
      // end is shown.
      const SaveData_CloudIsleLock* next = manager->ActiveLock();
      if (manager->State() == CloudIsleState::Active && next && !next->Rewarded) {
        HideRewards();
        SetState(S::Silhouette);
        return;
      }
      SetSwitch(ActiveStateSwitch, "complete");
      CloudIsleVortexAnimation* vortex = VortexAnimation.Get();
      // The vortex is played only when the day cannot be reset and the template has the animation;
      // in the other cases the final state is set at once.
      if (manager->IsResetAvailable() || !vortex) {
        SetState(manager->IsResetAvailable() ? S::DayCompleteCanReset : S::DayCompleteCannotReset);
      } else {
        vortex->DOPlay();
        if (_vortexRoutine) StopRoutine(_vortexRoutine);
        _vortexRoutine = StartRoutine(VortexThenCannotReset(vortex->duration));
      }
      if (s.playSound) s.playSound("SFX_CloudIsleComplete");
      return;
    }
    // The remaining states, Silhouette among them, open the info dialog.
    default:
      Queue(std::make_shared<CloudIsleModalDefinition>(CloudIsleModalMode::Info),
            PopupAdditionMode::ENQUEUE);
      uiEvent();
      return;
  }
}

platform::Routine CloudIsleBeacon::VortexThenCannotReset(float seconds) {
  co_await platform::WaitForSeconds{seconds};
  const CloudIsleManager* manager = Manager();
  // The day may have been reset while the vortex was playing, so the final state is set only if it
  // is still complete.
  if (manager && manager->State() == CloudIsleState::Complete) {
    SetState(S::DayCompleteCannotReset);
    co_return;
  }
  if (CloudIsleVortexAnimation* vortex = VortexAnimation.Get()) {
    // The restart takes the animation to its beginning and the pause holds it there, ready for the
    // next completed day.
    vortex->DORestart();
    vortex->DOPause();
  }
  SetInitialState();
}

}  // namespace ashvale

// --- Templates

namespace ashvale {
namespace {

platform::GameObject& Child(platform::GameObject& parent, const char* name, platform::Vector3 at = {}) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->transform().SetLocalPosition(at);
  return *child;
}

// A switch whose states each show one child of the holder, named after the state.
StateSwitch* SwitchOf(platform::GameObject& holder, std::initializer_list<const char*> states) {
  auto* stateSwitch = holder.AddComponent<StateSwitch>();
  stateSwitch->States.clear();
  // Each name serves as the state and as the child's name, so the strings passed to SetSwitch have
  // to match these lists exactly.
  for (const char* state : states)
    stateSwitch->States.push_back(StateSwitch::StateContainer{state, {&Child(holder, state)}});
  return stateSwitch;
}

}  // namespace

// Tests each of its own names before registering, so a repeat call for the same engine leaves the
// existing templates as they are.
void RegisterCloudIsleBeaconTemplates(platform::Engine& engine) {
  if (!engine.HasTemplate(CloudIsleBeacon::k_templateName)) {
    engine.RegisterTemplate(CloudIsleBeacon::k_templateName, [](platform::GameObject& go) {
      auto* drawn = go.AddComponent<DrawnObject>();
      // The catalogue may not have the beacon's definition, in which case the object is built
      // without one.
      if (const auto* definition = MatchObjectDefinition::Definitions.Find(CloudIsleBeacon::k_templateName);
          definition && *definition)
        drawn->SetDefinition(*definition);
      // The beacon stands off the grid; its hit box takes taps and the item dragged onto it.
      go.AddComponent<platform::BoxCollider2D>()->SetSize({2.0f, 2.0f});
      auto* beacon = go.AddComponent<CloudIsleBeacon>();
      beacon->_lockedParent = &Child(go, "Locked");
      beacon->_unlockedParent = &Child(go, "Unlocked");
      platform::GameObject& unlocked = *beacon->_unlockedParent.Get();
      beacon->BeaconImageSwitch = SwitchOf(Child(unlocked, "BeaconImage"), {"default", "dayComplete"});
      beacon->ActiveStateSwitch =
          SwitchOf(Child(unlocked, "ActiveState"), {"locked", "silhouette", "reward", "complete", "vortex"});
      platform::GameObject& island = Child(unlocked, "Island");
      beacon->Island = &island;
      beacon->ActiveItemObjectParent = &Child(island, "ActiveItemObjectParent", {0.0f, 0.6f, 0.0f});
      platform::GameObject& hover = Child(island, "ValidHoverContainer");
      beacon->ValidHoverContainer = &hover;
      beacon->ValidHoverStateSwitch = SwitchOf(hover, {"valid", "invalid", "none"});
      beacon->TapArrowContainer = &Child(island, "TapArrowContainer", {0.0f, 1.6f, 0.0f});
      // For i = 0, 1 and 2 the torches stand at x = -0.8, 0 and 0.8. RenderTorches pairs them with
      // the locks in this order.
      for (int i = 0; i < 3; ++i) {
        platform::GameObject& torch =
            Child(island, ("Torch" + std::to_string(i)).c_str(), {-0.8f + 0.8f * static_cast<float>(i), -0.7f, 0.0f});
        auto* component = torch.AddComponent<CloudIsleBeacon_Torch>();
        component->StateSwitch = SwitchOf(torch, {"Lit", "Unlit"});
        beacon->Torches.push_back(component);
      }
      platform::GameObject& rewards = Child(island, "Rewards", {0.0f, 1.2f, 0.0f});
      // The slots stand at x = -0.6, 0 and 0.6, and RenderRewards fills them from the left.
      for (int i = 0; i < 3; ++i) {
        platform::GameObject& slot =
            Child(rewards, ("Reward" + std::to_string(i)).c_str(), {-0.6f + 0.6f * static_cast<float>(i), 0.0f, 0.0f});
        CloudIsleBeacon::CloudIsleReward reward;
        reward.Container = &slot;
        reward.LootOrbIcon = &Child(slot, "LootOrbIcon");
        reward.ItemIcon = Child(slot, "ItemIcon").AddComponent<platform::SpriteRenderer>();
        beacon->Rewards.push_back(reward);
      }
      // Both anchors hang under Unlocked and not under Island, so they stay active when the vortex
      // state hides Island.
      beacon->TimerAnchorBeacon = &Child(unlocked, "TimerAnchorBeacon", {0.0f, -1.2f, 0.0f});
      beacon->TimerAnchorVortex = &Child(unlocked, "TimerAnchorVortex", {0.0f, -0.6f, 0.0f});
      platform::GameObject& clouds = Child(island, "CloudContainer");
      beacon->CloudContainer = &clouds;
      beacon->CloudAppearAnimation = clouds.AddComponent<platform::Animation>();
      beacon->CloudDisappearVFX = &Child(island, "CloudDisappearVFX");
      // Both cloud effects start hidden; RevealRewards shows one of them, and HideRewards hides
      // both again.
      beacon->CloudDisappearVFX.Get()->SetActive(false);
      beacon->CloudDisappearFinalRewardVFX = &Child(island, "CloudDisappearFinalRewardVFX");
      beacon->CloudDisappearFinalRewardVFX.Get()->SetActive(false);
      beacon->VortexAnimation = Child(unlocked, "Vortex").AddComponent<CloudIsleVortexAnimation>();
    });
  }
  if (!engine.HasTemplate(CloudIsleBeacon::k_tapToUnlockMeterTemplate)) {
    engine.RegisterTemplate(CloudIsleBeacon::k_tapToUnlockMeterTemplate, [](platform::GameObject& go) {
      auto* meter = go.AddComponent<Component_NGUI_DragonPowerUnlockMeter>();
      meter->_uiSlider = Child(go, "Slider").AddComponent<platform::UISlider>();
      meter->_uiLabel = Child(go, "Label").AddComponent<platform::UILabel>();
    });
  }
  Component_NGUI_DailyQuest_Progress::RegisterTemplate(engine);
  // Without these Spawn would fall back to an empty object. The renderers give SetState something
  // to sort when it places the hover effect.
  for (const char* effect : {"ParticleRoot_KeyholePendingMatch", "ParticleRoot_KeyholeUnlock_CloudDungeon"}) {
    if (engine.HasTemplate(effect)) continue;
    engine.RegisterTemplate(effect, [](platform::GameObject& go) {
      go.AddComponent<platform::ParticleSystem>();
      go.AddComponent<platform::SpriteRenderer>();
    });
  }
}

}  // namespace ashvale
