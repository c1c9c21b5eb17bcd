/*
 * Answers calls with constants from inline static functions that share no state: requests that
 * return a code give -1000, prompts do nothing, and queries give false, zero or an empty text. No
 * call changes what a later one returns, so they can come in any order. SdkError alone computes
 * its answer from its argument.
 */
#pragma once

#include <string>

namespace ashvale {

// The partner's iOS entry points. The Android build never reaches the native library: every call
// answers a fixed value.
class YuvaloBridge {
 public:
  // SdkError relies on the codes from -10 to 0 forming one unbroken run: -8 passes through, while
  // -11 becomes -1000. A code added below -10 is lost there unless the range check is widened with
  // it.
  enum class ErrorCode {
    Success = 0,
    RidInIncorrectFormat = -1,
    NameLengthInvalid = -2,
    NameNotInChineseLetters = -3,
    UserRightsNotDetermined = -4,
    InvalidParameterError = -5,
    AlreadyPlaying = -6,
    AlreadyInGuestMode = -7,
    SdkNotInitilized = -8,
    InternalSdkError = -9,
    SdkBusy = -10,
    UnknownError = -1000,
  };
  enum class EventCode {
    UserRightsDetermined = 0, RidCheckRequired = 1, GuestModeNotGranted = 2, GameStartAllowed = 3,
    GuestModeGameTimeDepleted = 4, DailyGameTimeDepleted = 5, PlayingNotAllowedDueToTimeOfDayConstraints = 6,
    IapAllowed = 7, IapNotAllowedSinglePurchaseLimitExceeded = 8, IapNotAllowedMonthlyPurchaseLimitExceeded = 9,
    IapNotAllowedInGuestMode = 10, IapNotAllowedAgeCriteriaNotMet = 11, CompletedIapAcknowledged = 12,
    BackendAuthUnknownProvider = 13, BackendAuthParams = 14, BackendAuthFail = 15, BackendRinMalformed = 16,
    BackendRinChecksum = 17, BackendIdInvalid = 18, BackendNameInvalid = 19, BackendUnknownApp = 20,
    BackendUnauthorized = 21, BackendUninit = 22, BackendUnprocessable = 23, BackendSystem = 24,
    BackendTimeout = 25, BackendSession = 26, BackendGovtConn = 27, BackendGovtSys = 28, BackendRefuse = 29,
    GeneralError = 40,
  };

  // The arguments are ignored, so even well-formed input yields UnknownError, not Success.
  static int Initialize(const std::string&, const std::string&, const std::string&) { return Unknown(); }
  static int RequestGuestMode() { return Unknown(); }
  static int RequestGameStart() { return Unknown(); }
  static int AttemptRidCheck(const std::string&, const std::string&) { return Unknown(); }
  static int RequestInappPurchase(float) { return Unknown(); }
  static int AnnounceCompletedInappPurchase(float) { return Unknown(); }
  static void RequestGuestModeTimeupPrompt() {}
  static void RequestRidCheckFailsPrompt() {}
  static void RequestGuestModePrompt() {}
  static void RequestPlayerIdentificationCompletedPrompt() {}
  static void RequestDailyGameTimeDepletionPrompt() {}
  static void RequestTimeOfDayConstraintPrompt() {}
  static void RequestStoreEnterPrompt() {}
  static void RequestSinglePurchaseLimitExceededPrompt() {}
  static void RequestMonthlyPurchaseLimitExceededPrompt() {}
  static bool IsGuestMode() { return false; }
  static bool IsAdult() { return false; }
  // Zero is a constant here, not a measurement: it does not mean that play time has run out.
  static float GetPlaytimeLeft() { return 0; }
  static float GetIapCreditLeft() { return 0; }
  static std::string getCurrentYuvaloId() { return {}; }
  // The code when it is one of the SDK's (-10..0), else UnknownError.
  static int SdkError(int code) { return code >= -10 && code <= 0 ? code : Unknown(); }

 private:
  // The value -1000 lies outside the range SdkError accepts, so passing it through SdkError again
  // gives -1000 once more.
  static int Unknown() { return static_cast<int>(ErrorCode::UnknownError); }
};

}  // namespace ashvale
