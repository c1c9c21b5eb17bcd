#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/async/Task.h"
#include "platform/nakama/ApiError.h"
#include "platform/nakama/NakamaSession.h"
#include "platform/nakama/NakamaTypes.h"

namespace platform::nakama {

class Client;

// An error envelope of the realtime socket: {"error": {"code", "message"}}.
class SocketError : public NakamaException {
 public:
  SocketError(const std::string& message, std::int32_t code) : NakamaException(message, 0), m_code(code) {}
  std::int32_t Code() const { return m_code; }

 private:
  std::int32_t m_code;
};

// A refused WebSocket handshake: the server answered the upgrade with another HTTP status. Its text
// is the server's status line, for example "401 Unauthorized".
class HandshakeError : public ApiError {
 public:
  using ApiError::ApiError;
};

// Where the socket's events run: on the socket's own thread, or handed to the main thread.
enum class SocketEventThread { Socket, MainThread };

// The certificates a secure (wss) socket trusts: a file of PEM certificates and/or a folder of
// hashed certificate files; with neither, the system's default ones. The server's certificate is
// always verified, its name included.
struct SocketTlsSettings {
  std::string caFile;
  std::string caDirectory;
};

// How long the socket waits on the server. A request that awaits an answer (an RPC, a ping) fails
// with a time-out, as a lost connection's calls fail, when no answer came within `call`; a late
// answer is then dropped. The connection is closed as a drop (the Closed event, IsConnected false)
// when nothing at all came from the server within `idle`: half-way through that span the socket
// sends a WebSocket ping, which any live server answers with a pong. Both must be positive.
struct SocketTimeouts {
  std::chrono::milliseconds call = std::chrono::seconds(15);
  std::chrono::milliseconds idle = std::chrono::seconds(60);
};

// The realtime socket to the game server: JSON envelopes over a WebSocket on "/ws". Requests carry
// a "cid" that their answer repeats ("rpc", "ping" / "pong", or "error"); the server pushes
// "notifications" and errors without one. The socket runs on a thread of its own; its tasks
// complete there (awaiting them resumes on the main thread). Events are raised on the chosen
// thread; set them before connecting. Plain ws is allowed only to a loopback host, like the client's
// plain http; wss runs over TLS 1.2 or later and refuses a server whose certificate does not chain
// to a trusted one or does not name the host. Messages are capped in size and nesting.
class Socket {
 public:
  static constexpr std::size_t kMaxMessageBytes = 4 * 1024 * 1024;

  // A socket to the client's server (ws for http, wss for https). A time-out that is not positive is
  // logged as an error and its default is used.
  Socket(const Client& client, SocketEventThread eventThread, SocketTlsSettings tls = {}, SocketTimeouts timeouts = {});
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // The events. Connected: the handshake succeeded. Closed: the connection ended (by Close, by the
  // server, by a drop or by the server's silence past the idle time-out), with the reason. ReceivedError: an error
  // envelope that answers no request (SocketError), or a refused handshake (HandshakeError, also the failure of
  // ConnectAsync).
  void SetConnected(std::function<void()> handler);
  void SetClosed(std::function<void(const std::string& reason)> handler);
  void SetReceivedError(std::function<void(const NakamaException& error)> handler);
  void SetReceivedNotification(std::function<void(const Notification& notification)> handler);
  // A message on a joined channel: every member's message, the player's own included (the server
  // echoes each write), and the notices the server writes itself.
  void SetReceivedChannelMessage(std::function<void(const ChannelMessage& message)> handler);

  // Connects with the session's token; fails when the handshake is not done within the time-out.
  // A refused handshake fails with HandshakeError whose text is the server's status line, for
  // example "401 Unauthorized".
  Task<void> ConnectAsync(const Session& session, bool appearOnline = true,
                          std::chrono::milliseconds timeout = std::chrono::seconds(15),
                          const std::string& langTag = "en");
  // Closes with a close frame; completes once the connection has ended.
  Task<void> CloseAsync();
  bool IsConnected() const;
  // Between ConnectAsync and the end of its handshake.
  bool IsConnecting() const;
  // The server sends a message as soon as a connection opens: until it has come, the connection
  // counts as still under way for HasHandshakeBegunSince. Set before connecting.
  void SetGreetedOnConnect(bool greeted);
  // Whether a handshake of any socket of this process (with a greeting server, until its first
  // message), begun at `since` or later, is still under way: a fixed-step host holds its frames for
  // it as for a web transfer, so the server's first word comes after as many frames on a loaded
  // machine as on an idle one.
  static bool HasHandshakeBegunSince(std::chrono::steady_clock::time_point since);

  Task<RpcResult> RpcAsync(const std::string& id, const std::string& payload = {});
  Task<void> PingAsync();
  // Joins a chat channel: {"channel_join": {"target", "type", "persistence", "hidden"}}, answered by
  // {"channel": {...}}. For a group channel the target is the group id.
  Task<Channel> JoinChatAsync(const std::string& target, ChannelType type, bool persistence = true,
                              bool hidden = false);

  // Writes a chat message to a joined channel: {"channel_message_send": {"channel_id", "content"}},
  // answered by {"channel_message_ack": {...}}. The content is a JSON object as text. The message
  // itself comes back as a channel message event, like everyone else's.
  Task<ChannelMessageAck> WriteChatMessageAsync(const std::string& channelId, const std::string& content);

  struct Impl;

 private:
  std::shared_ptr<Impl> m_impl;
};

}  // namespace platform::nakama
