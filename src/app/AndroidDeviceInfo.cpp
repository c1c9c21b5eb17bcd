/*
 * Collects the device's build fields into one record and judges from them whether it is an
 * emulator. GetInfo does the reading; the two tests then work on the stored texts alone, sharing
 * the small matching helpers above them. A field that holds "error" matches none of the markers,
 * so unreadable fields count towards a real device.
 */
#include "app/AndroidDeviceInfo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "app/AndroidBuildAPI.h"

namespace ashvale {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}
bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The size check comes first because std::equal reads as many characters from b as a has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ModelLooksEmulated(std::string_view model) {
  return Contains(model, "google_sdk") || Contains(model, "Emulator") || Contains(model, "Android SDK built for x86");
}

bool FingerprintLooksGeneric(std::string_view fingerprint) {
  return StartsWith(fingerprint, "generic") || StartsWith(fingerprint, "unknown");
}

// Both fields must start with "generic"; one alone is not enough.
bool BrandAndDeviceGeneric(const AndroidDeviceInfo& info) {
  return StartsWith(info.Brand, "generic") && StartsWith(info.Device, "generic");
}

}  // namespace

AndroidDeviceInfo AndroidDeviceInfo::GetInfo() {
  // Read in this order; the record keeps its own field order.
  std::string board = AndroidBuildAPI::Board();
  std::string brand = AndroidBuildAPI::Brand();
  std::string device = AndroidBuildAPI::Device();
  std::string fingerprint = AndroidBuildAPI::Fingerprint();
  std::string hardware = AndroidBuildAPI::Hardware();
  std::string host = AndroidBuildAPI::Host();
  std::string manufacturer = AndroidBuildAPI::Manufacturer();
  std::string model = AndroidBuildAPI::Model();
  std::string product = AndroidBuildAPI::Product();
  // The initialiser is positional and all fields are strings, so a swapped pair would still
  // compile; keep this order equal to the struct's.
  return AndroidDeviceInfo{std::move(fingerprint), std::move(model),   std::move(manufacturer),
                           std::move(brand),       std::move(device),  std::move(board),
                           std::move(host),        std::move(product), std::move(hardware)};
}

// The first condition needs every listed value to match; one difference falls through to the
// single markers below.
bool AndroidDeviceInfo::IsEmulatorFacebook() const {
  if (StartsWith(Fingerprint, "google/sdk_gphone_") && EndsWith(Fingerprint, ":user/release-keys") &&
      Manufacturer == "Google" && StartsWith(Product, "sdk_gphone_") && Brand == "google" &&
      StartsWith(Model, "sdk_gphone_")) {
    return true;
  }
  // The board marker is waived for Xiaomi in any letter case, while the other comparisons are
  // case-sensitive.
  return FingerprintLooksGeneric(Fingerprint) || ModelLooksEmulated(Model) ||
         (Board == "QC_Reference_Phone" && !EqualsIgnoreCase(Manufacturer, "Xiaomi")) ||
         Contains(Manufacturer, "Genymotion") || Host == "Build2" || BrandAndDeviceGeneric(*this) ||
         Product == "google_sdk";
}

// Unlike the other test, this one looks at Hardware and leaves Board and Host out.
bool AndroidDeviceInfo::IsEmulatorGoogle() const {
  static constexpr std::array<std::string_view, 8> kEmulatorProducts = {
      "sdk_google", "google_sdk", "sdk", "sdk_x86", "sdk_gphone64_arm64", "vbox86p", "emulator", "simulator"};
  // Products match by substring: "sdk_gphone64_x86_64" is not in the list but contains "sdk", so
  // it counts.
  return BrandAndDeviceGeneric(*this) || FingerprintLooksGeneric(Fingerprint) || Contains(Hardware, "goldfish") ||
         Contains(Hardware, "ranchu") || ModelLooksEmulated(Model) || Contains(Manufacturer, "Genymotion") ||
         std::any_of(kEmulatorProducts.begin(), kEmulatorProducts.end(),
                     [this](std::string_view part) { return Contains(Product, part); });
}

}  // namespace ashvale
