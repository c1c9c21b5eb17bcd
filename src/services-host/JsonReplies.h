#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "LoopbackServer.h"

namespace loopback {

// The JSON replies of the modules that answer errors as {"status": "error", "errorCode",
// "errorMessage"} (the account, compliance and player-report services).
inline HttpResponse JsonAnswer(const nlohmann::json& body, int status = 200) {
  HttpResponse response;
  response.status = status;
  response.body = body.dump();
  return response;
}

inline HttpResponse ErrorAnswer(int status, std::int32_t code, const std::string& message) {
  return JsonAnswer(nlohmann::json{{"status", "error"}, {"errorCode", code}, {"errorMessage", message}}, status);
}

// The string member `name` of an object; empty when the value is no object or the member no string.
inline std::string TextAt(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return {};
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace loopback
