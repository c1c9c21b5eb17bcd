#include "backend/gbs/GameBackendServiceUtils.h"

#include <exception>
#include <stdexcept>

#include "app/Context.h"
#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "net/Logger.h"

namespace ashvale {

std::optional<std::string> GameBackendServiceUtils::ConfiguredAdapterType() {
  if (const std::string* type = Context::GetInstance().GetDataAs<std::string>(kContextName, kKeyUsedAdapter))
    return *type;
  return std::nullopt;
}

std::optional<std::string> GameBackendServiceUtils::GetNimbrelUserId() {
  try {
    ServiceLocator& locator = ServiceLocator::Instance();
    if (!locator.HasService<IUserService>()) throw std::runtime_error("no user service");
    return locator.GetService<IUserService>().GetUserId();
  } catch (const std::exception& error) {
    Logger::Factory::Create("ashvale.GameBackendServiceUtils")
        .Error("Could not get the Nimbrel User Id from the UserService. {0}", std::string(error.what()));
    return std::nullopt;
  }
}

}  // namespace ashvale
