#include "LoopbackServer.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <deque>
#include <iostream>
#include <set>

namespace loopback {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// The pause after a failed accept starts here and doubles up to the last.
constexpr std::chrono::milliseconds kFirstAcceptPause{10};
constexpr std::chrono::milliseconds kLastAcceptPause{1000};
// How long a refused request's rest is read and dropped before its connection closes.
constexpr std::chrono::seconds kDrainTime{5};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsSpace) {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

HttpRequest ToRequest(const http::request<http::string_body>& message) {
  HttpRequest request;
  request.method = std::string(message.method_string());
  const std::string_view target(message.target().data(), message.target().size());
  const std::size_t question = target.find('?');
  request.path = PercentDecode(target.substr(0, question), false);
  if (question != std::string_view::npos) {
    std::string_view rest = target.substr(question + 1);
    while (!rest.empty()) {
      const std::size_t amp = rest.find('&');
      const std::string_view pair = rest.substr(0, amp);
      const std::size_t eq = pair.find('=');
      if (!pair.empty()) {
        request.query.emplace(PercentDecode(pair.substr(0, eq), true),
                              eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true));
      }
      if (amp == std::string_view::npos) break;
      rest.remove_prefix(amp + 1);
    }
  }
  for (const auto& field : message) request.headers[Lower(std::string(field.name_string()))] = std::string(field.value());
  request.body = message.body();
  return request;
}

}  // namespace

std::string HttpRequest::Query(const std::string& name) const {
  const auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

std::vector<std::string> HttpRequest::QueryAll(const std::string& name) const {
  std::vector<std::string> out;
  const auto [begin, end] = query.equal_range(name);
  for (auto it = begin; it != end; ++it) out.push_back(it->second);
  return out;
}

std::string HttpRequest::Header(const std::string& lowerName) const {
  const auto it = headers.find(lowerName);
  return it == headers.end() ? std::string() : it->second;
}

// A connection that Stop can end.
struct Closable {
  virtual ~Closable() = default;
  virtual void CloseConnection() = 0;
  // True, with the moment it began to wait, for a connection that waits for a request (idle, or one
  // still coming in); a connection whose request is being answered, or a socket, does not.
  virtual bool WaitingForRequest(std::chrono::steady_clock::time_point& since) const {
    (void)since;
    return false;
  }
};

// One open connection's place in its server's count, given back when the connection's last owner
// lets it go (an HTTP connection upgraded to a socket hands its place on).
class ConnectionSlot {
 public:
  explicit ConnectionSlot(std::shared_ptr<std::atomic<std::size_t>> count) : m_count(std::move(count)) { ++*m_count; }
  ~ConnectionSlot() { --*m_count; }
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;

 private:
  std::shared_ptr<std::atomic<std::size_t>> m_count;
};

// Everything the server's thread keeps; sessions reach it through a plain pointer, since the
// thread and every session end before it does.
struct LoopbackServer::Impl {
  // Shared with the connections' places: the io_context's destruction may end the last of them.
  std::shared_ptr<std::atomic<std::size_t>> connections = std::make_shared<std::atomic<std::size_t>>(0);
  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  asio::steady_timer acceptRetry{ioc};
  HttpHandler http;
  std::string webSocketPath;
  WebSocketHandler* webSocket;
  ServerLimits limits;
  LogSink log;
  int port = 0;
  std::thread thread;
  std::atomic<std::uint64_t> nextPeerId{1};
  // Server's thread only: the connections that Stop closes, and the failed accepts since the last
  // good one with the pause before the next try.
  std::vector<std::weak_ptr<Closable>> open;
  std::size_t failedAccepts = 0;
  std::chrono::milliseconds acceptPause = kFirstAcceptPause;

  void Track(const std::shared_ptr<Closable>& connection) {
    std::erase_if(open, [](const std::weak_ptr<Closable>& entry) { return entry.expired(); });
    open.push_back(connection);
  }

  // Closes the connection that has waited longest for a request; false when none waits. At the
  // bound this makes room for a new caller, so connections opened and left idle (or fed a byte at a
  // time) cannot keep every other client out: they give way oldest first, while one whose request
  // came in whole is answered.
  bool EvictLongestWaiting() {
    std::shared_ptr<Closable> oldest;
    auto oldestSince = std::chrono::steady_clock::time_point::max();
    for (const auto& entry : open) {
      auto live = entry.lock();
      std::chrono::steady_clock::time_point since;
      if (live && live->WaitingForRequest(since) && since < oldestSince) {
        oldest = std::move(live);
        oldestSince = since;
      }
    }
    if (!oldest) return false;
    oldest->CloseConnection();
    return true;
  }

  Impl(HttpHandler handler, std::string path, WebSocketHandler* ws)
      : http(std::move(handler)), webSocketPath(std::move(path)), webSocket(ws) {}

  void Accept();
  void RetryAccept(const beast::error_code& error);
  void Log(const std::string& line) const {
    if (log) {
      log(line);
    } else {
      std::cerr << "ashvale-services: " << line << std::endl;
    }
  }
};

namespace {

class WsSession final : public WebSocketPeer, public Closable, public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(tcp::socket socket, WebSocketHandler* handler, std::uint64_t id, std::shared_ptr<ConnectionSlot> slot)
      : m_ws(std::move(socket)), m_handler(handler), m_id(id), m_slot(std::move(slot)) {}

  std::uint64_t Id() const override { return m_id; }

  void Run(http::request<http::string_body> handshake, HttpRequest request) {
    m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    m_ws.read_message_max(LoopbackServer::kMaxRequestBytes);
    m_ws.async_accept(handshake, [self = shared_from_this(), request = std::move(request)](beast::error_code error) {
      if (error) {
        self->m_closed = true;
        return;
      }
      self->m_open = true;
      self->m_handler->OnOpen(self, request);
      if (!self->m_queue.empty()) self->Write();
      self->Read();
    });
  }

  void Send(std::string text) override {
    asio::post(m_ws.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
      if (self->m_closed) return;
      self->m_queue.push_back(std::move(text));
      if (self->m_open && self->m_queue.size() == 1) self->Write();
    });
  }

  void Close(bool abrupt) override {
    asio::post(m_ws.get_executor(), [self = shared_from_this(), abrupt] { self->CloseNow(abrupt); });
  }

  void CloseConnection() override { CloseNow(true); }

  // Server's thread.
  void CloseNow(bool abrupt) {
    if (m_closed) return;
    if (abrupt) {
      beast::error_code ignored;
      beast::get_lowest_layer(m_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
      beast::get_lowest_layer(m_ws).socket().close(ignored);
      return;
    }
    m_ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
  }

 private:
  void Read() {
    m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Ended();
      const std::string text = beast::buffers_to_string(self->m_buffer.data());
      self->m_buffer.consume(self->m_buffer.size());
      self->m_handler->OnMessage(self, text);
      self->Read();
    });
  }

  void Write() {
    m_ws.text(true);
    m_ws.async_write(asio::buffer(m_queue.front()), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) {
        self->m_queue.clear();
        return;
      }
      self->m_queue.pop_front();
      if (!self->m_queue.empty()) self->Write();
    });
  }

  void Ended() {
    if (m_closed) return;
    m_closed = true;
    m_queue.clear();
    m_handler->OnClosed(shared_from_this());
  }

  websocket::stream<beast::tcp_stream> m_ws;
  WebSocketHandler* m_handler;
  std::uint64_t m_id;
  std::shared_ptr<ConnectionSlot> m_slot;
  beast::flat_buffer m_buffer;
  std::deque<std::string> m_queue;
  bool m_open = false;
  bool m_closed = false;
};

class HttpSession final : public Closable, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, LoopbackServer::Impl& server, std::shared_ptr<ConnectionSlot> slot)
      : m_stream(std::move(socket)), m_server(server), m_timer(m_stream.get_executor()), m_slot(std::move(slot)) {}

  void Run() { Read(); }

  void CloseConnection() override { Close(); }

  bool WaitingForRequest(std::chrono::steady_clock::time_point& since) const override {
    if (!m_waiting) return false;
    since = m_waitingSince;
    return true;
  }

  void Close() {
    m_waiting = false;
    beast::error_code ignored;
    m_timer.cancel();
    m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    m_stream.socket().close(ignored);
  }

 private:
  void Read() {
    m_parser.emplace();
    m_parser->body_limit(LoopbackServer::kMaxRequestBytes);
    // A whole request within the time-out, however slowly it trickles in; an idle connection too.
    m_stream.expires_after(m_server.limits.requestTimeout);
    m_waiting = true;
    m_waitingSince = std::chrono::steady_clock::now();
    http::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->OnRead(error);
    });
  }

  void OnRead(beast::error_code error) {
    m_waiting = false;
    if (error == http::error::body_limit) {
      m_refused = true;
      Respond(HttpResponse{413, R"({"error":"request too large","code":8,"message":"request too large"})"}, false);
      return;
    }
    if (error) return Close();
    // The module's delay runs on its own timer; the answer's write sets a time-out again.
    m_stream.expires_never();
    http::request<http::string_body> message = m_parser->release();
    HttpRequest request = ToRequest(message);
    m_version = message.version();
    if (websocket::is_upgrade(message) && request.path == m_server.webSocketPath && m_server.webSocket) {
      if (std::optional<HttpResponse> refusal = m_server.webSocket->Check(request)) {
        Deliver(*refusal, false);
        return;
      }
      auto peer = std::make_shared<WsSession>(m_stream.release_socket(), m_server.webSocket, m_server.nextPeerId++,
                                              std::move(m_slot));
      m_server.Track(peer);
      peer->Run(std::move(message), std::move(request));
      return;
    }
    const bool keepAlive = message.keep_alive();
    HttpResponse response;
    try {
      response = m_server.http(request);
    } catch (const std::exception&) {
      response = HttpResponse{500, R"({"error":"internal","code":13,"message":"internal"})"};
    }
    Deliver(response, keepAlive);
  }

  // Answers after the response's delay, or closes the connection for a drop.
  void Deliver(const HttpResponse& response, bool keepAlive) {
    if (response.delay.count() > 0) {
      m_timer.expires_after(response.delay);
      m_timer.async_wait([self = shared_from_this(), response, keepAlive](beast::error_code waitError) {
        if (waitError) return;
        HttpResponse now = response;
        now.delay = std::chrono::milliseconds(0);
        self->Deliver(now, keepAlive);
      });
      return;
    }
    if (response.drop) return Close();
    Respond(response, keepAlive);
  }

  void Respond(const HttpResponse& response, bool keepAlive) {
    auto message = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.status),
                                                                        m_version);
    message->set(http::field::content_type, response.contentType);
    message->body() = response.body;
    message->keep_alive(keepAlive);
    message->prepare_payload();
    m_stream.expires_after(m_server.limits.requestTimeout);
    http::async_write(m_stream, *message, [self = shared_from_this(), message](beast::error_code error, std::size_t) {
      if (!error && self->m_refused) return self->Drain();
      if (error || !message->keep_alive()) return self->Close();
      self->Read();
    });
  }

  // After a refusal the rest of the request is read and dropped (up to the body cap, for a few
  // seconds at most) before the connection closes: closing on unread bytes resets the connection,
  // and the client would lose the answer before it reads it.
  void Drain() {
    beast::error_code ignored;
    m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    m_stream.expires_after(kDrainTime);
    m_drain.resize(16 * 1024);
    DrainMore();
  }

  void DrainMore() {
    m_stream.async_read_some(asio::buffer(m_drain),
                             [self = shared_from_this()](beast::error_code error, std::size_t read) {
                               self->m_drained += read;
                               if (error || self->m_drained > LoopbackServer::kMaxRequestBytes) return self->Close();
                               self->DrainMore();
                             });
  }

  beast::tcp_stream m_stream;
  LoopbackServer::Impl& m_server;
  beast::flat_buffer m_buffer;
  std::optional<http::request_parser<http::string_body>> m_parser;
  asio::steady_timer m_timer;
  std::shared_ptr<ConnectionSlot> m_slot;
  unsigned m_version = 11;
  bool m_refused = false;  // answered 413: the rest is dropped, then the connection closes
  bool m_waiting = false;  // reading a request (server's thread)
  std::chrono::steady_clock::time_point m_waitingSince;
  std::vector<char> m_drain;
  std::size_t m_drained = 0;
};

}  // namespace

void LoopbackServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor.is_open()) return;  // closed by Stop
    if (error) return RetryAccept(error);
    failedAccepts = 0;
    acceptPause = kFirstAcceptPause;
    if (connections->load() >= limits.maxConnections && !EvictLongestWaiting()) {
      // Past the bound, with no waiting connection to give way, a connection is closed at once, not
      // kept waiting for a place. (An evicted one gives its place back once its close has run.)
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      auto session =
          std::make_shared<HttpSession>(std::move(socket), *this, std::make_shared<ConnectionSlot>(connections));
      Track(session);
      session->Run();
    }
    Accept();
  });
}

// A failed accept (no descriptors left, no memory, a connection gone before it was taken) is not
// the end of the server: it tries again after a pause that grows while the failures go on.
void LoopbackServer::Impl::RetryAccept(const beast::error_code& error) {
  if (failedAccepts++ == 0) {
    Log("the server on port " + std::to_string(port) + " cannot accept a connection (" + error.message() +
        "); it tries again, waiting longer each time, until it can");
  }
  acceptRetry.expires_after(acceptPause);
  acceptPause = std::min(acceptPause * 2, kLastAcceptPause);
  acceptRetry.async_wait([this](beast::error_code waitError) {
    if (waitError || !acceptor.is_open()) return;
    Accept();
  });
}

LoopbackServer::LoopbackServer(HttpHandler http, std::string webSocketPath, WebSocketHandler* webSocket)
    : m_impl(std::make_unique<Impl>(std::move(http), std::move(webSocketPath), webSocket)) {}

LoopbackServer::~LoopbackServer() {
  Stop();
}

void LoopbackServer::SetLimits(ServerLimits limits) {
  m_impl->limits = limits;
}

void LoopbackServer::SetLog(LogSink sink) {
  m_impl->log = std::move(sink);
}

bool LoopbackServer::Start(const std::string& address, int port, std::string* error) {
  if (m_impl->thread.joinable()) return true;
  beast::error_code code;
  const auto ip = asio::ip::make_address(address, code);
  if (!code) m_impl->acceptor.open(ip.is_v4() ? tcp::v4() : tcp::v6(), code);
  if (!code) m_impl->acceptor.set_option(asio::socket_base::reuse_address(true), code);
  if (!code) m_impl->acceptor.bind(tcp::endpoint(ip, static_cast<unsigned short>(port)), code);
  if (!code) m_impl->acceptor.listen(asio::socket_base::max_listen_connections, code);
  if (code) {
    if (error) *error = code.message();
    beast::error_code ignored;
    m_impl->acceptor.close(ignored);
    return false;
  }
  m_port = m_impl->acceptor.local_endpoint().port();
  m_impl->port = m_port;
  m_impl->Accept();
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->ioc.run(); });
  return true;
}

void LoopbackServer::Stop() {
  if (!m_impl->thread.joinable()) return;
  asio::post(m_impl->ioc, [impl = m_impl.get()] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    impl->acceptRetry.cancel();
    for (const auto& entry : impl->open) {
      if (auto live = entry.lock()) live->CloseConnection();
    }
    impl->open.clear();
    impl->ioc.stop();
  });
  m_impl->thread.join();
}

}  // namespace loopback
