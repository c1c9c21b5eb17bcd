/*
 * Turns den failures into keyed records for the error reporter, and warnings into stamped text
 * lines. The LogError variants shown here end in Record, which drops network failures before it
 * gathers any keys; game-server refusals bypass it and carry their two status numbers instead of a
 * response code. The warning sink is shared by the whole process and guarded by a mutex.
 */
#include "backend/dens/QVDenUtils.h"

#include <cstdio>
#include <mutex>

#include "backend/dens/QVNakamaGroupService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/nakama/ApiError.h"

namespace ashvale {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
// The reference outlives no lock by itself, so callers hold SinkMutex for as long as they use it.
QVDenUtils::LogSink& Sink() {
  static QVDenUtils::LogSink sink;
  return sink;
}

const char* RightsName(QVNakamaGroupApi::Member::Rights rights) {
  switch (rights) {
    case QVNakamaGroupApi::Member::Rights::Undefined: return "Undefined";
    case QVNakamaGroupApi::Member::Rights::Member: return "Member";
    case QVNakamaGroupApi::Member::Rights::Admin: return "Admin";
    case QVNakamaGroupApi::Member::Rights::SuperAdmin: return "SuperAdmin";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Undefined";
}

// The member name of a code, or its decimal number when it has none.
std::string CodeName(RpcResponseCode code) {
  if (!IsRpcResponseCode(static_cast<std::int32_t>(code))) return std::to_string(static_cast<std::int32_t>(code));
  return RpcResponseCodeName(code);
}

}  // namespace

ErrorKeys QVDenUtils::DenContextKeys() {
  ErrorKeys keys;
  // The local shared_ptr keeps the den alive while its id is read.
  const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
  keys["group_id"] = den ? den->Id : "none";
  const std::optional<QVNakamaGroupApi::Member> member = QVNakamaGroupService::MyMember();
  keys["group_member"] = member ? RightsName(member->Role) : "none";
  return keys;
}

void QVDenUtils::LogError(const std::string& exceptionName, const std::string& message, RpcResponseCode code) {
  Record(exceptionName, message, code, std::nullopt, {});
}

void QVDenUtils::LogErrorWithId(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                                const std::string& requestId) {
  Record(exceptionName, message, code, std::nullopt, requestId);
}

void QVDenUtils::Record(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                        const std::optional<std::string>& requestJson, const std::string& requestId) {
  // A failure for want of a network is no fault of the den code.
  if (code == RpcResponseCode::NetworkNotReachable) return;
  ErrorKeys keys = DenContextKeys();
  keys["group_response_code"] = CodeName(code);
  // An empty id or request leaves its key out of the record instead of storing a blank.
  if (!requestId.empty()) keys["group_request_id"] = requestId;
  if (requestJson && !requestJson->empty()) keys["group_request"] = *requestJson;
  ErrorReporting::RecordException(exceptionName, message, keys);
}

void QVDenUtils::LogApiResponseException(const platform::nakama::ApiError& error, const std::string& errorName,
                                         const std::string& errorMessage) {
  ErrorKeys keys = DenContextKeys();
  keys["group_statuscode"] = std::to_string(static_cast<std::int64_t>(error.HttpStatus()));
  keys["group_grpc"] = std::to_string(error.GrpcStatus());
  ErrorReporting::RecordException(errorName, errorMessage, keys);
}

std::string QVDenUtils::Formatted(const std::string& message) {
  platform::Engine* engine = platform::Engine::Current();
  // Without an engine the stamp is 0.00; at 75.5 seconds the line starts "(75.50) [Nakama] [Dens]
  // ".
  const double seconds = engine ? engine->clock().realtimeSinceStartup() : 0.0;
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", seconds);
  return "(" + std::string(time) + ") [Nakama] [Dens] " + message;
}

void QVDenUtils::LogWarning(const std::string& message) {
  const std::string line = Formatted(message);
  LogSink sink;
  {
    // The sink is copied under the lock and called after its release, so a sink that itself logs a
    // warning or replaces the sink does not deadlock on this non-recursive mutex.
    std::lock_guard lock(SinkMutex());
    sink = Sink();
  }
  if (sink) {
    sink(line);
  } else {
    ErrorReporting::RecordLog(line);
  }
}

void QVDenUtils::LogAdhoc(const std::string& message) {
  platform::EngineLog::Log(Formatted(message));
}

// A warning that has already copied the old sink may still reach it after this returns, so
// whatever that sink captures must outlive such calls.
void QVDenUtils::SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
}

}  // namespace ashvale
