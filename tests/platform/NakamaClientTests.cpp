#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "WebTestServer.h"
#include "platform/async/Task.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/NakamaClient.h"

namespace {

using platform::nakama::Client;
using platform::nakama::NakamaException;
using platform::nakama::Session;
using web_test::LoopbackServer;
using web_test::PollUntil;

// A game server on 127.0.0.1 that knows one device and one function "echo", and records what
// arrived.
class NakamaClientTest : public ::testing::Test {
 protected:
  LoopbackServer server;
  platform::Engine engine;
  std::mutex mutex;
  std::string authorization;
  std::string body;

  void SetUp() override {
    server.server().Post("/auth/device", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      const auto request = nlohmann::json::parse(req.body);
      if (request.value("id", "") != "device-1") {
        res.status = 401;
        return;
      }
      res.set_content(R"({"token":"tok-1","user_id":"u-1","username":"player","created":true})", "application/json");
    });
    server.server().Get("/account", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(R"({"user":{"id":"u-1","username":"player"}})", "application/json");
    });
    server.server().Post("/rpc/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(nlohmann::json{{"id", "echo"}, {"payload", req.body}}.dump(), "application/json");
    });
    server.server().Post("/rpc/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    server.server().Post("/rpc/garbled", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not json", "application/json");
    });
  }

  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex);
    authorization = req.get_header_value("Authorization");
    body = req.body;
  }

  Client MakeClient(int port) { return Client("QbTrWmXkPzHsDuGn", "http", "127.0.0.1", port); }

  template <class T>
  void Finish(const platform::Task<T>& task) {
    ASSERT_TRUE(PollUntil([&] {
      engine.Advance(0.016);
      return task.IsCompleted();
    })) << "the call did not finish";
  }

  template <class T>
  static long FailureStatus(const platform::Task<T>& task) {
    EXPECT_TRUE(task.IsFaulted());
    if (!task.IsFaulted()) return -1;
    try {
      std::rethrow_exception(task.Exceptions().front());
    } catch (const NakamaException& error) {
      return error.StatusCode();
    } catch (...) {
    }
    ADD_FAILURE() << "not a NakamaException";
    return -1;
  }
};

TEST_F(NakamaClientTest, AuthenticatesWithTheServerKeyThenCallsWithTheSessionToken) {
  const Client client = MakeClient(server.port());
  auto auth = client.AuthenticateDeviceAsync("device-1");
  Finish(auth);
  ASSERT_TRUE(auth.IsCompletedSuccessfully());
  const Session session = auth.Result();
  EXPECT_EQ(session.AuthToken, "tok-1");
  EXPECT_EQ(session.UserId, "u-1");
  EXPECT_TRUE(session.Created);
  {
    std::lock_guard lock(mutex);
    // Basic credentials: the server key as user name and an empty password.
    EXPECT_EQ(authorization, "Basic UWJUcldtWGtQekhzRHVHbjo=");
  }

  auto account = client.GetAccountAsync(session);
  Finish(account);
  ASSERT_TRUE(account.IsCompletedSuccessfully());
  EXPECT_EQ(account.Result().user.Id, "u-1");

  auto rpc = client.RpcAsync(session, "echo", R"({"nimbrel_id":"abc"})");
  Finish(rpc);
  ASSERT_TRUE(rpc.IsCompletedSuccessfully());
  EXPECT_EQ(rpc.Result().Id, "echo");
  EXPECT_EQ(rpc.Result().Payload, R"({"nimbrel_id":"abc"})");
  std::lock_guard lock(mutex);
  EXPECT_EQ(authorization, "Bearer tok-1");
  EXPECT_EQ(body, R"({"nimbrel_id":"abc"})");
}

TEST_F(NakamaClientTest, FailuresEndTheTaskWithTheStatusAndNoBody) {
  const Client client = MakeClient(server.port());
  const Session session{"tok-1", "u-1", "player", false};

  auto refused = client.AuthenticateDeviceAsync("stranger");
  Finish(refused);
  EXPECT_EQ(FailureStatus(refused), 401);

  auto broken = client.RpcAsync(session, "broken", "{}");
  Finish(broken);
  EXPECT_EQ(FailureStatus(broken), 500);
  try {
    std::rethrow_exception(broken.Exceptions().front());
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()).find("oops"), std::string::npos) << error.what();
  }

  auto garbled = client.RpcAsync(session, "garbled", "{}");
  Finish(garbled);
  EXPECT_EQ(FailureStatus(garbled), 200);

  const Client closed = MakeClient(web_test::ClosedLoopbackPort());
  auto unreachable = closed.RpcAsync(session, "echo", "{}");
  Finish(unreachable);
  EXPECT_EQ(FailureStatus(unreachable), 0);
}

TEST_F(NakamaClientTest, RefusesBadInputBeforeSendingAnything) {
  const Session session{"tok-1", "u-1", "player", false};
  struct Case {
    const char* name;
    Client client;
    Session session;
    std::string rpcId;
  };
  const Case cases[] = {
      {"function id with a path", MakeClient(server.port()), session, "../account"},
      {"function id with a query", MakeClient(server.port()), session, "echo?x=1"},
      {"empty function id", MakeClient(server.port()), session, ""},
      {"no session token", MakeClient(server.port()), Session{}, "echo"},
      {"host with a path", Client("k", "http", "127.0.0.1/evil", server.port()), session, "echo"},
      {"host with credentials", Client("k", "http", "user@127.0.0.1", server.port()), session, "echo"},
      {"port out of range", Client("k", "http", "127.0.0.1", 70000), session, "echo"},
      {"scheme other than http(s)", Client("k", "file", "127.0.0.1", server.port()), session, "echo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = c.client.RpcAsync(c.session, c.rpcId, "{}");
    EXPECT_TRUE(task.IsFaulted());  // at once, without a frame
    EXPECT_EQ(FailureStatus(task), 0);
  }
  std::lock_guard lock(mutex);
  EXPECT_TRUE(body.empty()) << "a refused call reached the server";
}

TEST(NakamaClientWithoutEngineTest, FailsAtOnceWhenNothingWouldPollTheCall) {
  const Client client("k", "http", "127.0.0.1", 1);
  auto task = client.RpcAsync(Session{"tok", "u", "n", false}, "echo", "{}");
  ASSERT_TRUE(task.IsFaulted());
  try {
    std::rethrow_exception(task.Exceptions().front());
  } catch (const NakamaException& error) {
    EXPECT_NE(std::string(error.what()).find("no engine"), std::string::npos) << error.what();
  }
}

}  // namespace
