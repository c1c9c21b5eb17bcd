/*
 * Compares version texts, makes up player names and describes the running device. The overloads
 * that read the engine only fetch a text from its application data and pass it to the overload
 * holding the logic. With no current engine those texts are empty and the connection check answers
 * false.
 */
#include "core/QVUtils.h"

#include <array>
#include <charconv>
#include <random>
#include <vector>

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

constexpr std::int32_t kPlayerNameCount = 278;  // DragonName/Name_0 .. Name_277
constexpr std::size_t kPlayerNameLength = 20;
constexpr std::size_t kReportedVersionLength = 64;

// Major, minor, build, revision; -1 for a part the text does not give.
using VersionParts = std::array<std::int64_t, 4>;

// The result is a view into the caller's text, and a text of blanks only gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Blanks around a part and one leading plus are accepted: " 1.+2 " gives {1, 2, -1, -1}. "1",
// "1..2", "1.-2" and "1.2.3.4.5" give none.
std::optional<VersionParts> ParseVersion(std::string_view text) {
  VersionParts parts{-1, -1, -1, -1};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    // For the last part dot is npos, which makes substr take the rest of the text.
    std::string_view part = TrimBlanks(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    // Checked before the part is stored, since a fifth one would be written past the end of the
    // array.
    if (count == parts.size()) return std::nullopt;
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Comparing end with the end of the part refuses trailing characters such as "3b"; a number
    // too large for 32 bits comes back as an error.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
    parts[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return parts;
}

void ReportBadVersion(std::string_view text) {
  // Bounds the size of the report: a longer text is cut to its first 64 bytes and marked with
  // dots.
  std::string shown(text.substr(0, kReportedVersionLength));
  if (text.size() > kReportedVersionLength) shown += "...";
  ErrorReporting::RecordException("InvalidVersionNumber", "Not a version number: \"" + shown + "\"");
}

// Stands for the first 8 digits of a new random GUID's text.
std::string RandomHexDigits(std::size_t count) {
  // One source per thread, so concurrent callers share no generator object.
  static thread_local std::random_device source;
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  while (hex.size() < count) {
    // One draw serves up to eight digits, taken four bits at a time from the low end.
    for (unsigned int bits = source(), i = 0; i < 8 && hex.size() < count; ++i, bits >>= 4) hex += kDigits[bits & 0x0F];
  }
  return hex;
}

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) {  // not a continuation byte: a character starts here
      // The cut falls where the next character starts, so a multi-byte sequence is never split:
      // "né5" cut to 2 characters keeps 3 bytes.
      if (characters == count) return text.substr(0, i);
      ++characters;
    }
  }
  return text;
}

}  // namespace

std::optional<int> QVUtils::CompareAppVersions(std::string_view versionNumberA, std::string_view versionNumberB,
                                               std::string_view runningVersion) {
  const std::string_view a = versionNumberA.empty() ? runningVersion : versionNumberA;
  const std::string_view b = versionNumberB.empty() ? runningVersion : versionNumberB;
  const auto partsA = ParseVersion(a);
  // Both texts are parsed before giving up, so two bad ones produce two reports.
  if (!partsA) ReportBadVersion(a);
  const auto partsB = ParseVersion(b);
  if (!partsB) ReportBadVersion(b);
  if (!partsA || !partsB) return std::nullopt;
  for (std::size_t i = 0; i < partsA->size(); ++i) {
    // The first differing part decides. For "1.2" against "1.2.0" that is the third, -1 against 0,
    // which gives -1.
    if ((*partsA)[i] != (*partsB)[i]) return (*partsA)[i] < (*partsB)[i] ? -1 : 1;
  }
  return 0;
}

std::optional<int> QVUtils::CompareAppVersions(std::string_view versionNumberA, std::string_view versionNumberB) {
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine this stays empty, so an empty argument is then reported as a bad version and
  // the result is none.
  const std::string running = engine ? engine->application().version : std::string();
  return CompareAppVersions(versionNumberA, versionNumberB, running);
}

std::string QVUtils::GenerateRandomPlayerName(const PlayerNameSources& sources) {
  // randomInt includes both bounds, hence the count minus one.
  const std::int32_t n = sources.randomInt(0, kPlayerNameCount - 1);
  std::string name = sources.localize("DragonName/Name_" + std::to_string(n));
  // Quotes go before the cut, so they take up none of the 20 characters.
  std::erase(name, '"');
  name += RandomHexDigits(8);
  // The digits are what the cut removes first: a 15-character name keeps five of the eight, and
  // one of 20 or more keeps none.
  return FirstCharacters(name, kPlayerNameLength);
}

std::string QVUtils::GetOSVersion(std::string_view operatingSystem) {
  // The first run of digit groups joined by dots, with at least one dot ("14.2.1" in "Linux 14.2.1-x").
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t n = operatingSystem.size();
  for (std::size_t start = 0; start < n; ++start) {
    // Only the first digit of a run is tried; starting further inside it would reach the same end
    // and fail in the same way.
    if (!isDigit(operatingSystem[start]) || (start > 0 && isDigit(operatingSystem[start - 1]))) continue;
    std::size_t end = start;
    while (end < n && isDigit(operatingSystem[end])) ++end;
    std::size_t matched = end;
    bool hasGroup = false;
    // A dot counts only when a digit follows, so "12.1." gives "12.1".
    while (end + 1 < n && operatingSystem[end] == '.' && isDigit(operatingSystem[end + 1])) {
      end += 1;
      while (end < n && isDigit(operatingSystem[end])) ++end;
      matched = end;
      hasGroup = true;
    }
    // A number without a dotted group is passed over and the scan goes on: "OS 10 build 5.15"
    // gives "5.15".
    if (hasGroup) return std::string(operatingSystem.substr(start, matched - start));
  }
  return {};
}

std::string QVUtils::GetOSVersion() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? GetOSVersion(engine->application().operatingSystem) : std::string();
}

bool QVUtils::HasInternetConnection() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  const auto reachability = engine->application().internetReachability;
  return reachability == platform::NetworkReachability::ReachableViaCarrierDataNetwork ||
         reachability == platform::NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace ashvale
