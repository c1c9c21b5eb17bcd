#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class Monster;
enum class AutonomyLevelID : std::int32_t;

// The board objects dragons work on, seen from the dragons: which object can be harvested or built
// now, the reservations that keep two dragons off one object (per object: the dragons harvesting it
// and the users of a build site), and the harvest itself. Reservations are held by object GUID for
// the current scene; a dragon or object that is gone drops out of them on the next look.
class MonsterWorkTargets {
 public:
  // Match state Idle and no dead land on it.
  static bool AvailableForGeneralUse(const DrawnObject& object);

  // Harvest: the object has harvest loot, is available, stands on dead land when its kind asks for
  // it, is not barred from autonomous harvests in a home area, has charges left and a free harvester
  // slot (a player-directed harvest may take the slot of an autonomous harvester).
  static bool Harvest_IsAvailable(const DrawnObject& object, AutonomyLevelID autonomy);
  static bool TryReserveForHarvest(DrawnObject& object, Monster& dragon, AutonomyLevelID autonomy);
  static void ReleaseFromHarvestReservation(DrawnObject& object, const Monster& dragon);
  // Harvests the object once: announces HarvestFrom, makes one object of its harvest loot at the
  // object and uses up one charge (the last one harvests the object away). None when the loot gives
  // nothing or its template cannot be made.
  static DrawnObject* Harvest(DrawnObject& object);

  // Building: the object is a build site that is not done and is available; one builder at a time.
  static bool Build_IsAvailable(const DrawnObject& object);
  static bool TryReserveForBuild(DrawnObject& object, Monster& user);
  static void ReleaseFromUse(DrawnObject& object, const Monster& user);
  static bool BuildingAvailableForWork();
  // The build sites in random order: the first that can be reserved starts the dragon's build.
  static bool TryReserveABuildTarget(Monster& dragon, AutonomyLevelID autonomy);

  // Work on a workable object: no object offers work in this build.
  static bool WorkOnIsAvailable(const DrawnObject& object);
  // Dragon-breakable and available, harvestable, or buildable.
  static bool HasActionsAvailable(const DrawnObject& object, AutonomyLevelID autonomy);
  static bool HasUsers(const DrawnObject& object);
  static std::vector<Monster*> Harvesters(const DrawnObject& object);

  // Forgets every reservation (the scene changes).
  static void SceneChangeCleanup();
};

}  // namespace ashvale
