/*
 * Resolves the configured adapter name, the preference store, the stored ids and the user id
 * through the process-wide Context and ServiceLocator, giving an empty result when one is missing.
 * The availability and sign-in questions differ: both go through one helper that reads the adapter
 * name afresh on each call and throws for a name it does not know. The module host's two accessors
 * are defined here as well and fall back to the same look-ups.
 */
#include "backend/gbs/GameBackendServiceUtils.h"

#include <exception>
#include <stdexcept>

#include "app/Context.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "backend/gbs/GameBackendModuleHost.h"
#include "backend/gbs/GameBackendServiceException.h"
#include "backend/gbs/GameSparksSender.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() { return Logger::Factory::Create("ashvale.GameBackendServiceUtils"); }

// The adapter name for the availability and sign-in questions; another name is a configuration
// that has no answer to them.
bool AskClient(const IGameSparksSender* client, bool (IGameSparksSender::*flag)() const, const char* method) {
  const std::optional<std::string> type = GameBackendServiceUtils::ConfiguredAdapterType();
  // The member pointer selects which flag to ask, so both questions share this branch and its null
  // test.
  if (type && *type == GameBackendServiceConsts::Adapter::GameSparks) return client && (client->*flag)();
  if (type && *type == GameBackendServiceConsts::Adapter::Mock) return true;
  // An unset name ends here too and leaves a gap in the text; a configured "Foo" asked through
  // IsAvailable gives "... 'GameBackendServiceUtils.IsAvailable' method for the Foo adapter."
  throw GameBackendServiceException(std::string("You should implement the 'GameBackendServiceUtils.") + method +
                                    "' method for the " + type.value_or("") + " adapter.");
}

}  // namespace

// A function set on the host wins even when it returns none; the user service is asked only when
// no function is set.
std::optional<std::string> GameBackendModuleHost::NimbrelUserId() const {
  return nimbrelUserId ? nimbrelUserId() : GameBackendServiceUtils::GetNimbrelUserId();
}

// As with the user id, a null from the host's own function is final and does not lead to the
// service locator.
IPersistencyService* GameBackendModuleHost::Preferences() const {
  return preferences ? preferences() : GameBackendServiceUtils::GetLocalDBProvider();
}

std::optional<std::string> GameBackendServiceUtils::ConfiguredAdapterType() {
  if (const std::string* type = Context::GetInstance().GetDataAs<std::string>(kContextName, kKeyUsedAdapter))
    return *type;
  return std::nullopt;
}

IPersistencyService* GameBackendServiceUtils::GetLocalDBProvider() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IPersistencyService>()) {
    Log().Error("Could not get local database provider. {0}", std::string("no preference store is registered"));
    return nullptr;
  }
  return &locator.GetService<IPersistencyService>();
}

std::optional<std::string> GameBackendServiceUtils::GetStoredDeviceId(IPersistencyService* store) {
  if (!store) {
    Log().Debug("Could not get the store device Id; because local DB Provider is null.");
    return std::nullopt;
  }
  // The key is tested first because GetString's default is also an empty text: a stored "" comes
  // back as a present, empty id, while a missing key gives none.
  if (!store->HasKey(GameBackendServiceConsts::LocalDBDeviceId)) return std::nullopt;
  return store->GetString(GameBackendServiceConsts::LocalDBDeviceId, "");
}

std::optional<std::string> GameBackendServiceUtils::GetGameSparksDeviceAuthPlayerId(IPersistencyService* store) {
  if (!store) {
    Log().Debug("Could not get GameSparks Device Auth Player Id; because local DB Provider is null.");
    return std::nullopt;
  }
  if (!store->HasKey(GameBackendServiceConsts::LocalDBGamesparksPlayerId)) return std::nullopt;
  return store->GetString(GameBackendServiceConsts::LocalDBGamesparksPlayerId, "");
}

std::optional<std::string> GameBackendServiceUtils::GetNimbrelUserId() {
  try {
    ServiceLocator& locator = ServiceLocator::Instance();
    // Thrown inside the try so that a missing service takes the same log-and-none path as a
    // std::exception raised by GetUserId.
    if (!locator.HasService<IUserService>()) throw std::runtime_error("no user service");
    return locator.GetService<IUserService>().GetUserId();
  } catch (const std::exception& error) {
    Log().Error("Could not get the Nimbrel User Id from the UserService. {0}", std::string(error.what()));
    return std::nullopt;
  }
}

bool GameBackendServiceUtils::IsAvailable(const IGameSparksSender* client) {
  return AskClient(client, &IGameSparksSender::IsAvailable, "IsAvailable");
}

bool GameBackendServiceUtils::IsAuthenticated(const IGameSparksSender* client) {
  return AskClient(client, &IGameSparksSender::IsAuthenticated, "IsAuthenticated");
}

}  // namespace ashvale
