/*
 * Asks the service locator whether a service is registered before fetching it, because GetService
 * raises when there is none; callers get a null pointer or an empty id instead of an exception.
 */
#include "app/RegisteredServices.h"

#include "app/IAuthenticationService.h"
#include "app/IPurchaseLimitService.h"
#include "app/ServiceLocator.h"

namespace ashvale {

IPurchaseLimitService* RegisteredPurchaseLimitService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPurchaseLimitService>() ? &locator.GetService<IPurchaseLimitService>() : nullptr;
}

std::string SignedInPlayerId() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IAuthenticationService>() ? locator.GetService<IAuthenticationService>().PlayerId()
                                                      : std::string();
}

}  // namespace ashvale
