#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace ashvale {

// Raised when the runtime log file cannot be started.
class RuntimeLoggerException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class LogFileOption : std::int32_t { Current = 0, Previous = 1, All = 2 };

// Copies every engine log message into "av_runtime.log", written by a background thread at most
// every 100 ms, and keeps the previous run's file beside it and older runs as time-stamped archives
// in the app's persistent data folder. Dormant until StartLogging.
//
// Each batch the writer takes from the buffer is flushed to the disk at once, so a crash loses at
// most the entries of the last 100 ms that were still queued.
class RuntimeLogger {
 public:
  static constexpr const char* LOG_FILENAME = "av_runtime.log";
  static constexpr const char* LOG_PREVIOUS_FILENAME = "av_runtime_prev.log";
  static constexpr const char* LOG_NAME_PREFIX = "av_runtime";
  static constexpr const char* LOG_NAME_EXT = "log";
  static constexpr std::size_t kBufferCapacity = 65536;

  using LogFiles = std::vector<std::pair<std::string, std::string>>;  // file name -> text, in order added

  // Sets the folder of the current and previous files and starts logging (rotating the files of
  // earlier runs). While logging is on, only the folder changes. Throws RuntimeLoggerException.
  static void StartLogging(const std::filesystem::path& pathToLogs);
  static void InitializeLogger();
  // Writes out what is still queued, closes the file and ends the writer thread; logging is off
  // afterwards and a later StartLogging rotates again. Also run at process exit.
  static void StopLogging();
  static bool IsLogging();

  // Queues one entry (the engine log's message event); dropped while logging is off or when empty.
  static void AppendToLog(const std::string& message, const std::string& stackTrace, platform::LogType type);

  static std::filesystem::path GetPathToLog();
  static std::filesystem::path GetPathToPreviousLog();
  // "av_runtime_yyMMdd_HHmmss.log" and "av_runtime_prev_yyMMdd_HHmmss.log" of the current UTC time.
  static std::string LOG_TIMESTAMP_FILENAME();
  static std::string LOG_PREVIOUS_TIMESTAMP_FILENAME();

  // The chosen files' texts. Reading the current file writes out everything the writer has taken.
  static LogFiles GetLogFiles(LogFileOption option);
  // The text of the first file of GetLogFiles; none when there is none.
  static std::optional<std::string> GetLogFile(LogFileOption option);
  // Deletes every archive and the previous file in the persistent data folder.
  static void DeleteOldLogs();

 private:
  static void WriteLogToFile();
};

}  // namespace ashvale
