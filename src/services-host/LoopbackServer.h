#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

// One HTTP request as a module sees it.
struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query, percent-decoded
  std::multimap<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string Query(const std::string& name) const;
  std::vector<std::string> QueryAll(const std::string& name) const;
  std::string Header(const std::string& lowerName) const;
};

// A module's answer. A delay holds it back; a drop closes the connection without any answer.
struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::chrono::milliseconds delay{0};
  bool drop = false;
};

// The server's side of one realtime connection. Send and Close may be called from any thread.
class WebSocketPeer {
 public:
  virtual ~WebSocketPeer() = default;
  virtual void Send(std::string text) = 0;
  // Closes the connection: with a close frame, or abruptly (no close frame) when `abrupt`.
  virtual void Close(bool abrupt) = 0;
  virtual std::uint64_t Id() const = 0;
};

// What a module does with a realtime connection, on the server's thread. Check answers a handshake:
// none to accept it, or the refusal to send instead (for example 401); OnOpen follows an accepted one.
class WebSocketHandler {
 public:
  virtual ~WebSocketHandler() = default;
  virtual std::optional<HttpResponse> Check(const HttpRequest& handshake) = 0;
  virtual void OnOpen(const std::shared_ptr<WebSocketPeer>& peer, const HttpRequest& handshake) = 0;
  virtual void OnMessage(const std::shared_ptr<WebSocketPeer>& peer, const std::string& text) = 0;
  virtual void OnClosed(const std::shared_ptr<WebSocketPeer>& peer) = 0;
};

// What one server takes from its clients, so that no local process can knock it over.
struct ServerLimits {
  // Connections open at once. One more closes the connection that has waited longest for a request
  // to make room, or, when every connection is busy answering, is itself closed as soon as accepted.
  std::size_t maxConnections = 256;
  // How long a connection may take to send a whole request (an idle kept-alive one included) and
  // to take an answer; it is closed after that.
  std::chrono::milliseconds requestTimeout{10'000};
};

// An HTTP and WebSocket server on one address and port, serving from one thread of its own while it
// runs. Requests to `webSocketPath` that ask for an upgrade go to the WebSocket handler; every
// other request to the HTTP handler. Bodies and socket messages are capped: a larger request is
// answered 413 once its header says so (or its body passes the cap), without reading the rest.
// A failing accept (no descriptors left, for one) is retried with a growing pause, 10 ms up to 1 s
// and back to 10 ms once one succeeds; the log hears of it once per run of failures.
class LoopbackServer {
 public:
  using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
  // Where the server's own log lines go (standard error unless set).
  using LogSink = std::function<void(const std::string& line)>;

  static constexpr std::size_t kMaxRequestBytes = 4 * 1024 * 1024;

  LoopbackServer(HttpHandler http, std::string webSocketPath, WebSocketHandler* webSocket);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Before Start.
  void SetLimits(ServerLimits limits);
  void SetLog(LogSink sink);

  // Binds (port 0: any free port) and starts serving; false with the reason when it cannot bind.
  bool Start(const std::string& address, int port, std::string* error = nullptr);
  // Stops serving and closes every connection; waits for the server's thread. Safe to call twice.
  void Stop();
  int Port() const { return m_port; }

  struct Impl;  // the server thread's state (its connections reach it)

 private:
  std::unique_ptr<Impl> m_impl;
  int m_port = 0;
};

}  // namespace loopback
