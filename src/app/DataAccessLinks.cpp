/*
 * Looks identifiers up by key in a service found through the locator. Nothing is cached, so a
 * service registered later is used from the next call on.
 */
#include "app/DataAccessLinks.h"

#include "app/INMBRPersonalDataAccessService.h"
#include "app/ServiceLocator.h"

namespace ashvale {

std::optional<std::string> DataAccessLinks::Read(const char* key) {
  ServiceLocator& locator = ServiceLocator::Instance();
  // Checked before GetService, so that callers get none while no service is registered.
  if (!locator.HasService<INMBRPersonalDataAccessService>()) return std::nullopt;
  return locator.GetService<INMBRPersonalDataAccessService>().GetData(key);
}

std::optional<std::string> DataAccessLinks::DeviceId() const {
  return Read(DeviceIdKey);
}

std::optional<std::string> DataAccessLinks::PlatformAdvertisingId() const {
  return Read(PlatformAdvertisingIdKey);
}

std::optional<std::string> DataAccessLinks::PlatformVendorId() const {
  return Read(PlatformVendorIdKey);
}

}  // namespace ashvale
