/*
 * Picks the country out of a locale to decide whether it lies in the consent area, and turns legal
 * markdown into trimmed rich text. Neither function keeps state between calls.
 */
#include "services/compliance/client/ComplianceUtil.h"

#include <algorithm>
#include <cctype>

#include "app/ApplicationInfo.h"
#include "services/compliance/RichTextFormatter.h"

namespace ashvale {

bool Util::IsEEAUser(const std::optional<std::string>& currentLocale) {
  const std::string locale = currentLocale ? *currentLocale : ApplicationInfo::CurrentLocale();
  if (locale.empty()) throw ComplianceArgumentException("Locale is not a valid string.", "currentLocale");
  const std::size_t separator = locale.find('_');
  if (separator == std::string::npos) return false;
  std::string country = locale.substr(separator + 1);
  // Anything after a second underscore is dropped, so "de_DE_EURO" is compared as "DE".
  if (const std::size_t next = country.find('_'); next != std::string::npos) country.resize(next);
  std::transform(country.begin(), country.end(), country.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // country is a std::string, so == compares characters here, not the table's pointers.
  return std::any_of(EEACountries.begin(), EEACountries.end(), [&](const char* code) { return country == code; });
}

std::string Util::MarkDownToRichText(const std::string& markdownText) {
  std::string text = RichTextFormatter::ToRichText(markdownText, RichTextFormatter::Settings{});
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  // base() gives the position just past the last non-space. A text of spaces only is already empty
  // by now, and this erases nothing.
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

}  // namespace ashvale
