#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Kinds of engine log entries, numbered as the engine numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The engine's process-wide log. Every entry raises the message event on the thread that
// wrote it; the host may echo entries to stderr.
class EngineLog {
 public:
  using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogAssertion(std::string_view message);
  // Writes "<type>: <what>" as an Exception entry.
  static void LogException(const std::exception& error);
  static void LogException(std::string_view typeName, std::string_view what);
  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  // The message event. Listeners are called in order of addition; a listener that throws is skipped.
  static int AddMessageListener(Listener listener);
  static void RemoveMessageListener(int id);

  // Echo of entries at or above the given severity to stderr (Error is the most severe).
  static void SetConsoleEcho(bool enabled, LogType mostVerbose = LogType::Log);

  // The development-build flag of the engine.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool value);

  static const char* TypeName(LogType type);
};

// Demangled name of the dynamic type of an exception, for log texts.
std::string ExceptionTypeName(const std::exception& error);

}  // namespace platform
