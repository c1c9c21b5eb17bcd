#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/QVCoreErrors.h"
#include "core/TextFormat.h"

namespace ashvale {

// The process-wide map from error code to message template. Starting it registers the framework's
// own codes once; services add theirs when they are constructed.
class QVErrorRepository {
 public:
  // When not started: Reset, then mark started.
  static void Start();
  // Clears the map and registers the framework's own codes.
  static void Reset();
  static bool IsStarted();

  // Registers every entry in order; an empty map, an invalid entry or a code already present raises
  // 60400014 (entries before the failing one stay). Starts the repository first, so that the first
  // start never discards codes registered before it.
  static void RegisterError(const QVErrorMap& errors);
  static void RegisterError(int code, std::string_view messageTemplate);

  // The template, or none. Starts the repository if needed.
  static std::optional<std::string> GetErrorMessage(int code);
  // The template formatted with the arguments when both are present and the arguments are not empty,
  // else the template.
  static std::optional<std::string> GetErrorMessage(int code, std::span<const FormatArg> args);
  static std::optional<std::string> FormatErrorMessage(int code, std::span<const FormatArg> args) {
    return GetErrorMessage(code, args);
  }
};

}  // namespace ashvale
