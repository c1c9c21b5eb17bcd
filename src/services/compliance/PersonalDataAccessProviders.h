#pragma once

#include <optional>
#include <string>

#include "app/INMBRPersonalDataAccessService.h"

namespace ashvale {

class Logger;

// The device id: the Android id given by the maker's utility class. None (with a Fatal line) when
// the call fails.
class DeviceIdAccessProvider final : public IPersonalDataAccessProvider {
 public:
  DeviceIdAccessProvider();
  std::string Key() const override { return DataAccessLinks::DeviceIdKey; }
  bool HasInitializer() const override { return false; }
  void Initialize(const PersonalDataInitializeCallback& callback) override;
  std::optional<std::string> Data() override;
  AccessAuthorizationResult IsAccessAuthorized() const override { return {true, {}}; }

 private:
  Logger& m_logger;
};

// The platform advertising id: this platform gives none, so it is the empty text.
class PlatformAdvertisingIdAccessProvider final : public IPersonalDataAccessProvider {
 public:
  PlatformAdvertisingIdAccessProvider();
  std::string Key() const override { return DataAccessLinks::PlatformAdvertisingIdKey; }
  bool HasInitializer() const override { return false; }
  void Initialize(const PersonalDataInitializeCallback& callback) override;
  std::optional<std::string> Data() override { return std::string(); }
  AccessAuthorizationResult IsAccessAuthorized() const override { return {true, {}}; }

 private:
  Logger& m_logger;
};

// The platform vendor id: the App Set ID from its plugin where that is used, else the
// secure-settings Android id. A failed App Set ID read gives the empty text, a failed secure
// settings read none; each with a Fatal line.
class PlatformVendorIdAccessProvider final : public IPersonalDataAccessProvider {
 public:
  explicit PlatformVendorIdAccessProvider(bool useAppSetIDForVendorIDForAndroid);
  std::string Key() const override { return DataAccessLinks::PlatformVendorIdKey; }
  bool HasInitializer() const override { return false; }
  void Initialize(const PersonalDataInitializeCallback& callback) override;
  std::optional<std::string> Data() override;
  AccessAuthorizationResult IsAccessAuthorized() const override { return {true, {}}; }

 private:
  std::optional<std::string> ReadAppSetId();
  std::optional<std::string> ReadSecureAndroidId();

  bool m_useAppSetId;
  Logger& m_logger;
};

}  // namespace ashvale
