#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardServices.h"
#include "board/data/SaveData_Monster.h"
#include "core/Timer.h"
#include "core/UberDictionary.h"
#include "game/creatures/Being.h"
#include "game/creatures/MonsterServices.h"
#include "game/creatures/MonsterStateID.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class Component_MonsterHome;
class DragonIntent;
class MonsterDefinition;

// A dragon on the board: a being made from a dragon definition, with a per-frame state machine over
// its states and, once it has stood idle long enough, a choice of what to do next (attack, go home,
// build, harvest, wander). The player directs it too: dropped on an object, sent by a double tap.
// In home areas every action costs one unit of work capacity.
//
// The class keeps the registry of the current level's dragons (statics, emptied at a scene change):
// every initialised dragon, those on the board, and the builders by speed. The dragon's visual is a
// separate template loaded asynchronously after the dragon is enabled; until it is there the base
// template's silhouette shows.
class Monster : public Being {
 public:
  // --- Tuning ---
  static inline bool Cheat_AllAutonomyOn = true;
  static constexpr float k_chanceOfDragonGreeting = 0.3f;
  static constexpr std::string_view k_dragonNameBaseLocKey = "DragonName/Name_";
  static constexpr std::int32_t k_maxDragonNameIndex = 279;
  static constexpr float k_userDirectedMoveSpeedMultiplier = 5.0f;
  static constexpr float k_ultrafastSpeedMultiplier = 15.0f;
  static constexpr float k_wanderChanceIfOverDeadTiles = 0.2f;
  static constexpr float k_relaxChanceWhenBoardTooFullOfMonsters = 0.33f;
  static constexpr float k_buildChanceForNonBuilder = 0.3f;
  static constexpr float k_idleTimeMin = 2.5f;
  static constexpr float k_idleTimeMax = 5.5f;
  static constexpr float k_idleTimeJustHarvestedMin = 0.5f;
  static constexpr float k_idleTimeJustHarvestedMax = 1.5f;
  static constexpr float k_hideSilhouetteOnVisibleDurationInS = 0.5f;
  static constexpr float k_workOnStepSeconds = 0.5f;
  static constexpr std::int32_t k_maxActiveMonstersWithAutonomy = 15;
  static constexpr std::int32_t k_maxActiveMonstersWithoutAutonomy = 3;
  static constexpr std::string_view k_harvestMeterTemplate = "NGUI_InWorld_ProgressMeter_Harvest";
  static constexpr std::string_view k_infoNeedMoreSpace = "Script/Info_NeedMoreSpace";
  static constexpr std::string_view k_infoTooTired = "Script/Info_TooTired";
  static constexpr std::string_view k_infoNoDragonsAvailable = "Script/Info_NoDragonsAvailable";
  static constexpr std::string_view k_invalidAssetException = "InvalidAssetState";
  static constexpr std::string_view k_invalidAssetMessage = "Monster visual asset is in invalid state";
  static constexpr std::string_view k_invalidAssetLog = "Invalid monster visual asset=";

  // --- The registry (the current level's dragons) ---
  static std::vector<platform::Handle<Monster>>& Monsters();
  static std::vector<platform::Handle<Monster>>& ActiveMonsters();
  static std::map<std::uint64_t, platform::Handle<Monster>>& PlaceholderActiveMonsters();
  static std::vector<platform::Handle<Monster>>& BestBuilders();
  // While a level loads: dragon guid -> guid of the home it was asleep (relaxing) in; filled by the
  // homes, consumed by the restore.
  static UberDictionary<std::uint64_t, std::uint64_t>& LoadingSleeperToHomeGuidMap();
  static UberDictionary<std::uint64_t, std::uint64_t>& LoadingRelaxerToHomeGuidMap();

  // The harvester caps: the global variable's base (written by the global-variables load, 0 until
  // then) and the slots the player earned on top (saved with the player record).
  static inline std::int32_t s_baseNumConcurrentHarvesters = 0;
  static inline std::int32_t s_earnedAdditionalConcurrentHarvesters = 0;
  static inline bool s_playedUserDirectedFeedbackThisFrame = false;

  static std::int32_t NumMonsters();
  static std::int32_t ActiveValidMonsterCount();
  // The board's cap on active dragons follows the camp autonomy its creature services report.
  static std::int32_t MaxActiveMonsters(const MonsterServices& services);
  static bool IsBoardOverActiveMonsterLimit(const MonsterServices& services);
  static bool IsBoardAtOrOverActiveMonsterLimit(const MonsterServices& services);
  static std::int32_t MonsterSlotsLeftBeforeCap(const MonsterServices& services);
  static bool CanExitOnToBoard(const MonsterServices& services);
  static bool AllMonstersAlseep(const BoardRegistries& registries);
  static std::int32_t NumConcurrentHarvestersAllowed();
  static std::int32_t CountNumInState(MonsterStateID state);
  static void AddMonster(Monster& monster);
  static void RemoveMonster(Monster& monster);
  static void AddActiveMonster(Monster& monster);
  static void RemoveActiveMonster(Monster& monster);
  // Empties the registry and sets the camp's dragon power to 0 (the scene changes).
  static void Monster_SceneChangeCleanup(BoardRegistries& registries);
  // Every dragon stops what it can stop (before a save).
  static void Save_TryForceAllMonstersToIdle();

  // --- Fields ---
  MonsterStateID MonsterState = MonsterStateID::Idle;
  std::string FirstName;
  std::int32_t m_workCapacityLeft = 0;
  std::int32_t m_workCapacityInitial = 0;
  std::string m_homeLevelID;
  std::string m_currentLevelID;
  DragonIntent& UserCampIntent() { return *m_userCampIntent; }
  const DragonIntent& UserCampIntent() const { return *m_userCampIntent; }

  Monster();
  ~Monster() override;

  bool IsMonster() const override { return true; }
  Monster* AsMonster() const override { return const_cast<Monster*>(this); }
  // The definition as a dragon definition; none for any other definition.
  const MonsterDefinition* MonsterDef() const;
  bool IsDragon() const;
  DrawnObject* EnemyTarget() const;

  // --- Registry queries of one dragon ---
  bool IsActive() const;
  bool HasAHome() const { return !m_homeLevelID.empty(); }
  bool IsHome() const;
  bool AwayFromHome() const;
  bool Summoned() const { return AwayFromHome(); }
  // On its way into a home or inside one.
  bool InAHome() const { return MonsterState == MonsterStateID::Sleep || MonsterState == MonsterStateID::Relax; }
  // Shows or hides the dragon and adds it to (removes it from) the board's active dragons.
  void SetActiveState(bool active);
  void InitLevelIDs();

  // --- Behaviour ---
  void SetToIdle() override;
  void SetToWander() override;
  float GetWanderSpeed() const override;
  void CarryAndDrop(DrawnObject& carryObject) override;
  void JustDroppedCarryItem(DrawnObject& carryItem, bool wasForcedByPlayerInteraction) override;
  bool SetToIdleIfInterruptible(bool allowForceDropOfItem);
  void StopHarvesting();
  void StopBuilding();
  void StopWorkingOn();
  void StopAttacking();
  void ChooseAnAutonomousAction();
  void PickFillerAction();
  std::vector<DrawnObject*> GetPotentialEnemyTargets() const;
  static DrawnObject* GetClosestEnemy(const Monster& from, const std::vector<DrawnObject*>& list);
  bool CanAutonomouslyAttack(const DrawnObject& target) const;
  void InitiateAttackOn(DrawnObject& enemy);
  bool TryFindHarvestTarget();
  bool TryFindHarvestTarget_FromList(const std::vector<platform::Handle<DrawnObject>>& list);
  // The candidates in random order, shuffled in lists the dragon keeps for the next choice.
  bool TryFindHarvestTarget_Shuffled(const std::vector<platform::Handle<DrawnObject>>& list);
  void FinishHarvest();
  void UpdateHarvestProgressMeter();
  static bool HarvesterCapHit();
  static bool HarvesterCapForHomeStartHit();
  void ForceSleep();
  eSleepRelaxRequestResponse TrySendToRelax();
  void DEBUG_TrySendToSleep();
  void ExitedHome(bool setToWander, DrawnObject* homeObject);
  void TravelOffGrid();
  void SetToOnDragonMission();
  void ReturnFromDragonMission();
  AMonsterSleepBehaviourHandler& MonsterSleepBehaviourHandler();

  // --- Homes ---
  // The home the dragon is inside, or none.
  Component_MonsterHome* HomeCurrentlyInside() const;
  // The caller holds the home (a handle of it is made where its type is known).
  void SetHomeCurrentlyInside(platform::Handle<Component_MonsterHome> home);
  // Sends the dragon to the home object: its action target, state Sleep or Relax, en route and
  // autonomous; it walks there by itself.
  void SetHomeAsTarget(DrawnObject& home, HomeEnterReasonID reason);
  // The dragon is inside the home object now, asleep or relaxing there.
  void SetInsideHome(DrawnObject& home, HomeEnterReasonID reason);
  float HarvestSecondsLeft() const { return m_harvestSecondsLeft; }

  // --- Player orders and work capacity ---
  void DroppedOnPotentialActionObject(DrawnObject* potentialTarget, ShowFeedback showFeedback) override;
  bool UpdateDragTargetFeedback(DrawnObject* dropTarget) override;
  void InitiatePlayerDirectedAttackOn(DrawnObject& target);
  void InitiateBuildOnReservedObject(DrawnObject& target, AutonomyLevelID autonomyLevel);
  void InitiateHarvestOnReservedObject(DrawnObject& target, AutonomyLevelID autonomyLevel);
  void InitiateWorkOnObject(DrawnObject& target, AutonomyLevelID autonomyLevel);
  void PlayUserDirectedFeedback(DrawnObject& target);
  static void TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& target);
  static Monster* FindAvailableDragon();
  static void SendAllAvailableToWorkOn(DrawnObject& target);
  static bool TrySendAttackerToTarget(DrawnObject& target);
  static void TrySendAllAttackersToTarget(DrawnObject& enemy);
  void Select() override;
  void Deselect() override;
  std::string GetDescriptionForInfoBar() const override;
  bool HasWorkCapacityAvailable() const;
  void TryUseAWorkCapacity();
  void RefreshWorkCapacity(std::int32_t bonusEnergy);
  static std::int32_t GetTotalWorkCapacity();
  static std::int32_t GetTotalRemainingWorkCapacity();
  void InsertInBestBuildersList();
  static Monster* GetMostEligibleBuilder();
  bool IsFreeToBuild() const;
  bool CanInterruptToBuild() const;
  static void SetBestDragons(std::string& bestDragon1, std::string& bestDragon2, std::string& bestDragon3);
  static Monster* GetAndRemoveBestDragonFrom(std::vector<Monster*>& pool);
  static std::vector<Monster*> GetLowestEnergyDragons(std::size_t count);
  bool TryClaimForMatch(const DrawnObject* requesterToIgnore) override;
  bool CanMergeMonster() const override;
  bool IsMergeableFromDragonBookUI() const;
  void TryEjectFromHome(bool ignoreBoardLimit);

  // --- Life cycle, visual and save ---
  void MainInitialization() override;
  void DestroyDrawnObject(DeathReasonID deathReason) override;
  using DrawnObject::DestroyDrawnObject;
  bool IsSilhouette() const override { return m_visual.Get() == nullptr; }
  platform::GameObject* DragonVisualRoot() const { return m_visual.Get(); }
  platform::GameObject* DragonSilhouetteRoot() const { return m_silhouette.Get(); }
  const std::optional<std::string>& VisualBundleName() const { return m_visualBundleName; }
  void ForceEnableSilhouette();
  void TryLoadVisualAsync();
  // Creates the visual; for an icon, tells the icon's holder (its placeholder-swapped call) or
  // dresses the visual for the icon container.
  void InstantiateVisualAsset();
  void InitVisualAsNGUIIcon(platform::GameObject& visual);
  void UnloadVisual();
  void ReleaseVisualBundle();
  static std::string GetDragonBasePrefabNameFor(const MatchObjectDefinition* definition);
  SaveData_Monster GetMonsterSaveDataObject() const;
  void InitMonsterFromSaveData(const SaveData_Monster& data);
  void InitCreatureFromSaveData(const QVSyncObject& creatureData) override;
  std::optional<QVSyncObject> GetCreatureSaveData() const override;
  bool ShouldSaveToLevelFile() const override;
  // The dragon was restored from a save record (its saved capacity and name are its own).
  bool LoadedFromMonsterSave() const { return m_loadedFromMonsterSave; }
  std::string GetUniqueName() const;
  void LogAdhoc(std::string_view message) const;
  void LogVerbose(std::string_view message) const;
  // One of the dragons among the objects, at random; none for no list, an empty one or one without
  // dragons.
  static Monster* GetRandomMonsterFromList(const std::vector<DrawnObject*>* list);
  // The stars earned in the camp (its home statistics, from the creature services), 0 without them.
  static std::int32_t TryGetCampTotalStars(const MonsterServices& services);

  // The build animation's per-leg report: every second leg plays the build effect on the target.
  void TweenBuildOnUpdateCallback(std::string_view animationName);
  std::int32_t BuildEffectsPlayed() const { return m_buildEffectsPlayed; }
  void ResetBuildEffectThrottle() { m_tweenBuildVFXThrottle = 0; }
  // The harvest turn's per-leg report: the 1st, 3rd, 5th ... leg plays the harvest effect on the
  // target.
  void TweenRotateByOnCompleteCallback(std::string_view animationName);
  std::int32_t HarvestEffectsPlayed() const { return m_harvestEffectsPlayed; }

 protected:
  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void MonsterUpdate();
  void Update_Idle();
  void Update_Attack();
  void Update_Harvest();
  void Update_Build();
  void Update_WorkOn();
  void Update_SleepOrRelax(HomeEnterReasonID reason);
  float UserDirectedSpeed(float speed) const;
  float WalkSpeed() const;
  void JustBorn();
  void TryShowGreeting();
  void TryAddExtraActionsOnBeingHatched();
  void InitLocalMonsterDataFromDefinition();
  void FindTemporaryHomeObject();
  void RestoreSleepingOrRelaxing();
  platform::Routine HideSilhouetteBriefly();
  platform::Routine LoadVisual();
  float FrameSeconds() const;

  std::unique_ptr<DragonIntent> m_userCampIntent;
  Timer m_monsterStateDelay{1.0f};
  Timer m_workOnTimer{k_workOnStepSeconds};
  float m_harvestSecondsLeft = 0.0f;
  std::shared_ptr<AMonsterSleepBehaviourHandler> m_sleepBehaviour;
  platform::Handle<Component_MonsterHome> m_homeCurrentlyInside;
  std::unique_ptr<IProgressMeter> m_harvestMeter;
  platform::Handle<platform::GameObject> m_silhouette;
  platform::Handle<platform::GameObject> m_visual;
  std::optional<std::string> m_visualBundleName;
  bool m_loadingVisual = false;
  bool m_loadedFromMonsterSave = false;
  std::int32_t m_tweenBuildVFXThrottle = 0;
  std::int32_t m_buildEffectsPlayed = 0;
  std::int32_t m_tweenRotateThrottle = 0;
  std::int32_t m_harvestEffectsPlayed = 0;
  std::vector<platform::Handle<DrawnObject>> m_shuffleScratch;
  std::vector<platform::Handle<DrawnObject>> m_shuffled;
};

}  // namespace ashvale
