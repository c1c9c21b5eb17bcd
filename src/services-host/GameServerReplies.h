#pragma once

#include <cstdint>
#include <string>

#include "LoopbackServer.h"

namespace loopback::game_server {

// The server's clock, in whole seconds since the epoch.
std::int64_t NowSeconds();
// A time as the game server writes it: "2026-01-02T03:04:05Z".
std::string Rfc3339(std::int64_t unixSeconds);
// A refused call: the HTTP status and the game server's error body with its gRPC code.
HttpResponse Refusal(int httpStatus, int grpcCode, const std::string& message);

}  // namespace loopback::game_server
