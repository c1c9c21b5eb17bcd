/*
 * Gathers the probes declared in the header into one ordered table.
 */
#include "host/errands/CampFeatures.h"

namespace ashvale::host {

const std::vector<CampFeatureProbe>& CampFeatureProbes() {
  // Built once, on the first call, so the returned reference stays valid; a new probe must be
  // added here to be offered.
  static const std::vector<CampFeatureProbe> probes = {
      &RoyalPassProbe,     &DailyStreakProbe, &BeaconMissionProbe, &DragonMissionProbe,
      &TreasureTowerProbe, &VavuQuestProbe,   &DensProbe,          &DenChestProbe,
      &ArcadiaProbe,       &ShrineWishProbe,  &DailyChestProbe,    &CRMOfferProbe,
  };
  return probes;
}

}  // namespace ashvale::host
