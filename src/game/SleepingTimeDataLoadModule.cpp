/*
 * Loads the sleeping-time table within the call and returns an already resolved promise.
 */
#include "game/SleepingTimeDataLoadModule.h"

#include "game/creatures/SleepingTimeData.h"

namespace ashvale {

platform::Promise SleepingTimeDataLoadModule::ProtectedRun() {
  SleepingTimeData::LoadData();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
