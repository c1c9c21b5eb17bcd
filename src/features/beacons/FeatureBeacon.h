#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FeatureBeaconType.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"

namespace platform {
class GameObject;
class UILabel;
}  // namespace platform

namespace ashvale {

class BeaconMissionManager;
class Component_ProgressMeter;
class DrawnObject;

// What a beacon asks of the game while it stands in the camp, one set per game context. The beacons'
// load module fills it at start-up; a test owns its own set. An empty member has the default named.
struct FeatureBeaconServices {
  std::function<std::int32_t()> campDragonPower;      // default 0
  std::function<BeaconMissionManager&()> missions;    // default BeaconMissionManager::Instance
  std::function<bool()> simulationPausedOrCinematic;  // default: the game's pause or a camera cinematic
  std::function<bool()> cameraFollowsTarget;          // default: the camera manager follows a target
  std::function<bool()> inLevelUIExists;              // default: the in-level UI handler exists
  std::function<std::string(std::string_view term)> localise;  // default ScriptLocalization::Get
  // Banner of the unlock celebration, on the popup queue (default PopupFactory::ShowVictoryAnimation).
  std::function<void(const std::string& text)> showVictory;
};

// The board object's component through which a meta feature is unlocked, watched and entered: binds
// the beacon's record, stands locked (with a dragon-power bar, checked every second) until the camp's
// dragon power reaches the threshold, plays the unlock celebration, then refreshes its level look
// once a second from the beacon missions. Each feature derives its own beacon.
class FeatureBeacon : public platform::Component {
 public:
  static constexpr std::string_view k_progressBarTemplate = "NGUI_InWorld_ProgressMeter_DenUnlock";

  static void InstallServices(FeatureBeaconServices services);
  static const FeatureBeaconServices& Services();

  static FeatureBeaconType FeatureBeaconTypeFromPrefab(std::string_view templateName);
  static bool IsFeatureBeaconTypeFromPrefabNameValid(std::string_view templateName);

  // The looks and effects set on the beacon's template; every one may be absent.
  platform::Handle<platform::GameObject> _lockedParent;
  platform::Handle<platform::GameObject> _unlockedParent;
  std::vector<platform::Handle<platform::GameObject>> _levelObjects;
  platform::Handle<platform::GameObject> _indicator;
  platform::Handle<platform::GameObject> _upgradeVFX;
  std::vector<platform::Handle<platform::GameObject>> _featureLiveVFX;
  platform::Handle<platform::GameObject> _levelBadge;
  platform::Handle<platform::UILabel> _levelValue;

  virtual void SetData(const FeatureBeaconExperiment& data);
  virtual bool IsFeatureUnlocked();
  virtual bool IsFeatureLive() { return false; }
  virtual std::int32_t FeatureDPThreshold();
  virtual void ShowLocked();
  virtual void ShowUnlocked();
  virtual void PlayUnlockAnimation();
  virtual std::string UnlockString() = 0;
  virtual void OnTap() = 0;
  virtual void OnUnlock() = 0;
  virtual void OnUnlockAnimationCompleted() {}
  virtual void OnUpgradeStart() {}
  virtual void OnUpgradeEnd() {}

  // Needs a bound record.
  FeatureBeaconType GetBeaconType() const;
  const std::optional<FeatureBeaconExperiment>& BeaconData() const { return _beaconData; }
  void AddDrawnObjectReference(FeatureBeacon& beacon);
  void RemoveDrawnObjectReference(FeatureBeaconType type);
  void DestroyProgressMeter();
  Component_ProgressMeter* ProgressMeter() const { return _progressMeter.Get(); }
  // The beacon level the status routine showed last; -1 before its first pass.
  std::int32_t CurrentLevel() const { return _currentLevel; }

  platform::Routine CheckUnlockProgress();
  platform::Routine UpdateStatus();
  platform::Routine MatchCreated_CelebrateSpecialObject(std::string victoryTextKey, float zoomAmount,
                                                        std::function<void()> beaconReplaceAction,
                                                        std::function<void()> endOfSequenceAction);

 protected:
  FeatureBeacon() : Component(platform::Ticks::None) {}
  explicit FeatureBeacon(platform::Ticks ticks) : Component(ticks) {}
  void OnDestroy() override;
  DrawnObject* Drawn() const;
  std::int32_t CampDragonPower() const;
  // Keeps the record and makes ShowUnlocked the celebration's unlock action (the first step of
  // SetData, for a beacon that places itself).
  void BindData(const FeatureBeaconExperiment& data);
  // The level the status routine takes as shown: a beacon that sets its saved level itself sets this
  // too, so no level-up celebration plays for it.
  void SetShownLevel(std::int32_t level) { _currentLevel = level; }
  bool UnlockCelebrationRunning() const { return _unlockingRoutine.IsRunning(); }

 private:
  platform::Routine LevelUpCelebration();

  platform::RoutineHandle _unlockingRoutine;
  platform::Handle<Component_ProgressMeter> _progressMeter;
  platform::Handle<platform::UILabel> _progressLabel;
  std::optional<FeatureBeaconExperiment> _beaconData;
  std::function<void()> ShowBeaconUnlockAction;
  platform::RoutineHandle m_statusRoutine;
  std::int32_t _currentLevel = -1;
};

// The beacons that stand in the current camp, one per type.
class FeatureBeaconReference {
 public:
  static inline platform::SerialEvent<FeatureBeaconType> OnFeatureBeaconAdded;

  // Replaces or adds the type's entry, then tells the listeners.
  static void Add(FeatureBeaconType type, FeatureBeacon& beacon);
  static void Remove(FeatureBeaconType type);
  static bool Get(std::string_view templateName, FeatureBeacon*& beacon);
  static std::vector<FeatureBeacon*> GetAll();
  static void Clear();

 private:
  static std::map<FeatureBeaconType, platform::Handle<FeatureBeacon>>& FeatureBeacons();
};

}  // namespace ashvale
