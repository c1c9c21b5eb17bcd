#pragma once

#include "game/ArcadiaHooks.h"
#include "game/BoutiqueHooks.h"
#include "game/CloudIsleHooks.h"
#include "game/DailyChestsHooks.h"
#include "game/DailyPassFeatureHooks.h"
#include "game/DailyQuestHooks.h"
#include "game/DailyStreakHooks.h"
#include "game/DeepLinkHooks.h"
#include "game/DenChestHooks.h"
#include "game/DragonMissionsHooks.h"
#include "game/DragonShrineHooks.h"
#include "game/FeatureBeaconHooks.h"
#include "game/FlyByShopsHooks.h"
#include "game/FriendCampHooks.h"
#include "game/RoyalPassHooks.h"
#include "game/LiveEventHooks.h"
#include "game/SeasonalOffersHooks.h"
#include "game/TreasureTowerHooks.h"
#include "game/WishingWellHooks.h"
#include "game/WorldMapHooks.h"

namespace ashvale {

// What the game's root and its parts ask of the features above the game, one set per feature. The
// root's game context holds them; each feature fills its own set from its Install(GameContext&),
// which the root runs when it builds its context. A set left empty answers as a game without the
// feature; the live events' set starts with its defaults. Main thread only.
struct GameFeatureHooks {
  CloudIsleHooks cloudIsle;
  FlyByShopsHooks flyByShops;
  SeasonalOffersHooks seasonalOffers;
  BoutiqueHooks boutique;
  FeatureBeaconHooks beacons;
  WorldMapHooks worldMap;
  FriendCampHooks friendCamp;
  DragonMissionsHooks dragonMissions;
  ArcadiaHooks arcadia;
  DailyStreakHooks dailyStreak;
  DragonShrineHooks dragonShrine;
  DailyChestsHooks dailyChests;
  DailyPassFeatureHooks dailyPass;
  RoyalPassHooks royalPass;
  DailyQuestHooks dailyQuest;
  TreasureTowerHooks treasureTower;
  LiveEventHooks liveEvents = LiveEventHooks::Defaults();
  WishingWellHooks wishingWell;
  DenChestHooks denChest;
  DeepLinkHooks deepLink;
};

}  // namespace ashvale
