#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// Reads the static string fields of android.os.Build through the Java bridge.
class AndroidBuildAPI {
 public:
  AndroidBuildAPI() = delete;

  static std::string Fingerprint() { return GetValue("FINGERPRINT"); }
  static std::string Model() { return GetValue("MODEL"); }
  static std::string Manufacturer() { return GetValue("MANUFACTURER"); }
  static std::string Brand() { return GetValue("BRAND"); }
  static std::string Device() { return GetValue("DEVICE"); }
  static std::string Board() { return GetValue("BOARD"); }
  static std::string Host() { return GetValue("HOST"); }
  static std::string Product() { return GetValue("PRODUCT"); }
  static std::string Hardware() { return GetValue("HARDWARE"); }

  // The field's value; on any failure the failure is reported through error reporting and
  // "error" is returned.
  static std::string GetValue(std::string_view fieldName);
};

}  // namespace ashvale
