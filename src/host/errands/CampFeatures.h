#pragma once

#include "host/errands/CampErrand.h"

// The probes of the camp's features, one file each.
namespace ashvale::host {

CampFeatureOffer RoyalPassProbe();      // claims a finished quest's reward on the royal pass screen
CampFeatureOffer DailyStreakProbe();    // taps the plinth and collects the day's reward
CampFeatureOffer TreasureTowerProbe();  // plays the tower's free run floor by floor, leaves with its rewards
CampFeatureOffer BeaconMissionProbe();  // claims a finished beacon mission
CampFeatureOffer DragonMissionProbe();  // sends a dragon on a mission, claims one that is back
CampFeatureOffer VavuQuestProbe();      // delivers the merchant's quest when the camp holds its objects
CampFeatureOffer DensProbe();           // opens the dens
CampFeatureOffer DenChestProbe();       // opens the den chest when in a den
CampFeatureOffer ArcadiaProbe();        // enters Arcadia from its beacon and taps its orbs
CampFeatureOffer ShrineWishProbe();     // makes a wish at the dragon shrine when it has wishes
CampFeatureOffer DailyChestProbe();     // opens the daily chest
CampFeatureOffer CRMOfferProbe();       // reads a CRM offer and closes it

}  // namespace ashvale::host
