#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ashvale {

// Small text, number and date functions shared across the game, and the feedback e-mail links.
// Static functions only; culture-independent.
class GlobalsTextUtils {
 public:
  // The address the feedback links write to (a setting; the host may replace it).
  static inline std::string s_supportEmailAddress = "support@ashvale.invalid";

  static constexpr std::string_view kFeedbackGeneralBody = "Hi! I have some feedback about Ashvale:     ";
  static constexpr std::string_view kFeedbackNegativeSubject = "Feedback for Ashvale";
  static constexpr std::string_view kFeedbackNegativeBody = "Ashvale could be better. I wish that...    ";

  // The integer with thousands separators and no decimals: 1234567 -> "1,234,567".
  static std::string FormatWithCommas(std::int64_t number);
  // The part after the last '/'; the text as it is when it holds no '/' or ends with one.
  static std::string StripPathToFilename(std::string_view filepath);
  // The part before the last '.'; the text as it is when it holds no '.'.
  static std::string StripExtensionFromFilename(std::string_view filename);
  static std::string StripPathAndFileExtension(std::string_view filepath);
  // A number text cut or padded with zeros to the given count of decimals (a text without '.' gets
  // ".0" first; 0 decimals keep the point). A negative count counts as 0.
  static std::string TruncateFloatString(std::string_view f, int truncateToNumDecimals);
  // f cut toward zero to the given decimal places (0 to 9; counts outside are clamped).
  static float Truncate(float f, int decimalPlaces);
  static std::string GetRepeatedCharacterString(char c, int timesToRepeat);
  static bool IsEven(std::int64_t num) { return num % 2 == 0; }
  static bool IsOdd(std::int64_t num) { return num % 2 != 0; }
  // The fractional part of the absolute value.
  static float GetRemainder(float f);
  static bool IsFloatNearZero(float f) { return -1e-8f < f && f < 1e-8f; }

  // Whether the date's calendar day is today's in UTC (device clock). A local time is compared
  // with its fields as they stand, unconverted.
  static bool IsToday(std::chrono::sys_seconds dateTime);
  static bool IsToday(std::chrono::local_seconds dateTime);
  // Whole days (truncated) from the date to now in UTC (device clock).
  static std::int32_t DaysAgo(std::chrono::sys_seconds dateInPast);
  // The device's UTC clock: the engine's when one runs, else the system's.
  static std::chrono::sys_seconds UtcNow();

  // UTF-8 percent-encoding (letters, digits and "-_.~" kept) with blanks written as "%20".
  static std::string BetterEscapeURL(std::string_view url);
  // Opens a mail link to the support address with the subject and the general feedback body.
  static void SendFeedbackEmail_General(std::string_view emailSubject);
  // Opens a mail link with the negative-feedback subject and body.
  static void SendFeedbackEmail_Negative();

 private:
  static void SendFeedbackEmail(std::string_view subject, std::string_view body);
};

}  // namespace ashvale
