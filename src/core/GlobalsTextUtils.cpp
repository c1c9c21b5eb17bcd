/*
 * Formats numbers, trims path and number texts, answers date questions and builds the feedback
 * mail link. The date tests and the day count take the present from UtcNow, so they follow the
 * engine's clock while an engine runs and the system's otherwise. Both feedback calls end in
 * SendFeedbackEmail, which escapes subject and body before handing one link to the platform. The
 * functions here keep no state of their own; the support address is read at each send.
 */
#include "core/GlobalsTextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/TextFormat.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// Plain ASCII ranges, so the locale has no say and every byte of a multi-byte UTF-8 character
// fails the test and gets escaped.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

}  // namespace

std::string GlobalsTextUtils::FormatWithCommas(std::int64_t number) {
  return TextFormat::Format("{0:n0}", number);
}

std::string GlobalsTextUtils::StripPathToFilename(std::string_view filepath) {
  const auto slash = filepath.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == filepath.size()) return std::string(filepath);
  return std::string(filepath.substr(slash + 1));
}

std::string GlobalsTextUtils::StripExtensionFromFilename(std::string_view filename) {
  const auto dot = filename.rfind('.');
  // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty text.
  if (dot == std::string_view::npos) return std::string(filename);
  return std::string(filename.substr(0, dot));
}

std::string GlobalsTextUtils::StripPathAndFileExtension(std::string_view filepath) {
  // The path goes first, so that a dot in a folder name is not taken for the extension:
  // "v1.2/readme" gives "readme".
  return StripExtensionFromFilename(StripPathToFilename(filepath));
}

std::string GlobalsTextUtils::TruncateFloatString(std::string_view f, int truncateToNumDecimals) {
  const auto wanted = static_cast<std::size_t>(std::max(truncateToNumDecimals, 0));
  std::string text(f);
  if (text.find('.') == std::string::npos) text += ".0";
  const std::size_t point = text.rfind('.');
  const std::size_t decimals = text.size() - point - 1;
  if (decimals > wanted) {
    // "3.14159" with 2 wanted has its point at index 1, so 4 characters stay: "3.14". With 0
    // wanted it becomes "3.".
    text.resize(point + 1 + wanted);
  } else if (decimals < wanted) {
    text.append(wanted - decimals, '0');
  }
  return text;
}

float GlobalsTextUtils::Truncate(float f, int decimalPlaces) {
  // Nine is the limit because 10^9 still fits a signed 32-bit integer and 10^10 does not.
  const int places = std::clamp(decimalPlaces, 0, 9);
  std::int32_t p = 1;
  for (int i = 0; i < places; ++i) p *= 10;
  const auto scale = static_cast<float>(p);
  return std::trunc(f * scale) / scale;
}

std::string GlobalsTextUtils::GetRepeatedCharacterString(char c, int timesToRepeat) {
  // The test comes before the cast, since a negative count would turn into a huge unsigned size.
  return timesToRepeat > 0 ? std::string(static_cast<std::size_t>(timesToRepeat), c) : std::string();
}

float GlobalsTextUtils::GetRemainder(float f) {
  const float a = std::fabs(f);
  return a - std::floor(a);
}

std::chrono::sys_seconds GlobalsTextUtils::UtcNow() {
  if (const platform::Engine* engine = platform::Engine::Current()) {
    // Rounded down like the system branch below, so both sources answer whole seconds in the same
    // way.
    const double seconds = std::floor(engine->clock().UtcNowSeconds());
    return std::chrono::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(seconds)));
  }
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool GlobalsTextUtils::IsToday(std::chrono::sys_seconds dateTime) {
  return std::chrono::floor<std::chrono::days>(dateTime) == std::chrono::floor<std::chrono::days>(UtcNow());
}

bool GlobalsTextUtils::IsToday(std::chrono::local_seconds dateTime) {
  return IsToday(std::chrono::sys_seconds(dateTime.time_since_epoch()));
}

std::int32_t GlobalsTextUtils::DaysAgo(std::chrono::sys_seconds dateInPast) {
  const auto seconds = (UtcNow() - dateInPast).count();
  // 47 hours ago counts as 1 day; a date 30 hours ahead gives -1, and one 12 hours ahead gives 0.
  const std::int64_t days = seconds / 86400;  // truncated toward zero
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(days, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::string GlobalsTextUtils::BetterEscapeURL(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(url.size() * 3);
  for (const char ch : url) {
    // Plain char may be signed; without this cast a byte above 0x7F could shift to a negative
    // index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      escaped += ch;
    } else if (c == ' ') {
      // The escaping writes a blank as '+'; mail programs want "%20" instead.
      escaped += "%20";
    } else {
      escaped += '%';
      // High half first: '&' is 0x26 and becomes "%26".
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0x0F];
    }
  }
  return escaped;
}

void GlobalsTextUtils::SendFeedbackEmail(std::string_view subject, std::string_view body) {
  // Escaping keeps an '&' or '#' in the texts from ending a field of the link early. The address
  // goes in as it stands.
  platform::Application::OpenURL("mailto:" + s_supportEmailAddress + "?subject=" + BetterEscapeURL(subject) +
                                 "&body=" + BetterEscapeURL(body));
}

void GlobalsTextUtils::SendFeedbackEmail_General(std::string_view emailSubject) {
  SendFeedbackEmail(emailSubject, kFeedbackGeneralBody);
}

void GlobalsTextUtils::SendFeedbackEmail_Negative() {
  SendFeedbackEmail(kFeedbackNegativeSubject, kFeedbackNegativeBody);
}

}  // namespace ashvale
