#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// App-level checks shared across the game.
class QVUtils {
 public:
  // What GenerateRandomPlayerName draws from.
  struct PlayerNameSources {
    // A random integer from min to max, both included: the game's shared generator.
    std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;
    // The localised text of a term key such as "DragonName/Name_12".
    std::function<std::string(const std::string& term)> localize;
  };

  // Compares two dotted version numbers of two to four parts, part by part: negative when A is
  // older, 0 when equal, positive when A is newer; a missing part counts below 0 (1.2 < 1.2.0). An
  // empty text stands for runningVersion. A text that is not such a number is reported through
  // ErrorReporting and gives none (not comparable), so a bad remote value never stops its reader.
  static std::optional<int> CompareAppVersions(std::string_view versionNumberA, std::string_view versionNumberB,
                                               std::string_view runningVersion);
  // As above with the running app's version (the engine's application version).
  static std::optional<int> CompareAppVersions(std::string_view versionNumberA, std::string_view versionNumberB);

  // The localised dragon name number 0..277 without double quotes, followed by 8 random lower-case
  // hex digits, cut to its first 20 characters.
  static std::string GenerateRandomPlayerName(const PlayerNameSources& sources);

  static std::string GetPlatform() { return "android"; }
  // The first dotted number ("12.1", "5.15.0") in the operating-system description; empty when none.
  static std::string GetOSVersion(std::string_view operatingSystem);
  // The same for the running device (the engine's operating-system description).
  static std::string GetOSVersion();
  // True when the network is reachable through the carrier's data network or a local network.
  static bool HasInternetConnection();
};

}  // namespace ashvale
