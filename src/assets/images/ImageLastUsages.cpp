/*
 * Keeps a table of picture addresses and their last-use times, and moves it to and from a JSON
 * preference. For hands the downloaders of one store the same table through a list of weak
 * pointers, so the table lives only as long as some downloader holds it. A new table fills itself
 * from the preference in its constructor. Changes stay in memory until Persist writes the whole
 * table. FormatUtc and ParseUtc are the two directions of the stored time format.
 */
#include "assets/images/ImageLastUsages.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/IPersistencyService.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

struct SharedTable {
  IPersistencyService* store = nullptr;
  std::weak_ptr<ImageLastUsages> table;
};

// The list holds weak pointers so that it does not keep a table alive by itself.
std::vector<SharedTable>& SharedTables() {
  static std::vector<SharedTable> tables;
  return tables;
}

// Takes exactly count decimal digits, so signs, blanks and a text that ends too early are refused.
// On failure value may hold a partial number and must not be used.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::shared_ptr<ImageLastUsages> ImageLastUsages::For(IPersistencyService& store) {
  auto& tables = SharedTables();
  // Expired entries go first, so a match in the loop below still has a table to lock, and a new
  // store at the address of an old one cannot meet a dead entry.
  std::erase_if(tables, [](const SharedTable& entry) { return entry.table.expired(); });
  for (const SharedTable& entry : tables) {
    if (entry.store == &store) return entry.table.lock();
  }
  auto table = std::make_shared<ImageLastUsages>(store);
  tables.push_back({&store, table});
  return table;
}

ImageLastUsages::ImageLastUsages(IPersistencyService& store) : m_store(store) {
  Load();
}

void ImageLastUsages::Load() {
  const std::string text = m_store.GetString(kPreferenceKey, "");
  if (text.empty()) return;
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // ends in the branch below.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) {
    platform::EngineLog::LogError("[ImageDownloader] The stored last uses of downloaded images are not a JSON object; "
                                  "starting with none");
    return;
  }
  // A bad entry is skipped alone and the others still load; the next Persist leaves it out of the
  // preference.
  for (const auto& [url, value] : document.items()) {
    const std::optional<double> when = value.is_string() ? ParseUtc(value.get<std::string>()) : std::nullopt;
    if (!when) {
      platform::EngineLog::LogWarning("[ImageDownloader] Ignoring a last use that is not a date-time for " + url);
      continue;
    }
    m_lastUse[url] = *when;
  }
}

void ImageLastUsages::Erase(std::string_view url) {
  if (const auto it = m_lastUse.find(url); it != m_lastUse.end()) m_lastUse.erase(it);
}

void ImageLastUsages::Persist() {
  // The document is built afresh, so erased addresses vanish from the preference as well.
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [url, when] : m_lastUse) document[url] = FormatUtc(when);
  m_store.SetString(kPreferenceKey, platform::DumpJson(document), PreferenceFlush::Now);
}

std::string ImageLastUsages::FormatUtc(double unixSeconds) {
  // Rounding down keeps the fraction at zero or above even before 1970: -0.25 becomes second -1
  // plus 0.75.
  const double whole = std::floor(unixSeconds);
  auto ticks = static_cast<long long>(std::llround((unixSeconds - whole) * 1e7));
  auto seconds = static_cast<std::time_t>(whole);
  // Rounding can reach a full second: a fraction of 0.99999996 gives 10000000 ticks, which must
  // carry or the text would get eight digits.
  if (ticks >= 10000000) {
    ticks -= 10000000;
    ++seconds;
  }
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::string result = text;
  // A quarter second is 2500000 ticks, printed as ".2500000" and cut to ".25". Since ticks is
  // above zero, the trimming loop stops at a nonzero digit.
  if (ticks > 0) {
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%07lld", ticks);
    std::string f = fraction;
    while (f.back() == '0') f.pop_back();
    result += f;
  }
  return result + "Z";
}

std::optional<double> ImageLastUsages::ParseUtc(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length test stands before the first indexed character, so the fixed positions up to 18
  // exist when they are read.
  if (!ReadDigits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !ReadDigits(text, 5, 2, month) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, day) || text[10] != 'T' || !ReadDigits(text, 11, 2, hour) ||
      text[13] != ':' || !ReadDigits(text, 14, 2, minute) || text[16] != ':' || !ReadDigits(text, 17, 2, second))
    return std::nullopt;
  // Second 60 is let through for leap seconds; timegm turns it into the first second of the next
  // minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  std::size_t at = 19;
  double fraction = 0.0;
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    ++at;
    const std::size_t digitsStart = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      fraction += (text[at] - '0') * scale;
      scale /= 10.0;
      ++at;
    }
    // A point must be followed by at least one digit.
    if (at == digitsStart) return std::nullopt;
  }
  int offsetSeconds = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int oh = 0, om = 0;
    if (!ReadDigits(text, at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' ||
        !ReadDigits(text, at + 4, 2, om))
      return std::nullopt;
    // Local time is ahead of UTC for "+", so the offset is subtracted at the end: 04:50 at +02:00
    // is 7200 seconds less, 02:50 UTC.
    offsetSeconds = (oh * 3600 + om * 60) * (text[at] == '+' ? 1 : -1);
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC, whereas mktime would apply the device's time zone.
  return static_cast<double>(timegm(&utc) - offsetSeconds) + fraction;
}

}  // namespace ashvale
