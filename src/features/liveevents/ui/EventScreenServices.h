#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/FeatureBeaconType.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "save/records/SaveData_BeaconMission.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// What the event entry, beacon, portal and reward dialogs ask of the features above the live
// events (the beacons, the shop, the dens). Filled once at start-up by the beacons' install and
// by tests. A member left empty answers as a game without it:
// - beaconData: no beacon data (the dialogs fall back to the reward description);
// - beaconProgress: level 0, no missions done in the level;
// - missionsLoaded: false;
// - showBeaconUpgrade: nothing opens;
// - updateTeaserArrow: the arrow is hidden;
// - hasArcadiaRewardForIndex: no tier's reward waits in Arcadia;
// - inDen: the den service's den (through the event manager's den id);
// - toggleDensPanel: nothing opens (there is no dens panel yet);
// - openEggShop: the shop opens on its egg tab through UberShop;
// - openStorePage: the build's store page link opens.
struct EventScreenServices {
  std::function<std::optional<FeatureBeaconExperiment>(FeatureBeaconType)> beaconData;
  std::function<BeaconLevelProgress(FeatureBeaconType)> beaconProgress;
  std::function<bool()> missionsLoaded;
  std::function<void(FeatureBeaconType, const FeatureBeaconExperiment&, PopupAdditionMode)> showBeaconUpgrade;
  std::function<void(platform::GameObject& arrow)> updateTeaserArrow;
  std::function<bool(std::int32_t index)> hasArcadiaRewardForIndex;
  std::function<bool()> inDen;
  std::function<void()> toggleDensPanel;
  std::function<void()> openEggShop;
  std::function<void()> openStorePage;

  static void Install(EventScreenServices services);
  static const EventScreenServices& Current();
  static void Reset();

  // The installed answers, or the defaults above.
  static std::optional<FeatureBeaconExperiment> BeaconData(FeatureBeaconType type);
  static BeaconLevelProgress BeaconProgress(FeatureBeaconType type);
  static bool MissionsLoaded();
  static void ShowBeaconUpgrade(FeatureBeaconType type, const FeatureBeaconExperiment& data, PopupAdditionMode mode);
  static void UpdateTeaserArrow(platform::GameObject* arrow);
  static bool HasArcadiaRewardForIndex(std::int32_t index);
  static bool InDen();
  static void ToggleDensPanel();
  static void OpenEggShop();
  static void OpenStorePage();
  // The number of levels of the beacon's data (0 without data or levels).
  static std::int32_t BeaconLevelCount(FeatureBeaconType type);
};

}  // namespace ashvale
