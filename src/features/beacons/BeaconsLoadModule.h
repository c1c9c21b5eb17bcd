#pragma once

#include <cstdint>
#include <vector>

#include "features/liveevents/ui/EventScreenServices.h"
#include "game/PlayedBoard.h"
#include "game/experiments/BasicCampExperimentData.h"

namespace platform {
class Engine;
}

namespace ashvale {

class BoardSite;
class GameContext;
class FeatureBeacon;

// The beacons' start-up: gives the process's BeaconMissionManager and the beacons the game's side
// (the camp's dragon power), installs the game's beacon hooks (camp loaded, beacon tapped, reload
// from a cloud save), marks the camp's beacon records dirty on every experiment update, and makes
// the live events read the beacons' levels. The dragon power and the reward records are the board's
// it is given.
class BeaconsLoadModule {
 public:
  static void Install(PlayedBoard board);
  // What the event screens ask of the beacons: their data, levels and missions, the den, the teaser
  // arrow and the upgrade dialog.
  static EventScreenServices EventScreenAnswers();
  // Gives the root's context the beacons' hooks: camp loaded, beacon tapped, reload from a cloud save
  // and the root's experiment updates (run by the root as it is built).
  static void Install(GameContext& context);
  // The event beacons' board templates and the beacon dialogs (handing in objects of the board given).
  static void RegisterTemplates(platform::Engine& engine, PlayedBoard board);

  // The camp has loaded and counted its objects (a frame after the load, once the objects its map
  // made have taken their cells): the beacon missions are made (reading "BeaconMission" and
  // listening to board actions), then each record, in order, becomes a beacon object unless the
  // camp's live dragon power is below its visibility threshold or its template has no definition
  // ("Missing Prefab"). Answers the beacons bound (objects whose template carries no beacon are
  // placed only).
  static std::vector<FeatureBeacon*> PlaceBeacons(const BoardSite& site,
                                                  const std::vector<FeatureBeaconExperiment>& records,
                                                  std::int32_t liveDragonPower);
};

}  // namespace ashvale
