#pragma once

#include <string>

namespace ashvale {

// The android.os.Build fields that identify a device, with two emulator tests over them.
struct AndroidDeviceInfo {
  std::string Fingerprint;
  std::string Model;
  std::string Manufacturer;
  std::string Brand;
  std::string Device;
  std::string Board;
  std::string Host;
  std::string Product;
  std::string Hardware;

  // Reads the fields through AndroidBuildAPI (a field that cannot be read holds "error").
  static AndroidDeviceInfo GetInfo();

  // The emulator test of the social SDK: a complete set of Google SDK phone-image values, or any
  // one of the usual emulator markers.
  bool IsEmulatorFacebook() const;
  // The emulator test of the Google samples: any one of the usual emulator markers.
  bool IsEmulatorGoogle() const;
};

}  // namespace ashvale
