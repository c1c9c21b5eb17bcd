/*
 * Sends cloud save's messages to a named logger, to the error reports and to one diagnostic event.
 * Callers leave breadcrumbs and file notes while a link or an upload goes on; SendEvent joins them
 * with the pending ids and then empties both. The breadcrumbs, the notes and the installed State
 * are static, so the whole program shares one set.
 */
#include "backend/cloud/QVCloudSaveLogging.h"

#include <utility>

#include "app/AshvaleAppConfig.h"
#include "core/TextFormat.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The logger is asked for at the first message, and the reference is kept for later ones.
Logger& CloudLog() {
  static Logger& logger = Logger::Factory::Create("QVCloudSaveManager");
  return logger;
}

bool LoggingEventEnabled() {
  return AshvaleAppConfig::Settings().EnableCloudLoggingEvent;
}

// The parts "a" and "b" give "a->b", with no arrow at the end, while the queue and file texts
// built in SendEvent do end in one.
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += "->";
    text += parts[i];
  }
  return text;
}

}  // namespace

void QVCloudSaveLogging::Log(const std::string& message) {
  CloudLog().Debug(message);
}
void QVCloudSaveLogging::LogAdhoc(const std::string& message) {
  CloudLog().Debug(message);
}
void QVCloudSaveLogging::LogWarning(const std::string& message) {
  CloudLog().Warn(message);
}
void QVCloudSaveLogging::LogError(const std::string&) {}

void QVCloudSaveLogging::LogException(const std::string& message, const std::optional<ErrorKeys>& keys) {
  if (keys) {
    ErrorReporting::RecordException(kExceptionName, message, *keys);
  } else {
    ErrorReporting::RecordException(kExceptionName, message);
  }
}

// Name X, message m and the codes 14 and 503 give "X : m [grpc=14, status=503]".
std::string QVCloudSaveLogging::NakamaErrorText(const NkError& error) {
  const std::string detail = error.ExceptionMessage.empty() ? std::string() : " : " + error.ExceptionMessage;
  return TextFormat::Format("{0}{1} [grpc={2}, status={3}]", error.Name, detail, error.NakamaGrpcCode,
                            error.NakamaStatusCode);
}

void QVCloudSaveLogging::LogNakamaException(const std::string& message, const NkError& error) {
  CloudLog().Warn(message + ": " + NakamaErrorText(error));
  if (!error.Reportable) return;
  ErrorReporting::RecordException(kExceptionName, message, ErrorKeys{{"nkstorage_err", NakamaErrorText(error)}});
}

void QVCloudSaveLogging::LogGamesparksException(const std::string& message, const std::string& errorText) {
  ErrorReporting::RecordException(kExceptionName, message, ErrorKeys{{"gbs_exception_msg", errorText}});
}

void QVCloudSaveLogging::SetState(State state) {
  s_state = std::move(state);
}

bool QVCloudSaveLogging::Linked() {
  // An empty function counts as not linked, so breadcrumbs are dropped until SetState has run.
  return s_state.linked && s_state.linked();
}

void QVCloudSaveLogging::AddBreadcrumb(const std::string& text) {
  if (LoggingEventEnabled() && Linked()) s_breadcrumbs.push_back(text);
}

void QVCloudSaveLogging::SetFileData(const std::string& key, std::size_t length, const std::string& timeText) {
  // A second note under the same key replaces the first, so an event carries the latest length and
  // time.
  s_files[key] = TextFormat::Format("l:{0} t:{1}", length, timeText);
}

void QVCloudSaveLogging::SendEvent(const std::string& type, bool forced) {
  if (LoggingEventEnabled() && (forced || Linked())) {
    std::string queue;
    if (s_state.pendingFiles) {
      for (const std::string& id : s_state.pendingFiles()) queue += id + "->";
    }
    std::string files;
    for (const auto& [key, value] : s_files) files += key + " " + value + "->";
    QVAnalyticsHelper::SendCloudLoggingEvent(type, queue, files, Joined(s_breadcrumbs));
  }
  Clear();
}

void QVCloudSaveLogging::Clear() {
  s_breadcrumbs.clear();
  s_files.clear();
}

}  // namespace ashvale
