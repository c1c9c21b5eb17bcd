#include "features/dragon_house/DragonHouseFeature.h"

#include "features/dragon_house/DragonHouseBeacon.h"
#include "features/dragon_house/Modal_DragonHouseEntry.h"

namespace ashvale {

void DragonHouseFeature::RegisterTemplates(platform::Engine& engine) {
  RegisterDragonHouseBeaconTemplates(engine);
  RegisterDragonHouseEntryTemplate(engine);
}

}  // namespace ashvale
