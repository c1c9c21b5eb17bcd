#pragma once

// A loopback HTTP server whose answers never fit a capped client: an endless chunked body, a
// Content-Length of 10 GB followed by bytes that keep coming, or a gzip bomb. Each body is sent
// until the client closes the connection (or a budget far past any cap is spent, so a client that
// caps nothing fails its test instead of hanging it). Plain sockets, one connection at a time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "support/OversizedAnswers.h"

namespace testing_support {

enum class HostileAnswer : std::uint8_t {
  EndlessChunks,  // Transfer-Encoding: chunked, chunks without end
  HugeLength,     // Content-Length: 10 GB, then bytes without end
  HugeLengthStall,  // Content-Length: 10 GB, one block of bytes, then nothing until the client leaves
  GzipBomb,       // some 50 KB of gzip that inflates to kBombInflatedBytes
  Fitting,        // an ordinary answer of `fittingBytes`, sent whole: what a cap must still take
};

inline const char* HostileAnswerName(HostileAnswer answer) {
  switch (answer) {
    case HostileAnswer::EndlessChunks:
      return "an endless chunked answer";
    case HostileAnswer::HugeLength:
      return "a Content-Length of 10 GB";
    case HostileAnswer::HugeLengthStall:
      return "a Content-Length of 10 GB that stalls";
    case HostileAnswer::GzipBomb:
      return "a gzip bomb";
    case HostileAnswer::Fitting:
      return "an answer that fits";
  }
  return "?";
}

class HostileHttpServer {
 public:
  // Bytes an endless answer sends at most before it gives up on the client.
  static constexpr std::size_t kBudgetBytes = std::size_t{256} << 20;

  explicit HostileHttpServer(HostileAnswer answer, std::size_t fittingBytes = 0)
      : m_answer(answer), m_fittingBytes(fittingBytes) {
    if (answer == HostileAnswer::GzipBomb) m_bomb = GzipPadded("", kBombInflatedBytes, "", '\0');
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~HostileHttpServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
  }
  HostileHttpServer(const HostileHttpServer&) = delete;
  HostileHttpServer& operator=(const HostileHttpServer&) = delete;

  bool listening() const { return m_port > 0; }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  // Answers begun, and answers whose whole body (or, for an endless one, the whole budget) went out.
  int answersBegun() const { return m_begun.load(); }
  int answersSentWhole() const { return m_sentWhole.load(); }
  // Answers that have ended, either way.
  int answersEnded() const { return m_ended.load(); }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd waiting{m_listener, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int connection = ::accept(m_listener, nullptr, nullptr);
      if (connection < 0) continue;
      if (ReadRequest(connection)) {
        ++m_begun;
        if (Answer(connection)) ++m_sentWhole;
        ++m_ended;
      }
      ::shutdown(connection, SHUT_WR);
      Drain(connection);
      ::close(connection);
    }
  }

  // Reads the request head and as many body bytes as its Content-Length says.
  bool ReadRequest(int connection) {
    std::string request;
    std::size_t headEnd = std::string::npos;
    while ((headEnd = request.find("\r\n\r\n")) == std::string::npos) {
      if (!ReadSome(connection, request)) return false;
    }
    std::size_t bodyBytes = 0;
    std::string head = request.substr(0, headEnd);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const std::size_t at = head.find("\r\ncontent-length:"); at != std::string::npos)
      bodyBytes = std::stoul(head.substr(at + 17));
    while (request.size() < headEnd + 4 + bodyBytes) {
      if (!ReadSome(connection, request)) return false;
    }
    return true;
  }

  bool ReadSome(int connection, std::string& into) {
    pollfd waiting{connection, POLLIN, 0};
    while (!m_stop) {
      const int ready = ::poll(&waiting, 1, 20);
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
      if (got <= 0) return false;
      into.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    return false;
  }

  void Drain(int connection) {
    char buffer[4096];
    pollfd waiting{connection, POLLIN, 0};
    for (int rounds = 0; rounds < 50 && ::poll(&waiting, 1, 20) > 0; ++rounds) {
      if (::recv(connection, buffer, sizeof(buffer), 0) <= 0) return;
    }
  }

  // Sends everything, waiting while the client's window is full; false once the client is gone
  // (or the server stops).
  bool Send(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
      if (m_stop) return false;
      pollfd writable{connection, POLLOUT, 0};
      const int ready = ::poll(&writable, 1, 20);
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      if (writable.revents & (POLLERR | POLLHUP)) return false;
      const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  bool Answer(int connection) {
    const std::string block(64 * 1024, 'x');
    switch (m_answer) {
      case HostileAnswer::EndlessChunks: {
        if (!Send(connection,
                  "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                  "Connection: close\r\n\r\n"))
          return false;
        const std::string chunk = "10000\r\n" + block + "\r\n";
        for (std::size_t sent = 0; sent < kBudgetBytes; sent += block.size()) {
          if (!Send(connection, chunk)) return false;
        }
        return Send(connection, "0\r\n\r\n");
      }
      case HostileAnswer::HugeLength: {
        if (!Send(connection,
                  "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10000000000\r\n"
                  "Connection: close\r\n\r\n"))
          return false;
        for (std::size_t sent = 0; sent < kBudgetBytes; sent += block.size()) {
          if (!Send(connection, block)) return false;
        }
        return true;
      }
      case HostileAnswer::HugeLengthStall: {
        if (!Send(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10000000000\r\n"
                              "Connection: close\r\n\r\n") ||
            !Send(connection, block))
          return false;
        char buffer[4096];
        pollfd waiting{connection, POLLIN, 0};
        while (!m_stop) {
          if (::poll(&waiting, 1, 20) > 0 && ::recv(connection, buffer, sizeof(buffer), 0) <= 0) return false;
        }
        return false;
      }
      case HostileAnswer::GzipBomb:
        return Send(connection,
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                    "Content-Length: " +
                        std::to_string(m_bomb.size()) + "\r\nConnection: close\r\n\r\n") &&
               Send(connection, m_bomb);
      case HostileAnswer::Fitting:
        return Send(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                    std::to_string(m_fittingBytes) + "\r\nConnection: close\r\n\r\n") &&
               Send(connection, std::string(m_fittingBytes, 'f'));
    }
    return false;
  }

  HostileAnswer m_answer;
  std::size_t m_fittingBytes;
  std::string m_bomb;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_begun{0};
  std::atomic<int> m_sentWhole{0};
  std::atomic<int> m_ended{0};
  std::thread m_thread;
};

}  // namespace testing_support
