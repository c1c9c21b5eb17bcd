/*
 * Turns the server clock's seconds into UTC text and builds refusal bodies in which the message
 * appears as both "error" and "message", next to the gRPC code.
 */
#include "GameServerReplies.h"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "WorldClock.h"

namespace loopback::game_server {

std::int64_t NowSeconds() { return WorldSeconds(); }

std::string Rfc3339(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  // The split is done in UTC, which the literal Z in the format below states.
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

HttpResponse Refusal(int httpStatus, int grpcCode, const std::string& message) {
  return HttpResponse{httpStatus,
                      nlohmann::json{{"error", message}, {"code", grpcCode}, {"message", message}}.dump()};
}

}  // namespace loopback::game_server
