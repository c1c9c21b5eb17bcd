#include "services/compliance/PersonalDataAccessProviders.h"

#include <exception>
#include <stdexcept>

#include "app/PersonalDataAccessException.h"
#include "net/Logger.h"
#include "platform/android/AndroidDeviceIdClasses.h"
#include "platform/android/JavaBridge.h"

namespace ashvale {
namespace {

using platform::AndroidDeviceIdClasses;
using platform::JavaBridge;
using platform::JavaValue;

constexpr const char* kAppSetIdPluginClass = "com.quorvane.compliance.appset.AppSetIDPlugin";

JavaValue CurrentActivity() {
  AndroidDeviceIdClasses::EnsureRegistered();
  return JavaBridge::GetStatic(AndroidDeviceIdClasses::kPlayerClass, AndroidDeviceIdClasses::kCurrentActivityField);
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
    const JavaValue activity = CurrentActivity();
    return JavaBridge::CallStatic(AndroidDeviceIdClasses::kUtilitiesClass, "GetAndroidID", {activity}).AsString();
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
    : m_useAppSetId(useAppSetIDForVendorIDForAndroid),
      m_logger(Logger::Factory::Create<PlatformVendorIdAccessProvider>()) {}

void PlatformVendorIdAccessProvider::Initialize(const PersonalDataInitializeCallback& callback) {
  ReportReady(callback);
}

std::optional<std::string> PlatformVendorIdAccessProvider::Data() {
  if (!IsAccessAuthorized().Authorized) return std::string();
  return m_useAppSetId ? ReadAppSetId() : ReadSecureAndroidId();
}

std::optional<std::string> PlatformVendorIdAccessProvider::ReadAppSetId() {
  std::optional<platform::JavaClass> plugin;
  try {
    plugin.emplace(kAppSetIdPluginClass);
    const std::int32_t scope = plugin->CallStatic("getScope").AsInt();
    const std::optional<std::string> id = plugin->CallStatic("getId").AsString();
    if (scope == 1) m_logger.Warn("AppSetID scope is Application which is not accepted on Production.");
    if (scope == 2) m_logger.Debug("AppSetID scope is Developer.");
    if (!id) throw PersonalDataAccessException("AppSetID query has failed with unknown reason.");
    plugin->Dispose();
    return id;
  } catch (const std::exception& error) {
    if (plugin) plugin->Dispose();
    m_logger.Fatal("Error getting Android IDFV - AppSetID.", error);
    return std::string();
  }
}

std::optional<std::string> PlatformVendorIdAccessProvider::ReadSecureAndroidId() {
  try {
    const JavaValue resolver = JavaBridge::Call(CurrentActivity().AsObject(), "getContentResolver");
    return JavaBridge::CallStatic(AndroidDeviceIdClasses::kSecureSettingsClass, "getString", {resolver, "android_id"})
        .AsString();
  } catch (const std::exception& error) {
    m_logger.Fatal("Error getting Android IDFV - ANDROID_ID.", error);
    return std::nullopt;
  }
}

}  // namespace ashvale
