#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/async/Task.h"
#include "platform/nakama/NakamaTypes.h"

namespace platform::nakama {

// A call that the game server refused or answered with something unusable. The message names the
// call and the HTTP status; it never carries a token, a key or a body.
class NakamaException : public std::runtime_error {
 public:
  NakamaException(const std::string& message, long statusCode)
      : std::runtime_error(message), m_statusCode(statusCode) {}
  // 0 when no answer arrived.
  long StatusCode() const { return m_statusCode; }

 private:
  long m_statusCode;
};

// Stand-in of the game-server client: JSON over HTTP(S) to one server.
//   POST /auth/device   basic auth with the server key; {"id": device id}
//                       -> {"token", "user_id", "username", "created"}
//   GET  /account       bearer token -> {"user": {"id", "username"}}
//   POST /rpc/<id>      bearer token; the payload text as body -> {"id", "payload"}
// Every call is one web request polled once per frame on the main thread; the returned task
// completes there. A call made while no engine runs fails at once (nothing would poll it).
class Client {
 public:
  // Seconds after which a call without an answer fails as a connection error.
  static constexpr int kTimeoutSeconds = 15;

  // scheme "http" or "https". The server key authenticates the client to the server; it is sent,
  // never logged.
  Client(std::string serverKey, std::string scheme, std::string host, int port);

  const std::string& Scheme() const { return m_scheme; }
  const std::string& Host() const { return m_host; }
  int Port() const { return m_port; }
  // "scheme://host:port"
  std::string BaseUrl() const;

  // A session for the device id, creating the account when asked.
  Task<Session> AuthenticateDeviceAsync(const std::string& deviceId, bool create = true) const;
  Task<Account> GetAccountAsync(const Session& session) const;
  // Calls the server function `id` (letters, digits, '_', '-', '.') with the JSON payload text.
  Task<RpcResult> RpcAsync(const Session& session, const std::string& id, const std::string& payload) const;

 private:
  struct Answer {
    long status = 0;
    std::string body;
  };
  Task<Answer> Send(const std::string& what, const std::string& method, const std::string& path,
                    const std::string& authorization, const std::string* body) const;

  std::string m_serverKey;
  std::string m_scheme;
  std::string m_host;
  int m_port;
};

}  // namespace platform::nakama
