#pragma once

#include <string>

namespace ashvale {

// The partner login as the settings and cloud save read it. Each call answers a safe value when
// the partner SDK is not there (the Java error is logged once as a warning).
class PartnerAccount {
 public:
  static constexpr const char* kLocalVendorFallback = "local";

  static bool InGameLoginSupported();
  // The vendor of the current partner login; the SDK's local vendor name when nobody is logged in.
  static std::string LoginVendorName();
  static void DoLogout();
  static void ShowPrivacyPolicy();
};

}  // namespace ashvale
