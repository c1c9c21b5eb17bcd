/*
 * Turns each log call into one typed entry that goes to stderr, if echo is on and the entry severe
 * enough, and then to the registered listeners. The shorthand methods all end in Write, which runs
 * listeners on the calling thread from a snapshot taken under the lock. Echo settings and the
 * development flag are atomics, read without that lock.
 */
#include "platform/engine/EngineLog.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  // Listeners are held by shared_ptr so that one removed during a Write stays alive until that
  // Write's snapshot is gone.
  std::vector<std::pair<int, std::shared_ptr<EngineLog::Listener>>> listeners;
  int nextId = 1;
  std::atomic<bool> echo{false};
  std::atomic<int> echoLevel{static_cast<int>(LogType::Log)};
  std::atomic<bool> developmentBuild{false};
};

LogState& State() {
  static LogState state;
  return state;
}

// Severity rank: lower is more severe.
int Rank(LogType type) {
  // The enum values do not follow severity (Exception is 4, Log is 3), so levels are compared by
  // rank.
  switch (type) {
    case LogType::Exception:
    case LogType::Error:
    case LogType::Assert:
      return 0;
    case LogType::Warning:
      return 1;
    case LogType::Log:
      return 2;
  }
  return 2;
}

}  // namespace

void EngineLog::Log(std::string_view message) { Write(LogType::Log, message); }
void EngineLog::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void EngineLog::LogError(std::string_view message) { Write(LogType::Error, message); }
void EngineLog::LogAssertion(std::string_view message) { Write(LogType::Assert, message); }

void EngineLog::LogException(const std::exception& error) {
  LogException(ExceptionTypeName(error), error.what());
}

void EngineLog::LogException(std::string_view typeName, std::string_view what) {
  std::string text(typeName);
  text += ": ";
  text += what;
  Write(LogType::Exception, text);
}

void EngineLog::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  auto& state = State();
  // A string_view need not end in a null character, which the %s below relies on, and listeners
  // take std::string.
  const std::string text(message);
  const std::string stack(stackTrace);
  // With the level at Warning (rank 1), an Error (0) and a Warning (1) are printed and a Log (2)
  // is not; listeners get all three.
  if (state.echo.load() && Rank(type) <= Rank(static_cast<LogType>(state.echoLevel.load()))) {
    std::fprintf(stderr, "[%s] %s\n", TypeName(type), text.c_str());
  }
  // Calling listeners outside the lock lets them log, add or remove listeners without deadlock.
  // One added during the calls first hears the next entry; one removed may still hear this one.
  std::vector<std::shared_ptr<Listener>> snapshot;
  {
    std::lock_guard lock(state.mutex);
    snapshot.reserve(state.listeners.size());
    for (auto& entry : state.listeners) snapshot.push_back(entry.second);
  }
  for (auto& listener : snapshot) {
    try {
      (*listener)(text, stack, type);
    } catch (...) {
      // A failing listener must not stop the others nor the caller.
    }
  }
}

int EngineLog::AddMessageListener(Listener listener) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  const int id = state.nextId++;
  state.listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
  return id;
}

void EngineLog::RemoveMessageListener(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // An unknown or already removed id changes nothing.
  std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void EngineLog::SetConsoleEcho(bool enabled, LogType mostVerbose) {
  State().echo = enabled;
  State().echoLevel = static_cast<int>(mostVerbose);
}

bool EngineLog::IsDevelopmentBuild() { return State().developmentBuild.load(); }
void EngineLog::SetDevelopmentBuild(bool value) { State().developmentBuild = value; }

const char* EngineLog::TypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

std::string ExceptionTypeName(const std::exception& error) {
  // std::exception is polymorphic, so typeid on the reference gives the thrown class, not the
  // base.
  const char* mangled = typeid(error).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as deleter; if it fails, the
  // mangled name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace platform
