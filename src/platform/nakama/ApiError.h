#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::nakama {

// A call to the game server that did not get a usable answer: no connection, a refused input, an
// answer that is not what the call expects. The message names the call; it never carries a token, a
// key, an id that identifies the player or a body.
class NakamaException : public std::runtime_error {
 public:
  NakamaException(const std::string& message, long statusCode)
      : std::runtime_error(message), m_statusCode(statusCode) {}
  // The HTTP status of the answer; 0 when no answer arrived.
  long StatusCode() const { return m_statusCode; }

 private:
  long m_statusCode;
};

// The game server refused a call: its HTTP status and the gRPC status code of its error body
// (for example 3 invalid argument, 5 not found, 16 unauthenticated).
class ApiError : public NakamaException {
 public:
  ApiError(const std::string& message, long httpStatus, std::int32_t grpcStatus, std::string serverMessage)
      : NakamaException(message, httpStatus), m_grpcStatus(grpcStatus), m_serverMessage(std::move(serverMessage)) {}
  long HttpStatus() const { return StatusCode(); }
  std::int32_t GrpcStatus() const { return m_grpcStatus; }
  // The server's own explanation, as it sent it (capped).
  const std::string& ServerMessage() const { return m_serverMessage; }

  // The gRPC status a bare HTTP status stands for, when the answer carries none.
  static std::int32_t GrpcStatusOfHttp(long httpStatus);

 private:
  std::int32_t m_grpcStatus;
  std::string m_serverMessage;
};

}  // namespace platform::nakama
