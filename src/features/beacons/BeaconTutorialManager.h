#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "core/ContextSlot.h"
#include "core/FeatureBeaconType.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "game/tips/table/GameTipTypeID.h"
#include "platform/engine/Routine.h"
#include "ui/widgets/HelpArrowTypeID.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class BeaconMissionManager;
class Logger;

// What the beacon tutorial asks of the game. Empty members have the defaults named.
struct BeaconTutorialServices {
  std::function<bool(std::string_view key)> getFlag;  // default: the preference store, false
  std::function<void(std::string_view key)> setFlag;  // default: the preference store, saved at once
  std::function<void(HelpArrowTypeID)> enableArrow;   // default BouncingArrow::Enable
  std::function<void(HelpArrowTypeID)> disableArrow;  // default BouncingArrow::Disable
  std::function<void(GameTipTypeID)> showTip;         // default TomeTipManager::ShowGameTip
  // Defaults: the beacons' manager, its record of the type and the camp's dragon power as the
  // beacons' services give them.
  std::function<BeaconMissionManager&()> missions;
  std::function<const FeatureBeaconExperiment*(FeatureBeaconType)> beaconData;
  std::function<std::int32_t()> campDragonPower;
  // The camera: a cinematic zoom (transition seconds, zoom), a swoop to a world point and the end of
  // the cinematic after a delay, keeping its zoom. Defaults: the cinematic controller and camera.
  std::function<void(float transitionTime, float zoom)> startCinematicZoom;
  std::function<void(float x, float y)> swoopTo;
  std::function<void(float delay)> endCinematicKeepingZoom;
};

// Teaches the beacon loop in three steps, each once per player: the intro after the main event
// unlocks, the first completed mission (claim it) and the first possible upgrade. A step frames the
// beacon, shows its tip and points the beacon's help arrow until the mission screens finish it. The
// progress is six preferences shared by every beacon type. One manager per game context
// (ContextSlot). Main thread only.
class BeaconTutorialManager {
 public:
  static constexpr std::string_view DB_UNLOCK_STARTED_FLAG_KEY = "BeaconMainUnlockTutorialStarted";
  static constexpr std::string_view DB_REWARD_STARTED_FLAG_KEY = "BeaconClaimRewardTutorialStarted";
  static constexpr std::string_view DB_UPGRADE_STARTED_FLAG_KEY = "BeaconUpgradeTutorialStarted";
  static constexpr std::string_view DB_UNLOCK_FINISHED_FLAG_KEY = "BeaconMainUnlockTutorialFinished";
  static constexpr std::string_view DB_REWARD_FINISHED_FLAG_KEY = "BeaconClaimTutorialFinished";
  static constexpr std::string_view DB_UPGRADE_FINISHED_FLAG_KEY = "BeaconUpgradeTutorialFinished";
  static constexpr float kFrameZoom = 8.0f;
  static constexpr float kFrameZoomSeconds = 1.0f;
  static constexpr float kFrameEndDelay = 1.5f;
  static constexpr float kFrameBelow = 2.0f;
  static constexpr float kTipDelay = 2.0f;
  static constexpr float kCheckPeriod = 1.0f;

  // The manager of the game context in use, else the process one (made at the first use with the
  // default services).
  static BeaconTutorialManager& Instance() { return ContextSlot<BeaconTutorialManager>::Current(); }
  // The manager in use takes these services; empty members take their defaults.
  static void InstallServices(BeaconTutorialServices services);

  BeaconTutorialManager() : BeaconTutorialManager(BeaconTutorialServices{}) {}
  explicit BeaconTutorialManager(BeaconTutorialServices services);
  void Init();

  void UpdateBeaconArrow(FeatureBeaconType beaconType);
  void UpdateRewardArrow(platform::GameObject* arrow);
  void UpdateUpgradeArrow(platform::GameObject* arrow);
  void UpdateTeaserArrow(platform::GameObject* arrow);
  void SetUnlockTutorialFinished(FeatureBeaconType beaconType);
  void SetRewardTutorialFinished(FeatureBeaconType beaconType);
  void SetUpgradeTutorialFinished(FeatureBeaconType beaconType);

  // Waiting routines, run on the beacon's component.
  platform::Routine PlayBeaconIntroTutorial(FeatureBeaconType beaconType);
  platform::Routine WaitForRewardTutorial(FeatureBeaconType beaconType);
  platform::Routine WaitForUpgradeTutorial(FeatureBeaconType beaconType);

  bool CheckIfUpgradeReady(FeatureBeaconType beaconType);
  void FrameBeaconForTutorial(FeatureBeaconType beaconType);

  static const std::map<FeatureBeaconType, HelpArrowTypeID>& TutorialArrowLookup() { return tutorialArrowLookup; }

 private:
  static Logger& Log();
  bool Flag(std::string_view key) const { return m_services.getFlag(key); }
  bool Running(std::string_view started, std::string_view finished) const { return Flag(started) && !Flag(finished); }

  static inline std::map<FeatureBeaconType, HelpArrowTypeID> tutorialArrowLookup;
  BeaconTutorialServices m_services;
};

}  // namespace ashvale
