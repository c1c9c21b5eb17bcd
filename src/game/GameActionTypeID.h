#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// The kinds of board actions announced through the game-action hub; goal kinds use the same
// values. The goal sheet names them by member name ("FogUnloked" is spelled so).
enum class GameActionTypeID : std::int32_t {
  None = 0,
  Create = 1,
  Match = 2,
  Match5Plus = 3,
  Activate = 4,
  DieFromTimeout = 5,
  HealLandCell = 6,
  HarvestFrom = 7,
  DropDragonOn = 8,
  HealDeadLandWithMatch = 9,
  MatchOnDeadLand = 10,
  KillZomblins = 11,
  DestroyFromNoHP = 12,
  HaveHealedLand = 13,
  HealAllLand = 14,
  Have = 15,
  Score = 16,
  DragonPower = 17,
  PremiumLand = 18,
  CloudDungeon = 19,
  PremiumLand2 = 20,
  PremiumLand3 = 21,
  Match5Groups = 22,
  MatchCombo = 23,
  Build = 24,
  Select = 25,
  DupeJarOpened = 26,
  FogUnloked = 27,
  Debug = 28,
  ActivateWishingWell = 29,
  Match3 = 30,
  MoodPoints = 31,
  ArcanePower = 32,
  RelicDiscovery = 33,
};

// The member name ("Match3"); the number as text for a value outside the enum.
std::string ToString(GameActionTypeID id);

}  // namespace ashvale
