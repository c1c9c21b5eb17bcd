/*
 * Answers what the machine and its locale can tell about the running application. FillFromHost
 * overwrites the processor count and language, and the memory size and device name only when the
 * system reports them. The language takes two steps: MessagesLocaleOf picks a locale name from the
 * environment values, then SystemLanguageOfLocale reduces it to a language name.
 */
#include "platform/engine/ApplicationInfo.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <thread>
#include <utility>

namespace platform {

Rect ApplicationInfo::SafeArea() const {
  if (safeArea) return *safeArea;
  // Sizes of zero or less are raised to 1, so the fallback rectangle is never empty.
  return {0.0f, 0.0f, static_cast<float>(std::max(1, screenWidth)), static_cast<float>(std::max(1, screenHeight))};
}

void FillFromHost(ApplicationInfo& info) {
  // hardware_concurrency may return 0 when the count is unknown; at least 1 is reported.
  info.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot tell, and then the earlier memory size stays.
  if (pages > 0 && pageSize > 0) {
    // Widened before multiplying, as the byte count can exceed a 32-bit long: 2097152 pages of
    // 4096 bytes give 8192 MB.
    info.systemMemorySizeMB = static_cast<int>((static_cast<long long>(pages) * pageSize) / (1024 * 1024));
  }
  char host[256] = {};
  // The last byte is held back and stays zero, so even a cut-off name is terminated.
  if (::gethostname(host, sizeof(host) - 1) == 0 && host[0] != '\0') info.deviceName = host;
  info.systemLanguage = SystemLanguageOfLocale(HostMessagesLocale());
}

std::string MessagesLocaleOf(const char* lcAll, const char* lcMessages, const char* lang) {
  // An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES unset and LANG "de_DE", the
  // result is "de_DE".
  for (const char* value : {lcAll, lcMessages, lang})
    if (value && *value) return value;
  return {};
}

std::string HostMessagesLocale() {
  return MessagesLocaleOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

namespace {

// The engine's languages by their ISO 639 codes (with the older and the per-country codes glibc
// locales still use: iw, in, nb, nn, sh, hr, bs).
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kLanguageOfCode{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string SystemLanguageOfLocale(std::string_view locale) {
  // The codeset and the modifier say nothing of the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t split = locale.find_first_of("_-");
  const std::string language = Lower(locale.substr(0, split));
  // Without a separator split is npos, and npos + 1 wraps to 0, which would make the whole name
  // the territory.
  const std::string territory = split == std::string_view::npos ? std::string() : Lower(locale.substr(split + 1));
  if (language == "zh") {
    // A script subtag (zh-Hans, zh-Hant-TW) says it outright; else the territory does.
    if (territory.starts_with("hans") || territory == "cn" || territory == "sg") return "ChineseSimplified";
    // The territory holds everything after the first separator, so "zh-Hant-HK" gives "hant-hk"
    // and matches by its prefix.
    if (territory.starts_with("hant") || territory == "tw" || territory == "hk" || territory == "mo")
      return "ChineseTraditional";
    return "Chinese";
  }
  for (const auto& [code, name] : kLanguageOfCode)
    if (code == language) return std::string(name);
  // "C" and "POSIX" end here too, since neither "c" nor "posix" is in the table.
  return "English";
}

}  // namespace platform
