/*
 * Translates numeric authorization error codes into the sign-in's error enumeration, and that
 * enumeration into English sentences. The two steps are independent and keep no state; a value
 * neither knows is logged as a warning and treated as Unknown, so callers always get a usable
 * result.
 */
#include "backend/AppleSignInErrorsExtension.h"

#include "net/Logger.h"

namespace ashvale {

namespace {
Logger& ExtensionLogger() {
  return Logger::Factory::Create<AppleSignInErrorsExtension>();
}
// Shared by the Unknown case and the fallback, so both give the same text.
constexpr const char* kUnknownText = "The authorization attempt failed for an unknown reason";
}  // namespace

AppleSignInErrors AppleSignInErrorsExtension::ToInternalError(std::int32_t authorizationErrorCode) {
  switch (authorizationErrorCode) {
    case 1000:
      return AppleSignInErrors::Unknown;
    case 1001:
      return AppleSignInErrors::Canceled;
    case 1002:
      return AppleSignInErrors::InvalidResponse;
    case 1003:
      return AppleSignInErrors::NotHandled;
    case 1004:
      return AppleSignInErrors::Failed;
    default:
      ExtensionLogger().Warn("{0}", "Unhandled Adapter enum property for AppleSignIn.");
      return AppleSignInErrors::Unknown;
  }
}

const char* AppleSignInErrorsExtension::GetDescription(AppleSignInErrors error) {
  switch (error) {
    case AppleSignInErrors::Unknown:
      return kUnknownText;
    case AppleSignInErrors::Canceled:
      return "The user canceled the authorization attempt";
    case AppleSignInErrors::InvalidResponse:
      return "The authorization request received an invalid response";
    case AppleSignInErrors::NotHandled:
      return "The authorization request wasn't handled";
    case AppleSignInErrors::Failed:
      return "The authorization attempt failed";
  }
  // The switch has no default, which lets a compiler warn when a new enumerator lacks a text. Only
  // a value outside the listed cases gets here.
  ExtensionLogger().Warn("{0}", "Unhandled enum property of AppleSignInErrors to describe for AppleSignIn.");
  return kUnknownText;
}

}  // namespace ashvale
