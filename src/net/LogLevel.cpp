#include "net/LogLevel.h"

namespace ashvale {

std::string FormatText(LogLevel level) {
  switch (level) {
    case LogLevel::Off:
      return "Off";
    case LogLevel::Fatal:
      return "Fatal";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Warn:
      return "Warn";
    case LogLevel::Info:
      return "Info";
    case LogLevel::Debug:
      return "Debug";
    case LogLevel::Trace:
      return "Trace";
    case LogLevel::Custom:
      return "Custom";
    case LogLevel::All:
      return "All";
  }
  return std::to_string(static_cast<std::int32_t>(level));
}

}  // namespace ashvale
