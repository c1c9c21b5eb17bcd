#include "net/RuntimeLogger.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/TextFormat.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

constexpr auto kWriteInterval = std::chrono::milliseconds(100);

// The class-wide state. It is never destroyed: logging threads may write until the process ends.
struct State {
  std::recursive_mutex logLock;  // re-entrant: the start-up header comes back through AppendToLog
  std::filesystem::path pathToLogs;
  std::unique_ptr<std::ofstream> logWriter;
  bool loggingOn = false;  // the writer thread is present
  std::thread logThread;
  std::string logBuilder;
  int listenerId = 0;
  bool exitHookInstalled = false;

  std::mutex wakeMutex;
  std::condition_variable wake;
  bool stopRequested = false;
};

State& S() {
  static State* state = [] {
    auto* created = new State();
    created->logBuilder.reserve(RuntimeLogger::kBufferCapacity);
    return created;
  }();
  return *state;
}

std::chrono::sys_time<std::chrono::microseconds> UtcNow() {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

std::filesystem::path PersistentDataFolder() {
  platform::Engine* engine = platform::Engine::Current();
  if (engine && !engine->application().persistentDataPath.empty()) return engine->application().persistentDataPath;
  // Without a persistent data folder the archives stay beside the current file.
  return S().pathToLogs;
}

bool IsRuntimeLogName(const std::string& name) {
  const std::string prefix = RuntimeLogger::LOG_NAME_PREFIX;
  const std::string ext = RuntimeLogger::LOG_NAME_EXT;
  return name.size() >= prefix.size() + ext.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not open " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("Could not read " + path.string());
  return text.str();
}

// An archive name that is not taken yet: two rotations within one second must not overwrite the
// first archive.
std::filesystem::path FreeArchivePath(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path candidate = folder / name;
  const std::string stem = std::filesystem::path(name).stem().string();
  for (int n = 1; std::filesystem::exists(candidate); ++n) {
    candidate = folder / (stem + "_" + std::to_string(n) + "." + RuntimeLogger::LOG_NAME_EXT);
  }
  return candidate;
}

void OpenWriter(State& state, std::ios::openmode mode) {
  auto writer = std::make_unique<std::ofstream>(RuntimeLogger::GetPathToLog(), std::ios::binary | mode);
  if (!writer->is_open()) throw std::runtime_error("Could not open " + RuntimeLogger::GetPathToLog().string());
  state.logWriter = std::move(writer);
}

void CloseWriter(State& state) {
  if (!state.logWriter) return;
  state.logWriter->close();
  state.logWriter.reset();
}

void StopAtExit() {
  RuntimeLogger::StopLogging();
}

}  // namespace

std::filesystem::path RuntimeLogger::GetPathToLog() {
  return S().pathToLogs / LOG_FILENAME;
}
std::filesystem::path RuntimeLogger::GetPathToPreviousLog() {
  return S().pathToLogs / LOG_PREVIOUS_FILENAME;
}

std::string RuntimeLogger::LOG_TIMESTAMP_FILENAME() {
  return TextFormat::Format("{0}_{1:yyMMdd_HHmmss}.log", LOG_NAME_PREFIX, UtcNow());
}

std::string RuntimeLogger::LOG_PREVIOUS_TIMESTAMP_FILENAME() {
  return TextFormat::Format("{0}_prev_{1:yyMMdd_HHmmss}.log", LOG_NAME_PREFIX, UtcNow());
}

void RuntimeLogger::StartLogging(const std::filesystem::path& pathToLogs) {
  {
    std::lock_guard lock(S().logLock);
    S().pathToLogs = pathToLogs;
  }
  InitializeLogger();
}

bool RuntimeLogger::IsLogging() {
  std::lock_guard lock(S().logLock);
  return S().loggingOn;
}

void RuntimeLogger::InitializeLogger() {
  State& state = S();
  {
    // A writer thread that ended on a failure is collected before a new one starts.
    std::unique_lock lock(state.logLock);
    if (state.loggingOn) return;
    if (state.logThread.joinable()) {
      std::thread ended = std::move(state.logThread);
      lock.unlock();
      ended.join();
    }
  }

  std::lock_guard lock(state.logLock);
  if (state.loggingOn) return;
  try {
    const std::filesystem::path previous = GetPathToPreviousLog();
    const std::filesystem::path current = GetPathToLog();
    if (std::filesystem::exists(previous)) {
      std::filesystem::rename(previous, FreeArchivePath(PersistentDataFolder(), LOG_TIMESTAMP_FILENAME()));
    }
    if (std::filesystem::exists(current)) std::filesystem::rename(current, previous);

    {
      std::lock_guard wakeLock(state.wakeMutex);
      state.stopRequested = false;
    }
    state.logBuilder.clear();
    state.loggingOn = true;
    state.logThread = std::thread(&RuntimeLogger::WriteLogToFile);

    if (state.listenerId == 0) {
      state.listenerId = platform::EngineLog::AddMessageListener(
          [](const std::string& message, const std::string& stackTrace, platform::LogType type) {
            AppendToLog(message, stackTrace, type);
          });
    }
    if (!state.exitHookInstalled) {
      state.exitHookInstalled = std::atexit(&StopAtExit) == 0;
    }

    platform::Engine* engine = platform::Engine::Current();
    const std::string version = engine ? engine->application().version : std::string();
    // The engine stand-in has no build id yet; the field stays empty until it does.
    const std::string buildId;
    platform::EngineLog::Log(TextFormat::Format("[AV v{0} - build:{1} - {2:yy/MM/dd}]", version, buildId, UtcNow()));
  } catch (const std::exception& error) {
    if (state.loggingOn) {
      // The thread waits for this lock; it ends at once when told to stop.
      state.loggingOn = false;
      {
        std::lock_guard wakeLock(state.wakeMutex);
        state.stopRequested = true;
      }
      state.wake.notify_all();
    }
    throw RuntimeLoggerException(std::string("Failed to initialize the runtime logger: ") + error.what());
  }
}

void RuntimeLogger::StopLogging() {
  State& state = S();
  std::thread writer;
  {
    std::lock_guard lock(state.logLock);
    if (!state.logThread.joinable()) return;
    writer = std::move(state.logThread);
  }
  {
    std::lock_guard wakeLock(state.wakeMutex);
    state.stopRequested = true;
  }
  state.wake.notify_all();
  writer.join();
}

void RuntimeLogger::AppendToLog(const std::string& message, const std::string& stackTrace, platform::LogType type) {
  if (message.empty()) return;
  State& state = S();
  const auto now = UtcNow();
  const bool withStack =
      type == platform::LogType::Error || type == platform::LogType::Assert || type == platform::LogType::Exception;
  // Formatted before taking the lock, so logging threads hold it only for the append.
  const std::string entry = withStack ? TextFormat::Format("[{0:HH:mm:ss.ffff}] [{1}] {2}\n{3}\n", now,
                                                           platform::EngineLog::TypeName(type), message, stackTrace)
                                      : TextFormat::Format("[{0:HH:mm:ss.ffff}] [{1}] {2}\n", now,
                                                           platform::EngineLog::TypeName(type), message);
  std::lock_guard lock(state.logLock);
  if (!state.loggingOn) return;
  state.logBuilder += entry;
}

void RuntimeLogger::WriteLogToFile() {
  State& state = S();
  try {
    {
      std::lock_guard lock(state.logLock);
      if (!state.loggingOn) return;
      OpenWriter(state, std::ios::trunc);
    }
    bool stopping = false;
    while (true) {
      {
        std::lock_guard lock(state.logLock);
        if (!state.logBuilder.empty()) {
          if (!state.logWriter) throw std::runtime_error("The log file is not open");
          state.logWriter->write(state.logBuilder.data(), static_cast<std::streamsize>(state.logBuilder.size()));
          state.logBuilder.clear();
          // Every batch goes to the disk at once: the last lines before a crash are the ones needed.
          state.logWriter->flush();
          if (!*state.logWriter) throw std::runtime_error("Could not write " + GetPathToLog().string());
        }
        if (stopping) {
          CloseWriter(state);
          state.loggingOn = false;
          return;
        }
      }
      std::unique_lock wakeLock(state.wakeMutex);
      stopping = state.wake.wait_for(wakeLock, kWriteInterval, [&state] { return state.stopRequested; });
    }
  } catch (const std::exception& error) {
    {
      std::lock_guard lock(state.logLock);
      CloseWriter(state);
      state.loggingOn = false;
    }
    // Logging is off now, so this line reaches the engine log only.
    platform::EngineLog::LogError(std::string("Runtime logger thread exception: ") + error.what());
  }
}

RuntimeLogger::LogFiles RuntimeLogger::GetLogFiles(LogFileOption option) {
  State& state = S();
  std::lock_guard lock(state.logLock);
  LogFiles files;
  if (option == LogFileOption::Current || option == LogFileOption::All) {
    try {
      CloseWriter(state);
      if (std::filesystem::exists(GetPathToLog()))
        files.emplace_back(LOG_TIMESTAMP_FILENAME(), ReadWholeFile(GetPathToLog()));
    } catch (const std::exception& error) {
      platform::EngineLog::LogError(std::string("Failed to retrieve log file ") + LOG_FILENAME + ": " + error.what());
    }
    if (!state.logWriter && state.loggingOn) {
      try {
        OpenWriter(state, std::ios::app);
      } catch (const std::exception& error) {
        platform::EngineLog::LogError(std::string("Failed to retrieve log file ") + LOG_FILENAME + ": " + error.what());
      }
    }
  }
  if (option == LogFileOption::Previous || option == LogFileOption::All) {
    try {
      if (std::filesystem::exists(GetPathToPreviousLog())) {
        files.emplace_back(LOG_PREVIOUS_TIMESTAMP_FILENAME(), ReadWholeFile(GetPathToPreviousLog()));
      }
    } catch (const std::exception& error) {
      platform::EngineLog::LogError(std::string("Failed to retrieve previous log file ") + LOG_PREVIOUS_FILENAME +
                                    ": " + error.what());
    }
  }
  if (option == LogFileOption::All) {
    try {
      std::vector<std::filesystem::path> archives;
      for (const auto& entry : std::filesystem::directory_iterator(PersistentDataFolder())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !IsRuntimeLogName(name)) continue;
        if (name == LOG_FILENAME || name == LOG_PREVIOUS_FILENAME) continue;
        archives.push_back(entry.path());
      }
      std::sort(archives.begin(), archives.end());
      for (const auto& path : archives) files.emplace_back(path.filename().string(), ReadWholeFile(path));
    } catch (const std::exception& error) {
      platform::EngineLog::LogError(std::string("Failed to retrieve all log files: ") + error.what());
    }
  }
  return files;
}

std::optional<std::string> RuntimeLogger::GetLogFile(LogFileOption option) {
  LogFiles files = GetLogFiles(option);
  if (files.empty()) return std::nullopt;
  return std::move(files.front().second);
}

void RuntimeLogger::DeleteOldLogs() {
  try {
    for (const auto& entry : std::filesystem::directory_iterator(PersistentDataFolder())) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || !IsRuntimeLogName(name) || name == LOG_FILENAME) continue;
      std::filesystem::remove(entry.path());
    }
    platform::EngineLog::LogWarning("Deleted old log files!");
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("Failed to delete old log files: ") + error.what());
  }
}

}  // namespace ashvale
