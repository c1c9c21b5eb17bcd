#pragma once

// A time endpoint on this machine for the host benches: with the built-in content's endpoint
// unreachable the time service keeps retrying, and a frame sending a request is not a steady one.

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace bench_support {

// Answers the time service's requests with this machine's clock, on a loopback port.
class LoopbackTimeServer {
 public:
  LoopbackTimeServer() {
    m_server.set_keep_alive_max_count(1);
    m_server.Get("/", [](const httplib::Request&, httplib::Response& res) {
      const auto now =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
      // With its charset named the answer goes out as it is: the server library compresses a bare
      // "application/json" body for a client that accepts compression, and on a body this small that
      // costs the bench's process more than the game's own request (the server is no part of it).
      res.set_content(R"({"status":"ok","responseTimestamp":)" + std::to_string(now.count()) + "}",
                      "application/json; charset=utf-8");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    for (int i = 0; i < 500 && !m_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LoopbackTimeServer() {
    m_server.stop();
    m_thread.join();
  }
  LoopbackTimeServer(const LoopbackTimeServer&) = delete;
  LoopbackTimeServer& operator=(const LoopbackTimeServer&) = delete;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  httplib::Server m_server;
  int m_port = -1;
  std::thread m_thread;
};

// The built-in content copied under the folder, with the time endpoint set to the given URL.
inline std::filesystem::path ContentWithTimeEndpoint(const std::filesystem::path& folder, const std::string& url) {
  const std::filesystem::path content = folder / "content";
  std::filesystem::copy(ASHVALE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::filesystem::path settingsPath = content / "config" / "settings.json";
  std::ifstream in(settingsPath);
  nlohmann::json settings = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  in.close();
  settings["timer"]["timeEndpointUrl"] = url;
  std::ofstream(settingsPath) << settings.dump(2);
  return content;
}

}  // namespace bench_support
