#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/LogData.h"

namespace ashvale {

enum class FormatOptions : std::uint32_t {
  None = 0,
  PrintExceptionDetails = 1,
  HideCategoryNames = 2,
  HideTime = 4,
  UseColor = 8,  // changes nothing in the line
  HideLogLevel = 16,
  ShortLogLevel = 32,
  Default = 41,  // PrintExceptionDetails | UseColor | ShortLogLevel
};

constexpr FormatOptions operator|(FormatOptions a, FormatOptions b) {
  return static_cast<FormatOptions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr FormatOptions operator&(FormatOptions a, FormatOptions b) {
  return static_cast<FormatOptions>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr FormatOptions operator~(FormatOptions a) {
  return static_cast<FormatOptions>(~static_cast<std::uint32_t>(a));
}
constexpr bool HasOption(FormatOptions options, FormatOptions flag) {
  return (options & flag) == flag;
}

// Builds the line of one message.
class IFormatter {
 public:
  virtual ~IFormatter() = default;
  virtual FormatOptions Options() const = 0;
  virtual const std::string& TimeFormat() const = 0;
  virtual const std::optional<std::string>& Colorize() const = 0;
  virtual void SetColorize(std::optional<std::string> colorize) = 0;
  virtual std::string Build(const LogData& data) const = 0;
};

class Formatter : public IFormatter {
 public:
  FormatOptions Options() const override { return m_options; }
  const std::string& TimeFormat() const override { return m_timeFormat; }
  const std::optional<std::string>& Colorize() const override { return m_colorize; }
  void SetColorize(std::optional<std::string> colorize) override { m_colorize = std::move(colorize); }

 protected:
  Formatter(FormatOptions options, std::string timeFormat, std::optional<std::string> colorize)
      : m_options(options), m_timeFormat(std::move(timeFormat)), m_colorize(std::move(colorize)) {}

 private:
  FormatOptions m_options;
  std::string m_timeFormat;
  std::optional<std::string> m_colorize;
};

// "[QV] [W] [2024-05-01 13:45:10] [full.category] message": the prefix, the level (its first letter
// with ShortLogLevel), the time and the full category, each in square brackets, then the message
// (formatted over the arguments when there are any); with PrintExceptionDetails cleared, the
// exception's type and message in parentheses.
class DefaultFormatter : public Formatter {
 public:
  static constexpr const char* DefaultTimeFormat = "{0:yyyy-MM-dd HH:mm:ss}";

  explicit DefaultFormatter(FormatOptions options = FormatOptions::Default, std::string timeFormat = DefaultTimeFormat,
                            std::optional<std::string> colorize = std::nullopt)
      : Formatter(options, std::move(timeFormat), std::move(colorize)) {}

  std::string Build(const LogData& data) const override;
};

// Builds exactly the line of DefaultFormatter.
class EngineFormatter : public DefaultFormatter {
 public:
  using DefaultFormatter::DefaultFormatter;
};

}  // namespace ashvale
