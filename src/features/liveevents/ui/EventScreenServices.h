#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
// events (the beacons, the shop, the dens). The host makes one set from the beacons' answers and
// hands it to the templates the live events register; each screen keeps the set it was made with,
// and a test makes its own. A member left empty answers as a game without it:
// - beaconData: no beacon data (the dialogs fall back to the reward description);
// - beaconProgress: level 0, no missions done in the level;
// - missionsLoaded: false;
// - showBeaconUpgrade: nothing opens;
// - updateTeaserArrow: the arrow is hidden;
// - hasArcadiaRewardForIndex: the realm's answer (QVEventArcadiaRewards), no tier without the realm;
// - inDen: the den service's den (through the event manager's den id);
// - toggleDensPanel: nothing opens (the game's answers open the dens UI);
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

  // The set of the members given (an empty one answers as described above).
  static std::shared_ptr<const EventScreenServices> Make(EventScreenServices given = {});
  // What a screen made without a set answers: an error line on each call naming what it asked, no
  // beacon data, nothing opened.
  static const EventScreenServices& Unset();

  // The answers, or the defaults above.
  std::optional<FeatureBeaconExperiment> BeaconData(FeatureBeaconType type) const;
  BeaconLevelProgress BeaconProgress(FeatureBeaconType type) const;
  bool MissionsLoaded() const;
  void ShowBeaconUpgrade(FeatureBeaconType type, const FeatureBeaconExperiment& data, PopupAdditionMode mode) const;
  void UpdateTeaserArrow(platform::GameObject* arrow) const;
  bool HasArcadiaRewardForIndex(std::int32_t index) const;
  bool InDen() const;
  void ToggleDensPanel() const;
  void OpenEggShop() const;
  void OpenStorePage() const;
  // The number of levels of the beacon's data (0 without data or levels).
  std::int32_t BeaconLevelCount(FeatureBeaconType type) const;
};

// The set a screen was made with.
using EventScreens = std::shared_ptr<const EventScreenServices>;

inline const EventScreenServices& ServicesOf(const EventScreens& screens) {
  return screens ? *screens : EventScreenServices::Unset();
}

}  // namespace ashvale
