#pragma once

namespace ashvale {

// Sets the dust bunnies of a level up once it has been built, above the dragon house and the bunny
// handlers: in the dragon house, and in the camp while a bunny mayhem runs, the area's bunny record
// becomes the current one and the area's handler and the spawner are made and started. Main thread
// only.
class DustBunnySetup {
 public:
  // The house sets its bunnies up; the camp does while a mayhem runs; other levels have none.
  static void OnLevelLoaded();
  // The house: its record, its handler, the spawner started, then the mood points announced.
  static void InitInHouse();
  // The camp during a mayhem: its record, its handler and the spawner started.
  static void InitInCamp();
};

}  // namespace ashvale
