/*
 * Carries one player's social details as a plain value, and a list of such values. Strings and the
 * vector come in by value and are moved into place, so temporaries are not copied.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// A player of the older backend's friend feature as a plain record, and a list of them.
struct QVSocialPlayer {
  std::string PlayerID;
  std::string PlayerTag;
  std::string PlayerName;
  std::string CampName;
  std::string ProfilePictureURL;
  std::int32_t DragonPower = 0;
  std::int32_t DragonsDiscovered = 0;
  std::int32_t Score = 0;
  std::int32_t StarCount = 0;
  std::string BestLevelID;
  bool IsOwnProfile = false;

  // Declared because the constructor below suppresses the implicit one; gives empty strings, zeros
  // and false.
  QVSocialPlayer() = default;
  // Neighbouring arguments share a type, so swapping score and starCount would still compile; keep
  // to the field order.
  QVSocialPlayer(std::string playerID, std::string playerTag, std::string playerName, std::string campName,
                 std::string profilePictureURL, std::int32_t dragonPower, std::int32_t dragonsDiscovered,
                 std::int32_t score, std::int32_t starCount, std::string bestLevelID, bool isOwnProfile)
      : PlayerID(std::move(playerID)),
        PlayerTag(std::move(playerTag)),
        PlayerName(std::move(playerName)),
        CampName(std::move(campName)),
        ProfilePictureURL(std::move(profilePictureURL)),
        DragonPower(dragonPower),
        DragonsDiscovered(dragonsDiscovered),
        Score(score),
        StarCount(starCount),
        BestLevelID(std::move(bestLevelID)),
        IsOwnProfile(isOwnProfile) {}
};

struct QVSocialPlayerList {
  // Explicit, so a bare vector never turns into a list unnoticed.
  explicit QVSocialPlayerList(std::vector<QVSocialPlayer> playerList) : PlayerList(std::move(playerList)) {}

  std::vector<QVSocialPlayer> PlayerList;
};

}  // namespace ashvale
