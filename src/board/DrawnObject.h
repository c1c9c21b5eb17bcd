#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/CategoryID.h"
#include "board/DeathReasonID.h"
#include "board/ItemSource.h"
#include "board/LootOrb.h"
#include "board/MatchStateID.h"
#include "board/MetaCell.h"
#include "core/DrawnObjectBase.h"
#include "core/GlobalsSceneUtils.h"
#include "core/Timer.h"
#include "core/UberDictionary.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"

namespace platform {
class GameObject;
class Renderer;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class Cell;
class Component_FilledWithDeath;
class Component_ObjectLabel;
class DrawnObjectManager;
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
// a board-wide GUID, keeps it in the static registries through which the game finds objects by
// definition, category and role, places it on its cells, and runs its per-frame state machine:
// swoops, flights to the interface, lifetime and timers, dying and destruction. An object with
// nothing to do switches its per-frame work off (it sleeps) and back on whenever its state changes.
//
// Scene structure: the root scene object holds "PosAnimTarget", which holds the object itself.
// Moving the root moves the object on the board; local animations move "PosAnimTarget" or the
// object. Registries hold checked handles only; an object leaves them when it is destroyed.
// Main thread only.
class DrawnObject : public DrawnObjectBase {
 public:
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
  // is not an icon.
  static inline DrawnObjectHandler OnMergeStart;
  static inline DrawnObjectHandler OnBecomeAlive;
  static inline DrawnObjectHandler OnObjectSpawn;
  static inline DrawnObjectHandler OnObjectDestroy;

  // The camp's dragon power.
  static inline int TotalDragonPower = 0;
  // Next GUID to hand out (starts at 1; stored with the player data); the highest GUID seen among
  // loaded objects.
  static inline std::uint64_t s_guidCounter = 1;
  static inline std::uint64_t s_highestGuidFound = 0;

  // Fly-by offers: the eligible definitions with live objects (folded in by the fly-by shops, which
  // set the lock while they walk it) and the pending changes (true: a live object exists).
  static inline bool FlyByEligibleItemsLocked = false;
  static std::set<DefinitionPtr_t>& FlyByEligibleItems();
  static std::map<DefinitionPtr_t, bool>& FlyByPendingEligibleItems();

  // Live objects per definition ("DrawnObjectLists"), per category ("CategoryObjects"), by GUID
  // ("GuidMap"), and by role.
  static UberDictionary<DefinitionPtr_t, ObjectList>& DrawnObjectLists();
  static UberDictionary<CategoryID, ObjectList>& CategoryObjects();
  static UberDictionary<std::uint64_t, platform::Handle<DrawnObject>>& GuidMap();
  static ObjectList& Harvestables();
  // Objects whose definition does not require cell placement. Entries of objects already gone are
  // dropped on the way.
  static const ObjectList& OffGridObjects();
  static ObjectList& Buildables();
  static ObjectList& Stealables();
  static ObjectList& EnemyBreakables();
  static ObjectList& LivingDragonBreakables();

  // The highlight of the current drop target and the most recent drop target.
  static inline platform::Handle<platform::GameObject> s_dropTargetHighlight;
  static inline platform::Handle<DrawnObject> s_dropTargetMostRecentTarget;

  // Empties every registry and forgets the drop target; the GUID counters and the dragon power stay.
  static void SceneChangeCleanup();
  // Raises OnObjectSpawn with the object when anybody listens.
  void TriggerObjSpawnEvent();

  // --- Construction ---

  DrawnObject();
  ~DrawnObject() override;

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
  static bool GuidExists(std::uint64_t guid);
  // None when the GUID is unknown or its object is gone.
  static DrawnObject* TryGetFromGuidMap(std::uint64_t guid);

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
  // unknown name.
  static DefinitionPtr_t GetDefinition(std::string_view prefabName);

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
  static int GetObjectCountOfType(const DefinitionPtr_t& definition);
  // Every registered object: definition by definition in registry order, each list in its order.
  static ObjectList GetAllDrawnObjects();
  static void GetAllDrawnObjectsNonAlloc(ObjectList& into);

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
  static void AddDragonPower(int amount);
  void ReduceDragonPower();

  // --- State machine ---

  MatchStateID MatchState() const { return _matchState; }
  MatchStateID State() const { return _matchState; }
  // Stores the state and wakes the object.
  void SetMatchState(MatchStateID state);
  // Per-frame work on; Sleep turns it (and the late pass) off.
  virtual void WakeUp(StayAwake stayAwakeOnIdle);
  virtual void Sleep();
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
  const std::optional<MetaCell>& TargetMetaCell() const { return m_targetMetaCell; }
  void SetTargetMetaCell(const MetaCell& target) { m_targetMetaCell = target; }
  // Target of an off-grid swoop (the caller sets the state).
  void SetOffGridSwoopTarget(const platform::Vector2& target, UserDirected userDirected);
  bool TryOccupyTargetCell();

  // --- Positions ---

  // The object's root scene object; the object's position is the root's position.
  platform::GameObject& Root() const { return RootObject(); }
  platform::GameObject* LocalPositionAnimTarget() const { return m_localPositionAnimTarget.Get(); }
  bool AtOriginalLocalTransform() const;
  float X() const;
  float Y() const;
  float Z() const;
  platform::Vector2 Position2D() const { return {X(), Y()}; }
  float DrawnX() const;
  float DrawnY() const;
  platform::Vector3 DrawnObjectPosition() const { return {DrawnX(), DrawnY(), Z()}; }
  platform::Vector2 DrawnObjectPosition2D() const { return {DrawnX(), DrawnY()}; }
  void SetRootPosition(float x, float y, float z);
  void SetRootPosition(const platform::Vector3& point);
  void SetRootPosition(float x, float y);
  void SetRootPosition(const platform::Vector2& point);
  void SetLocalRootPosition(float x, float y, float z);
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
  int HarvestChargesLeft() const { return m_harvestChargesLeft; }
  int StartingHarvestCharges() const { return m_startingHarvestCharges; }
  void SetHarvestChargesLeft(int charges) { m_harvestChargesLeft = charges; }
  const std::optional<Timer>& DeathTimer() const { return m_deathTimer; }
  virtual bool IsSilhouette() const { return false; }
  // The creature types; none of them yet.
  bool IsABeing() const { return false; }

  // "(<seconds>) [DrawnObject] <message>" to the debug log.
  static void LogAdhoc(std::string_view message);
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
  float hidePlaceholderSpriteRemaining = 0.0f;
  bool ForceUpdateZ = false;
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
  LootOrb::LootOrbSource LootOrbSource = LootOrb::LootOrbSource::Unknown;
  int LootLeftToDrop = 0;
  bool spawnComponentExists = false;
  // From the save record: the template name and the footprint in cells.
  std::string SavedPrefabName;
  int WidthCell = 0;
  int HeightCell = 0;
  int instantiationFrame = 0;
  int initializationFrame = 0;
  platform::Vector3 LastPosition;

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

  // The manager of placeholders and creatures (the game's; a process-wide one until it installs it).
  static inline DrawnObjectManager* _manager = nullptr;
  static DrawnObjectManager& Manager();

  // A new object of the template name, not placed and not initialised (its first frame initialises
  // it): none for an empty or unknown name or a template that cannot be made. An object whose art is
  // not downloaded yet comes as a placeholder of the same footprint. With a particle template, the
  // effect is attached to it.
  static DrawnObject* Create(std::string_view prefabName, const ItemSource& source,
                             std::string_view particleTemplate = {}, float particleZPush = k_defaultParticleZPush);
  // Creates and places the object on the free meta cell nearest the screen centre (or the search
  // centre given); on a full board (or when forced) a loot orb holding it takes its place, unless orbs
  // are not allowed, when nothing is made. The object on the board (or the orb), or none.
  static DrawnObject* CreateInFreeCell(std::string_view prefabName, const ItemSource& source,
                                       std::string_view particleTemplate = {}, ShakeCamera shakeCamera = ShakeCamera::No,
                                       AllowLootOrb allowLootOrb = AllowLootOrb::Yes,
                                       std::optional<platform::Vector3> searchCenterOverride = std::nullopt,
                                       float particleZPush = k_defaultParticleZPush,
                                       ForceLootOrb forceLootOrb = ForceLootOrb::No);
  // The template can be instantiated now: it is built in, or its asset bundle is loaded.
  static bool CanCreateObjectPrefab(std::string_view prefabName);
  // The effect at the object's depth plus the push, under its root.
  void AttachParticles(std::string_view particleTemplate, float particleZPush);
  // Replaces the object by one of another definition on the same cells. A bigger replacement cannot
  // take the cells: it goes to the nearest free place, or into a loot orb, so the item is never lost.
  // The new object, the orb holding it, or none when it could not be made (the old one stays then).
  DrawnObject* DestroyAndReplaceWith(const DefinitionPtr_t& definitionToCreate, WasConstructed wasConstructed,
                                     const ItemSource& source, PlayAppearEffects playSound);

  // Icons: an object shown in the world or in a widget, outside the board's life.
  static DrawnObject* CreateIcon_ForInWorld(std::string_view prefabName,
                                            const std::optional<IconOptionsDescription>& options = std::nullopt);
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

  // The floating label (an empty label removes it); its key, or empty.
  void SetLabel(std::string_view label);
  Component_ObjectLabel* ObjectLabel() const { return m_objectLabel.Get(); }

  // --- Match detection ---

  // --- Merge resolution ---

  // --- Selection, dragging and dropping ---

  // --- Taps, payments, locks and selling ---

  // --- Saving and loading ---

 protected:
  // Creation-time set-up: caches, the "Root" / "PosAnimTarget" hierarchy, the resting transform.
  void Awake() override;
  // The first frame: MainInitialization.
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // --- Creation: internals ---

  IconOptionsDescription m_iconOptions;
  platform::Handle<platform::GameObject> m_iconSuperRootForAnchor;
  std::string m_placeholderPrefabName;

  // --- Placement, motion and presentation: internals ---

  platform::Handle<Component_ObjectLabel> m_objectLabel;

  // --- Match detection: internals ---

  // --- Merge resolution: internals ---

  // --- Selection, dragging and dropping: internals ---

  // --- Taps, payments, locks and selling: internals ---

  // --- Saving and loading: internals ---

  void UpdateSwoopToCell(float deltaTime);
  void UpdateSwoopToOffGridLocation(float deltaTime);
  void UpdateFlyToUI(float deltaTime);
  void UpdateDying(float deltaTime);
  void UpdateLifetimeAndTimers(float deltaTime);
  // Puts the object into a loot orb and destroys it (initialisation found no room for it).
  void ShoveIntoLootOrbAndDestroy();
  // Moves to the meta cell the object already holds when a drop cannot be completed, else stays.
  void InvalidPlacementDrop();
  // Merge steps of the frame; no merge starts yet.
  void TryChainReactionMatch();
  void TryActivateMatch();
  bool EnoughMatchPartners() const;
  bool TryOverlapOccupyTargetCell();
  bool TryOccupyTargetMetaCellByPushingOccupants();
  void UpdateMatching();
  static void RaiseSafely(const DrawnObjectHandler& handler, DrawnObject& object, std::string_view what);

  DefinitionPtr_t m_definition;
  DefinitionPtr_t m_originalDefinition;
  ItemSource _source;
  std::uint64_t m_guid = k_NO_GUID;
  std::string m_guidString = "0";
  MatchStateID _matchState = MatchStateID::Idle;
  DeathReasonID m_deathReason = DeathReasonID::None;

  platform::Handle<platform::SpriteRenderer> m_spriteRenderer;
  mutable platform::Handle<platform::Renderer> m_renderer;
  platform::Handle<platform::GameObject> m_localPositionAnimTarget;
  platform::Handle<Component_FilledWithDeath> m_deathComponent;
  platform::Vector3 m_restingScale = platform::Vector3::One();
  platform::Vector3 m_originalScale = platform::Vector3::One();
  platform::Vector3 m_originalPosition;
  float m_originalRotation = 0.0f;
  float m_originalHeightOffsetToTop = 0.0f;
  std::string m_originalSortingLayerName;

  bool m_awake = true;
  bool m_initialized = false;
  bool m_dragonPowerTalliedThisLoad = false;
  bool m_destroyedProperly = false;
  bool m_onDestroyCalled = false;
  bool m_destroyedImmediately = false;
  bool didDestroyComponent = false;
  bool m_didFirstIdleUpdate = false;
  bool m_stayAwakeOnIdle = false;
  bool m_instakillOverride = false;
  bool m_isPlaceholder = false;
  bool m_selected = false;
  bool m_cloudIsleTarget = false;
  bool m_isDragEnabled = true;
  bool _requiresCellPlacement = true;
  bool m_hasDynamicSellValue = false;
  bool m_onTapCostPaid = false;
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

  std::optional<Timer> m_harvestTimeoutTimer;
  std::optional<Timer> m_autoTapTimer;
  std::optional<Timer> m_tapRechargeTimer;
  std::optional<Timer> m_deathTimer;

  std::optional<MetaCell> m_metaCell;
  std::optional<MetaCell> m_targetMetaCell;
  platform::Vector2 m_offGridSwoopTarget;
  bool m_userDirectedOffGridSwoop = false;
  bool m_userDirectedOnGridSwoop = false;
  ObjectList m_users;
  ObjectList m_matchPartners;
  platform::Handle<DrawnObject> m_matchTarget;
  platform::Handle<platform::GameObject> m_uiTarget;
  std::function<void()> m_hitUICallback;
};

}  // namespace ashvale
