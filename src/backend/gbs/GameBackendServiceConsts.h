/*
 * Groups compile-time strings only: preference keys, context keys, adapter names and GameSparks
 * field names.
 */
#pragma once

namespace ashvale {

// The names the game-backend service and its authentication and common modules share.
struct GameBackendServiceConsts {
  static constexpr const char* SdkVersion = "4.0.1";
  // The preference look-ups pass these keys by their exact text, so changing one makes values
  // saved under the former key read as absent.
  static constexpr const char* LocalDBGamesparksPlayerId = "gamesparksPlayerID";
  static constexpr const char* LocalDBDeviceId = "gamesparksDeviceID";
  static constexpr const char* LocalDBGamesparksPlayerAlreadyMappedWithNimbrelUser =
      "gamesparksNimbrelMappingSucceeded";

  struct Context {
    static constexpr const char* Name = "ctx/gamebackend";
    static constexpr const char* KeyUsedAdapter = "gameBackendAdapter";
    static constexpr const char* KeyEnabledModules = "enabledModules";
  };
  // Compared case-sensitively with the configured name: "GameSparks" would not match "Gamesparks",
  // and the availability question would throw.
  struct Adapter {
    static constexpr const char* Mock = "Mock";
    static constexpr const char* GameSparks = "Gamesparks";
  };
  struct GameSparksEvent {
    static constexpr const char* NimbrelIdAttr = "nimbrelUserID";
    static constexpr const char* NewUserAttr = "newUser";
    static constexpr const char* PlayerIdKey = "userId";
    static constexpr const char* NewUserKey = "newPlayer";
  };
};

}  // namespace ashvale
