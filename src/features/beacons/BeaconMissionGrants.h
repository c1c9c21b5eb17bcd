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
#include "game/experiments/BasicCampExperimentData.h"
#include "save/records/SaveData_Currency.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class BeaconMissionManager;

// What the paid and granted beacon flows ask of the game, one set per game context. The beacons' load
// module installs the game's side; a test owns its own set. An empty member has the default named.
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
  // The same with spend type COMPLETE_LIVE_EVENT_BEACON_MISSION; default false.
  std::function<bool(std::int32_t gems)> chargeGemsToComplete;
  std::function<void()> notEnoughGems;                   // default nothing
  // A rewarded video of the place can be shown for that gem value (default false); playing one
  // calls onSuccess only after a watched video and answers whether one was shown (default false).
  std::function<bool(W2EFeature feature, std::int32_t gems)> w2eAvailable;
  std::function<bool(W2EFeature feature, std::int32_t gems, std::function<void()> onSuccess)> playW2E;
  std::function<std::string(std::string_view term)> localise;  // default: the term itself
  // The live event's rewards after an upgrade: whether the player file must be saved. Default false.
  std::function<bool()> saveCurrentEventRewards;
  std::function<void()> savePlayerData;  // default nothing
  // The beacon tutorial's flags of a beacon type and its arrows (an arrow may be absent). Default:
  // nothing (the tutorial fills them).
  std::function<void(FeatureBeaconType type)> setRewardTutorialFinished;
  std::function<void(FeatureBeaconType type)> setUpgradeTutorialFinished;
  std::function<void(FeatureBeaconType type)> setUnlockTutorialFinished;
  std::function<void(platform::GameObject* arrow)> updateClaimArrow;
  std::function<void(platform::GameObject* arrow)> updateUpgradeArrow;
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
  // The same for the finish for gems and the hurried discard.
  static constexpr std::string_view kFinishChargedKillPoint = "beacon_finish.charged";
  static constexpr std::string_view kFinishSavedKillPoint = "beacon_finish.saved";
  static constexpr std::string_view kHurryChargedKillPoint = "beacon_hurry.charged";
  static constexpr std::string_view kHurrySavedKillPoint = "beacon_hurry.saved";
  static constexpr const char* kMissionOrbLabel = "Dialogs/Beacon_Mission_OrbLabel";
  static constexpr const char* kRewardLabel = "Dialogs/Beacons_Reward_Label";
  static constexpr const char* kItemSource = "beacon_mission";

  static void InstallServices(BeaconGrantServices services);
  static const BeaconGrantServices& Services();

  enum class Outcome { Done, Refused, NotEnoughGems };
  // How a discard chosen with a wait went through: a watched video, gems, or the wait itself.
  enum class DiscardSource { W2e = 0, Gems = 1, Waited = 2 };

  // Where the dialogs' claims differ: whether an unfinished mission may be granted (the finish for
  // gems of the event dialog), the beacon type whose loot-orb source the orb takes (None: the
  // beacon's own), a "completed" event before the grant too, the kill point once it is saved.
  struct RewardGrantOptions {
    bool requireComplete = true;
    FeatureBeaconType orbSource = FeatureBeaconType::None;
    bool completedEventBefore = false;
    std::string_view savedKillPoint = kClaimSavedKillPoint;
    bool setsRewardTutorial = true;
  };
  // How the finish for gems grants: the mission marked complete first, or granted as it stands.
  enum class FinishStyle { MarkComplete, GrantAsItStands };

  // The claim of the beacon's current mission: the capped reward as an orb, the claim counter, the
  // next mission and the level's count (missions past the level's need are not counted).
  static Outcome GiveMissionReward(BeaconMissionManager& missions, FeatureBeaconType type,
                                   const FeatureBeaconExperiment& data);
  static Outcome GiveMissionReward(BeaconMissionManager& missions, FeatureBeaconType type,
                                   const FeatureBeaconExperiment& data, const RewardGrantOptions& options);
  // The current mission finished at once for its complete price: the charge and the claim are
  // saved in one set with the player file. A finished mission is refused ("mission completed").
  static Outcome CompleteForGems(BeaconMissionManager& missions, FeatureBeaconType type,
                                 const FeatureBeaconExperiment& data, FinishStyle style,
                                 RewardGrantOptions options);
  // The daily skip chosen: the mission stays current until the discard is processed after the wait.
  static void ChooseDiscard(BeaconMissionManager& missions, FeatureBeaconType type, const FeatureBeaconExperiment& data);
  // The wait hurried for the hurry price (spend type SKIP_BEACON_MISSION), saved with the discard.
  static Outcome HurryDiscard(BeaconMissionManager& missions, FeatureBeaconType type,
                              const FeatureBeaconExperiment& data);
  // The same for a price fixed earlier (the one a panel showed).
  static Outcome HurryDiscard(BeaconMissionManager& missions, FeatureBeaconType type,
                              const FeatureBeaconExperiment& data, std::int32_t price);
  // The discard goes through: the twelve-hour lock starts, the mission is dropped (the next
  // GetMission draws a new one), the skip is no longer pending.
  static void ProcessDiscard(BeaconMissionManager& missions, FeatureBeaconType type, const FeatureBeaconExperiment& data,
                             DiscardSource source);
  static std::int32_t HurryPrice(const BeaconMissionManager& missions);
  // Where the dialogs' upgrades differ: the UI event's screen, whether the funnel event names the
  // level's reward, the beacon type whose loot-orb source the orb takes (None: the beacon's own).
  struct UpgradeOptions {
    const char* uiScreen = "BeaconUI";
    bool funnelReward = true;
    FeatureBeaconType orbSource = FeatureBeaconType::None;
    bool setsUpgradeTutorial = true;  // before the checks; the event dialog sets it itself after
  };
  // The next level when both thresholds are met, with the level's reward as an orb.
  static Outcome Upgrade(BeaconMissionManager& missions, FeatureBeaconType type, const FeatureBeaconExperiment& data);
  static Outcome Upgrade(BeaconMissionManager& missions, FeatureBeaconType type, const FeatureBeaconExperiment& data,
                         const UpgradeOptions& options);
  // The skip for the mission's SkipPrice gems: a new mission replaces the current one.
  static Outcome Skip(BeaconMissionManager& missions, FeatureBeaconType type, const FeatureBeaconExperiment& data);

  static BeaconLevelFigures FiguresOf(BeaconMissionManager& missions, FeatureBeaconType type,
                                      const FeatureBeaconExperiment& data);
};

}  // namespace ashvale
