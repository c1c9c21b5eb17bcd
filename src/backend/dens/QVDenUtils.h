#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "app/RpcResponse.h"
#include "core/ErrorReporting.h"
#include "core/JsonRecord.h"

namespace platform::nakama {
class ApiError;
}

namespace ashvale {

// The den code's logging: request failures recorded with the den context, and warnings as
// crash-reporter log lines "({0}) [Nakama] [Dens] {1}" (seconds since start, message).
class QVDenUtils {
 public:
  using LogSink = std::function<void(const std::string& line)>;

  // Records a den request failure (never for NetworkNotReachable): the keys "group_id",
  // "group_member", "group_response_code", and "group_request_id" / "group_request" when given.
  static void LogError(const std::string& exceptionName, const std::string& message, RpcResponseCode code);
  template <class Request>
  static void LogError(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                       const Request& request, const std::string& requestId = {}) {
    std::optional<std::string> text;
    try {
      OrderedJson json;
      json = request;
      text = json.dump();
    } catch (const std::exception&) {
      text = "invalid";
    }
    Record(exceptionName, message, code, text, requestId);
  }
  static void LogErrorWithId(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                             const std::string& requestId);
  // A game-server refusal of a den call: its HTTP and gRPC status with the den context.
  static void LogApiResponseException(const platform::nakama::ApiError& error, const std::string& errorName,
                                      const std::string& errorMessage);
  static void LogWarning(const std::string& message);
  // The same text to the debug log.
  static void LogAdhoc(const std::string& message);

  // The den context of a record: "group_id" and "group_member" ("none" without a den or member).
  static ErrorKeys DenContextKeys();

  // Where the warning lines go (the crash reporter's log by default); none restores the default.
  static void SetLogSink(LogSink sink);

 private:
  static void Record(const std::string& exceptionName, const std::string& message, RpcResponseCode code,
                     const std::optional<std::string>& requestJson, const std::string& requestId);
  static std::string Formatted(const std::string& message);
};

}  // namespace ashvale
