#pragma once

#include <optional>
#include <string>

namespace ashvale {

// The constants of the game-backend service and the look-ups its modules share.
class GameBackendServiceUtils {
 public:
  static constexpr const char* kContextName = "ctx/gamebackend";
  static constexpr const char* kKeyUsedAdapter = "gameBackendAdapter";
  static constexpr const char* kKeyEnabledModules = "enabledModules";
  static constexpr const char* kAdapterGameSparks = "Gamesparks";
  static constexpr const char* kAdapterMock = "Mock";

  // "gameBackendAdapter" of the context when it is text; none otherwise.
  static std::optional<std::string> ConfiguredAdapterType();
  // The in-house user id from the user service; none (with an error line) when there is none.
  static std::optional<std::string> GetNimbrelUserId();
};

}  // namespace ashvale
