/*
 * Routes failure reports to callbacks that other layers install, and builds readable stack traces.
 * One process-wide state holds the callbacks; a report copies the backend under the mutex, asks
 * the gate, and calls out after the lock is released. Until a backend is installed the gate counts
 * as closed, so a report gets no further than the engine log. Stack traces take a separate path:
 * native frames are captured, turned into dotted names, then trimmed of the reporting frames.
 */
#include "core/ErrorReporting.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The mutex guards the backend, the notifier and the id. The timeout flag is atomic instead, so it
// is read and set without the lock.
struct FacadeState {
  std::mutex mutex;
  ErrorReportingBackend backend;
  ErrorReporting::ExceptionNotifier exceptionNotifier;
  std::string bxid;
  std::atomic<bool> didInitTimeout{false};
};

FacadeState& State() {
  // Built on the first call, with initialisation that the language makes thread-safe, so code
  // running during static start-up can already use the facade.
  static FacadeState state;
  return state;
}

// Set once the facade is first used and never cleared; part of the reporting gate.
const bool s_isReady = true;

// Returns a copy so that callbacks run without the lock. The mutex is not recursive: a callback
// that came back into the facade while it was held would deadlock. A report already under way
// keeps its copy even if the backend is replaced meanwhile.
ErrorReportingBackend Backend() {
  std::lock_guard lock(State().mutex);
  return State().backend;
}

bool IsOpen(const ErrorReportingBackend& backend) {
  // An empty gate function counts as closed, and testing it first avoids the exception that
  // calling an empty std::function throws.
  return s_isReady && backend.isReportingEnabled && backend.isReportingEnabled();
}

// "ns::Class::Method(args)" written as "ns.Class.Method(args)", the form the ignore list names.
std::string FrameText(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) {
    std::ostringstream text;
    text << (info.dli_fname ? info.dli_fname : "??") << " [" << address << "]";
    return text.str();
  }
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  // Names that are not mangled C++, such as "main", fail to demangle and are kept as they are. The
  // text is copied into the string before the buffer is freed.
  std::string name = status == 0 && demangled ? demangled : info.dli_sname;
  // The demangler allocates its result with malloc, so it must be released with free; after a
  // failure the pointer is null, which free accepts.
  std::free(demangled);
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
    name.replace(at, 2, ".");
  return name;
}

// Frame 0 is this function, frame 1 the one that asked for the trace.
[[gnu::noinline]] std::string CaptureStackTrace() {
  // Deeper stacks are cut at 128 frames, losing the outermost callers. The function must stay out
  // of line, because TrimStackTrace drops a fixed two lines: this function and GetStackTrace.
  void* frames[128];
  const int count = backtrace(frames, 128);
  std::string trace;
  for (int i = 0; i < count; ++i) {
    if (i > 0) trace += '\n';
    trace += FrameText(frames[i]);
  }
  return trace;
}

}  // namespace

void ErrorReporting::InstallBackend(ErrorReportingBackend backend) {
  std::lock_guard lock(State().mutex);
  State().backend = std::move(backend);
}

void ErrorReporting::InstallExceptionNotifier(ExceptionNotifier notifier) {
  std::lock_guard lock(State().mutex);
  State().exceptionNotifier = std::move(notifier);
}

void ErrorReporting::ResetBackend() {
  std::lock_guard lock(State().mutex);
  State().backend = {};
  State().exceptionNotifier = nullptr;
}

void ErrorReporting::Init(const ReadyCallback& /*onReady*/) {}

void ErrorReporting::RecordException(const std::exception& error) {
  const auto backend = Backend();
  if (!IsOpen(backend)) return;
  ExceptionNotifier notifier;
  {
    std::lock_guard lock(State().mutex);
    notifier = State().exceptionNotifier;
  }
  // The notifier takes precedence over the plain message callback, so the crash reporter hears of
  // the exception once, not twice.
  if (notifier) {
    notifier(error);
  } else if (backend.notifyCrashReporter) {
    backend.notifyCrashReporter(error.what(), nullptr);
  }
  if (backend.logErrorToAnalytics) backend.logErrorToAnalytics("exception", error.what(), "", nullptr);
}

void ErrorReporting::RecordException(const std::exception& error, bool /*showInGuiManager*/) {
  const auto backend = Backend();
  if (!IsOpen(backend)) return;
  const std::string message = error.what();
  if (backend.notifyCrashReporter) backend.notifyCrashReporter(message, nullptr);
  if (backend.logErrorToAnalytics) {
    // The analytics name becomes "Type: message", and a CustomException with a trace of its own
    // adds that trace on the following lines.
    std::string fullText = platform::ExceptionTypeName(error) + ": " + message;
    if (const auto* custom = dynamic_cast<const CustomException*>(&error); custom && !custom->StackTrace().empty())
      fullText += "\n" + custom->StackTrace();
    backend.logErrorToAnalytics(fullText, message, "", nullptr);
  }
}

void ErrorReporting::RecordException(const std::exception& error, const std::string& message) {
  // Keeps the caller's message: it is written to the error log before the exception is reported.
  if (!message.empty()) platform::EngineLog::LogError(message);
  // The bool argument selects the overload that takes a flag; passing the message on here would
  // call this same function again.
  RecordException(error, false);
}

void ErrorReporting::RecordException(const std::string& exceptionName, const std::string& message,
                                     const ErrorKeys* keys) {
  // Comes before the gate check, so the message reaches the engine log even when reporting is
  // disabled.
  platform::EngineLog::LogError(message);
  const auto backend = Backend();
  if (!IsOpen(backend)) return;
  if (backend.notifyCrashReporter) backend.notifyCrashReporter(exceptionName + " -- " + message, keys);
  if (backend.logErrorToAnalytics) backend.logErrorToAnalytics(exceptionName, message, "", nullptr);
}

void ErrorReporting::LogErrorToAnalytics(const std::string& name, const std::string& message, const std::string& tag,
                                         const ErrorKeys* keys) {
  // The gate is not consulted here or in LeaveBreadcrumb; an installed callback is enough for the
  // event to go out.
  const auto backend = Backend();
  if (backend.logErrorToAnalytics) backend.logErrorToAnalytics(name, message, tag, keys);
}

void ErrorReporting::LeaveBreadcrumb(const std::string& message) {
  const auto backend = Backend();
  if (backend.leaveBreadcrumb) backend.leaveBreadcrumb(message);
}

void ErrorReporting::SetTimeout() {
  State().didInitTimeout = true;
}
bool ErrorReporting::didInitTimeout() {
  return State().didInitTimeout.load();
}

void ErrorReporting::RecordKey(const std::string& /*keyName*/, const std::string& /*keyValue*/) {}
void ErrorReporting::RecordLog(const std::string& /*message*/) {}
void ErrorReporting::RecordUserId(const std::string& /*userId*/) {}

void ErrorReporting::SetDeviceInfoKeys() {
  platform::Engine* engine = platform::Engine::Current();
  // With no current engine there is no application information to read, so nothing is recorded.
  if (!engine) return;
  const platform::ApplicationInfo& application = engine->application();
  RecordKey("device_id", application.deviceUniqueIdentifier);
  RecordKey("lang_sys", application.systemLanguage);
}

void ErrorReporting::SetBxid(std::string id) {
  {
    std::lock_guard lock(State().mutex);
    // Copied rather than moved, since the id is still needed after the lock is released. An empty
    // id replaces the stored one but records no key.
    State().bxid = id;
  }
  if (!id.empty()) RecordKey(BXID_ID, id);
}

std::string ErrorReporting::Bxid() {
  std::lock_guard lock(State().mutex);
  return State().bxid;
}

std::string ErrorReporting::GetStackTrace() {
  return TrimStackTrace(CaptureStackTrace());
}

std::string ErrorReporting::TrimStackTrace(std::string_view stackTrace) {
  std::vector<std::string_view> lines;
  // Splits without dropping empty pieces: empty text gives one empty line, and a trailing "\n"
  // gives a last empty one. The views point into the argument, which outlives them.
  for (std::size_t start = 0;;) {
    const std::size_t end = stackTrace.find('\n', start);
    lines.push_back(stackTrace.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  auto ignored = [](std::string_view line) {
    // A plain substring test, so "UserGlobals.Load" also matches "Globals.". The entries end in a
    // dot, which is why FrameText rewrites "::".
    for (const auto text : IgnoreStackTrace)
      if (line.find(text) != std::string_view::npos) return true;
    return false;
  };
  // Skipping stops at the first line not ignored, and later matches stay. Lines A, B,
  // "ErrorReporting.X", "Game.Run", "GuiManager.Y" give "Game.Run" and "GuiManager.Y". With two
  // lines or fewer the result is empty.
  std::size_t first = 2;
  while (first < lines.size() && ignored(lines[first])) ++first;
  if (first >= lines.size()) first = 2;
  std::string out;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (i > first) out += '\n';
    out += lines[i];
  }
  return out;
}

void ErrorReporting::TryErrorToScreen(const std::string& message, const ErrorKeys* /*keys*/) {
  platform::EngineLog::LogError(message);
}

void ErrorReporting::LogInternal(std::string_view message) {
  platform::EngineLog::Log("[Crashlytics] " + std::string(message));
}

void ErrorReporting::LogInternalError(std::string_view message) {
  platform::EngineLog::LogError("[Crashlytics] " + std::string(message));
}

void ErrorReporting::LogException(const std::exception& error) {
  platform::EngineLog::LogException(error);
}

}  // namespace ashvale
