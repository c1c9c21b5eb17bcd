#pragma once

#include <functional>
#include <string>

#include "core/FeatureBeaconType.h"

namespace ashvale {

// The live events' start-up, run once by the host before the game loads: gives the event manager
// the game's side (camp dragon power, user id, payer and days since the first session, the player
// file's save, the competition seam), installs the game's live-event hooks (the events' load step,
// the fetches of the data load, camp and world-map loads, the reload after a cloud install, the
// current event and its fetch status, the resume fetch), the player file's live-event part and the
// event level the save engine and the map reader ask for; the event dialogs' gating, the item
// overrides and the event-level rules the board asks for.
class LiveEventsInstall {
 public:
  // How the event's level is entered: the world map's level entry, given by the host.
  using EnterLevel = std::function<bool(const std::string& levelId)>;
  // Whether the beacon data of a type has levels (the beacons, above the live events, answer it).
  using BeaconHasLevels = std::function<bool(FeatureBeaconType)>;
  static void Install(EnterLevel enterLevel, BeaconHasLevels beaconHasLevels = nullptr);
};

}  // namespace ashvale
