#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BoxedValue.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

struct BoardContext;
class BoardSite;
class Cell;
class DrawnObject;
class MatchObjectDefinition;
struct ItemSource;

// Sound clips the board plays, numbered as the game's sound ids.
enum class BoardSoundId : std::int32_t {
  SFX_ReviveDeadLand = 4,
  SFX_InvalidPlacement = 5,
  SFX_SelectObject1 = 6,
  SFX_OpenLootOrb = 9,
  SFX_TileKilled = 35,
  SFX_Unlock = 57,
  SFX_MakeWinMatch = 62,
  SFX_StarImpact = 64,
  SFX_SellKaching = 65,
  SFX_AllLandHealed = 67,
  SFX_SpeedUpBuild = 88,
  SFX_ItemTrashed = 91,
  SFX_BuildingFinished = 93,
  SFX_ObjectGrowsOrMiscAppears = 105,
  SFX_Vavu_TapGiveButton = 134,
};

// Board actions announced to the game's action hub, numbered as the game's action kinds.
enum class BoardActionID : std::int32_t {
  Create = 1,
  Match = 2,
  Match5Plus = 3,
  Activate = 4,
  DieFromTimeout = 5,
  HarvestFrom = 7,
  DropDragonOn = 8,
  DestroyFromNoHP = 12,
  Match5Groups = 22,
  MatchCombo = 23,
  Select = 25,
  Match3 = 30,
  FogUnloked = 27,
};

// The named animations of board objects that the object's own life cycle plays.
enum class ObjectAnimID : std::int32_t {
  HitBoundary,
  DieFromTimeout,
};

// Whether an in-world bar looks for a label among its parts.
enum class LabelSearch { Off, On };

// An in-world progress bar attached to a scene object (the deadening meter of a cell).
class IProgressMeter {
 public:
  virtual ~IProgressMeter() = default;
  // The bar's value, 0 to 1.
  virtual float Value() const = 0;
  virtual void SetValue(float value) = 0;
  // Removes the bar.
  virtual void DetachProgressBar() = 0;

  // The bar's optional label, found when the bar was attached with label search on: whether it has
  // one, its text.
  virtual bool HasLabel() const { return false; }
  virtual std::string Label() const { return {}; }
  virtual void SetLabel(std::string_view /*text*/) {}
  // The bar widget's width, as in its template until it is set.
  virtual int Width() const { return 0; }
  virtual void SetWidth(int /*width*/) {}

  // The speed-up button on the bar: bound to the action a click runs and shown or hidden; hidden
  // once the speed-up is bought (ActivateSpeedUp). A click runs the action only while the button is
  // shown and bound.
  virtual void TryInitSpeedUpButton(std::function<void()> onClick, bool show) {
    m_speedUpAction = std::move(onClick);
    m_speedUpShown = show && static_cast<bool>(m_speedUpAction);
  }
  virtual void ActivateSpeedUp() { m_speedUpShown = false; }
  bool SpeedUpButtonShown() const { return m_speedUpShown; }
  void SpeedUpClicked() {
    if (!m_speedUpShown || !m_speedUpAction) return;
    const std::function<void()> action = m_speedUpAction;  // the action may detach the bar
    action();
  }

 private:
  std::function<void()> m_speedUpAction;
  bool m_speedUpShown = false;
};

// What the board asks of the game around it: goals, the level and its banner, sounds, the camera,
// looped effects, dragon homes, the live event's wishing well and the in-world meters. The game
// gives its implementation to the board through the board's context (BoardContext::services); a
// board without one is answered by the defaults below (nothing happens, no home, no well; the
// in-world bars and looped effects are the board's own).
using BoardSystemEventListener = SystemEventManager<SystemEventType>::SystemEventListener;
using BoardSystemEvent = SystemEventManager<SystemEventType>::SystemEvent;

class BoardServices {
 public:
  virtual ~BoardServices() = default;

  // Goals.
  virtual void MatchOnDeadLand(DrawnObject& /*object*/) {}
  virtual void HealLandCell() {}
  virtual void AllLandHealed() {}

  // The level: whether it is in its Playing state; the in-level banner with a localised term; defeat.
  virtual bool IsLevelPlaying() const { return false; }
  virtual void ShowBanner(std::string_view /*localisedTermKey*/) {}
  virtual void Defeated() {}

  // Sound at the camera; sound at a world position, attached to the source object when there is one;
  // camera shake.
  virtual void PlaySound(BoardSoundId /*sound*/) {}
  virtual void PlaySoundAt(BoardSoundId /*sound*/, platform::GameObject* /*source*/,
                           const platform::Vector3& /*position*/) {}
  virtual void ShakeCameraLandKilled() {}
  // The camp's save file ("Level_Home") exists: in-world speed-up buttons show only then.
  virtual bool CampSaveFileExists() const { return false; }

  // Looped effects kept once per key, at a point (the key as it is) or on a scene object (the key is
  // the object's id): by default through the scene's ParticleManager.
  virtual void AddLoopedParticlesAt(std::string_view effect, const platform::Vector3& position, std::string_view key);
  virtual void RemoveLoopedParticles(std::string_view effect, std::string_view key);
  virtual void AddLoopedParticlesTo(std::string_view effect, platform::GameObject& target, std::string_view key);
  virtual void RemoveLoopedParticlesFrom(std::string_view effect, platform::GameObject& target, std::string_view key);

  // Dragon homes: the object with that GUID is a home; the number of homes on the board.
  virtual bool IsDragonHome(std::uint64_t /*guid*/) const { return false; }
  virtual int DragonHomeCount() const { return 0; }

  // The wishing well of an occupant (only in a playable event level whose event has one): whether it
  // would take the item, and throwing the item in (true when it was taken).
  virtual bool CanThrowIntoOccupantsWishingWell(DrawnObject& /*occupant*/, DrawnObject& /*item*/) { return false; }
  virtual bool TryThrowIntoOccupantsWishingWell(DrawnObject& /*occupant*/, DrawnObject& /*item*/) { return false; }

  // Attaches an in-world progress bar made from the template, placed above the followed object (by
  // default a Component_ProgressMeter in the board's in-world interface layer).
  virtual std::unique_ptr<IProgressMeter> AttachProgressMeter(platform::GameObject& follow,
                                                              std::string_view barTemplateName,
                                                              float verticalDisplacement, LabelSearch labelSearch);

  // --- What board objects ask of the game ---

  // The game root exists; it has a current level; that level has finished loading; its simulation
  // is paused; the game is changing scenes or shutting down. Without a game: none of these.
  virtual bool GameExists() const { return false; }
  virtual bool HasCurrentLevel() const { return false; }
  virtual bool CurrentLevelLoadComplete() const { return false; }
  virtual bool IsSimulationPaused() const { return false; }
  virtual bool IsChangingScenes() const { return false; }
  virtual bool IsShuttingDown() const { return false; }

  // Areas of the current level beyond those of MatchGameContext: a challenge, a score-puzzle event
  // level, a playable event level whose event data hides merge points or reduces sell values.
  virtual bool InAChallengeArea() const { return false; }
  virtual bool InAnEventArea_Type2_ScorePuzzle() const { return false; }
  virtual bool EventHidesMergePoints() const { return false; }
  virtual bool EventReducesSellValues() const { return false; }
  // The template that wins the current level (empty: none).
  virtual std::string LevelCompletionPrefabName() const { return {}; }
  // The current level data's random egg reward, or none.
  virtual std::shared_ptr<const MatchObjectDefinition> GetRandomEggRewardDef() const { return nullptr; }

  // One roll of the named loot table: the template name dropped, or none (empty roll). By default the
  // economy's table of that name (LootTableDrop::RollLootTable).
  virtual std::optional<std::string> DropPrefabFromLootTable(std::string_view lootTableName);
  // The dragon shrine keeps the sparks of that death loot table from dropping.
  virtual bool ShrineBlocksSparksFor(std::string_view /*lootTableName*/) const { return false; }
  // Creates the template at the site and the point with the source and lets it swoop to a free cell
  // (by default DrawnObject::CreateAtPointAndSwoopToFreeCell, which falls back to a loot orb).
  virtual void CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                               const platform::Vector2& point, const ItemSource& source);
  // Application setting: LOCKED_CHEST_TIER_CONST x LOCKED_CHEST_APPEARANCE_MULTIPLIER (the settings
  // of the context).
  virtual float MinDragonPowerMultiplierToDropT2ProxyChest(const BoardContext& context) const;

  // The game's action hub (goals, hints, offers, events).
  // By default the action goes to the sink the game installs (BoardActionSink).
  virtual void RegisterGameAction(BoardActionID action, DrawnObject& object, int count);
  // The deferred system-event queue of the game.
  virtual void RaiseSystemEvent(SystemEventType /*type*/, BoxedValue /*data*/) {}
  // Listening to that queue: the listener gets each event of the type on its delivery pass.
  virtual void SubscribeSystemEvent(SystemEventType /*type*/, BoardSystemEventListener /*listener*/) {}
  virtual void UnsubscribeSystemEvent(SystemEventType /*type*/, const BoardSystemEventListener& /*listener*/) {}

  // Creation of an object: the items-discovered menu, the discover analytics event, relics, goals.
  virtual void TryItemDiscovered(DrawnObject& /*object*/) {}
  virtual void SendDiscoverAnalyticsEvent(DrawnObject& /*object*/) {}
  virtual bool IsRelicTemplate(std::string_view /*prefabName*/) const { return false; }
  virtual bool IsArcaneChestTemplate(std::string_view /*prefabName*/) const { return false; }
  virtual void TryToSatisfyRelicFogGoal(std::string_view /*prefabName*/) {}
  virtual void HaveObjects(DrawnObject& /*object*/) {}
  virtual void CheckForLevelCompletion(const std::vector<platform::Handle<DrawnObject>>& /*objects*/) {}
  // Merge points: the floating points text over the object, and the level's points count.
  virtual void ShowMergePointsText(DrawnObject& /*object*/, int /*points*/) {}
  virtual void UpdatePointsCount(int /*delta*/, bool /*isBonusPoints*/) {}
  // Drops a bonus-points pickup from the object (by default the object's own bonus drop).
  virtual void DropBonusPoints(DrawnObject& object);
  // Shows the tome-tip dialog of that id.
  virtual void ShowTomeTipDialog(std::string_view /*dialogId*/) {}

  // The camp's dragon power changed: the offers, attribution, dens and season HUD hear of it in that
  // order; the daily chests and then the daily quests separately (only in the loaded home camp);
  // the goals separately.
  virtual void OnDragonPowerChanged(int /*previous*/, int /*total*/) {}
  virtual void DailyFeaturesDragonPowerChanged(int /*total*/) {}
  virtual void GoalsDragonPowerChanged() {}
  // The game is loading a level; the dragon power in the camp's saved home statistics, when saved.
  virtual bool IsLoadingLevel() const { return false; }
  virtual std::optional<int> SavedCampDragonPower() const { return std::nullopt; }

  // Fly-by shops: any is enabled; the definition is eligible for their offers.
  virtual bool AnyFlyByShopEnabled() const { return false; }
  virtual bool IsFlyByEligible(const MatchObjectDefinition& /*definition*/) const { return false; }
  // Shop state: the starter pack was bought; the timed bundle chest of that lower-cased name was.
  virtual bool DidPurchaseStarterPack() const { return false; }
  virtual bool IsTimedBundleChestPurchased(std::string_view /*lowerCaseName*/) const { return false; }

  // Where an interface element shows in the world; the mean of the screen's width and height in
  // world units. Without an interface: the element's own position, and the main camera's view (1
  // without a camera).
  virtual platform::Vector3 GetWorldPositionOfGUI(platform::GameObject& uiObject) const;
  virtual float ScreenWidthHeightFactorInWorldCoords() const;

  // Presentation: a named animation of the object, stopping its tweens, easing it back to its
  // resting scale (stops its punch tweens first). Without tweens the scale is set at once.
  virtual void PlayObjectAnim(DrawnObject& object, ObjectAnimID anim);
  virtual void StopTweensOn(DrawnObject& object);
  virtual void EaseBackToRestingScale(DrawnObject& object);

  // --- Selection, dragging and dropping ---

  // The camera drops the object it follows.
  virtual void ClearCameraFollowTarget() {}
  // Dust bunnies hide in the object of that GUID.
  virtual bool HasDustBunnies(std::uint64_t /*guid*/) const { return false; }
  // The object info bar shows the selected object, and hears that it was deselected.
  virtual void ShowObjectInfoBar(DrawnObject& /*object*/) {}
  virtual void ObjectInfoBarDeselected() {}
  // Shows the game tip of that name.
  virtual void ShowGameTip(std::string_view /*tipName*/) {}
  // The selected dragon home becomes the focused one.
  virtual void SetFocusedHome(DrawnObject& /*home*/) {}
  // One more drop of a dragged object in the current level's statistics.
  virtual void CountMove() {}
  // The cloud isle feature is switched on.
  virtual bool IsCloudIsleFeatureEnabled() const { return false; }
  // The localised text of a term (without localisation: the term itself).
  virtual std::string LocalisedTerm(std::string_view term) const { return std::string(term); }

  // --- Dead land ---

  // The in-level interface is up: heal meters and immune labels show only then.
  virtual bool InLevelInterfaceExists() const { return false; }
  // A bar of the in-level interface's pool of heal-meter bars (none without the interface), and
  // giving it back to the pool.
  virtual platform::GameObject* TakeHealMeterBar() { return nullptr; }
  virtual void ReturnHealMeterBar(platform::GameObject& /*bar*/) {}
  // The game is in its in-level state (overheal leaves dead land as life particles then).
  virtual bool GameStateIsInLevel() const { return false; }
  // One more tile healed by life particles in the current level's statistics.
  virtual void CountTileHealedByHearts() {}
  // The rising points text of healed land at a point.
  virtual void ShowDeathHealedPointsText(int /*points*/, const platform::Vector3& /*position*/) {}
  // A floating points text at a point (a life particle that found nothing to heal pays its strength).
  virtual void ShowPointsTextAt(int /*points*/, const platform::Vector3& /*position*/) {}
  // The chest analytics event "get" of a gem-locked chest whose dead land was healed.
  virtual void SendGemLockedChestGetEvent(DrawnObject& /*chest*/) {}
  // The engine analytics of the gems paid to finish a construction.
  virtual void SpendGems_SpeedUpBuild(std::int32_t /*gems*/) {}
  // The enemy a life particle may heal by hurting it: the one with the least HP that is not killed
  // and can be killed; none without enemies.
  virtual DrawnObject* EnemyWithLeastLife() { return nullptr; }
  // The random sound of the life particles' hit bundle at a point.
  virtual void PlayLifeParticleHitSound(const platform::Vector3& /*position*/) {}
  // The neighbour healer's sounds on its object: the woosh before the heal, the heal of dead land.
  virtual void PlayNeighborHealerSound(DrawnObject& /*healer*/, bool /*healedDeadLand*/) {}

  // --- Dragon house ---

  // The house's mood points gain or lose the points of an object whose points count.
  virtual void AddMoodPoints(DrawnObject& /*object*/) {}
  virtual void ReduceMoodPoints(DrawnObject& /*object*/) {}
  // The analytics event of a house item moved between rooms.
  virtual void SendMoodPointsChange(std::string_view /*reason*/, std::string_view /*itemId*/,
                                    std::string_view /*previousRoom*/, std::string_view /*currentRoom*/) {}

  // --- Creature use ---

  // Nudges the hue of the object's drawing by that step (a build stroke's tint).
  virtual void NudgeHue(DrawnObject& /*object*/, float /*step*/) {}
};

}  // namespace ashvale
