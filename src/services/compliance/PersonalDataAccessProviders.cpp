#include "services/compliance/PersonalDataAccessProviders.h"

#include <exception>
#include <stdexcept>

#include "net/Logger.h"
#include "platform/android/AndroidBridge.h"

namespace ashvale {
namespace {

// The Java side's answers to the two Android id calls; the bridge's stand-in answers both with
// its Android id and throws the Java exception of a failing call.
std::string UtilitiesGetAndroidId() {
  return platform::AndroidBridge::GetAndroidId();
}

std::string SecureSettingsAndroidId() {
  return platform::AndroidBridge::GetAndroidId();
}

void ReportReady(const PersonalDataInitializeCallback& callback) {
  if (callback) callback(true, std::string());
}

}  // namespace

DeviceIdAccessProvider::DeviceIdAccessProvider() : m_logger(Logger::Factory::Create<DeviceIdAccessProvider>()) {}

void DeviceIdAccessProvider::Initialize(const PersonalDataInitializeCallback& callback) {
  ReportReady(callback);
}

std::optional<std::string> DeviceIdAccessProvider::Data() {
  try {
    return UtilitiesGetAndroidId();
  } catch (const std::exception& error) {
    m_logger.Fatal("Error getting Android device id.", error);
    return std::nullopt;
  }
}

PlatformAdvertisingIdAccessProvider::PlatformAdvertisingIdAccessProvider()
    : m_logger(Logger::Factory::Create<PlatformAdvertisingIdAccessProvider>()) {}

void PlatformAdvertisingIdAccessProvider::Initialize(const PersonalDataInitializeCallback& callback) {
  ReportReady(callback);
}

PlatformVendorIdAccessProvider::PlatformVendorIdAccessProvider(bool useAppSetIDForVendorIDForAndroid)
    : m_useAppSetId(useAppSetIDForVendorIDForAndroid), m_logger(Logger::Factory::Create<PlatformVendorIdAccessProvider>()) {}

void PlatformVendorIdAccessProvider::Initialize(const PersonalDataInitializeCallback& callback) {
  ReportReady(callback);
}

std::optional<std::string> PlatformVendorIdAccessProvider::Data() {
  if (!IsAccessAuthorized().Authorized) return std::string();
  return m_useAppSetId ? ReadAppSetId() : ReadSecureAndroidId();
}

std::optional<std::string> PlatformVendorIdAccessProvider::ReadAppSetId() {
  // No App Set ID plugin ships with this build: the query fails as a missing plugin class does.
  const platform::AndroidJavaException missing("java.lang.ClassNotFoundException",
                                               "com.quorvane.compliance.appset.AppSetIDPlugin");
  m_logger.Fatal("Error getting Android IDFV - AppSetID.", missing);
  return std::string();
}

std::optional<std::string> PlatformVendorIdAccessProvider::ReadSecureAndroidId() {
  try {
    return SecureSettingsAndroidId();
  } catch (const std::exception& error) {
    m_logger.Fatal("Error getting Android IDFV - ANDROID_ID.", error);
    return std::nullopt;
  }
}

}  // namespace ashvale
