#pragma once

#include <chrono>
#include <exception>
#include <span>
#include <string_view>

#include "core/TextFormat.h"
#include "net/LogLevel.h"

namespace ashvale {

using LogTime = std::chrono::local_time<std::chrono::microseconds>;

// One message on its way to an appender. It refers to the caller's texts and arguments and is valid
// only during the appender's Write.
struct LogData {
  LogLevel logLevel = LogLevel::Off;
  std::string_view message;
  std::span<const FormatArg> args;
  LogTime time{};  // local date and time of the call
  std::string_view category;
  std::string_view fullCategoryName;
  const std::exception* exception = nullptr;

  // Writes "LogData(Level=..., Message=..., Args=..., Time=..., Category=..., FullCategoryName=...,
  // Exception=...)" to standard output.
  bool Dump() const;
};

// The local date and time now.
LogTime LocalNow();

}  // namespace ashvale
