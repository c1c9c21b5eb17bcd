#pragma once

#include <optional>
#include <string>

#include "backend/gbs/GameBackendServiceConsts.h"

namespace ashvale {

class IGameSparksSender;
class IPersistencyService;

// The look-ups the game-backend service and its modules share.
class GameBackendServiceUtils {
 public:
  static constexpr const char* kContextName = GameBackendServiceConsts::Context::Name;
  static constexpr const char* kKeyUsedAdapter = GameBackendServiceConsts::Context::KeyUsedAdapter;
  static constexpr const char* kKeyEnabledModules = GameBackendServiceConsts::Context::KeyEnabledModules;
  static constexpr const char* kAdapterGameSparks = GameBackendServiceConsts::Adapter::GameSparks;
  static constexpr const char* kAdapterMock = GameBackendServiceConsts::Adapter::Mock;

  // "gameBackendAdapter" of the context when it is text; none otherwise.
  static std::optional<std::string> ConfiguredAdapterType();
  // The preference store of the service locator; null (with an error line) when there is none.
  static IPersistencyService* GetLocalDBProvider();
  // "gamesparksDeviceID" and "gamesparksPlayerID" of the store; none when absent or without a store.
  static std::optional<std::string> GetStoredDeviceId(IPersistencyService* store);
  static std::optional<std::string> GetGameSparksDeviceAuthPlayerId(IPersistencyService* store);
  // The in-house user id from the user service; none (with an error line) when there is none.
  static std::optional<std::string> GetNimbrelUserId();
  // By the configured adapter: "Gamesparks" asks the client (none: false), "Mock" is true, any other
  // name raises GameBackendServiceException.
  static bool IsAvailable(const IGameSparksSender* client);
  static bool IsAuthenticated(const IGameSparksSender* client);
};

}  // namespace ashvale
