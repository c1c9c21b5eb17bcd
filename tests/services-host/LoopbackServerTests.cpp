// The loopback server under what a local process can throw at it: accepts that fail for want of
// descriptors, more connections than it takes, and connections that never finish a request.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "RawConnections.h"
#include "support/Deadline.h"

namespace {

using loopback::HttpRequest;
using loopback::HttpResponse;
using loopback::LoopbackServer;
using loopback::ServerLimits;
using services_host_test::RawConnection;
using services_host_test::StatusOf;
using testing_support::Deadline;
using testing_support::kWaitLimit;

// A server that answers every request 200, with its log lines kept.
class PlainServer {
 public:
  static HttpResponse Answer(const HttpRequest&) { return HttpResponse{200, R"({"status":"ok"})"}; }

  explicit PlainServer(ServerLimits limits) : m_server(&Answer, std::string(), nullptr) {
    m_server.SetLimits(limits);
    m_server.SetLog([this](const std::string& line) {
      std::lock_guard lock(m_mutex);
      m_lines.push_back(line);
    });
  }

  bool Start() { return m_server.Start("127.0.0.1", 0); }
  int Port() const { return m_server.Port(); }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
  }

  // Whether a GET is answered 200 within the wait; a connection closed unanswered (the server still
  // full while it lets the last ones go) is tried again.
  bool Answers() {
    for (Deadline deadline; !deadline.Passed(); std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
      httplib::Client client("127.0.0.1", Port());
      client.set_connection_timeout(5);
      client.set_read_timeout(10);
      const httplib::Result result = client.Get("/ping");
      if (result && result->status == 200) return true;
    }
    return false;
  }

 private:
  LoopbackServer m_server;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

ServerLimits Limits(std::size_t maxConnections, std::chrono::milliseconds requestTimeout) {
  ServerLimits limits;
  limits.maxConnections = maxConnections;
  limits.requestTimeout = requestTimeout;
  return limits;
}

int HighestOpenDescriptor() {
  int highest = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
  return highest;
}

TEST(LoopbackServerAccept, AcceptsThatFailForWantOfDescriptorsAreRetriedAndLoggedOnceARun) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  // The sanitizers test memory for readability through a pipe: with every descriptor taken their
  // dynamic-type check reads any object as invalid and ends the process.
  GTEST_SKIP() << "needs a build without the sanitizers";
#endif
#endif
  // Connections may stay open as long as the test needs: only the descriptors run out.
  PlainServer server(Limits(256, std::chrono::minutes(10)));
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(server.Answers());

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(HighestOpenDescriptor() + 32);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  // Every descriptor taken but one, which a connection takes: the server's accept of it finds none.
  std::vector<int> taken;
  for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) taken.push_back(fd);
  ASSERT_FALSE(taken.empty());
  ::close(taken.back());
  taken.pop_back();
  {
    RawConnection waiting(server.Port());
    EXPECT_TRUE(waiting.Open());
    for (Deadline deadline; server.Lines().empty() && !deadline.Passed();)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A while of failing tries, each pause longer than the last.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    for (const int fd : taken) ::close(fd);
  }

  EXPECT_TRUE(server.Answers()) << "the server accepts again once descriptors are free";
  const std::vector<std::string> lines = server.Lines();
  ASSERT_EQ(lines.size(), 1u) << "one line for the whole run of failures";
  EXPECT_NE(lines[0].find("cannot accept a connection"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("Too many open files"), std::string::npos) << lines[0];
}

TEST(LoopbackServerLimits, AtTheBoundTheLongestWaitingConnectionGivesWayAndBusyOnesAreKept) {
  PlainServer server(Limits(4, std::chrono::minutes(10)));
  ASSERT_TRUE(server.Start());
  // Four connections opened and left idle, as a local process holding places would.
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server.Port()));
    ASSERT_TRUE(idle.back()->Open());
    // Accepted in the order they connected.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // A client that comes now is served: the oldest idle connection makes room for it.
  EXPECT_TRUE(server.Answers());
  const RawConnection::Received first = idle[0]->ReadUntilClosed(kWaitLimit);
  EXPECT_TRUE(first.closed) << "the longest waiting connection was let go";
  // One that has sent a request whole is served, even after later arrivals.
  ASSERT_TRUE(idle[3]->Send("GET /held HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
  const RawConnection::Received answered = idle[3]->ReadUntilClosed(kWaitLimit);
  EXPECT_EQ(StatusOf(answered.bytes), 200) << answered.bytes;
}

TEST(LoopbackServerLimits, APlaceHeldByARequestBeingAnsweredIsNotTakenAndAFreedPlaceServesAgain) {
  // Every request waits a while for its answer, so the connections are busy, not waiting.
  LoopbackServer server(
      [](const HttpRequest&) {
        HttpResponse response{200, R"({"status":"ok"})"};
        response.delay = std::chrono::milliseconds(1500);
        return response;
      },
      std::string(), nullptr);
  server.SetLimits(Limits(4, std::chrono::minutes(10)));
  server.SetLog([](const std::string&) {});
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  std::vector<std::unique_ptr<RawConnection>> busy;
  for (int i = 0; i < 4; ++i) {
    busy.push_back(std::make_unique<RawConnection>(server.Port()));
    ASSERT_TRUE(busy.back()->Open());
    ASSERT_TRUE(busy.back()->Send("GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RawConnection fifth(server.Port());
  ASSERT_TRUE(fifth.Open());
  const RawConnection::Received refused = fifth.ReadUntilClosed(kWaitLimit);
  EXPECT_TRUE(refused.closed) << "closed, not kept waiting for a place";
  EXPECT_TRUE(refused.bytes.empty());
  for (auto& connection : busy) {
    const RawConnection::Received answered = connection->ReadUntilClosed(kWaitLimit);
    EXPECT_EQ(StatusOf(answered.bytes), 200) << answered.bytes;
  }
  // The places, freed once those closed, serve a new client.
  bool served = false;
  for (Deadline deadline; !served && !deadline.Passed(); std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10);
    const httplib::Result result = client.Get("/ping");
    served = result && result->status == 200;
  }
  EXPECT_TRUE(served);
}

TEST(LoopbackServerLimits, IdleConnectionsReopenedInAFloodDoNotKeepAClientOut) {
  PlainServer server(Limits(16, std::chrono::minutes(10)));
  ASSERT_TRUE(server.Start());
  std::vector<std::unique_ptr<RawConnection>> flood;
  // Rounds of more idle connections than the server takes, each round re-opened; a client's
  // requests between them are all answered.
  for (int round = 0; round < 3; ++round) {
    flood.clear();
    for (int i = 0; i < 40; ++i) {
      flood.push_back(std::make_unique<RawConnection>(server.Port()));
      ASSERT_TRUE(flood.back()->Open());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    const httplib::Result result = client.Get("/ping");
    ASSERT_TRUE(result) << "round " << round;
    EXPECT_EQ(result->status, 200) << "round " << round;
  }
}

TEST(LoopbackServerLimits, AConnectionThatNeverFinishesARequestIsClosedAfterTheTimeOut) {
  PlainServer server(Limits(256, std::chrono::milliseconds(300)));
  ASSERT_TRUE(server.Start());
  struct Case {
    const char* name;
    std::string sent;
  };
  const std::vector<Case> cases = {
      {"silent", ""},
      {"half a header", "GET /slow HTTP/1.1\r\nHost: 127.0"},
      {"a body shorter than its length", "POST /slow HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{"},
      {"idle after an answer", "GET /first HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.Open());
    ASSERT_TRUE(connection.Send(c.sent));
    const RawConnection::Received received = connection.ReadUntilClosed(kWaitLimit);
    EXPECT_TRUE(received.closed) << "the server let it go";
  }
  EXPECT_TRUE(server.Answers());
}

}  // namespace
