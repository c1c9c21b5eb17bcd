/*
 * Wraps the partner SDK's login and privacy calls so that a Java exception becomes a fixed answer
 * or no action. Only AndroidJavaException is caught; other exceptions reach the caller.
 */
#include "services/partner/PartnerAccount.h"

#include <atomic>
#include <exception>

#include "platform/android/AndroidBridge.h"
#include "platform/engine/EngineLog.h"
#include "services/partner/GameTerminationHelper.h"
#include "services/store/YuvaKitLogin.h"

namespace ashvale {
namespace {

using Yuvalo::YuvaKit::Api::Login;

void Warn(const std::exception& error) {
  // The flag is shared by all the calls, so one failure silences later warnings from the others
  // too. The atomic exchange lets just one thread log.
  static std::atomic<bool> warned{false};
  if (warned.exchange(true)) return;
  platform::EngineLog::LogWarning(std::string("[China] the partner SDK is not reachable: ") + error.what());
}

}  // namespace

bool PartnerAccount::InGameLoginSupported() {
  try {
    return Login::IsInGameLoginSupported();
  } catch (const platform::AndroidJavaException& error) {
    Warn(error);
    return false;
  }
}

std::string PartnerAccount::LoginVendorName() {
  try {
    const Login::LoginInfo info = Login::GetLoginInfo();
    // A vendor name without a player id does not count as a login; the local vendor name is
    // returned then, or the fallback if the SDK has none.
    if (info.VendorName && info.PlayerID) return *info.VendorName;
    return Login::LoginInfo::LOGIN_VENDOR_LOCAL().value_or(kLocalVendorFallback);
  } catch (const platform::AndroidJavaException& error) {
    Warn(error);
    return kLocalVendorFallback;
  }
}

void PartnerAccount::DoLogout() {
  try {
    Login::DoLogout();
  } catch (const platform::AndroidJavaException& error) {
    Warn(error);
  }
}

void PartnerAccount::ShowPrivacyPolicy() {
  try {
    PrivacyPolicyHelper::ShowPrivacyPolicy();
  } catch (const platform::AndroidJavaException& error) {
    Warn(error);
  }
}

}  // namespace ashvale
