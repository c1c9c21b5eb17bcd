/*
 * Turns a reply text into an envelope and its numeric status into a known result code. Parse
 * reports a malformed text through its return value and reason, while an integer status that is
 * not a known code is accepted there and only becomes Undefined, with a log line, when
 * ResponseCode is called. The typed results in the header build on both steps and use the type
 * name for their error texts.
 */
#include "app/RpcResponse.h"
#include "core/JsonInteger.h"

namespace ashvale {

// The enum has a fixed underlying type, so casting any 32-bit value is well defined, and an
// unlisted one such as 7 matches no case. A new code must be added here as well, or ResponseCode
// turns it into Undefined.
bool IsRpcResponseCode(std::int32_t value) {
  switch (static_cast<RpcResponseCode>(value)) {
    case RpcResponseCode::Undefined:
    case RpcResponseCode::Success:
    case RpcResponseCode::NetworkNotReachable:
    case RpcResponseCode::TournamentNotFound:
    case RpcResponseCode::DenFull:
    case RpcResponseCode::DenNameNotUnique:
    case RpcResponseCode::InternalError:
    case RpcResponseCode::PermissionDenied:
    case RpcResponseCode::InvalidResponse:
    case RpcResponseCode::InvalidSession:
    case RpcResponseCode::NotAuthenticated:
    case RpcResponseCode::UnknownError:
    case RpcResponseCode::InvalidPayload:
    case RpcResponseCode::MissingParameter:
    case RpcResponseCode::InvalidParameter:
    case RpcResponseCode::UserNotFound:
    case RpcResponseCode::DenNotFound:
    case RpcResponseCode::TagNotFound:
    case RpcResponseCode::LeaderboardNotFound:
    case RpcResponseCode::RegistrationNotAllowed:
      return true;
  }
  return false;
}

const char* RpcResponseCodeName(RpcResponseCode code) {
  switch (code) {
    case RpcResponseCode::Undefined: return "Undefined";
    case RpcResponseCode::Success: return "Success";
    case RpcResponseCode::NetworkNotReachable: return "NetworkNotReachable";
    case RpcResponseCode::TournamentNotFound: return "TournamentNotFound";
    case RpcResponseCode::DenFull: return "DenFull";
    case RpcResponseCode::DenNameNotUnique: return "DenNameNotUnique";
    case RpcResponseCode::InternalError: return "InternalError";
    case RpcResponseCode::PermissionDenied: return "PermissionDenied";
    case RpcResponseCode::InvalidResponse: return "InvalidResponse";
    case RpcResponseCode::InvalidSession: return "InvalidSession";
    case RpcResponseCode::NotAuthenticated: return "NotAuthenticated";
    case RpcResponseCode::UnknownError: return "UnknownError";
    case RpcResponseCode::InvalidPayload: return "InvalidPayload";
    case RpcResponseCode::MissingParameter: return "MissingParameter";
    case RpcResponseCode::InvalidParameter: return "InvalidParameter";
    case RpcResponseCode::UserNotFound: return "UserNotFound";
    case RpcResponseCode::DenNotFound: return "DenNotFound";
    case RpcResponseCode::TagNotFound: return "TagNotFound";
    case RpcResponseCode::LeaderboardNotFound: return "LeaderboardNotFound";
    case RpcResponseCode::RegistrationNotAllowed: return "RegistrationNotAllowed";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Undefined";
}

// A status of 0 is itself a listed code, so it gives Undefined without the log line that 7 would
// cause.
RpcResponseCode RpcResponse::ResponseCode() const {
  if (IsRpcResponseCode(status_code)) return static_cast<RpcResponseCode>(status_code);
  platform::EngineLog::LogError("[Nakama] Undefined response code: " + std::to_string(status_code));
  return RpcResponseCode::Undefined;
}

std::optional<RpcResponse> RpcResponse::Parse(const std::string& text, std::string* reason) {
  const auto fail = [reason](std::string why) -> std::optional<RpcResponse> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  // The depth is checked on the raw text, before a JSON tree is built from it.
  if (platform::FindJsonNestingPastLimit(text, kMaxRpcReplyNesting)) return fail(platform::JsonTooDeepMessage(kMaxRpcReplyNesting));
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const std::exception& error) {
    return fail(error.what());
  }
  if (!parsed.is_object()) return fail("the reply is not a JSON object");
  RpcResponse envelope;
  // An absent status is accepted and leaves the default 0, which reads as Undefined.
  if (const auto status = parsed.find("status_code"); status != parsed.end()) {
    if (!status->is_number_integer()) return fail("\"status_code\" is not an integer");
    // The JSON integer may be wider than the field: 3000000000 passes the integer test but exceeds
    // 2147483647, so it is refused rather than wrapped.
    const std::optional<std::int32_t> value = JsonIntegerOf<std::int32_t>(*status);
    if (!value) return fail("\"status_code\" is out of range");
    envelope.status_code = *value;
  }
  if (const auto payload = parsed.find("payload"); payload != parsed.end()) envelope.payload = *payload;
  return envelope;
}

std::string RpcTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so the text is copied into a string before the
  // buffer is freed. On failure the raw name is used, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace ashvale
