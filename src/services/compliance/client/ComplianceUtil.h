#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace ashvale {

// A required text argument was empty; the message and the parameter name say which.
class ComplianceArgumentException : public std::invalid_argument {
 public:
  ComplianceArgumentException(const std::string& message, std::string paramName)
      : std::invalid_argument(message), m_paramName(std::move(paramName)) {}
  const std::string& ParamName() const { return m_paramName; }

 private:
  std::string m_paramName;
};

// The region rules of the compliance service.
class Util {
 public:
  // The European Economic Area (with the United Kingdom and Switzerland), by country code.
  static constexpr std::array<const char*, 32> EEACountries = {
      "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "GR", "ES", "FR", "HR", "IT", "CY", "LV", "LT", "LU",
      "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "GB", "IS", "LI", "NO", "CH"};

  // Whether the locale ("de_DE") names a country of the area. None: the app's current locale. A
  // locale without a country part is never in the area; an empty one throws
  // ComplianceArgumentException "Locale is not a valid string." for "currentLocale".
  static bool IsEEAUser(const std::optional<std::string>& currentLocale = std::nullopt);

  // Markdown legal text as the dialogs' rich-text markup, trimmed.
  static std::string MarkDownToRichText(const std::string& markdownText);
};

}  // namespace ashvale
