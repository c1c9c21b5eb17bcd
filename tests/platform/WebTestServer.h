#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace web_test {

// An HTTP server on 127.0.0.1 at a free port, serving from its own thread while it lives.
// Slow handlers wait on Hold(), which Release() (or the destructor) ends, so a test never hangs.
class LoopbackServer {
 public:
  LoopbackServer() {
    // One request per connection: an idle kept-alive connection would hold up Stop() for seconds.
    m_server.set_keep_alive_max_count(1);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Until the server thread listens (a connection before that is refused); a loaded machine may
    // take a while to run the thread.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return m_server; }
  int port() const { return m_port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

  // Blocks a handler until Release() or at most the given time.
  void Hold(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    m_cv.wait_for(lock, limit, [this] { return m_released; });
  }
  // Blocks a handler until Release(), which the test's end (or the destructor) calls: a slow answer
  // that never comes by itself, however long a loaded machine takes. Two minutes at most.
  void HoldUntilReleased() { Hold(std::chrono::minutes(2)); }
  void Release() {
    {
      std::lock_guard lock(m_mutex);
      m_released = true;
    }
    m_cv.notify_all();
  }

  void Stop() {
    Release();
    if (m_thread.joinable()) {
      m_server.stop();
      m_thread.join();
    }
  }

 private:
  httplib::Server m_server;
  int m_port = -1;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_released = false;
};

// A port on 127.0.0.1 on which nothing listens: a server is bound there and closed again.
inline int ClosedLoopbackPort() {
  LoopbackServer probe;
  const int port = probe.port();
  probe.Stop();
  return port;
}

// Polls until the condition holds or the limit has passed; true when it held. The default limit is
// generous for a loaded machine; the poll returns as soon as the condition holds.
inline bool PollUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace web_test
