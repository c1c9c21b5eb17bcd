#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"

namespace ashvale {

struct BoardRegistries;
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
  // Several creatures may use an object at once: the user is added while the object is available.
  static bool TryReserveForGeneralUse(DrawnObject& object, Monster& user);

  // Harvest, in order: the object has harvest loot and is available; for an autonomous harvest, dead
  // land is on the board when its kind needs it and it is not barred from autonomous harvests in
  // home and event areas; a harvest slot is free; no harvest time-out runs; an exhaustible harvest
  // has charges left, and an autonomous dragon finds fewer harvesters than charges.
  static bool Harvest_IsAvailable(const DrawnObject& object, AutonomyLevelID autonomy);
  // Fewer harvesters than the kind allows, or, for a player-directed harvest, an autonomous
  // harvester that may be displaced.
  static bool HarvestSlotsAvailable(const DrawnObject& object, AutonomyLevelID autonomy);
  // A free slot, or for a player-directed dragon the slot of the first autonomous harvester that can
  // be interrupted (it is set idle), then general use; a reservation that fails leaves no trace.
  static bool TryReserveForHarvest(DrawnObject& object, Monster& dragon, AutonomyLevelID autonomy);
  // Frees the dragon's slot and its use of the object.
  static void ReleaseFromHarvestReservation(DrawnObject& object, const Monster& dragon);
  // Harvests the object once: announces HarvestFrom, makes one object of its harvest loot at the
  // object (sourced as a harvest of the object's original kind), starts the harvest time-out when
  // the kind has one and uses up one charge (the last one harvests the object away). None when the
  // loot gives nothing or its template cannot be made.
  static DrawnObject* Harvest(DrawnObject& object);

  // Building: the object is a build site that is not done and is available; several dragons may
  // build one site.
  static bool Build_IsAvailable(const DrawnObject& object);
  static bool TryReserveForBuild(DrawnObject& object, Monster& user);
  static void ReleaseFromUse(DrawnObject& object, const Monster& user);
  static bool BuildingAvailableForWork(BoardRegistries& registries);
  // The build sites in random order: the first that can be reserved starts the dragon's build.
  static bool TryReserveABuildTarget(Monster& dragon, AutonomyLevelID autonomy);

  // Work on an object: it is available and carries a work counter (WorkableOn). A work target is
  // not reserved.
  static bool WorkOnIsAvailable(const DrawnObject& object);
  // A working dragon's progress of one frame on the object's work counter.
  static void AddWorkProgress(DrawnObject& object, float progress);
  // Dragon-breakable and available, harvestable, or buildable.
  static bool HasActionsAvailable(const DrawnObject& object, AutonomyLevelID autonomy);
  static bool HasUsers(const DrawnObject& object);
  static std::vector<Monster*> Harvesters(const DrawnObject& object);

  // Forgets every reservation (the scene changes).
  static void SceneChangeCleanup();
};

}  // namespace ashvale
