#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "core/FeatureBeaconType.h"
#include "features/beacons/BeaconUpgradeRules.h"
#include "services/experiments/BasicCampExperimentData.h"

namespace ashvale {

class BeaconMissionManager;

// What the paid and granted beacon flows ask of the game. The beacons' load module installs the
// game's side; a test gives its own. An empty member has the default named.
struct BeaconGrantServices {
  std::function<std::int32_t()> campDragonPower;  // default 0
  // Records of that many new objects of the template (item source custom "beacon_mission"); none
  // when the template is not a known definition. Default: none.
  std::function<std::optional<std::vector<SaveData_DrawnObject>>(const std::string& templateName, std::int32_t count)>
      makeRecords;
  std::function<bool()> inAHomeArea;  // default false
  // The orb of the records dropped on the camp board, with its effects; the mission reward's orb
  // is also followed by the camera and sounds. Default: nothing.
  std::function<void(std::vector<SaveData_DrawnObject> records, const std::string& label, FeatureBeaconType type,
                     bool missionReward)>
      dropOrb;
  // The orb of the records as a save record in the camp's bring-home rewards. Default: nothing.
  std::function<void(std::vector<SaveData_DrawnObject> records, const std::string& label, FeatureBeaconType type)>
      bringHome;
  std::function<bool(std::int32_t gems)> canAffordGems;  // default false
  std::function<bool(std::int32_t gems)> chargeGems;     // spend type SKIP_BEACON_MISSION; default false
  std::function<void()> notEnoughGems;                   // default nothing
  std::function<std::string(std::string_view term)> localise;  // default: the term itself
  // The live event's rewards after an upgrade: whether the player file must be saved. Default false.
  std::function<bool()> saveCurrentEventRewards;
  std::function<void()> savePlayerData;  // default nothing
};

// The beacon missions' paid and granted steps: the claim of a finished mission, the level upgrade
// and the skip for gems. Each change is saved once, the player file and "BeaconMission" together.
class BeaconMissionGrants {
 public:
  // Test kill points: after the charge, once the skip's save has ended, after the reward is made and
  // once the claim's save has ended.
  static constexpr std::string_view kSkipChargedKillPoint = "beacon_skip.charged";
  static constexpr std::string_view kSkipSavedKillPoint = "beacon_skip.saved";
  static constexpr std::string_view kClaimGrantedKillPoint = "beacon_claim.granted";
  static constexpr std::string_view kClaimSavedKillPoint = "beacon_claim.saved";
  static constexpr const char* kMissionOrbLabel = "Dialogs/Beacon_Mission_OrbLabel";
  static constexpr const char* kRewardLabel = "Dialogs/Beacons_Reward_Label";
  static constexpr const char* kItemSource = "beacon_mission";

  static void InstallServices(BeaconGrantServices services);
  static const BeaconGrantServices& Services();

  enum class Outcome { Done, Refused, NotEnoughGems };

  // The claim of the beacon's current mission: the capped reward as an orb, the claim counter, the
  // next mission and the level's count (missions past the level's need are not counted).
  static Outcome GiveMissionReward(BeaconMissionManager& missions, FeatureBeaconType type,
                                   const FeatureBeaconExperiment& data);
  // The next level when both thresholds are met, with the level's reward as an orb.
  static Outcome Upgrade(BeaconMissionManager& missions, FeatureBeaconType type, const FeatureBeaconExperiment& data);
  // The skip for the mission's SkipPrice gems: a new mission replaces the current one.
  static Outcome Skip(BeaconMissionManager& missions, FeatureBeaconType type, const FeatureBeaconExperiment& data);

  static BeaconLevelFigures FiguresOf(BeaconMissionManager& missions, FeatureBeaconType type,
                                      const FeatureBeaconExperiment& data);
};

}  // namespace ashvale
