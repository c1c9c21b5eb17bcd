#pragma once

#include <cstdint>

namespace ashvale {

// Where a loot orb comes from (LootOrb::LootOrbSource); saved by number with the orb's record.
enum class LootOrbSourceID : std::int32_t {
  Unknown = 0,
  Player = 1,
  LevelReward = 2,
  DailyLoginBonus = 3,
  OnTapInteraction = 4,
  EventReward = 5,
  EventOffer = 6,
  SeasonBeacon = 7,
  CampEventBeacon = 8,
  GrindingEventBeacon = 9,
  DragonHouseBeacon = 10,
  DragonMissionsBeacon = 11,
  FriendGift = 12,
  VictoryChest = 13,
  RoyalPass = 14,
  IAP = 15,
  Debug = 16,
  CRM = 17,
  Shop = 18,
  FlyByShops = 19,
  StarQuest = 20,
  BunnyMayhem = 21,
  DragonMission = 22,
  DenChest = 23,
  CloudIsle = 24,
  Arcadia = 25,
  TreasureTower = 26,
  StarQuestMigration = 27,
  LevelUpReward = 28,
  FertileFieldsFogChestReward = 29,
  FertileFieldsSplit = 30,
  FertileFieldsRewards = 31,
  ArcadiaPortal = 32,
};

}  // namespace ashvale
