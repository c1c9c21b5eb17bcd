#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardGrid.h"
#include "board/BoardSite.h"
#include "board/DeathReasonID.h"
#include "board/DragAndDropTypes.h"
#include "board/IMonsterHomeComponent.h"
#include "board/MatchStateID.h"
#include "board/MetaCell.h"
#include "board/OccupantCalls.h"
#include "board/TweenBatchRef.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TimeStamp.h"
#include "core/Timer.h"
#include "core/UberDictionary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"

namespace platform {
class Clock;
class GameObject;
class Renderer;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class Board;
struct BoardContext;
struct BoardRegistries;
class Cell;
class Component_DragMomentum;
class BuildMenu_ItemDefinition;
class Component_FilledWithDeath;
class Component_Spawner;
class ObjectTween;
class Component_ObjectContainer;
class Being;
class Component_ObjectLabel;
class Enemy;
class IProgressMeter;
class Monster;
class DrawnObjectManager;
class LootBundle;
class LootOrb;
class MatchObjectDefinition;

// Whether a wake-up keeps the object awake while it is idle.
enum class StayAwake { No, Yes };
// Whether a depth update runs even when the object rests where it was.
enum class ForceUpdate { No, Yes };
// Whether a dying object skips the shrink.
enum class Instakill { No, Yes };
// Whether an off-grid swoop was started by the player.
enum class UserDirected { No, Yes };
// The slot of its cells an object takes: the occupant's, or the overlapping one of a merge.
enum class CellSlot { Plain, Overlapping };

// The component every object on a board carries: plants, stones, chests, eggs, loot orbs, build
// sites, fog pieces, dragons and enemies alike. It ties one scene object to one definition, gives it
// a board-wide GUID, keeps it in the registries through which the game finds objects by
// definition, category and role, places it on its cells, and runs its per-frame state machine:
// swoops, flights to the interface, lifetime and timers, dying and destruction. An object with
// nothing to do switches its per-frame work off (it sleeps) and back on whenever its state changes.
//
// Scene structure: the root scene object holds "PosAnimTarget", which holds the object itself.
// Moving the root moves the object on the board; local animations move "PosAnimTarget" or the
// object. Registries hold checked handles only; an object leaves them when it is destroyed.
// Main thread only.
class DrawnObject : public platform::Component {
  // The fields that every frame of an awake object and every visit of a match flood read, together
  // right after the component's own: waking, sleeping or claiming an object touches a few cache
  // lines rather than one per field (a board holds thousands of objects).
  std::shared_ptr<const MatchObjectDefinition> m_definition;
  MatchStateID _matchState = MatchStateID::Idle;
  // What a claim, its wake-up and the flood going on around the claimed object read come first.
  bool m_awake = true;
  bool m_stayAwakeOnIdle = false;
  bool m_onTapCostPaid = false;
  // The object is a DrawnObject and nothing derived from it (known from Awake on): a claim, a
  // state change and a wake-up run their own code inline rather than through the virtual calls
  // a derived object may override.
  bool m_ownClaimsAndWakeUps = false;
  // The cell of a meta cell that is exactly one cell (none otherwise): a match flood goes on around
  // the object without reading the meta cell.
  const Cell* m_oneCell = nullptr;
  bool m_userDirectedOnGridSwoop = false;
  bool m_didFirstIdleUpdate = false;
  // Whether any of the five timers is set: a claim's wake-up reads this rather than the timers,
  // which lie after the fields a search reads. Kept by StartTimer and StopTimer.
  bool m_anyTimerSet = false;
  // The frame a claim woke it from sleep in (its late pass only), -1 when anything else woke it.
  int m_claimedAsleepOnFrame = -1;
  bool m_isPlaceholder = false;

 public:
  // Seconds the placeholder sprite stays hidden.
  float hidePlaceholderSpriteRemaining = 0.0f;

 private:
  // Read for every partner of a match search (its highlight, and the target of its preview's lean).
  platform::Handle<platform::GameObject> m_highlight;
  platform::Handle<platform::GameObject> m_localPositionAnimTarget;
  // The tweens of the object's match preview as the board's batch runs them (the anim target's lean,
  // the object's scale): a search that finds the object again reads them there.
  TweenBatchRef m_previewLean;
  TweenBatchRef m_previewScale;
  // Read by every frame of a moving object (its context, and whether its depth must follow it),
  // so kept beside the fields above rather than with the rest of their kind.
  // The board that made or adopted the object and the context kept from it (see Context).
  platform::Handle<BoardGrid> m_board;
  std::shared_ptr<const BoardContext> m_boardContext;
  bool m_selected = false;

 public:
  // Set to have the depth follow the root in the next late pass even where it has not moved.
  bool ForceUpdateZ = false;
  // The object's root scene object; when unset the object this component sits on stands in.
  platform::Handle<platform::GameObject> m_root;
  // The object's own world position at the last late pass (its depth follows a move of the root).
  platform::Vector3 LastPosition;

 private:
  // Read by an awake object's frame once m_anyTimerSet says one is set: kept after what a search
  // reads.
  std::optional<Timer> m_deathTimer;
  std::optional<Timer> m_harvestTimeoutTimer;
  std::optional<Timer> m_autoTapTimer;
  std::optional<Timer> m_tapRechargeTimer;
  std::optional<Timer> m_meterTimeout;
  // Every set and clear of the five timers above goes through these, which keep m_anyTimerSet.
  template <class... Args>
  Timer& StartTimer(std::optional<Timer>& timer, Args&&... args) {
    timer.emplace(std::forward<Args>(args)...);
    m_anyTimerSet = true;
    return *timer;
  }
  void StopTimer(std::optional<Timer>& timer) {
    timer.reset();
    m_anyTimerSet = AnyTimerHeld();
  }
  bool AnyTimerHeld() const {
    return m_deathTimer || m_harvestTimeoutTimer || m_autoTapTimer || m_tapRechargeTimer || m_meterTimeout;
  }
  // Read where the fields above are not: a flood around an object of more than one cell, and a
  // preview the board's batch does not run.
  std::optional<MetaCell> m_metaCell;
  // The tweens of the object's scene object and of its anim target as last found there: a match
  // search asks every partner for its preview (ObjectTween::Of checks they are still those).
  mutable platform::Handle<ObjectTween> m_tweensSeen;
  mutable platform::Handle<ObjectTween> m_animTargetTweensSeen;

 public:
  platform::GameObject& RootObject() const {
    platform::GameObject* root = m_root.Get();
    return root ? *root : gameObject();
  }
  // True for the dragon component.
  virtual bool IsMonster() const { return false; }

  using DrawnObjectHandler = platform::SerialEvent<DrawnObject&>;
  using DeathComponentAddedEvent = platform::SerialEvent<DrawnObject&, Component_FilledWithDeath&>;
  using DeathComponentRemovedEvent = platform::SerialEvent<DrawnObject&>;
  using ObjectList = std::vector<platform::Handle<DrawnObject>>;
  using DefinitionPtr_t = std::shared_ptr<const MatchObjectDefinition>;

  // --- Constants ---
  static constexpr float k_SwoopDistanceRatioToCoverPer60thSecond = 0.125f;
  static constexpr float k_SwoopDistanceTolerance = 0.01f;
  static constexpr float k_SwoopForceCompleteTolerance = 0.15f;
  static constexpr float k_FlyToUISpeed_ScreenCoveredPerSecond = 1.5f;
  static constexpr float k_MatchSwoopDistanceRatioToCoverPer60thSecond = 0.2f;
  static inline float k_MIN_SHRINK_SCALE_FROM_TAP_AND_HARVEST = 0.5f;
  static constexpr float k_CarryObjectSize = 0.4f;
  static constexpr std::uint64_t k_NO_GUID = 0;
  static constexpr bool k_requireDoubleTapToActivate = false;
  static constexpr float k_timeToShrinkAndDie = 0.5f;
  static constexpr int k_minDynamicMeterWidth = 100;
  static constexpr float k_secondsToTimeoutHPMeter = 6.0f;
  static constexpr int LayerOrder_SmallObject = -1;
  static constexpr int LayerOrder_Default = 0;
  static constexpr float k_secondsTimeoutAfterTapToActivateBeforeDoubleTapSendsDragon = 2.5f;
  static constexpr std::string_view k_posAnimTargetName = "PosAnimTarget";
  static constexpr std::string_view k_rootTemplateName = "Root";
  static constexpr std::string_view k_levelEggProxyBelowMinDPLootTable = "Loot_HomeEggProxyBelowMinDP";

  // --- Static state: events, registries, counters ---

  // Raised with each object entering a merge; when the dead land under an object is healed; at the
  // end of initialisation for every object that is not a dragon; on destruction of every object that
  // is not an icon. Process-wide: their listeners (the dragon book, the dust bunnies' handlers) follow
  // the game as a whole and hear every board; the object raised with tells them its board.
  static inline DrawnObjectHandler OnMergeStart;
  static inline DrawnObjectHandler OnBecomeAlive;
  static inline DrawnObjectHandler OnObjectSpawn;
  static inline DrawnObjectHandler OnObjectDestroy;

  // Next GUID to hand out (starts at 1; stored with the player data); the highest GUID seen among
  // loaded objects. Process-wide: a GUID names one object across every board and the player data.
  static inline std::uint64_t s_guidCounter = 1;
  static inline std::uint64_t s_highestGuidFound = 0;

  // The object lists, the dragon power, the fly-by offers, the drop-target highlight and
  // the objects' manager live in the registries of the object's context (Registries()).

  // Empties the lists and forgets the drop target (BoardRegistries::ClearObjectLists) and forgets
  // every merge chain; the GUID counters and the dragon power stay.
  static void SceneChangeCleanup(BoardRegistries& lists);
  // Raises OnObjectSpawn with the object when anybody listens.
  void TriggerObjSpawnEvent();

  // --- Construction ---

  DrawnObject();
  ~DrawnObject() override;
  // Each object (and each kind of object made from it) takes whole cache lines, its slot starting on
  // one, so that the fields a frame and a match search read lie in as few lines as they fill.
  static void* operator new(std::size_t size) {
    return platform::SlabPools::Allocate(platform::SlabPools::LineSlotSize(size));
  }
  static void operator delete(void* object, std::size_t size) noexcept {
    platform::SlabPools::Free(object, platform::SlabPools::LineSlotSize(size));
  }

  // --- Board ---

  // The board that made or adopted the object; none for an object off any board (icons, records made
  // outside play) and once the board is gone.
  Board* GetBoard() const {
    const BoardGrid* board = m_board.Get();
    return board ? board->Whole() : nullptr;
  }
  // The object's context: its board's, else the one it kept (the engine may destroy the board before
  // the objects on it, and their destruction still asks the game), else the defaults.
  const BoardContext& Context() const;
  std::shared_ptr<const BoardContext> SharedContext() const;
  // The lists of the object's context.
  BoardRegistries& Registries() const;
  // Where objects made by this one are made: its board, else its context.
  BoardSite Site() const;
  // Made or adopted by the board: the object keeps the board and its context.
  void SetBoard(BoardGrid& board);
  // Made off any board: the object keeps the context it was made with.
  void SetContext(std::shared_ptr<const BoardContext> context);
  // The object has been made on or adopted by a board, or given a context.
  bool HasSite() const;

  // --- Identity and lookup ---

  std::uint64_t GUID() const { return m_guid; }
  const std::string& GUID_String() const { return m_guidString; }
  // A new object takes a fresh GUID; a loaded one keeps its own and raises the counter above it.
  void SetGuid();
  // GUID = s_guidCounter, which then moves on by one.
  void ResetToNewGuid();
  // Registers the GUID; one already taken is replaced by fresh ones until one is free.
  void AddToGuidMap();
  // The GUID restored from a save record: the object counts as loaded and joins the GUID map.
  void RestoreSavedGuid(std::uint64_t guid);

  // The template name of the definition the object was made as (empty without one); that name, or
  // the template name from the save record.
  std::string GetItemId() const;
  std::string GetOriginalPrefabName() const;
  const ItemSource& Source() const { return _source; }
  void OverwriteSource(const ItemSource& source) { _source = source; }
  // Orders by the definitions' collection-book sort order; none sorts before any object (1).
  int CompareTo(const DrawnObject* other) const;

  // --- Definition ---

  // Binds the object to the definition it behaves by and was made as.
  void SetDefinition(std::shared_ptr<const MatchObjectDefinition> definition);
  // Looks the template name up; an unknown name leaves both definitions unset.
  void SetDefinition(std::string_view prefabName);
  // The definition of a template name: the level-egg keyword resolves to the level's egg or its home
  // proxy; a definition barred from events resolves, in an event area, to a proxy drop. None for an
  // unknown name. The definitions, the game and the level's eggs are the site's.
  static DefinitionPtr_t GetDefinition(const BoardSite& site, std::string_view prefabName);

  const MatchObjectDefinition* Definition() const { return m_definition.get(); }
  const DefinitionPtr_t& DefinitionPtr() const { return m_definition; }
  const MatchObjectDefinition* OriginalDefinition() const { return m_originalDefinition.get(); }
  bool HasCategory(CategoryID category) const;
  bool IsLockedStarterBundleObject() const;
  bool IsLockedTimedBundleChest() const;
  bool RequiresCellPlacement() const;

  // The definition's template name (empty without a definition) and footprint (0 x 0 without).
  const std::string& PrefabName() const;
  std::int32_t WidthInTiles() const;
  std::int32_t HeightInTiles() const;
  bool HasSameMetaCellSizeAs(const DrawnObject& other) const;
  // The other object counts as one of the requester's recipe inputs: the requester's recipe has an
  // input category and the other object's definition has that category.
  static bool IsValidInputCategoryMatch(const DrawnObject& requester, const DrawnObject& other);

  // --- Registries ---

  void AddToCategoryLists();
  void RemoveFromCategoryLists();

  // --- Set-up and initialisation ---

  // One-time initialisation: GUID, definition, counters and timers, place on the board (or into a
  // loot orb when it finds no room while the level loads), registries, goals, creation points and
  // hooks. The first frame runs it; creation code may run it earlier. It runs at most once.
  virtual void MainInitialization();
  bool IsInitialized() const { return m_initialized; }
  void InitLocalDataFromDefinition_Universal();
  void InitLocalDataFromDefinition_InLevelOnly();
  void RefreshShrinkScaleFromTapOrHarvest();
  void Init_TrySatisfyGoals();
  void TryGiveCreationPoints();
  void TryCreateChainBonusEssence();
  void TryAddWinObjectParticles();
  void TryShowCreationDialog();
  void TryTrackNewDragonPower();
  // The object shows as a cloud-dungeon keyhole silhouette, or as a picture only.
  void InitAsKeyhole();
  void InitAsDrawOnly();

  // Dead land under the object: it turns dead, lives again, and hears of a neighbouring revival.
  void TryAddDeathComponents();
  void TryRemoveDeathComponents();
  bool OnAnyDeadCell() const;
  void NeighborCellJustRevived(Cell& cell);
  Component_FilledWithDeath* DeathComponent() const;
  bool Dead() const { return DeathComponent() != nullptr; }
  DeathComponentAddedEvent OnDeathComponentAdded;
  DeathComponentRemovedEvent OnDeathComponentRemoved;

  // --- Dragon power ---

  bool ShouldCountDragonPower() const;
  // Adds to the camp's dragon power and tells its listeners in order (offers, attribution, dens,
  // season HUD; the daily chests and quests only in the loaded home camp), then raises
  // DragonPowerIncreased, for decreases too. The tally is the context's (BoardRegistries).
  static void AddDragonPower(const BoardContext& context, int amount);
  void ReduceDragonPower();
  // The camp's dragon power: the tally of the loaded home area, else the saved home statistics.
  static int GetCampDragonPower(const BoardContext& context);
  // Developer tools: sets the tally and tells offers, dens, goals and the daily features.
  static void CheatDragonPowerTo(const BoardContext& context, int power);

  // --- State machine ---

  MatchStateID MatchState() const { return _matchState; }
  MatchStateID State() const { return _matchState; }
  // Stores the state and wakes the object.
  [[gnu::always_inline]] void SetMatchState(MatchStateID state) {
    const MatchStateID before = _matchState;
    _matchState = state;
    if (!m_awake && Reserved(before)) {
      // A partner a search left at rest (ClaimForMatchSearch): looked at again by a search or let
      // go, it still has nothing to do; any other state wakes it as below.
      if (state == MatchStateID::Idle || state == MatchStateID::ReservedForMatchRecheck) return;
    }
    WakeForMatchState(before, state);
  }

 private:
  // The wake-up of SetMatchState, apart from it: a search's rechecks and releases of partners at
  // rest, which need none, are its calls in bulk and take only the lines above.
  void WakeForMatchState(MatchStateID before, MatchStateID state) {
    if (m_ownClaimsAndWakeUps) {
      if (state == MatchStateID::Idle && ticks() == platform::Ticks::LateUpdate &&
          m_claimedAsleepOnFrame == CurrentFrame()) {
        // Released in the frame it was claimed from sleep, with nothing started on it since: no
        // pass has run for it, so it sleeps again as if never claimed (a search over many
        // partners then leaves the next frame no work).
        DrawnObject::Sleep();
        return;
      }
      if (ticks() == platform::Ticks::LateUpdate && Reserved(state)) {
        // Claimed again while it rests (the next search of a drag): it goes on resting, as no timer
        // has started since (each start wakes it in full).
        m_stayAwakeOnIdle = false;
        m_awake = true;
        return;
      }
      const bool claimedFromSleep = !m_awake && before == MatchStateID::Idle && m_didFirstIdleUpdate && Reserved(state);
      DrawnObject::WakeUp(StayAwake::No);
      if (claimedFromSleep && ticks() == platform::Ticks::LateUpdate) m_claimedAsleepOnFrame = CurrentFrame();
    } else {
      WakeUp(StayAwake::No);
    }
  }

 public:
  // A match search's claim (ReservedForMatch) of an object ClaimableAtOnce. One at rest with
  // nothing to do (no timer set, not a placeholder) stays at rest: a claimed partner has no update
  // work, and its late pass only keeps its depth with its root, which a search and its preview do
  // not move (the preview moves the anim target). Its next change of state other than a search's
  // recheck or its release, a timer started on it, or a move of its root wakes it as usual.
  void ClaimForMatchSearch() {
    if (!m_awake && !m_anyTimerSet && !m_isPlaceholder && m_didFirstIdleUpdate &&
        (_matchState == MatchStateID::Idle || Reserved(_matchState))) {
      _matchState = MatchStateID::ReservedForMatch;
      return;
    }
    SetMatchState(MatchStateID::ReservedForMatch);
  }
  // Claimed while at rest: only a search's claim leaves an object so (every other claim, and
  // every other state change, wakes it; an object falls asleep only while not claimed).
  bool RestsWhileClaimed() const { return !m_awake && Reserved(_matchState); }
  // Per-frame work on; Sleep turns it (and the late pass) off.
  [[gnu::always_inline]] virtual void WakeUp(StayAwake stayAwakeOnIdle) {
    m_claimedAsleepOnFrame = -1;
    m_stayAwakeOnIdle = stayAwakeOnIdle == StayAwake::Yes;
    platform::Engine::SetTicksOf(*this, UpdateHasNothingToDo() ? platform::Ticks::LateUpdate : platform::Ticks::Both);
    m_awake = true;
  }
  // A plain object claimed as a match partner, without timers and not a placeholder, finds nothing
  // to do in its Update until its state changes (its late pass still keeps its depth): it takes the
  // late pass only, so that the frames of a search over many partners do not call each one. Every
  // change of state wakes it anew, and so does each timer started on it.
  static bool Reserved(MatchStateID state) {
    return state == MatchStateID::ReservedForMatch || state == MatchStateID::ReservedForMatchRecheck;
  }
  bool UpdateHasNothingToDo() const {
    assert(m_anyTimerSet == AnyTimerHeld() && "a timer was set or cleared without StartTimer or StopTimer");
    return m_ownClaimsAndWakeUps && Reserved(_matchState) && !m_isPlaceholder && !m_anyTimerSet;
  }
  [[gnu::always_inline]] virtual void Sleep() {
    m_stayAwakeOnIdle = false;
    platform::Engine::SetTicksOf(*this, platform::Ticks::None);
    m_awake = false;
  }
  // The engine's frame count.
  int CurrentFrame() const { return engine().clock().frameCount(); }
  // The object does per-frame work now.
  bool IsAwake() const;

  // From Idle or PostSwoopStillSelected only: state SwoopingToCell (the target is set first).
  void TrySwitchToSwooping();
  void SwoopToCell_ForceComplete();
  bool SwoopToCell_IsCloseEnoughToForceComplete() const;
  // Refused in the states that cannot fly; otherwise stores the target and the arrival callback.
  void TryFlyToUIAtScreenLocation(platform::GameObject& uiObject, std::function<void()> onArrival);

  bool TrySetToSetToDying(DeathReasonID reason);
  bool TrySetToSetToDying(DeathReasonID reason, Instakill instakill);
  bool TrySetToSetToDying(DeathReasonID reason, Instakill instakill, float timeToShrinkAndDie);
  void TriggerDeathLootTableAndKillMe();

  // Destruction: leaves every cell and registry, raises OnObjectDestroy and destroys the root at the
  // end of the frame (deactivating it at once). The object reads as absent from then on.
  virtual void DestroyDrawnObject(DeathReasonID deathReason);
  void DestroyDrawnObject() { DestroyDrawnObject(m_deathReason); }
  void DestroyDrawnObject_Immediate(DeathReasonID deathReason);
  // Removes only this component; the scene object stays.
  void DestroyComponent();
  void HideDropTargetHighlightAndInfo();
  void Tween_MoveTo_Root_OnCompleteCallback() { UpdateZ(ForceUpdate::Yes); }

  // State tests.
  bool Idle() const { return _matchState == MatchStateID::Idle; }
  bool IsDying() const { return _matchState == MatchStateID::Dying || _matchState == MatchStateID::Death; }
  bool IsFlyingToUI() const { return _matchState == MatchStateID::FlyingToUI; }
  // Made as the finished building of a build site.
  bool JustBuilt() const { return m_justBuilt; }
  virtual bool ShouldSave() const;
  virtual bool CanBringHome() const;
  bool IsInADraggableState() const;
  bool IsInASelectableState() const;
  bool InTappableState() const;
  bool IsInASellableState(bool ignoreSellable) const;
  bool IsInAKillableState() const;
  bool BeingIsAttackable() const;
  bool CanSpawnObjectsRightNow() const;
  bool CanLoseLifetimeRightNow() const;
  bool CanDieFromTimeoutRightNow() const;
  bool ShouldCheckForSpriteFlip() const;
  bool AvailableForGeneralUse() const;
  bool HasActiveTimers() const;
  bool HasSavablePosition() const;
  bool Verify() const;

  // --- Cells and motion ---

  // Occupies the cells (plain or overlapping slot); a cell object only. Vacating leaves them.
  void OccupyMetaCell(const MetaCell& metaCell);
  void OccupyMetaCell(const MetaCell& metaCell, CellSlot slot);
  void VacateMetaCell();
  const std::optional<MetaCell>& GetMetaCell() const { return m_metaCell; }
  // The meta cell is that one cell.
  bool StandsOnlyOn(const Cell& cell) const { return m_oneCell == &cell; }
  const std::optional<MetaCell>& TargetMetaCell() const { return m_targetMetaCell; }
  void SetTargetMetaCell(const MetaCell& target) { m_targetMetaCell = target; }
  // Target of an off-grid swoop (the caller sets the state).
  void SetOffGridSwoopTarget(const platform::Vector2& target, UserDirected userDirected);
  bool TryOccupyTargetCell();

  // --- Positions ---

  // The object's root scene object; the object's position is the root's position.
  platform::GameObject& Root() const { return RootObject(); }
  platform::GameObject* LocalPositionAnimTarget() const { return m_localPositionAnimTarget.Get(); }
  // Remembered look-ups of the tweens on the object's scene object and on its anim target.
  platform::Handle<ObjectTween>& TweensSeen() const { return m_tweensSeen; }
  platform::Handle<ObjectTween>& AnimTargetTweensSeen() const { return m_animTargetTweensSeen; }
  TweenBatchRef& PreviewLeanTween() { return m_previewLean; }
  TweenBatchRef& PreviewScaleTween() { return m_previewScale; }
  const TweenBatchRef& PreviewLeanTween() const { return m_previewLean; }
  const TweenBatchRef& PreviewScaleTween() const { return m_previewScale; }
  bool AtOriginalLocalTransform() const;
  float X() const;
  float Y() const;
  float Z() const;
  platform::Vector2 Position2D() const {
    const platform::Vector3 position = Root().transform().position();
    return {position.x, position.y};
  }
  float DrawnX() const;
  float DrawnY() const;
  platform::Vector3 DrawnObjectPosition() const { return {DrawnX(), DrawnY(), Z()}; }
  platform::Vector2 DrawnObjectPosition2D() const { return {DrawnX(), DrawnY()}; }
  // The centre, size and half size of the renderer's bounds (without a renderer: the drawn
  // position and a size of 0).
  platform::Vector3 DrawnCenter() const;
  float Width() const;
  float Height() const;
  float HalfWidth() const { return Width() * 0.5f; }
  float HalfHeight() const { return Height() * 0.5f; }
  // (DrawnX, DrawnY + half the bounds' height, Z).
  platform::Vector3 PositionTopCenter() const { return {DrawnX(), DrawnY() + HalfHeight(), Z()}; }
  // The object's world position minus the bounds' centre.
  platform::Vector3 DrawnPivotOffsetFromCenter() const;
  void SetRootPosition(float x, float y, float z);
  void SetRootPosition(const platform::Vector3& point);
  void SetRootPosition(float x, float y);
  void SetRootPosition(const platform::Vector2& point);
  void SetLocalRootPosition(float x, float y, float z);
  // A partner a search left at rest wakes before its root moves (the moves above do it).
  void WakeIfRestingWhileClaimed();
  float GetProperZDepth() const;
  void UpdateZ(ForceUpdate force);
  // The object's own renderer, else the first among its children (cached).
  platform::Renderer* Renderer() const;
  void SetRenderer(platform::Renderer* renderer);
  const platform::Vector3& RestingScale() const { return m_restingScale; }
  const platform::Vector3& OriginalScale() const { return m_originalScale; }

  // --- Accessors ---

  bool HasTapsAvailable() const;
  int SellValue() const;
  void SetDynamicSellValue(int coins);
  float Strength() const;
  // The dragon-home component on the object's scene object, or none.
  IMonsterHomeComponent* Home() const { return gameObject().GetComponent<IMonsterHomeComponent>(); }
  void SetStrength(float value) { m_dynamicStrength = value; }
  bool HasUsers() const { return !m_users.empty(); }
  bool Selected() const { return m_selected; }
  const ObjectList& MatchPartners() const { return m_matchPartners; }
  ObjectList& MatchPartners() { return m_matchPartners; }
  bool IsMatchLeader() const { return m_matchTarget.Get() == this; }
  int NumItemsUsedInMatch() const { return m_matchInputOverflowPast3 - m_matchObjectRemainders + 3; }
  bool HasDragonAttackers() const { return m_numDragonAttackers > 0; }
  void Attackers_DragonStartedAttacking() { ++m_numDragonAttackers; }
  void Attackers_DragonFinishedAttacking() { --m_numDragonAttackers; }
  bool IsPlaceholder() const { return m_isPlaceholder; }
  bool IsCloudIsleTarget() const { return m_cloudIsleTarget; }
  DeathReasonID DeathReason() const { return m_deathReason; }
  bool DestroyedProperly() const { return m_destroyedProperly; }
  bool DestroyedImmediately() const { return m_destroyedImmediately; }
  int TapsLeft() const { return m_tapsLeft; }
  int StartingTaps() const { return m_startingTaps; }
  void SetTapsLeft(int taps) { m_tapsLeft = taps; }
  // The spawner (none unless the definition spawns objects) and the pulses a finite one has left.
  Component_Spawner* Spawner() const { return m_spawnComponent.Get(); }
  Component_ObjectContainer* ObjContainer() const { return m_objContainer.Get(); }
  void SetObjContainer(Component_ObjectContainer* container);
  int SpawnChargesLeft() const { return m_spawnChargesLeft; }
  void SetSpawnChargesLeft(int charges) { m_spawnChargesLeft = charges; }
  int HarvestChargesLeft() const { return m_harvestChargesLeft; }
  int StartingHarvestCharges() const { return m_startingHarvestCharges; }
  void SetHarvestChargesLeft(int charges) { m_harvestChargesLeft = charges; }
  // The time before the next harvest: none, or done, lets it go ahead; a harvest (re)starts it.
  bool HarvestTimeoutDone() const { return !m_harvestTimeoutTimer || m_harvestTimeoutTimer->Done(); }
  void StartHarvestTimeout(float seconds);
  const std::optional<Timer>& DeathTimer() const { return m_deathTimer; }
  virtual bool IsSilhouette() const { return false; }
  // The creature types (beings, and among them dragons and enemies) derive from the board object
  // and answer these; a plain board object is none of them.
  virtual Being* AsBeing() const { return nullptr; }
  virtual Monster* AsMonster() const { return nullptr; }
  virtual Enemy* AsEnemy() const { return nullptr; }
  bool IsAMonster() const { return IsMonster(); }
  virtual bool IsABeing() const { return false; }
  virtual bool IsAnEnemy() const { return false; }

  // "(<seconds>) [DrawnObject] <message>" to the debug log.
  static void LogAdhoc(std::string_view message);
  // The same with the time of the given engine clock (0 for none).
  static void LogAdhoc(const platform::Clock* clock, std::string_view message);
  // "<scene object name> (DrawnObject)".
  std::string ToString() const;

  // --- Fields that other parts of the game set ---

  // Set on the template: a small object drawn within one cell.
  bool FitsCell = false;
  bool WasDeadWhenSaved = false;
  float HP = 0.0f;
  bool Killed = false;
  bool LoadedFromSave = false;
  bool CreatedForSaveData = false;
  bool MakeImmuneToDeathOnCreation = false;
  bool HasBeenTapped = false;
  bool isOriginalObjectInitialized = false;
  bool MasterCreatedByMatch = false;
  bool IsLeftoverFromMatch = false;
  std::uint64_t MatchChainOriginatorGuid = k_NO_GUID;
  bool CreatedByMatch = false;
  bool WasTheMasterMatchOutput = false;
  bool CreatedDuringFreshMapLoad = false;
  int ChainReactionDepth = 0;
  bool IsIcon = false;
  bool DroppedFromInstanceLoot = false;
  bool ForceSatisfyGoalOnCreate = false;
  bool CreatedFromInventory = false;
  std::string AssignedBundleID;
  LootOrbSourceID LootOrbSource = LootOrbSourceID::Unknown;
  int LootLeftToDrop = 0;
  bool spawnComponentExists = false;
  // From the save record: the template name and the footprint in cells.
  std::string SavedPrefabName;
  int WidthCell = 0;
  int HeightCell = 0;
  int instantiationFrame = 0;
  int initializationFrame = 0;

  // --- Creation ---

  // Whether a creation shakes the camera, may wrap the object into a loot orb, must do so.
  enum class ShakeCamera { No, Yes };
  enum class AllowLootOrb { No, Yes };
  enum class ForceLootOrb { No, Yes };
  // Whether a replacement counts as built, and plays its appear effects.
  enum class WasConstructed { No, Yes };
  enum class PlayAppearEffects { No, Yes };
  // How an icon is destroyed: from the engine's destruction callback, and whether a plain object is
  // destroyed too when it has no anchor root.
  enum class IsOnDestroy { No, Yes };
  enum class SkipSuperAnchorCheck { No, Yes };
  enum class IconMode : std::int32_t { Undefined = 0, ForNGUI = 1, ForInWorld = 2 };

  // How an icon shows: its mode, the widget that holds it (its scene object) and how it is drawn
  // there, and the call made with the real object when a placeholder icon is replaced.
  struct IconOptionsDescription {
    IconMode iconMode = IconMode::Undefined;
    platform::Handle<platform::GameObject> container;
    RenderQueueModifierID renderQueueModifier = RenderQueueModifierID::FRONT;
    GlobalsSceneUtils::SortOrderTransferTypeID sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::LeaveAlone;
    bool anchorToBottomOfBounds = false;
    bool removeParticleSystems = false;
    bool changeSortingLayer = false;
    std::function<void(DrawnObject&)> onPlaceholderSwapped;
  };

  static constexpr float k_defaultParticleZPush = -0.5f;
  static constexpr std::string_view k_iconSuperRootName = "SuperRootForAnchor";

  // A new object of the template name, not placed and not initialised (its first frame initialises
  // it): none for an empty or unknown name or a template that cannot be made. An object whose art is
  // not downloaded yet comes as a placeholder of the same footprint. With a particle template, the
  // effect is attached to it.
  static DrawnObject* Create(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                             std::string_view particleTemplate = {}, float particleZPush = k_defaultParticleZPush);
  // Creation of objects of a definition (unplaced, unless a target is given). CreateInMetaCell answers
  // none when the target is occupied; the object takes the target's cells and plays its appear
  // animation (not during a level load on a board too large for appear animations).
  static DrawnObject* CreateInstance(const BoardSite& site, const MatchObjectDefinition& definition, const ItemSource& source);
  static DrawnObject* CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                       MatchObjectDefinition::IsLevelLoad isLevelLoad, const ItemSource& source,
                                       MatchObjectDefinition::FromFreshMapData isFromFreshMapData);
  static DrawnObject* CreateInMetaCell(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                       const ItemSource& source);
  // The same, swooping in from the originator point.
  static DrawnObject* CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                                 MatchObjectDefinition::IsLevelLoad isLevelLoad,
                                                 const platform::Vector2& originatorPoint, const ItemSource& source);
  static DrawnObject* CreateInMetaCell_SwoopFrom(const BoardSite& site, const MatchObjectDefinition& definition, const MetaCell& target,
                                                 const platform::Vector2& originatorPoint, const ItemSource& source);
  // Creates and places the object on the free meta cell nearest the screen centre (or the search
  // centre given); on a full board (or when forced) a loot orb holding it takes its place, unless orbs
  // are not allowed, when nothing is made. The object on the board (or the orb), or none.
  // Whether CreateInFreeCell would find a cell for the template around the search centre (an object
  // that needs no cell always has room); asked before anything is paid or counted for it.
  static bool HasFreeCellFor(const BoardSite& site, std::string_view prefabName, const platform::Vector3& searchCenter);
  static DrawnObject* CreateInFreeCell(const BoardSite& site, std::string_view prefabName, const ItemSource& source,
                                       std::string_view particleTemplate = {}, ShakeCamera shakeCamera = ShakeCamera::No,
                                       AllowLootOrb allowLootOrb = AllowLootOrb::Yes,
                                       std::optional<platform::Vector3> searchCenterOverride = std::nullopt,
                                       float particleZPush = k_defaultParticleZPush,
                                       ForceLootOrb forceLootOrb = ForceLootOrb::No);
  // The template can be instantiated now: it is built in, or its asset bundle is loaded.
  static bool CanCreateObjectPrefab(const BoardContext& context, std::string_view prefabName);
  // The effect at the object's depth plus the push, under its root.
  void AttachParticles(std::string_view particleTemplate, float particleZPush);
  // Replaces the object by one of another definition on the same cells. A bigger replacement cannot
  // take the cells: it goes to the nearest free place, or into a loot orb, so the item is never lost.
  // The new object, the orb holding it, or none when it could not be made (the old one stays then).
  DrawnObject* DestroyAndReplaceWith(const DefinitionPtr_t& definitionToCreate, WasConstructed wasConstructed,
                                     const ItemSource& source, PlayAppearEffects playSound);

  // Icons: an object shown in the world or in a widget, outside the board's life.
  static DrawnObject* CreateIcon_ForInWorld(const BoardSite& site, std::string_view prefabName,
                                            const std::optional<IconOptionsDescription>& options = std::nullopt);
  // An icon of the template in a widget (the container's scene object): the container's icon of
  // that template when it already shows one (another one is destroyed first); none when the
  // template cannot be made. The icon hangs under a "SuperRootForAnchor" root in the container, on
  // the container's layer.
  static DrawnObject* CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName, const IconOptionsDescription& options);
  // The short form: particles kept, drawn in front, sorting layer "Default" collapsed into depth.
  static DrawnObject* CreateIcon_ForNGUI(const BoardSite& site, std::string_view prefabName, platform::GameObject& container,
                                         bool anchorToBottomOfBounds);
  void InitAsIcon(const IconOptionsDescription& options);
  const IconOptionsDescription& IconOptions() const { return m_iconOptions; }
  platform::GameObject* Icon_SuperRootForAnchor() const { return m_iconSuperRootForAnchor.Get(); }
  void DestroyDrawnObject_UI_Icon(IsOnDestroy isOnDestroy, SkipSuperAnchorCheck skipSuperAnchorCheck);

  // The object stands in for one whose art is missing: it behaves by the placeholder definition and
  // remembers the original (its sprite stays hidden for half a second).
  void SetAsPlaceholder(std::string_view prefabName, DefinitionPtr_t placeholderDefinition,
                        DefinitionPtr_t originalDefinition);
  const std::string& PlaceholderPrefabName() const { return m_placeholderPrefabName; }

  // --- Placement, motion and presentation ---

  // Root positions: 2D forms keep the root's z; a NaN or infinite component becomes 0.
  void SetLocalRootPosition(float x, float y);
  void SetLocalRootPosition(const platform::Vector2& point) { SetLocalRootPosition(point.x, point.y); }
  void SetLocalRootPosition(const platform::Vector3& point) { SetLocalRootPosition(point.x, point.y); }
  // Puts the root so that the drawing (the animation target) lands on the point; z kept.
  void SetDrawnPosition(const platform::Vector3& point);
  // The animation target's local position (z: the root's world z, or the given one).
  void SetLocalPosition(float x, float y);
  void SetLocalPosition(float x, float y, float z);
  void MoveRootPosition(const platform::Vector2& delta);
  // Frame-time moves: along a direction at a speed (world units per second), toward a point (may
  // overshoot), and toward a point by a ratio of the distance per frame capped at a speed.
  void MoveRootPositionAtSpeedInDirection(const platform::Vector2& direction, float speed);
  void MoveRootTowardAtSpeed(const platform::Vector2& destination, float speed);
  void MoveRootToward_WithRubberBand(const platform::Vector2& destination, float ratioOfDistanceToCoverPerFrame,
                                     float maxSpeed);
  // An off-grid object outside the board's bounds moves to a random point inside them.
  void MoveOffGridObjInBoundsIfNeeded();
  // Back to the resting drawing: scale, rotation and the animation target's position.
  void RestoreLocalPositionScaleRotation();
  void RestoreLocalRotation();
  void RestoreLocalScale();
  void ScaleRestingScale(float factor);
  const platform::Vector3& OriginalPosition() const { return m_originalPosition; }
  // The resting rotation about the screen axis, in degrees.
  float OriginalRotation() const { return m_originalRotation; }

  // The floating label (an empty label removes it); its key, or empty.
  void SetLabel(std::string_view label);
  Component_ObjectLabel* ObjectLabel() const { return m_objectLabel.Get(); }
  void ClearLabel() { SetLabel({}); }
  bool HasLabel() const { return m_objectLabel.Get() != nullptr; }
  // The in-world meter over the object (creatures' health), or none.
  IProgressMeter* GetProgressBar() const { return m_meter.get(); }
  // Removes the in-world meter's bar, when there is one.
  void DetachProgressBar();

  // --- Carried by a creature ---

  // Picked up: state BeingCarried, awake, scaled to 0.4 on its largest side, on the carrier's sorting
  // layer, above the carrier's bounds and riding on the carrier's animation target.
  void YouAreBeingCarried(DrawnObject& carrier);
  // Put down on the meta cell: a cell object occupies it and plays the drop there, an off-grid object
  // only scales back up; then Idle on its own sorting layer, with its tap arrow and appear sound.
  void BeDroppedFromCarry(const MetaCell& target);
  // Let go so that the carrier can put it into a loot orb: unparented and Idle.
  void YouAreGoingToBeDroppedIntoLootOrbFromCarry();

  // --- Match detection ---

  // Searches the alike objects that touch the object's target cells (else its own cells), directly or
  // through other alike objects, and claims each one. The claims stay only when they are enough for a
  // merge; the partners then light up.
  void CheckForMatchPartners();
  void CheckForMatchPartners_CellBased();
  // The same for an object off the grid: the objects of its definition are sorted into the cells
  // under them and flood-filled from the object's cell. Partners found again keep their claim.
  void CheckForMatchPartners_OffGrid();
  void CheckForMatchPartners_OffGridSubroutine();
  // Adds the partners found around the meta cell to the current list; whether they are enough (when
  // not, every claim is released).
  bool CheckForEnoughMatchPartnersWithRespectToCell(const MetaCell& metaCell);
  // The alike objects around the meta cell, without claiming them (an object once per cell it is
  // reached through, the object itself included).
  void CheckForMatchPartnersInCell(const MetaCell& metaCell, ObjectList& into);
  // At least 2 claimed partners, or 4 when the first partner is a dragon or an egg and the player's
  // merge-five preference applies here.
  bool EnoughMatchPartners() const;
  // A merge by the player starts only when the object is dropped onto alike objects.
  static bool MergeRequiresOverlap(const BoardContext& context);
  // Claims this object for the requester's merge: false for the requester itself and in any state
  // but Idle and ReservedForMatchRecheck (a swoop the player directed that is nearly done is finished
  // first).
  virtual bool TryClaimForMatch(const DrawnObject* requesterToIgnore);
  // True when TryClaimForMatch would claim the object at once with nothing run but its state
  // change and wake-up (ClaimForMatchSearch does it): an object of this class itself,
  // not the requester, Idle or waiting for a recheck, whose tap cost was not paid (so it was not
  // unlocked with gems).
  bool ClaimableAtOnce(const DrawnObject* requesterToIgnore) const {
    return m_ownClaimsAndWakeUps && this != requesterToIgnore && !m_onTapCostPaid &&
           (_matchState == MatchStateID::Idle || _matchState == MatchStateID::ReservedForMatchRecheck);
  }
  // Back to Idle and unlit; a partner in an unexpected state is reported first.
  void ReleaseMatchReservation();
  // Releases every partner and forgets the list.
  void ClearMatchPartners();
  void AddVisualsToPotentialMatchPartners();
  void AddVisualsAsAMatchPartner(DrawnObject& master, const MetaCell* masterTargetMetaCell);
  void SetStateForOffGridRematchTest();
  // Takes the target cells in the overlapping slot (dropping onto alike objects).
  bool TryOverlapOccupyTargetCell();
  void TryOccupyTargetMetaCellByPushingOccupants_OtherwiseInvalidPlacementDrop();
  // A creature dropped on the object it can act on hands itself to that object.
  void CheckForDropOnMonsterActionTarget(bool showFeedbackTextIfAvailable);
  // In a home area, the object's tap behaviour cost gems and they were paid: it never merges.
  bool WasUnlockedWithGems() const;
  // Creatures refuse to merge while away from home or on a mission; other objects always may.
  virtual bool CanMergeMonster() const { return true; }

  // --- Merge resolution ---

  // Whether a celebrated object gets its item name as a label.
  enum class AddItemLabel { No, Yes };

  // The counters of one merge of n inputs: outputs beyond the leader's own one that come from
  // groups of three, bonus outputs (one per group of five) and inputs that come back as leftovers.
  struct MergeTally {
    int extraTriples = 0;
    int bonusOutputs = 0;
    int remainders = 0;

    int Outputs() const { return 1 + extraTriples + bonusOutputs; }
  };
  static MergeTally TallyMergeOutputs(int numberOfInputs);

  // Starts the merge of the object (the leader) with its claimed partners: counts, reports and
  // tallies it, and sets every input to Matching. False when no merge starts.
  bool TryActivateMatch();
  void SetToMatchingState(DrawnObject& leader);
  void TryActivateMatch_TallyMergeOutputs_NormalLevel(int numberOfInputs);
  // Per frame on the leader: once every partner has arrived, the finale creates the outputs.
  void Update_Matching_CheckForFinaleReadiness();
  // Per frame on a partner: glides towards the leader.
  void Update_Matching_MatchSlaveUpdate();
  // Creates the names at the point (sharing one loot orb once the board is full); the first object.
  DrawnObject* Update_Matching_HandleChanceDrops(std::uint64_t originatorGuid, int originatorDepth,
                                                 const std::vector<std::string>& outputNames,
                                                 const platform::Vector2& point);
  void Update_Matching_HandleExcessInputs(std::uint64_t originatorGuid, int originatorDepth, DrawnObject& masterOutput,
                                          const MatchObjectDefinition& inputDefinition);
  void HandletDragonPowerDeltaForCurrentMatch(DrawnObject& masterOutput);
  void HandleMoodPointsDeltaForCurrentMatch(DrawnObject& masterOutput);
  // On the master output: wonders and tier-2 nests get a camera celebration.
  void MatchCreated_HandleSpecialCelebrations();
  void MatchCreated_CelebrateSpecialObject(const MatchObjectDefinition* celebrated, std::string_view victoryText,
                                           float zoom, AddItemLabel label);
  static void CreateMatchParticlesFor(DrawnObject& object);
  void PlayMatchCreatedSound();
  void TryPlayUniqueAppearSound();
  static void TreatAsBonusDrop(DrawnObject& bonusObject);
  // On the first idle update: a master output or leftover next to alike objects merges at once.
  void TryChainReactionMatch();
  bool TryFindAndTriggerAnyMerges();
  // Creates the template at the point and lets it swoop to a free place; a name that is no
  // definition, or a board too full for it, gives a loot orb (the given orb takes the name when
  // there is one). The object, or the orb's drawn object; none for an empty name.
  static DrawnObject* CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName, const platform::Vector2& point,
                                                      LootOrb* lootOrb, const ItemSource& source,
                                                      std::string_view particleTemplate, ShakeCamera shake,
                                                      float particleDepthPush);
  // The short form: no loot orb, no particles, no camera shake.
  static DrawnObject* CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName, const platform::Vector2& point,
                                                      const ItemSource& source);
  void SwoopOffGridTo(float x, float y, GreenArrow showGreenArrow, UserDirected userDirected);
  void AddGreenArrow(float x, float y);

  // The merge as it plays out.
  DrawnObject* MatchTarget() const { return m_matchTarget.Get(); }
  bool ReadyToBeDestroyedOnMatchComplete() const { return m_readyToBeDestroyedOnMatchComplete; }
  MergeTally CurrentMergeTally() const {
    return {m_extraMatchTriples, m_bonusMatchOutputsFrom5Matches, m_matchObjectRemainders};
  }
  int DragonPowerCreatedInMatch() const { return m_dragonPowerCreatedInMatch; }
  int MoodPointsCreatedInMatch() const { return m_moodPointsCreatedInMatch; }
  bool CheckedForChainReactions() const { return m_checkedForChainReactions; }
  DrawnObject* GreenDownArrow() const { return m_greenDownArrow.Get(); }

  // --- Selection, dragging and dropping ---

  // Selection by the drag-and-drop driver: the highlight, the info bar, tips and the focused home.
  // An object with mood points in which dust bunnies hide is not selected.
  virtual void Select();
  // Leaves the driver, drops the highlight and completes a drop: occupy, push out, fall back to a
  // free place or home, or start the merge of an object at rest on its cells.
  virtual void Deselect();
  // The selection highlight: brown (not draggable), yellow (cannot merge), the sized green one for a
  // cell object, else the green circle.
  void HighlightGreen();
  void RemoveHighlight();
  // The highlight of the base name followed by the footprint ("<base>2x2"); the base name itself
  // when no template of the sized name exists. True when the sized template existed.
  bool SetGridObjectHighlight(std::string_view baseName);
  // Template names of the yellow (shows the non-matching tip when it applies), brown and blue
  // highlights; the six sizes 1x1, 1x2, 2x1, 2x2, 3x2 and 3x3 of a cell object have their own.
  std::string GetBlackHighlightPrefabName();
  std::string GetBrownHighlightPrefabName() const;
  std::string GetBlueHighlightPrefabName() const;

  // The drag: its start (nothing for a board object), each frame of it, the object it would be
  // dropped on, and the feedback shown there (none for a plain object; creatures show theirs).
  void StartingDrag() {}
  void OnDrag(const platform::Vector2& dragDelta);
  DrawnObject* GetDropTarget();
  DrawnObject* GetDropTargetUnder(const platform::Vector2& worldPoint);
  virtual bool UpdateDragTargetFeedback(DrawnObject* /*dropTarget*/) { return false; }
  virtual void DroppedOnPotentialActionObject(DrawnObject* /*potentialTarget*/, ShowFeedback /*showFeedback*/) {}
  // The blue highlight and its label on the target.
  void ShowDropTargetHighlight(DrawnObject& target, std::string_view infoText);
  void ShowDeadDropAutoTapTargetFeedback();
  bool CheckForDeadDropAutoTapConditions() const { return false; }
  void HideAnyDeadDropAutoTargetFeedback() {}
  // Release of a drag: counts the move, swoops back when released off the board, offers the object
  // to its target's occupants and to a creature's action target, hides the blue highlight.
  void PlayerDroppedFromDrag();

  // Re-targets the object onto a meta cell (none clears the push preview): it occupies the cells at
  // once when it can, swoops there, claims its merge partners and previews the push or the
  // obstruction. An equal target changes nothing unless forceOccupy is set.
  void UpdateDragOrClickTargetCell(const MetaCell* newTarget, GreenArrow createGreenArrowFeedback = GreenArrow::No,
                                   ExpectNoTarget expectCurrentTargetMetaCellToBeNull = ExpectNoTarget::No,
                                   ForceOccupy forceOccupyNewTargetImmediately = ForceOccupy::No);
  void UpdateDragOrClickTargetCell(const std::optional<MetaCell>& newTarget,
                                   GreenArrow createGreenArrowFeedback = GreenArrow::No,
                                   ExpectNoTarget expectCurrentTargetMetaCellToBeNull = ExpectNoTarget::No,
                                   ForceOccupy forceOccupyNewTargetImmediately = ForceOccupy::No) {
    UpdateDragOrClickTargetCell(newTarget ? &*newTarget : nullptr, createGreenArrowFeedback,
                                expectCurrentTargetMetaCellToBeNull, forceOccupyNewTargetImmediately);
  }

  // The push preview: the occupants of the target that a release would push out.
  void UpdatePushListForNewTargetMetaCell(const MetaCell& target);
  void AddToPushList(DrawnObject& object, const MetaCell& pushZone);
  void RemoveFromPushList(std::size_t index);
  void ClearCurrentPushList();
  // Empty until the first push preview.
  const ObjectList& PushList() const;

  // Release onto occupied cells: pushes every occupant to the nearest free place (or into a loot
  // orb) and takes the cells; false when the occupants cannot all be pushed out.
  bool TryOccupyTargetMetaCellByPushingOccupants();
  // The target can be neither occupied nor freed: a free place near the obstruction when that is
  // nearer than home, else home with the invalid-placement sound.
  void InvalidPlacementDrop();
  void ForcePushHomelessObjectToNewLocationOrOrb(const MetaCell& searchNear);

  // Tap-to-swap: merges onto the other object when alike with enough partners there, else
  // exchanges places (the other object goes into a loot orb when no place is left for it).
  bool TrySwapObjectWith_OrMatchOverlap(DrawnObject* other);
  bool SwapMetaCellsWith(DrawnObject& other);
  void OverlapOccupyMetaCell(const MetaCell& metaCell) { OccupyMetaCell(metaCell, CellSlot::Overlapping); }

  void RemoveGreenArrow();
  platform::GameObject* Highlight() const { return m_highlight.Get(); }
  // Ask for the lines of the object at `address` that a match search reads of a partner (up to
  // LastPosition: its state, highlight, preview, board and root handle), and for its root's first
  // line. A search over many partners calls them some partners ahead.
  static constexpr std::size_t kSearchedBytes = 256;  // checked by the constructor
  static void PrefetchSearchedFields(const void* address) {
    const auto* bytes = static_cast<const char*>(address);
    for (std::size_t at = 0; at < kSearchedBytes; at += 64) __builtin_prefetch(bytes + at);
  }
  // The two lines a claim reads (the component's and the fields above, up to the timers' flag).
  static void PrefetchClaimedFields(const void* address) {
    __builtin_prefetch(address);
    __builtin_prefetch(static_cast<const char*>(address) + 64);
  }
  void PrefetchRoot() const { __builtin_prefetch(m_root.Address()); }

  // The cloud-isle beacon marks the object it would take; taking it clears the push preview.
  void MarkCloudIsleObject(bool willDestroy) { m_cloudIsleTarget = willDestroy; }
  void OnCloudIsleTargetConsumed() { ClearCurrentPushList(); }

  // Whether the root may follow the finger: in Idle, and, with the cloud isle on, in
  // PostSwoopStillSelected off the board.
  bool Dragging_CanBeMovedMOM(InBoardSpace isInBoardSpace) const;
  void ToggleDragEnabled(bool enabled);
  bool IsDragEnabled() const { return m_isDragEnabled; }
  bool UserDirectedOnGridSwoop() const { return m_userDirectedOnGridSwoop; }
  void SetUserDirectedOnGridSwoop(bool userDirected) { m_userDirectedOnGridSwoop = userDirected; }

  // A placeholder whose real assets have arrived becomes its real object (an icon is recreated as an
  // icon); the replacement, or none when the swap failed (reported) or the object is no placeholder.
  DrawnObject* TrySwapWithOriginal();

  // --- Taps, payments, locks and selling ---

  // Whether a tap arrow is shown even for a kind whose arrow was dismissed; whether removing a lock
  // plays its sound and effect; whether a sale asks first, and whether it ignores the sellable flag.
  enum class EvenIfTappedBefore { No, Yes };
  enum class UnlockEffects { No, Yes };
  enum class DisableConfirm { No, Yes };
  enum class IgnoreSellable { No, Yes };

  static constexpr std::string_view k_inWorldConfirmationTemplate = "NGUI_InWorld_Confirmation";
  static constexpr std::string_view k_lockTemplate = "Lock";
  static constexpr std::string_view k_tapArrowTemplate = "TapArrow_Root";
  static constexpr std::string_view k_doubleTapArrowTemplate = "DoubleTapArrow_Root";
  static constexpr std::string_view k_bonusPointsSource = "bonus_points";

  // The taps of the drag-and-drop driver: a single tap runs the tap behaviour (after the in-world
  // confirmation when the object and the player's setting ask for one); the second tap of a double
  // tap taps again and, when no tap succeeded in the last 2.5 s, sends a dragon.
  virtual void Tapped();
  virtual void DoubleTapped();
  void ShowConfirmationPopup();
  void ConfirmedTap();
  void TriggerTapBehavior();
  // One used tap comes back (recharge).
  void TryReplenishTap();
  void UpdateEverTapped();
  // When the last successful tap was (none before the first).
  const std::optional<TimeStamp>& TapToSendDragonTimeStamp() const { return m_tapToSendDragonTimeStamp; }

  // Gem payment of the tap behaviour: charged when affordable, then the lock goes. Treasure chests
  // first count the purchase against the daily limit, after checking that the gems are there.
  bool OnTapRequiresPayment() const;
  bool OnTapCostPaid() const { return m_onTapCostPaid; }
  void SetOnTapCostPaid(bool paid) { m_onTapCostPaid = paid; }
  void TapPaymentConfirmed();
  void IncPurchaseCounterAndTapPaymentConfirmed();

  // The lock overlay of a gem-locked or bundle-locked object, and the tap arrows.
  void TryAddLock();
  void TryRemoveLock(UnlockEffects playUnlockVFXandAudio);
  platform::GameObject* Lock() const { return m_lock.Get(); }
  void TryAddTapArrow(EvenIfTappedBefore showEvenIfItemTypeHadArrowBefore = EvenIfTappedBefore::No);
  void ForceAddTapArrow() { TryAddTapArrow(EvenIfTappedBefore::Yes); }
  void TryRemoveTapArrow();
  bool TryAddDoubleTapArrow();
  platform::GameObject* TapArrow() const { return m_tapArrow.Get(); }

  // A merge output's chance drop of the chain's bonus loot.
  void DropBonusPoints();
  // The info bar's text: the short description, with a dragon home's sleep time put in.
  virtual std::string GetDescriptionForInfoBar() const;

  // Selling or trashing from the info bar, and the sale itself (coins, or dust in the dragon house).
  void TrySell(DisableConfirm disableConfirm, IgnoreSellable ignoreSellable);
  void Event_TrySellConfirmed();

  // A sound (clip name) that replaces the tap behaviour's sound when set.
  std::string OnTapAudioOverride;

  // --- Saving and loading ---

  // Whether a loaded object dropped out of another object's loot; whether a merge count takes dead
  // objects too; whether a merge count is a step down the chain of a first count.
  enum class FromInstanceLoot { No, Yes };
  enum class IncludeDead { No, Yes };
  enum class MergeCountStep { First, Recursion };
  // Receives the lines of a merge count (verbose logging).
  using MergeCountLog = std::function<void(const std::string&)>;

  // The record of the live object: identity, place, counters, timers, flags, source and carried loot.
  // Parts the object was loaded with but does not run itself (creature, dragon home, alarm bonus) are
  // written back as they were loaded; an enemy spawn nexus writes its own state.
  SaveData_DrawnObject GetSaveDataObject() const;
  // Applies a record to a freshly created object and initialises it (MainInitialization) at once. A
  // build site without its build-site record, or a spawn nexus without its nexus record, is destroyed
  // instead and the load stops there.
  void InitFromSaveData(SaveData_DrawnObject& saveData);
  // Re-creates an object from a record through the factory: the object, a placeholder standing in for
  // it, or a loot orb keeping the record when neither can be made; none for no record. In a home area
  // retired Halloween event templates load as their successors.
  static DrawnObject* LoadFromSave_Entity(const BoardSite& site, SaveData_DrawnObject* saveData, FromInstanceLoot droppedFromInstanceLoot);
  // The objects that go into the level file, definition by definition; a missing entry is reported
  // ("NullDrawnObjectInSaveList") and skipped.
  static ObjectList GetSaveList(const BoardContext& context);
  // The records of the save list, in its order.
  static std::vector<SaveData_DrawnObject> GetSaveDataForAllDrawnObjects(const BoardContext& context);
  virtual bool ShouldSaveToLevelFile() const;
  // The creature part of the record: applied by a creature before its initialisation, and the live
  // one written by a creature (none for any other object, which writes back what it was loaded with).
  virtual void InitCreatureFromSaveData(const QVSyncObject& /*creatureData*/) {}
  virtual std::optional<QVSyncObject> GetCreatureSaveData() const { return std::nullopt; }
  // How many merges the player still needs to own amount objects of the template, counting down its
  // chain (five inputs give two outputs, three give one); -1 for a template without a definition or
  // outside a chain. The log receives the steps when given.
  static int GetNumMergesRequiredToObtain(const BoardContext& context, std::string_view prefabName, int amount, MergeCountStep step,
                                          const MergeCountLog* log, IncludeDead includeDead);
  // A record of a new object of the definition that never stays on a board (made, initialised,
  // recorded and destroyed at once); none when the object cannot be made.
  static std::optional<SaveData_DrawnObject> Create_SaveData(const BoardSite& site, const DefinitionPtr_t& definition,
                                                             const ItemSource& source);
  // The same for a building bought in the shop: a record of its build site, set up from the
  // building's build-menu row; none without a row, when the site cannot be made or it is no build site.
  static std::optional<SaveData_DrawnObject> Create_SaveData_BuildSite(const BoardSite& site,
                                                                       const std::shared_ptr<const BuildMenu_ItemDefinition>& buildingRow,
                                                                       const ItemSource& source);
  // Retired event templates and what a home area loads them as.
  static const std::map<std::string, std::string>& RetiredEventTemplateReplacements();

  // --- Hit points and enemy claims ---

  static constexpr std::string_view k_hpMeterTemplate = "NGUI_InWorld_ProgressMeter_HP_Normal";
  // Takes hit points (the meter shows); at 0 the object dies from no HP. Whether it died.
  bool DoDamage(float amount);
  bool UpdateHP(float delta);
  // The health meter: shown on the first damage (timing out after k_secondsToTimeoutHPMeter without
  // damage), its bar as wide as the object's strength among all definitions allows; it follows HP.
  void TryShowHealthMeter();
  void UpdateHealthMeter();
  // The HP bar's width: 100 plus the starting HP's share of the largest of the template's width past
  // 100, never below 100.
  static int DynamicMeterWidth(int templateWidth, int startingHP, int maxStartingHP);
  // The whole hit points a label shows: HP truncated, but 1 while more than 0.001 is left.
  static int WholeHitPointsForLabel(float hp);
  // An in-world bar over the object: the object's meter when it has one, else a new one from the
  // template, above the override (or the root) at the object's height plus the offset.
  IProgressMeter* AttachProgressBar(std::string_view barTemplate, bool searchForLabelToUpdate, float verticalOffset,
                                    platform::GameObject* overrideRelativePosition = nullptr);
  const std::optional<Timer>& MeterTimeout() const { return m_meterTimeout; }
  static constexpr std::string_view k_lifeLabelTerm = "Script/LifeLabel";
  // Killed; the breaks-into and defeat loot drop, the destroyed effect and sound play, and the object
  // shrinks away (or goes at once when its state refuses).
  virtual void DieFromNoHP();
  // Free for an enemy's action (general use); the claim takes it (ReservedByEnemy) while it is free.
  bool EnemeyCanTargetForUse() const { return AvailableForGeneralUse(); }
  bool TryClaimForEnemyAction();
  void UnclaimByEnemy();

  // --- Loot bundle ---

  // The loot the object carries (a loot orb's contents, a chest's), made empty on first use; it is
  // saved with the object and restored when the object is loaded. Whether it carries any.
  LootBundle& CustomLootBundle();
  const LootBundle* CustomLootBundleIfMade() const { return m_customLootBundle.get(); }
  bool HasCustomLoot() const;
  // Creates the template at the point carrying the loot name (added with the same source), plays its
  // appear effects and lets it swoop to a free meta cell; the particle template is attached and the
  // camera shaken as for a creation in a free cell. None when the template cannot be made.
  static DrawnObject* CreateAndSwoopAndSetCustomLootBundle(const BoardSite& site, std::string_view prefabName, const platform::Vector2& point,
                                                           std::string_view loot, const ItemSource& source,
                                                           std::string_view particleTemplate = {},
                                                           ShakeCamera shakeCamera = ShakeCamera::No,
                                                           float particleZPush = k_defaultParticleZPush);

  // --- Dragon-house mood points ---

  // The object's mood points count: it is neither an icon nor drawn only, its definition has mood
  // points and the game is in a dragon-house area.
  bool ShouldCountMoodPoints() const;
  // Taking cells adds the object's points to the house and leaving them takes them off again, so
  // moving an object inside the house keeps the total. Nothing when the points do not count; points
  // are taken off only when they were added, and added once while the object holds its cells.
  void AddMoodPoints();
  void ReduceMoodPoints();
  // A counted object moved in play from one room of the house to another: the move is reported.
  void HandleMoodPointsChangeAnalytics(const MetaCell* oldMetaCell, const MetaCell* newMetaCell);
  // The room of the house at a world point of the board ("room" and its zone id), none off the board.
  static std::optional<std::string> GetDragonHomesZone(const Board* board, float worldX, float worldY);

  // --- Creature activity effects ---

  static constexpr const char* k_harvestActivityParticles = "ParticleRoot_HarvestActivity";
  static constexpr const char* k_buildActivityParticles = "ParticleRoot_BuildActivity";
  // A creature's harvest or build stroke on the object: the activity's particles just in front of
  // it and a random sound of the activity's swoop bundle on its root.
  void ActivateHarvestVFX();
  void ActivateBuildVFX();

 protected:
  // Creation-time set-up: caches, the "Root" / "PosAnimTarget" hierarchy, the resting transform.
  void Awake() override;
  // The first frame: MainInitialization.
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class Cell;
  friend void occupant_calls::AddHoldingCell(DrawnObject& object, Cell& cell);
  friend void occupant_calls::ForgetHoldingCell(DrawnObject& object, const Cell& cell);
  friend class ObjectRegistries;
  friend class ObjectHitPoints;
  friend class ObjectCreatureUse;
  friend class ObjectCarry;
  friend class ObjectCreation;
  friend class ObjectSave;
  friend class ObjectTaps;
  friend class ObjectDragAndDrop;
  friend class MergeResolution;
  friend class MatchDetection;
  // The proper depth of the root at that world position (the carried depth while carried).
  float ProperZDepthAt(const platform::Vector3& rootPosition) const;
  // The cells whose occupant this object is (Cell::SetOccupant); each is told to let go when the
  // object is destroyed.
  std::vector<Cell*> m_cellsHoldingThis;
  void ForgetCellHoldingThis(const Cell& cell);

 private:
  // --- Creation: internals ---

  IconOptionsDescription m_iconOptions;
  platform::Handle<platform::GameObject> m_iconSuperRootForAnchor;
  std::string m_placeholderPrefabName;

  // --- Placement, motion and presentation: internals ---

  platform::Handle<Component_ObjectLabel> m_objectLabel;
  std::unique_ptr<IProgressMeter> m_meter;

  // --- Match detection: internals ---

  // --- Merge resolution: internals ---

  // An object made by CreateAtPointAndSwoopToFreeCell and the loot orb it is or went into.
  struct PointCreation {
    DrawnObject* object = nullptr;
    LootOrb* orb = nullptr;
  };
  static PointCreation CreateAtPointAndSwoopToFreeCell_Tracked(const BoardSite& site, std::string_view prefabName,
                                                               const platform::Vector2& point, LootOrb* lootOrb,
                                                               const ItemSource& source,
                                                               std::string_view particleTemplate, ShakeCamera shake,
                                                               float particleDepthPush);
  void UpdateMatching();
  void AddCreatedPowerOf(const DrawnObject* created);

  // Finale retries of a first output name that is no definition.
  int m_finaleRetries = 0;
  // A merge made this object one of its inputs (its leader may since have gone).
  bool m_joinedMerge = false;
  platform::Handle<DrawnObject> m_greenDownArrow;

  // --- Selection, dragging and dropping: internals ---

  // Re-targets onto a free place near the meta cell (none: into a loot orb) after the object lost its
  // cells to a push or a swap.
  void RetargetOrShoveIntoOrb(const MetaCell& searchNear, GreenArrow arrow);

  // The fling after a drag, on draggable off-grid objects only.
  platform::Handle<Component_DragMomentum> m_dragMomentum;
  std::optional<ObjectList> m_pushList;

  // --- Taps, payments, locks and selling: internals ---

  // Places an arrow or lock template at the top of the object's bounds under its root.
  platform::GameObject* CreateTapOverlay(std::string_view templateName, float localZ);

  platform::Handle<platform::GameObject> m_lock;
  platform::Handle<platform::GameObject> m_tapArrow;
  std::optional<TimeStamp> m_tapToSendDragonTimeStamp;

  // --- Loot bundle: internals ---

  // Rebuilds the carried loot from the record when the object carries none yet; an orb template made
  // without its orb component gets one, as a made orb has.
  void RestoreCustomLootBundle(const SaveData_DrawnObject& saveData);
  // Marks the carried loot as a level or season reward by the label's text.
  void MarkCustomLootRewardFromLabel(const std::string& labelText);

  std::shared_ptr<LootBundle> m_customLootBundle;

  // --- Saving and loading: internals ---

  // The record the object was loaded from, for the parts it carries without running them.
  std::shared_ptr<const SaveData_DrawnObject> m_loadedSaveData;

  void UpdateSwoopToCell(float deltaTime);
  void UpdateSwoopToOffGridLocation(float deltaTime);
  void UpdateFlyToUI(float deltaTime);
  void UpdateDying(float deltaTime);
  void UpdateLifetimeAndTimers(float deltaTime);
  // Puts the object into a loot orb and destroys it (initialisation found no room for it).
  void ShoveIntoLootOrbAndDestroy();
  static void RaiseSafely(const DrawnObjectHandler& handler, DrawnObject& object, std::string_view what);

  DefinitionPtr_t m_originalDefinition;
  ItemSource _source;
  std::uint64_t m_guid = k_NO_GUID;
  std::string m_guidString = "0";
  DeathReasonID m_deathReason = DeathReasonID::None;

  platform::Handle<platform::SpriteRenderer> m_spriteRenderer;
  mutable platform::Handle<platform::Renderer> m_renderer;
  platform::Handle<Component_FilledWithDeath> m_deathComponent;
  platform::Vector3 m_restingScale = platform::Vector3::One();
  platform::Vector3 m_originalScale = platform::Vector3::One();
  platform::Vector3 m_originalPosition;
  float m_originalRotation = 0.0f;
  float m_originalHeightOffsetToTop = 0.0f;
  std::string m_originalSortingLayerName;

  bool m_initialized = false;
  bool m_dragonPowerTalliedThisLoad = false;
  bool m_destroyedProperly = false;
  bool m_onDestroyCalled = false;
  // The components of the object's scene object that list themselves in its registries hear of it.
  void ListComponentsInRegistries();
  bool m_destroyedImmediately = false;
  bool didDestroyComponent = false;
  bool m_instakillOverride = false;
  bool m_cloudIsleTarget = false;
  bool m_isDragEnabled = true;
  bool _requiresCellPlacement = true;
  bool m_hasDynamicSellValue = false;
  bool m_readyToBeDestroyedOnMatchComplete = false;
  bool m_checkedForChainReactions = false;
  bool m_justBuilt = false;

  int m_tapsLeft = 0;
  int m_startingTaps = 0;
  int m_dynamicSellValue = 0;
  int m_lastHarvestTapChargeTotalForShrink = 0;
  int m_harvestChargesLeft = 0;
  int m_startingHarvestCharges = -1;
  int m_spawnChargesLeft = 0;
  int m_numDragonAttackers = 0;
  float m_dynamicStrength = 0.0f;
  int m_extraMatchTriples = 0;
  int m_bonusMatchOutputsFrom5Matches = 0;
  int m_matchInputOverflowPast3 = 0;
  int m_matchObjectRemainders = 0;
  int m_dragonPowerCreatedInMatch = 0;
  int m_moodPointsCreatedInMatch = 0;

  // Advances the health meter's time-out; the meter goes when it is done.
  void UpdateHealthMeterTimeout(float deltaTime);

  std::optional<MetaCell> m_targetMetaCell;
  platform::Vector2 m_offGridSwoopTarget;
  bool m_userDirectedOffGridSwoop = false;
  ObjectList m_users;
  ObjectList m_matchPartners;
  platform::Handle<DrawnObject> m_matchTarget;
  platform::Handle<platform::GameObject> m_uiTarget;
  std::function<void()> m_hitUICallback;
  // The spawner the set-up added when the definition spawns objects.
  platform::Handle<Component_Spawner> m_spawnComponent;
  // The container of a child the template shows or hides, registered by the container itself.
  platform::Handle<Component_ObjectContainer> m_objContainer;
  // The object's mood points are in the house's tally: they are taken off only when they were
  // added, so a state change while on the cells cannot take off points never added.
  bool m_moodPointsCounted = false;
};

}  // namespace ashvale
