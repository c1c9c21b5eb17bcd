/*
 * Stands in for the native plug-in by logging a warning that names the entry called, through one
 * logger made at first use.
 */
#include "services/analytics/AppleSKANNative.h"

#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<LoggingAppleSKANNative>();
  return logger;
}

void WarnNotOnDevice(const char* entry) {
  Log().Warn(std::string("[") + entry + "] Native call cannot be executed besides an actual iOS device.");
}

}  // namespace

bool LoggingAppleSKANNative::NMBR_AppleSKAN_IsSupported() {
  WarnNotOnDevice("NMBR_AppleSKAN_IsSupported");
  // True lets the provider run its full flow and keep its record without a device.
  return true;
}

void LoggingAppleSKANNative::NMBR_AppleSKAN_UpdateConversionValue(int) {
  WarnNotOnDevice("NMBR_AppleSKAN_UpdateConversionValue");
}

}  // namespace ashvale
