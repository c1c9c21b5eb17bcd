#pragma once

#include "platform/engine/SerialEvent.h"

namespace ashvale {

// What the level migration of the live-event beacon tells the beacon missions, which listen here
// without depending on the migration itself.
struct BeaconMigrationEvents {
  // Raised after a migration changed the saved level (the beacon missions read their file again).
  static inline platform::SerialEvent<> OnMigrate;
  // Raised after a run that only marked the migration done: the beacon missions take the flag, so
  // that their next save keeps it.
  static inline platform::SerialEvent<> OnMarkedMigrated;
};

}  // namespace ashvale
