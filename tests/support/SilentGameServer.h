#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A game server that has gone quiet: a TCP listener on 127.0.0.1 that completes the WebSocket
// handshake of every connection (whatever its token) and then sends only what the test hands it.
// Deaf, it never reads, so even the client's keep-alive pings go unanswered; Listening, it reads
// (answering pings, as a WebSocket endpoint does while it reads) and keeps the texts it got,
// answering none of them. Destroying it cuts every connection without a close frame.
class SilentGameServer {
 public:
  enum class Hearing { Deaf, Listening };

  explicit SilentGameServer(Hearing hearing) : m_hearing(hearing) {
    const auto loopback = boost::asio::ip::make_address("127.0.0.1");
    m_acceptor.open(loopback.is_v4() ? tcp::v4() : tcp::v6());
    m_acceptor.bind(tcp::endpoint(loopback, 0));
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    Accept();
    m_thread = std::thread([this] { m_ioc.run(); });
  }

  ~SilentGameServer() {
    boost::asio::post(m_ioc, [this] {
      boost::beast::error_code ignored;
      m_acceptor.close(ignored);
      for (const auto& peer : m_peers) {
        peer->ws.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        peer->ws.next_layer().close(ignored);
      }
      m_peers.clear();
    });
    m_work.reset();
    m_thread.join();  // once the cut connections' last handlers have run
  }

  SilentGameServer(const SilentGameServer&) = delete;
  SilentGameServer& operator=(const SilentGameServer&) = delete;

  int Port() const { return m_port; }

  // Connections whose handshake completed.
  int Accepted() const {
    std::lock_guard lock(m_mutex);
    return m_accepted;
  }

  // WebSocket pings received so far, over every connection (Listening only).
  int Pings() const {
    std::lock_guard lock(m_mutex);
    return m_pings;
  }

  // The texts received so far, over every connection (Listening only).
  std::vector<std::string> Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
  }

  // Sends a text message on the latest connection.
  void Send(std::string text) {
    boost::asio::post(m_ioc, [this, text = std::move(text)]() mutable {
      if (m_peers.empty()) return;
      const std::shared_ptr<Peer> peer = m_peers.back();
      peer->outbox.push_back(std::move(text));
      if (peer->outbox.size() == 1) Write(peer);
    });
  }

 private:
  using tcp = boost::asio::ip::tcp;

  struct Peer {
    explicit Peer(tcp::socket socket) : ws(std::move(socket)) {}
    boost::beast::websocket::stream<tcp::socket> ws;
    boost::beast::flat_buffer buffer;
    std::deque<std::string> outbox;
  };

  void Accept() {
    m_acceptor.async_accept([this](boost::beast::error_code error, tcp::socket socket) {
      if (error) return;  // the listener closed
      auto peer = std::make_shared<Peer>(std::move(socket));
      m_peers.push_back(peer);
      peer->ws.async_accept([this, peer](boost::beast::error_code handshakeError) {
        if (handshakeError) return;
        {
          std::lock_guard lock(m_mutex);
          ++m_accepted;
        }
        if (m_hearing == Hearing::Listening) {
          peer->ws.control_callback([this](boost::beast::websocket::frame_type kind, boost::beast::string_view) {
            std::lock_guard lock(m_mutex);
            if (kind == boost::beast::websocket::frame_type::ping) ++m_pings;
          });
          Read(peer);
        }
      });
      Accept();
    });
  }

  void Read(const std::shared_ptr<Peer>& peer) {
    peer->ws.async_read(peer->buffer, [this, peer](boost::beast::error_code error, std::size_t) {
      if (error) return;
      {
        std::lock_guard lock(m_mutex);
        m_received.push_back(boost::beast::buffers_to_string(peer->buffer.data()));
      }
      peer->buffer.consume(peer->buffer.size());
      Read(peer);
    });
  }

  void Write(const std::shared_ptr<Peer>& peer) {
    peer->ws.text(true);
    peer->ws.async_write(boost::asio::buffer(peer->outbox.front()),
                         [this, peer](boost::beast::error_code error, std::size_t) {
                           if (error) return peer->outbox.clear();
                           peer->outbox.pop_front();
                           if (!peer->outbox.empty()) Write(peer);
                         });
  }

  const Hearing m_hearing;
  boost::asio::io_context m_ioc;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work = boost::asio::make_work_guard(m_ioc);
  tcp::acceptor m_acceptor{m_ioc};
  int m_port = 0;
  std::vector<std::shared_ptr<Peer>> m_peers;  // the server's thread only
  mutable std::mutex m_mutex;                  // the counts and texts below
  int m_accepted = 0;
  int m_pings = 0;
  std::vector<std::string> m_received;
  std::thread m_thread;
};

}  // namespace testing_support
