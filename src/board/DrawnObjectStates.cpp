// The drawn object's per-frame state machine: waking and sleeping, swoops, flights to the
// interface, lifetime and timers, dying and destruction, the state tests, and its cells.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/ChainMatchInfo.h"
#include "board/CloudDungeon.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_KeyObject.h"
#include "board/DrawnObject.h"
#include "board/DropTargetInfo.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

using S = MatchStateID;

// A state becomes a bit position in 32 bits, so a state whose value is 32 or more cannot go into
// these constants: the shift would not be a constant expression and the build would stop.
constexpr std::uint32_t Bit(S state) {
  return 1u << static_cast<std::uint32_t>(state);
}
template <class... States>
constexpr std::uint32_t Set(States... states) {
  // The fold joins the bits with "or", so naming a state twice does no harm, but the list may not
  // be empty, since a fold over "|" has no value for no operands.
  return (Bit(states) | ...);
}
// Tests a live state against one of the sets below. The range check comes first because shifting
// by a negative amount or by 32 and more is undefined; such a state is simply in no set.
bool In(S state, std::uint32_t set) {
  const auto value = static_cast<std::int32_t>(state);
  return value >= 0 && value < 32 && (set & (1u << static_cast<std::uint32_t>(value))) != 0;
}

// The states of each test (see the state tests below).
constexpr std::uint32_t kShouldSave =
    Set(S::Idle, S::SwoopingToCell, S::SwoopingToOffGridLocation, S::PostSwoopStillSelected, S::ReservedForMatch,
        S::ReservedForMatchRecheck, S::ReservedByEnemy, S::Matching, S::Keyhole);
// The states of kShouldSave plus BeingCarried and FlyingToUI.
constexpr std::uint32_t kCanBringHome =
    Set(S::Idle, S::BeingCarried, S::SwoopingToCell, S::SwoopingToOffGridLocation, S::PostSwoopStillSelected,
        S::ReservedForMatch, S::ReservedForMatchRecheck, S::ReservedByEnemy, S::Matching, S::FlyingToUI, S::Keyhole);
// ReservedForMatch and Matching are absent, so an object claimed by a match cannot be picked up,
// while one in ReservedForMatchRecheck still can.
constexpr std::uint32_t kSelectable = Set(S::Idle, S::SwoopingToCell, S::SwoopingToOffGridLocation,
                                          S::PostSwoopStillSelected, S::ReservedForMatchRecheck, S::Keyhole);
constexpr std::uint32_t kTappable =
    Set(S::Idle, S::SwoopingToCell, S::SwoopingToOffGridLocation, S::PostSwoopStillSelected, S::ReservedForMatch,
        S::ReservedForMatchRecheck, S::ReservedByEnemy, S::Matching, S::Keyhole);
constexpr std::uint32_t kSellable =
    Set(S::Idle, S::SwoopingToCell, S::SwoopingToOffGridLocation, S::PostSwoopStillSelected, S::ReservedForMatchRecheck,
        S::ReservedByEnemy, S::FlyingToUI, S::Keyhole);
// Dying is added here although kSellable leaves it out: an object already shrinking still counts
// as killable, but cannot be sold again.
constexpr std::uint32_t kKillable = kSellable | Bit(S::Dying);
// The next sets grow from this one, so a state added here also reaches spawning, losing lifetime,
// and dying or flying. Check those tests before changing it.
constexpr std::uint32_t kAttackable =
    Set(S::Idle, S::SwoopingToCell, S::SwoopingToOffGridLocation, S::PostSwoopStillSelected);
constexpr std::uint32_t kCanSpawn = kAttackable | Bit(S::ReservedForMatchRecheck);
// Wider than kCanDieOrFly on the two reserved states: such an object goes on ageing, but
// TrySetToSetToDying turns it down until it leaves the reservation.
constexpr std::uint32_t kCanLoseLifetime = kCanSpawn | Bit(S::ReservedForMatch) | Bit(S::ReservedByEnemy);
// TrySetToSetToDying, CanDieFromTimeoutRightNow, ShouldCheckForSpriteFlip and flights to the interface.
constexpr std::uint32_t kCanDieOrFly = kCanSpawn | Bit(S::FlyingToUI);
// The states of kCanBringHome plus Dying and Death, since a dying object still stands somewhere.
constexpr std::uint32_t kSavablePosition =
    Set(S::Idle, S::BeingCarried, S::SwoopingToCell, S::SwoopingToOffGridLocation, S::PostSwoopStillSelected,
        S::ReservedForMatch, S::ReservedForMatchRecheck, S::ReservedByEnemy, S::Matching, S::FlyingToUI, S::Dying,
        S::Death, S::Keyhole);

float Length(const platform::Vector2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Waking and sleeping

bool DrawnObject::IsAwake() const {
  return m_awake;
}

// ---------------------------------------------------------------------------------------------
// The frame

void DrawnObject::Update() {
  const BoardServices& services = Context().Services();
  // On such a frame nothing moves at all: swoops, the shrinking of a dying object and the timers
  // stand still together and go on later from where they were.
  if ((services.GameExists() && !services.HasCurrentLevel()) || services.IsSimulationPaused()) return;
  const float deltaTime = engine().clock().deltaTime();

  switch (_matchState) {
    case MatchStateID::Idle:
      // The first idle frame settles the depth and looks for a chain reaction before sleep is
      // considered, so an object that has just come to rest cannot doze off unmatched. With
      // m_stayAwakeOnIdle set, that work is repeated on every idle frame and the Sleep branch is
      // not reached.
      if (!m_didFirstIdleUpdate || m_stayAwakeOnIdle) {
        m_didFirstIdleUpdate = true;
        UpdateZ(ForceUpdate::Yes);
        TryChainReactionMatch();
      } else if (!HasActiveTimers()) {
        Sleep();
      }
      break;
    case MatchStateID::SwoopingToCell:
      UpdateSwoopToCell(deltaTime);
      break;
    case MatchStateID::SwoopingToOffGridLocation:
      UpdateSwoopToOffGridLocation(deltaTime);
      break;
    case MatchStateID::PostSwoopStillSelected:
    case MatchStateID::Icon:
      if (!HasActiveTimers()) Sleep();
      break;
    case MatchStateID::Matching:
      UpdateMatching();
      break;
    case MatchStateID::FlyingToUI:
      UpdateFlyToUI(deltaTime);
      break;
    case MatchStateID::Dying:
      UpdateDying(deltaTime);
      break;
    default:
      break;
  }

  // The state is read again because the handlers above may have changed it. An object whose swoop
  // has just ended in Idle can therefore fire a waiting automatic tap in the same frame.
  if (_matchState != MatchStateID::Icon && _matchState != MatchStateID::DrawOnly) UpdateLifetimeAndTimers(deltaTime);
}

void DrawnObject::LateUpdate() {
  // The countdown and the sprite switch share one test, so the sprite is enabled once, on the
  // frame the time crosses zero. With 0.02 s left and a frame of 0.03 s the value becomes -0.01
  // and the sprite appears; the next frame skips the block.
  if (m_isPlaceholder && hidePlaceholderSpriteRemaining > 0.0f) {
    hidePlaceholderSpriteRemaining -= engine().clock().deltaTime();
    if (hidePlaceholderSpriteRemaining <= 0.0f) {
      if (platform::SpriteRenderer* sprite = m_spriteRenderer.Get()) sprite->SetEnabled(true);
    }
  }
  if (_matchState == MatchStateID::Icon || _matchState == MatchStateID::DrawOnly) return;
  // The object's world position below composes its anim target's transform (the first line of that
  // scene object): asked for now, it arrives while the depth is updated (7 % of a match search with
  // its frame, where every partner leans under its anim target).
  __builtin_prefetch(m_localPositionAnimTarget.Address());
  UpdateZ(ForceUpdate::No);
  // Taken after UpdateZ so that the stored position includes any change of depth made in this
  // frame.
  LastPosition = gameObject().transform().position();
}

// Decides whether Update may put a resting object to sleep. Timers that are absent or have run out
// do not count. A new timer on the object has to be added here too, or it will not keep the object
// awake. The placeholder countdown is listed because LateUpdate has to go on running it down.
bool DrawnObject::HasActiveTimers() const {
  const auto going = [](const std::optional<Timer>& timer) { return timer && timer->Going(); };
  return going(m_deathTimer) || going(m_harvestTimeoutTimer) || going(m_autoTapTimer) || going(m_tapRechargeTimer) ||
         going(m_meterTimeout) || hidePlaceholderSpriteRemaining > 0.0f;
}

void DrawnObject::UpdateLifetimeAndTimers(float deltaTime) {
  // A placeholder does not age, recharge or tap by itself; its sprite countdown runs in LateUpdate
  // instead.
  if (m_isPlaceholder) return;
  // This timer is only advanced here; nothing in this method reacts to its end.
  if (m_harvestTimeoutTimer) m_harvestTimeoutTimer->Update(deltaTime);
  UpdateHealthMeterTimeout(deltaTime);
  // A done automatic tap waits until the object is idle; it is dropped once no taps are left.
  if (m_autoTapTimer) {
    m_autoTapTimer->Update(deltaTime);
    if (m_autoTapTimer->Done() && _matchState == MatchStateID::Idle) {
      TriggerTapBehavior();
      // Looked at again because the tap runs the behaviour of the object's kind, which may have
      // removed the timer; using it unchecked would read an empty optional.
      if (m_autoTapTimer) {
        if (HasTapsAvailable()) {
          m_autoTapTimer->Reset();
        } else {
          StopTimer(m_autoTapTimer);
        }
      }
    }
  }
  if (m_tapRechargeTimer) {
    m_tapRechargeTimer->Update(deltaTime);
    // The timer starts over whether or not a tap was added. With 2 of 3 taps left, one round gives
    // 3; the following rounds leave 3, as TryReplenishTap stops at the starting number.
    if (m_tapRechargeTimer->Done()) {
      TryReplenishTap();
      m_tapRechargeTimer->Reset();
    }
  }
  // The same m_deathTimer measures the lifetime of a living object and the shrinking of a dying
  // one. CanLoseLifetimeRightNow is false in Dying, so UpdateDying alone advances it then and it
  // does not run at double speed.
  if (m_definition && m_definition->DiesAfterTimeout() && m_deathTimer && CanLoseLifetimeRightNow()) {
    m_deathTimer->Update(deltaTime);
    // The result is ignored on purpose of the flow: a refusal, as for an object reserved by an
    // enemy, leaves the timer in place and the test comes round again on a later frame.
    if (m_deathTimer->Done()) TrySetToSetToDying(DeathReasonID::LifeTimedOut, Instakill::No, k_timeToShrinkAndDie);
  }
}

// ---------------------------------------------------------------------------------------------
// Swoops

void DrawnObject::TrySwitchToSwooping() {
  // Other states are left alone, so a call cannot pull an object out of a match, a flight or its
  // death. The target cell is not checked here; UpdateSwoopToCell reads it on each frame.
  if (_matchState == MatchStateID::Idle || _matchState == MatchStateID::PostSwoopStillSelected)
    SetMatchState(MatchStateID::SwoopingToCell);
}

void DrawnObject::SetOffGridSwoopTarget(const platform::Vector2& target, UserDirected userDirected) {
  // Only stores the destination and who asked for it. The swoop itself runs while the state is
  // SwoopingToOffGridLocation, and the flag decides on arrival whether matches and monster targets
  // are looked for.
  m_offGridSwoopTarget = target;
  m_userDirectedOffGridSwoop = userDirected == UserDirected::Yes;
}

void DrawnObject::UpdateSwoopToCell(float deltaTime) {
  if (!m_targetMetaCell) {
    Context().Services().PlayObjectAnim(*this, ObjectAnimID::HitBoundary);
    return;
  }
  const platform::Vector2 position = Position2D();
  const platform::Vector2 gap = m_targetMetaCell->Center() - position;
  const float distance = Length(gap);
  // The step is a share of the gap that is left, so the object slows down as it nears the cell.
  // Multiplying by 60 keeps the pace independent of the frame rate: a frame of 1/60 s covers the
  // ratio once, one of 1/30 s twice.
  const platform::Vector2 step = gap * (deltaTime * 60.0f * k_SwoopDistanceRatioToCoverPer60thSecond);
  // A share of the gap never closes it completely, so the tolerance ends the swoop. Adding the
  // step's length also ends it on a long frame whose step would reach or pass the centre.
  if (distance <= Length(step) + k_SwoopDistanceTolerance) {
    SwoopToCell_ForceComplete();
  } else {
    SetRootPosition(position + step);
  }
}

bool DrawnObject::SwoopToCell_IsCloseEnoughToForceComplete() const {
  // Without a target there is nothing to complete, and the same test guards
  // SwoopToCell_ForceComplete.
  if (!m_targetMetaCell) return false;
  return Length(m_targetMetaCell->Center() - Position2D()) <= k_SwoopForceCompleteTolerance;
}

void DrawnObject::SwoopToCell_ForceComplete() {
  if (!m_targetMetaCell) return;
  // Copied before anything is placed, because vacating the old cells can reset m_targetMetaCell,
  // and the centre is still needed at the end.
  const platform::Vector2 centre = m_targetMetaCell->Center();
  bool placed = TryOccupyTargetCell();
  // The ways of landing are tried from the mildest on: a free cell, then lying over the occupant
  // if there are enough partners to match, then pushing occupants away, and last
  // InvalidPlacementDrop.
  if (!placed && EnoughMatchPartners()) placed = TryOverlapOccupyTargetCell();
  // Selection comes before the result of the placement: while the player still holds the object,
  // no match is started and no occupant is pushed.
  if (m_selected) {
    SetMatchState(MatchStateID::PostSwoopStillSelected);
  } else if (placed) {
    SetMatchState(MatchStateID::Idle);
    // An object that needs no cell placement is reported as placed without holding cells, so
    // m_metaCell can be empty here.
    if (m_metaCell) CloudDungeon::UnlockIfAnchoredOnKeyhole(*m_metaCell);
    TryActivateMatch();
  } else if (!TryOccupyTargetMetaCellByPushingOccupants()) {
    InvalidPlacementDrop();
  }
  // Done after every outcome above, since the last swoop step stopped short of the centre by up to
  // the tolerance.
  SetRootPosition(centre);
  m_userDirectedOnGridSwoop = false;
}

void DrawnObject::UpdateSwoopToOffGridLocation(float deltaTime) {
  const platform::Vector2 position = Position2D();
  const platform::Vector2 gap = m_offGridSwoopTarget - position;
  const float distance = Length(gap);
  const platform::Vector2 step = gap * (deltaTime * 60.0f * k_SwoopDistanceRatioToCoverPer60thSecond);
  SetRootPosition(position + step);
  // The distance was measured before this frame's step. With a gap of 1.0 and a step of 0.25 the
  // swoop goes on as long as the tolerance is below 0.75. A step that overshoots on a long frame
  // passes this test too, and the next line puts the object on the target.
  if (distance > Length(step) + k_SwoopDistanceTolerance) return;
  SetRootPosition(m_offGridSwoopTarget);
  SetMatchState(MatchStateID::Idle);
  // Only a swoop the player asked for may start a match or feed a monster target; other objects
  // just come to rest.
  if (m_userDirectedOffGridSwoop) {
    CheckForMatchPartners_OffGrid();
    TryActivateMatch();
    // The flag is read a second time, so if the match calls clear it, the drop check is skipped.
    if (m_userDirectedOffGridSwoop) CheckForDropOnMonsterActionTarget(/*showFeedbackTextIfAvailable=*/true);
  }
  m_userDirectedOffGridSwoop = false;
}

bool DrawnObject::TryOccupyTargetCell() {
  // False leaves the object's cells and target untouched, so the caller can go on to the next way
  // of landing.
  if (!m_targetMetaCell || !m_targetMetaCell->CanBeOccupiedBy(*this)) return false;
  OccupyMetaCell(*m_targetMetaCell, CellSlot::Plain);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Flying to the interface

void DrawnObject::TryFlyToUIAtScreenLocation(platform::GameObject& uiObject, std::function<void()> onArrival) {
  // In a refused state nothing is stored: onArrival will not be called, and the caller gets no
  // sign of it.
  if (!In(_matchState, kCanDieOrFly)) return;
  m_uiTarget = &uiObject;
  m_hitUICallback = std::move(onArrival);
  SetMatchState(MatchStateID::FlyingToUI);
}

void DrawnObject::UpdateFlyToUI(float deltaTime) {
  const BoardServices& services = Context().Services();
  platform::GameObject* target = m_uiTarget.Get();
  float remaining = 0.0f;
  platform::Vector2 step;
  if (target) {
    // Asked for on every frame, so the flight follows an interface element that moves or a view
    // that scrolls.
    const platform::Vector3 world = services.GetWorldPositionOfGUI(*target);
    // Measured from where the object is drawn, while the step is applied to its root. Both shift
    // by the same amount, so it is the drawn object that arrives.
    const platform::Vector2 gap = platform::Vector2{world.x, world.y} - DrawnObjectPosition2D();
    remaining = Length(gap);
    const float speed = services.ScreenWidthHeightFactorInWorldCoords() * k_FlyToUISpeed_ScreenCoveredPerSecond;
    // Constant speed, unlike the swoops: dividing by the distance turns the gap into a direction.
    // With a speed of 20 units per second, a frame of 0.05 s and a gap of 4, the step is a quarter
    // of the gap, 1 unit. The test avoids a division by zero.
    if (remaining > 0.0f) step = gap * (speed * deltaTime / remaining);
  }
  // A target that is gone counts as reached, and so does one the object already sits on.
  if (!target || remaining <= 0.0f || remaining < Length(step)) {
    if (m_hitUICallback) {
      // Called once: a callback that leaves the object flying lets it die on the next frame.
      std::function<void()> callback = std::move(m_hitUICallback);
      // A moved-from std::function may still hold something, so it is emptied explicitly. Running
      // the callback from a local lets it start another flight, which stores a new callback,
      // without replacing the one being run.
      m_hitUICallback = nullptr;
      callback();
    } else {
      // With Instakill::Yes the object does not shrink; it enters Dying now and UpdateDying
      // destroys it on its next update.
      TrySetToSetToDying(DeathReasonID::ReachedTarget, Instakill::Yes, k_timeToShrinkAndDie);
    }
    return;
  }
  SetRootPosition(Position2D() + step);
}

// ---------------------------------------------------------------------------------------------
// Dying and destruction

bool DrawnObject::TrySetToSetToDying(DeathReasonID reason) {
  return TrySetToSetToDying(reason, Instakill::No, k_timeToShrinkAndDie);
}

bool DrawnObject::TrySetToSetToDying(DeathReasonID reason, Instakill instakill) {
  return TrySetToSetToDying(reason, instakill, k_timeToShrinkAndDie);
}

bool DrawnObject::TrySetToSetToDying(DeathReasonID reason, Instakill instakill, float timeToShrinkAndDie) {
  // Returns true only when this call began the dying, so callers can hang one-time effects on it,
  // as Event_TrySellConfirmed does with its payment.
  if (!In(_matchState, kCanDieOrFly)) return false;
  SetMatchState(MatchStateID::Dying);
  m_deathReason = reason;
  if (Registries().dropTargetMostRecentTarget.Get() == this) HideDropTargetHighlightAndInfo();
  // Kept in a member because the destruction happens in a later UpdateDying, which no longer has
  // the argument.
  if (instakill == Instakill::Yes) m_instakillOverride = true;
  // An instant death needs neither the timer nor the shrinking animation.
  if ((m_definition && m_definition->InstaDeathOnDie) || instakill == Instakill::Yes) return true;
  if (!m_deathTimer) StartTimer(m_deathTimer, timeToShrinkAndDie);
  // A lifetime timer may already exist with much time on it. Set replaces what is left, so an
  // object with 40 s to live still dies after timeToShrinkAndDie.
  m_deathTimer->Set(timeToShrinkAndDie);
  Context().Services().PlayObjectAnim(*this, ObjectAnimID::DieFromTimeout);
  return true;
}

void DrawnObject::UpdateDying(float deltaTime) {
  const bool instant = (m_definition && m_definition->InstaDeathOnDie) || m_instakillOverride;
  // A dying object with no timer is destroyed at once instead of waiting forever.
  if (!instant && m_deathTimer) {
    m_deathTimer->Update(deltaTime);
    if (!m_deathTimer->Done()) return;
  }
  TriggerDeathLootTableAndKillMe();
}

void DrawnObject::TriggerDeathLootTableAndKillMe() {
  BoardServices& services = Context().Services();
  const DeathReasonID reason = m_deathReason;
  // Reported before the destruction, while the object passed along still has its cells and state.
  if (reason == DeathReasonID::LifeTimedOut) services.RegisterGameAction(BoardActionID::DieFromTimeout, *this, 1);
  // These three reasons alone roll the loot table. An object that is sold, or that reached its
  // interface target, leaves nothing behind.
  const bool lootDeath = reason == DeathReasonID::LifeTimedOut || reason == DeathReasonID::HarvestedAway ||
                         reason == DeathReasonID::Tapped;
  if (m_definition && !m_definition->_deathLootTableRef.empty() && lootDeath &&
      !services.ShrineBlocksSparksFor(m_definition->_deathLootTableRef)) {
    const std::optional<std::string> dropped = services.DropPrefabFromLootTable(m_definition->_deathLootTableRef);
    // The position and the item id are read before the object is taken down, because the drop is
    // created only afterwards.
    const platform::Vector2 point = Position2D();
    const std::string container = GetItemId();
    // Destroyed before the drop is created, so the cells it held are free again when the drop
    // looks for one.
    DestroyDrawnObject(reason);
    // No value and an empty name both mean that nothing was dropped.
    if (dropped && !dropped->empty()) {
      services.CreateAtPointAndSwoopToFreeCell(Site(), *dropped, point, ItemSource::FromLoot(container));
      services.PlaySoundAt(BoardSoundId::SFX_ObjectGrowsOrMiscAppears, nullptr, {point.x, point.y, 0.0f});
    }
    return;
  }
  DestroyDrawnObject(reason);
}

void DrawnObject::DestroyDrawnObject(DeathReasonID deathReason) {
  // Destruction runs once: a second call would raise the event and take the dragon power off again.
  if (m_destroyedProperly) return;
  // Such an object has not finished its set-up, so it is marked as destroyed immediately, as
  // DestroyDrawnObject_Immediate does.
  if (!m_initialized) m_destroyedImmediately = true;
  m_deathReason = deathReason;
  if (DEBUG::PrintObjectDestruction) {
    platform::EngineLog::Log("Destroying: " + GetOriginalPrefabName() + " [GUID: " + m_guidString +
                             "] (Reason: " + ashvale::ToString(deathReason) + ")");
  }
  // Raised first, while the object still has its old state, its cells and its match partners, so
  // that listeners can ask about them. Icons are not board objects and tell nobody.
  if (!IsIcon) RaiseSafely(OnObjectDestroy, *this, "OnObjectDestroy");
  ReduceDragonPower();
  SetMatchState(MatchStateID::Death);
  if (deathReason == DeathReasonID::SlaveMatched) ChainMatchInfo::PingFromDyingMatchSlaveInput(*this);
  if (m_definition && m_definition->Event_DestroyedFunction && !IsIcon)
    m_definition->Event_DestroyedFunction(*this, deathReason);
  if (Registries().dropTargetMostRecentTarget.Get() == this) HideDropTargetHighlightAndInfo();
  // Comes after the event and the definition's own function, both of which may need the cells.
  // Moving it up would show them an object without a place.
  VacateMetaCell();
  ClearMatchPartners();
  RemoveFromCategoryLists();
  Context().Services().StopTweensOn(*this);

  // Set before the engine is asked to destroy the root, so that OnDestroy takes the path for a
  // proper destruction.
  m_destroyedProperly = true;
  platform::GameObject& root = Root();
  // When the engine is already tearing the object down, a second request is left out.
  if (!m_onDestroyCalled) root.engine().Destroy(&root);
  // Hides the object at once rather than when the engine carries out the request. This relies on
  // Destroy leaving the root valid for this call.
  root.SetActive(false);
}

void DrawnObject::DestroyDrawnObject_Immediate(DeathReasonID deathReason) {
  m_deathReason = deathReason;
  m_destroyedImmediately = true;
  DestroyDrawnObject(deathReason);
}

void DrawnObject::DestroyComponent() {
  // Only the component goes, not its game object. The flag makes OnDestroy return early, without
  // the error and the registry clean-up meant for whole objects.
  didDestroyComponent = true;
  engine().Destroy(this);
}

void DrawnObject::HideDropTargetHighlightAndInfo() {
  // Several objects may reach this in turn; testing for an active highlight keeps the info from
  // being hidden again.
  if (platform::GameObject* highlight = Registries().dropTargetHighlight.Get(); highlight && highlight->activeSelf()) {
    highlight->SetActive(false);
    DropTargetInfo::Hide();
  }
}

void DrawnObject::OnDestroy() {
  if (didDestroyComponent) return;
  // Read by DestroyDrawnObject, which then does not ask the engine for a destruction already under
  // way.
  m_onDestroyCalled = true;
  // The board may have gone before its objects (at shutdown): the context kept from it answers.
  const BoardContext& context = Context();
  const BoardServices& services = context.Services();
  if (services.IsChangingScenes() || services.IsShuttingDown()) {
    // The registries are emptied with the scene; an entry left now reads as absent until then.
    return;
  }
  if (!m_destroyedProperly) {
    if (_matchState == MatchStateID::Icon || _matchState == MatchStateID::DrawOnly) {
      // Icons hold no place on the board and are in no registry.
    } else if (m_initialized) {
      platform::EngineLog::LogError(
          "DrawnObject has been destroyed, but somehow DestroyDrawnObject() was never "
          "called on it: " +
          GetOriginalPrefabName() + " " + m_guidString);
      // Nothing may keep referring to it: its cells and registries let it go.
      VacateMetaCell();
      RemoveFromCategoryLists();
    }
    return;
  }
  // DestroyDrawnObject has already left the registries, so normally nothing is found. An object
  // that was registered again afterwards is taken out here, before its entry would point to
  // nothing.
  const ObjectList* list = m_definition ? Registries().drawnObjectLists.Find(m_definition) : nullptr;
  if (list && std::any_of(list->begin(), list->end(), [this](const auto& h) { return h.Get() == this; }))
    RemoveFromCategoryLists();
}

void DrawnObject::RaiseSafely(const DrawnObjectHandler& handler, DrawnObject& object, std::string_view what) {
  try {
    // An exception from a listener is logged and goes no further. Otherwise DestroyDrawnObject
    // would stop halfway, with the cells still occupied and the registries still listing the
    // object.
    handler.Invoke(object);
  } catch (const std::exception& error) {
    platform::EngineLog::LogException(error);
  } catch (...) {
    platform::EngineLog::LogException("unknown",
                                      std::string("non-standard exception in a listener of ") + std::string(what));
  }
}

// ---------------------------------------------------------------------------------------------
// Cells

void DrawnObject::OccupyMetaCell(const MetaCell& metaCell) {
  OccupyMetaCell(metaCell, CellSlot::Plain);
}

void DrawnObject::OccupyMetaCell(const MetaCell& metaCellToCopy, CellSlot slot) {
  // A copy: the argument may be one of the object's own rectangles, which vacating clears.
  const MetaCell metaCell = metaCellToCopy;
  // Returns before anything changes, so the old cells and the old target stay as they were.
  if (!metaCell.HasCell() || !RequiresCellPlacement()) return;
  // Taking a board's cells makes an object made off any board one of that board's.
  if (!m_board) {
    if (Board* board = metaCell.Anchor() ? metaCell.Anchor()->OwnerBoard() : nullptr) SetBoard(*board);
  }
  // The object already holds exactly these cells: only the target is renewed. Going on would take
  // its mood points off and add them again.
  if (m_metaCell && metaCell.IsFullyOccupiedBy(*this, SizeParity::Required)) {
    m_targetMetaCell = metaCell;
    return;
  }
  // Has to come before m_metaCell is overwritten, since the old cells are known only from there.
  VacateMetaCell();
  m_metaCell = metaCell;
  // A shortcut to the single cell of a 1 by 1 object. It is null for larger ones, so a 2 by 1
  // object has to go through m_metaCell.
  m_oneCell = metaCell.WidthInCells() == 1 && metaCell.HeightInCells() == 1 ? metaCell.CellAt(0, 0) : nullptr;
  // Set after the vacating, which may have reset the target.
  m_targetMetaCell = metaCell;
  if (slot == CellSlot::Overlapping) {
    m_metaCell->SetOverlapOccupant(*this);
  } else {
    m_metaCell->SetOccupant(*this);
  }
  // The counterpart of ReduceMoodPoints in VacateMetaCell. Both are called while the object stands
  // on its cells, so what is added can be taken off again.
  AddMoodPoints();
}

void DrawnObject::VacateMetaCell() {
  if (!m_metaCell) return;
  // A target equal to the cells being left is dropped with them. A different one is kept, so an
  // object on its way to another cell still knows where it is going.
  if (m_targetMetaCell && *m_targetMetaCell == *m_metaCell) m_targetMetaCell.reset();
  MetaCell held = *m_metaCell;
  // Taken off while the object still stands on its cells, so its room is known.
  ReduceMoodPoints();
  // Cleared before the cells are told, so that code reached from Vacate finds an object that holds
  // nothing; the copy still knows which cells to free.
  m_metaCell.reset();
  m_oneCell = nullptr;
  held.Vacate(*this);
}

// ---------------------------------------------------------------------------------------------
// State tests

bool DrawnObject::ShouldSave() const {
  if (!m_definition || !m_definition->Saves || IsDestroyPending()) return false;
  if (In(_matchState, kShouldSave)) return true;
  // A monster leaving because it was unsummoned is still saved, although it is dying; any other
  // dying object is not.
  if (_matchState == MatchStateID::Dying || _matchState == MatchStateID::Death)
    return IsMonster() && m_deathReason == DeathReasonID::UnSummoned;
  return false;
}

bool DrawnObject::CanBringHome() const {
  return In(_matchState, kCanBringHome) && m_definition && m_definition->CanTakeHome;
}

bool DrawnObject::IsInASelectableState() const {
  // Objects with a Component_KeyObject cannot be selected in any state. The definition is tested
  // here, which lets IsInADraggableState use it without a test of its own.
  return In(_matchState, kSelectable) && m_definition && m_definition->Selectable && !Dead() &&
         !gameObject().GetComponent<Component_KeyObject>();
}

bool DrawnObject::IsInADraggableState() const {
  if (!IsInASelectableState() || !m_definition->Draggable) return false;
  const Cell* anchor = m_metaCell ? m_metaCell->Anchor() : nullptr;
  // An object off the grid has no anchor and may be dragged; on the grid a sticky anchor cell
  // holds it fast.
  return !anchor || !anchor->IsSticky;
}

bool DrawnObject::InTappableState() const {
  return In(_matchState, kTappable);
}

bool DrawnObject::IsInASellableState(bool ignoreSellable) const {
  if (!In(_matchState, kSellable) || IsDestroyPending() || gameObject().IsDestroyPending()) return false;
  // ignoreSellable lifts this test alone. The state, a pending destruction, the score puzzle area
  // and an inactive root still prevent a sale.
  if (!ignoreSellable && !(m_definition && m_definition->GetIsSellable())) return false;
  if (Context().Services().InAnEventArea_Type2_ScorePuzzle()) return false;
  return Root().activeInHierarchy();
}

bool DrawnObject::IsInAKillableState() const {
  return In(_matchState, kKillable);
}

bool DrawnObject::BeingIsAttackable() const {
  return In(_matchState, kAttackable);
}

bool DrawnObject::CanSpawnObjectsRightNow() const {
  return In(_matchState, kCanSpawn) && !Dead();
}

bool DrawnObject::CanLoseLifetimeRightNow() const {
  if (!In(_matchState, kCanLoseLifetime) || Dead()) return false;
  // Lifetimes stand still in a score puzzle area, except for objects of the interface kind.
  return !Context().Services().InAnEventArea_Type2_ScorePuzzle() ||
         (m_definition && m_definition->IsUIKindOfObject);
}

bool DrawnObject::CanDieFromTimeoutRightNow() const {
  return In(_matchState, kCanDieOrFly);
}

bool DrawnObject::ShouldCheckForSpriteFlip() const {
  return In(_matchState, kCanDieOrFly);
}

bool DrawnObject::AvailableForGeneralUse() const {
  // Stricter than the sets above: an object that is swooping or still selected does not count as
  // available.
  return _matchState == MatchStateID::Idle && !Dead();
}

bool DrawnObject::HasSavablePosition() const {
  return In(_matchState, kSavablePosition);
}

bool DrawnObject::Verify() const {
  return !IsDestroyPending() && !gameObject().IsDestroyPending();
}

}  // namespace ashvale
