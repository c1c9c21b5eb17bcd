#pragma once

// Raw TCP connections to a loopback port, for what an HTTP client library never sends: silence,
// garbage, a request that never ends, a body larger than the header says it will wait for; and a
// flood of them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services_host_test {

class RawConnection {
 public:
  // Connects at once (a connect that cannot finish within 10 s fails); Open() tells.
  explicit RawConnection(int port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0) return;
    timeval limit{10, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) Close();
  }
  ~RawConnection() { Close(); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Open() const { return m_fd >= 0; }

  // False when the peer is gone (or the send stalls for 10 s).
  bool Send(std::string_view bytes) {
    while (Open() && !bytes.empty()) {
      const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return Open();
  }

  struct Received {
    std::string bytes;
    bool closed = false;  // the peer closed (or reset) the connection
  };
  // Reads until the peer closes or the limit passes.
  Received ReadUntilClosed(std::chrono::milliseconds limit) {
    Received received;
    const auto end = std::chrono::steady_clock::now() + limit;
    char buffer[16 * 1024];
    while (Open()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{m_fd, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      const ssize_t read = ::recv(m_fd, buffer, sizeof buffer, 0);
      if (read <= 0) {
        received.closed = true;
        break;
      }
      received.bytes.append(buffer, static_cast<std::size_t>(read));
    }
    return received;
  }

  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd = -1;
};

// The status of the first answer in the bytes ("HTTP/1.1 413 ..."), 0 when there is none.
inline int StatusOf(const std::string& answer) {
  if (!answer.starts_with("HTTP/1.") || answer.size() < 12) return 0;
  return std::atoi(answer.substr(9, 3).c_str());
}

// Opens `total` connections to the port in waves of `wave`, each wave closed before the next one
// opens so that the client's own descriptors stay few: a third stay silent, a third send garbage,
// a third send the start of a request that never ends. Gives how many connected.
inline int Flood(int port, int total, int wave = 400) {
  static constexpr std::string_view kGarbage = "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\xff\xfe\r\n\r\n";
  static constexpr std::string_view kEndless =
      "POST /v2/register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{";
  int connected = 0;
  for (int done = 0; done < total;) {
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < wave && done < total; ++i, ++done) {
      auto connection = std::make_unique<RawConnection>(port);
      if (!connection->Open()) continue;
      ++connected;
      if (done % 3 == 1) connection->Send(kGarbage);
      if (done % 3 == 2) connection->Send(kEndless);
      open.push_back(std::move(connection));
    }
  }
  return connected;
}

// Raises this process's soft limit of open descriptors to at least `count` where the hard limit
// allows; the limit it found.
inline rlim_t EnsureDescriptors(rlim_t count) {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  const rlim_t found = limit.rlim_cur;
  if (limit.rlim_cur < count) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? count : std::min(count, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  return found;
}

}  // namespace services_host_test
