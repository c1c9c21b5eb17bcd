#pragma once

#include <cstdint>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeinfo>

#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

// The result codes of the whole game-server layer.
enum class RpcResponseCode : std::int32_t {
  Undefined = 0,
  Success = 1,
  NetworkNotReachable = -2,
  TournamentNotFound = -5,
  DenFull = 400,
  DenNameNotUnique = 500,
  InternalError = -666,
  PermissionDenied = -996,
  InvalidResponse = -997,
  InvalidSession = -998,
  NotAuthenticated = -999,
  UnknownError = -1000,
  InvalidPayload = -1001,
  MissingParameter = -1002,
  InvalidParameter = -1003,
  UserNotFound = -1010,
  DenNotFound = -1020,
  TagNotFound = -1030,
  LeaderboardNotFound = -1040,
  RegistrationNotAllowed = -1050,
};

bool IsRpcResponseCode(std::int32_t value);
const char* RpcResponseCodeName(RpcResponseCode code);

// A reply's text nests no deeper than this.
inline constexpr std::size_t kMaxRpcReplyNesting = 64;

// The reply envelope of every game function: {"status_code", "payload"}.
struct RpcResponse {
  std::int32_t status_code = 0;
  nlohmann::json payload;  // null when absent

  // The status as a result code; an unknown one writes an error line and gives Undefined.
  RpcResponseCode ResponseCode() const;

  // The envelope of a reply text; none, with the reason, when the text is not one (not JSON, not an
  // object, nested too deep, or a "status_code" that is no 32-bit integer).
  static std::optional<RpcResponse> Parse(const std::string& text, std::string* reason = nullptr);
};

// The readable name of a type, for log texts.
std::string RpcTypeName(const std::type_info& type);

// What a reply text that is no envelope gives: Success with no data (the friend calls), or
// InvalidResponse (the den calls, which must not take a broken reply for a done action).
enum class NonEnvelopeReply { Success, InvalidResponse };

// The typed result `RpcResponse<T>`: the code first, the data second. (C++ cannot give a class
// template the name of the envelope class, hence the T.)
template <class T>
struct RpcResponseT {
  RpcResponseCode ResponseCode = RpcResponseCode::Undefined;
  T Data{};

  static RpcResponseT Create(RpcResponseCode code, T data) { return RpcResponseT{code, std::move(data)}; }
  static RpcResponseT EmptyResponse(RpcResponseCode code) { return RpcResponseT{code, T{}}; }

  // Reads a reply text: no text gives Success with default data; a text that is not an envelope
  // writes an error line, is reported, and gives `nonEnvelope` with default data.
  static RpcResponseT Deserialize(const std::string& text, NonEnvelopeReply nonEnvelope = NonEnvelopeReply::Success) {
    if (text.empty()) return EmptyResponse(RpcResponseCode::Success);
    std::string reason;
    const std::optional<RpcResponse> envelope = RpcResponse::Parse(text, &reason);
    if (!envelope) {
      const std::string message =
          "[Nakama] [Dens] Failed to deserialize json with type " + RpcTypeName(typeid(T)) + ": " + reason;
      platform::EngineLog::LogError(message);
      ErrorReporting::RecordException("InvalidRpcReply", message);
      return EmptyResponse(nonEnvelope == NonEnvelopeReply::Success ? RpcResponseCode::Success
                                                                    : RpcResponseCode::InvalidResponse);
    }
    return Deserialize(*envelope);
  }

  static RpcResponseT Deserialize(const RpcResponse& envelope) {
    return Deserialize(envelope.payload, envelope.ResponseCode());
  }

  // Converts the payload whatever the code, so a failure that carries a payload keeps both.
  static RpcResponseT Deserialize(const nlohmann::json& payload, RpcResponseCode code) {
    if (payload.is_null() || payload.is_discarded()) return EmptyResponse(code);
    try {
      return Create(code, payload.get<T>());
    } catch (const std::exception& error) {
      ErrorReporting::RecordException("InvalidRpcPayload", "Failed to deserialize response with type " +
                                                               RpcTypeName(typeid(T)) + ": " + error.what());
      return EmptyResponse(RpcResponseCode::InvalidResponse);
    }
  }
};

}  // namespace ashvale
