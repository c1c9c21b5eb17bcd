#pragma once

#include <optional>
#include <string>

namespace ashvale {

// The named accessors of the device identifiers. Each asks the personal-data access service
// registered in the service locator; none when no such service is registered or the identifier
// has no text value.
class DataAccessLinks {
 public:
  static constexpr const char* DeviceIdKey = "device-id";
  static constexpr const char* PlatformAdvertisingIdKey = "platform-advertising-id";
  static constexpr const char* PlatformVendorIdKey = "platform-vendor-id";
  // What a caller puts in place of an identifier it may not read.
  static constexpr const char* DefaultId = "00000000-0000-0000-0000-000000000000";

  std::string DefaultDeviceId = DefaultId;
  std::string DefaultPlatformAdvertisingId = DefaultId;
  std::string DefaultPlatformVendorId = DefaultId;

  std::optional<std::string> DeviceId() const;
  std::optional<std::string> PlatformAdvertisingId() const;
  std::optional<std::string> PlatformVendorId() const;

 private:
  static std::optional<std::string> Read(const char* key);
};

}  // namespace ashvale
