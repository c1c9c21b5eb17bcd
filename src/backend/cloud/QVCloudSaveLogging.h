#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "save/remote/NkError.h"

namespace ashvale {

// Cloud save's log channel: debug and warning lines on the logger named "QVCloudSaveManager", error
// reports named "CloudSaveException", and a diagnostic event built from breadcrumbs and file notes.
// Nothing here ever writes a sign-in token or account id: callers pass texts without them.
class QVCloudSaveLogging {
 public:
  static constexpr const char* kExceptionName = "CloudSaveException";

  static void Log(const std::string& message);
  static void LogAdhoc(const std::string& message);
  static void LogWarning(const std::string& message);
  // Cloud save's error channel is silent: this writes nothing.
  static void LogError(const std::string& message);
  static void LogException(const std::string& message, const std::optional<ErrorKeys>& keys = std::nullopt);
  // Reports only when the error is marked reportable, with the key "nkstorage_err" = NakamaErrorText.
  static void LogNakamaException(const std::string& message, const NkError& error);
  static void LogGamesparksException(const std::string& message, const std::string& errorText);
  // "{name}{ : message}[grpc=G, status=S]": the name, " : " and the exception message when there is
  // one, then the codes.
  static std::string NakamaErrorText(const NkError& error);

  // What the breadcrumb and the event ask of cloud save: whether a back end exists and cloud save is
  // active, and the pending ids. Cloud save's manager installs it; without it they read false and
  // none.
  struct State {
    std::function<bool()> linked;
    std::function<std::vector<std::string>()> pendingFiles;
  };
  static void SetState(State state);

  // Kept only while the setting EnableCloudLoggingEvent is on, a back end exists and cloud save is
  // active.
  static void AddBreadcrumb(const std::string& text);
  static void SetFileData(const std::string& key, std::size_t length, const std::string& timeText);
  // The event "cloud_logging" when EnableCloudLoggingEvent is on and either forced or linked; the
  // breadcrumbs and file notes are emptied in every case.
  static void SendEvent(const std::string& type, bool forced);
  static void Clear();

  static const std::vector<std::string>& Breadcrumbs() { return s_breadcrumbs; }
  static const std::map<std::string, std::string>& Files() { return s_files; }

 private:
  static bool Linked();
  static inline State s_state;
  static inline std::vector<std::string> s_breadcrumbs;
  static inline std::map<std::string, std::string> s_files;
};

}  // namespace ashvale
