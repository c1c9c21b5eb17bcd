#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "TlsTestProxy.h"
#include "WebTestServer.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/NakamaSocket.h"
#include "support/LogCapture.h"
#include "support/SilentGameServer.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using platform::nakama::ApiError;
using platform::nakama::Client;
using platform::nakama::NakamaException;
using platform::nakama::Session;
using platform::nakama::Socket;
using platform::nakama::SocketError;
using platform::nakama::SocketEventThread;
using platform::nakama::SocketTimeouts;
using platform::nakama::SocketTlsSettings;
using testing_support::SilentGameServer;
using web_test::PollUntil;

// What a socket's events reported, from whichever thread raised them.
struct EventLog {
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;

  void Add(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    return events;
  }
  void Clear() {
    std::lock_guard lock(mutex);
    events.clear();
    threads.clear();
  }
  bool Has(const std::string& event) {
    std::lock_guard lock(mutex);
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

class NakamaSocketTest : public ::testing::TestWithParam<SocketEventThread> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    client = std::make_unique<Client>("key-for-tests", "http", "127.0.0.1", server.Port());
    auto auth = client->AuthenticateDeviceAsync("device-sock-01");
    ASSERT_TRUE(Step([&] { return auth.IsCompleted(); }));
    ASSERT_TRUE(auth.IsCompletedSuccessfully());
    session = auth.Result();
    socket = std::make_unique<Socket>(*client, GetParam());
    socket->SetConnected([this] { log.Add("connected"); });
    socket->SetClosed([this](const std::string&) { log.Add("closed"); });
    socket->SetReceivedError([this](const platform::nakama::NakamaException& error) {
      const auto* envelope = dynamic_cast<const SocketError*>(&error);
      log.Add("error " + (envelope ? std::to_string(envelope->Code()) : std::string(error.what())));
    });
    socket->SetReceivedNotification([this](const platform::nakama::Notification& n) {
      log.Add("notification " + std::to_string(n.Code) + " " + n.Content);
    });
  }

  // Steps frames (which run what was handed to the main thread) until the condition holds.
  bool Step(const std::function<bool()>& condition) {
    return PollUntil([&] {
      engine.Advance(0.016);
      return condition();
    });
  }

  template <class T>
  bool Finish(const platform::Task<T>& task) {
    return Step([&] { return task.IsCompleted(); });
  }

  template <class T>
  std::string FailureText(const platform::Task<T>& task) {
    if (!Finish(task) || !task.IsFaulted()) return "did not fail";
    try {
      std::rethrow_exception(task.Exceptions().front());
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  void Connect() {
    auto connect = socket->ConnectAsync(session);
    ASSERT_TRUE(Finish(connect));
    ASSERT_TRUE(connect.IsCompletedSuccessfully()) << FailureText(connect);
    ASSERT_TRUE(Step([&] { return log.Has("connected") && server.OpenSocketCount() == 1; }));
  }

  GameServerModule server{GameServerModule::Options{"key-for-tests", {}, 7200}};
  platform::Engine engine;
  std::unique_ptr<Client> client;
  Session session;
  EventLog log;
  std::unique_ptr<Socket> socket;
};

TEST_P(NakamaSocketTest, CallsFunctionsAndPingsThenCloses) {
  server.SetRpc("echo", [](const GameServerModule::RpcCall& call) {
    return GameServerModule::Reply((call.overSocket ? "socket:" : "http:") + call.payload);
  });
  Connect();
  auto rpc = socket->RpcAsync("echo", R"({"a":1})");
  ASSERT_TRUE(Finish(rpc));
  ASSERT_TRUE(rpc.IsCompletedSuccessfully()) << FailureText(rpc);
  EXPECT_EQ(rpc.Result().Id, "echo");
  EXPECT_EQ(rpc.Result().Payload, R"(socket:{"a":1})");

  auto ping = socket->PingAsync();
  ASSERT_TRUE(Finish(ping));
  EXPECT_TRUE(ping.IsCompletedSuccessfully());

  auto missing = socket->RpcAsync("missing");
  EXPECT_THAT(FailureText(missing), testing::HasSubstr("socket error 6"));
  server.InjectFault("rpc/echo", GameServerModule::Refuse(500, 13));
  EXPECT_THAT(FailureText(socket->RpcAsync("echo")), testing::HasSubstr("socket error 13"));

  auto close = socket->CloseAsync();
  ASSERT_TRUE(Finish(close));
  EXPECT_TRUE(Step([&] { return log.Has("closed") && server.OpenSocketCount() == 0; }));
  EXPECT_FALSE(socket->IsConnected());
  EXPECT_THAT(FailureText(socket->RpcAsync("echo")), testing::HasSubstr("not connected"));
  // The record hashes the socket's token.
  for (const auto& entry : server.Record().Entries()) {
    EXPECT_THAT(loopback::RequestRecord::Line(entry), testing::Not(testing::HasSubstr(session.AuthToken)));
  }
  EXPECT_EQ(server.Record().Count("/ws", "echo"), 2);
}

TEST_P(NakamaSocketTest, PushedNotificationsAndUnansweredErrorsBecomeEvents) {
  Connect();
  GameServerModule::PushedNotification gift;
  gift.code = 10;
  gift.content = R"({"gift":1})";
  server.Notify(session.UserId, gift);
  ASSERT_TRUE(Step([&] { return log.Has(R"(notification 10 {"gift":1})"); }));
}

TEST_P(NakamaSocketTest, AServerDropClosesTheSocketAndFailsWhatWaits) {
  server.SetRpc("slow", [](const GameServerModule::RpcCall&) {
    GameServerModule::RpcReply reply;
    reply.drop = true;  // the server goes away instead of answering
    return reply;
  });
  Connect();
  auto waiting = socket->RpcAsync("slow");
  EXPECT_THAT(FailureText(waiting), testing::HasSubstr("connection ended"));
  EXPECT_TRUE(Step([&] { return log.Has("closed"); }));
  EXPECT_FALSE(socket->IsConnected());

  // It connects again afterwards; a drop of every socket by the server closes it too.
  log.Clear();
  Connect();
  server.DropSockets();
  EXPECT_TRUE(Step([&] { return log.Has("closed"); }));
}

TEST_P(NakamaSocketTest, AStaleTokenIsRefusedWith401AndAHandshakeThatHangsTimesOut) {
  server.RevokeAllTokens();
  auto refused = socket->ConnectAsync(session);
  EXPECT_TRUE(socket->IsConnecting());
  ASSERT_TRUE(Finish(refused));
  EXPECT_FALSE(socket->IsConnecting());
  ASSERT_TRUE(refused.IsFaulted());
  try {
    std::rethrow_exception(refused.Exceptions().front());
  } catch (const ApiError& error) {
    EXPECT_STREQ(error.what(), "401 Unauthorized");
    EXPECT_EQ(error.HttpStatus(), 401);
    EXPECT_EQ(error.GrpcStatus(), 16);
    EXPECT_NE(dynamic_cast<const platform::nakama::HandshakeError*>(&error), nullptr);
  } catch (...) {
    ADD_FAILURE() << "not an ApiError";
  }
  EXPECT_FALSE(log.Has("connected"));
  // The refusal is also raised as the socket's error event, of the handshake kind.
  EXPECT_TRUE(Step([&] { return log.Has("error 401 Unauthorized"); }));

  server.InjectFault("ws", GameServerModule::Delay(std::chrono::milliseconds(3000)));
  auto hung = socket->ConnectAsync(session, true, std::chrono::milliseconds(200));
  EXPECT_THAT(FailureText(hung), testing::HasSubstr("timed out"));
}

// A connection cut before its handshake ends fails its connect, whichever step it was at (the host
// still being resolved, the handshake held by the server) and whether it was closed or the socket
// went away; it never turns into a connection afterwards.
TEST_P(NakamaSocketTest, AConnectCutBeforeItsHandshakeFailsAndNeverConnects) {
  struct Case {
    const char* name;
    bool holdHandshake;
    bool destroy;  // the socket goes away instead of closing
  };
  for (const Case c : {Case{"closed at once", false, false}, Case{"closed in the handshake", true, false},
                       Case{"destroyed at once", false, true}, Case{"destroyed in the handshake", true, true}}) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const int handshakes = server.Record().Count("/ws");
    // The server holds every handshake, so a cut "at once" still comes before the handshake ends
    // however fast the loopback answers (it may find the host being resolved or the handshake sent).
    server.InjectFault("ws", GameServerModule::Delay(std::chrono::milliseconds(3000)));
    auto connect = socket->ConnectAsync(session, true, std::chrono::seconds(20));
    // The server has taken the held handshake.
    if (c.holdHandshake) ASSERT_TRUE(Step([&] { return server.Record().Count("/ws") > handshakes; }));
    if (c.destroy) {
      socket.reset();
    } else {
      auto close = socket->CloseAsync();
      ASSERT_TRUE(Finish(close));
    }
    EXPECT_THAT(FailureText(connect), testing::HasSubstr("closed"));
    EXPECT_FALSE(log.Has("connected"));
    // A cut that came before the handshake was sent leaves its hold unused.
    server.ClearFaults("ws");
    if (c.destroy) {
      socket = std::make_unique<Socket>(*client, GetParam());
      socket->SetConnected([this] { log.Add("connected"); });
      socket->SetClosed([this](const std::string&) { log.Add("closed"); });
    } else {
      EXPECT_FALSE(socket->IsConnecting());
      EXPECT_FALSE(socket->IsConnected());
    }
    Connect();  // the next connect is the only connection
    auto close = socket->CloseAsync();
    ASSERT_TRUE(Finish(close));
    ASSERT_TRUE(Step([&] { return server.OpenSocketCount() == 0; }));
  }
}

TEST_P(NakamaSocketTest, EventsRunOnTheChosenThread) {
  Connect();
  std::lock_guard lock(log.mutex);
  ASSERT_FALSE(log.threads.empty());
  if (GetParam() == SocketEventThread::MainThread) {
    EXPECT_EQ(log.threads.front(), std::this_thread::get_id());
  } else {
    EXPECT_NE(log.threads.front(), std::this_thread::get_id());
  }
}

INSTANTIATE_TEST_SUITE_P(EventThreads, NakamaSocketTest,
                         testing::Values(SocketEventThread::Socket, SocketEventThread::MainThread),
                         [](const testing::TestParamInfo<SocketEventThread>& info) {
                           return info.param == SocketEventThread::Socket ? "OnSocketThread" : "OnMainThread";
                         });

// A socket connected to a server that went quiet after the handshake, with short time-outs.
class NakamaSilentServerTest : public ::testing::Test {
 protected:
  void Open(SilentGameServer::Hearing hearing, SocketTimeouts timeouts) {
    server = std::make_unique<SilentGameServer>(hearing);
    client = std::make_unique<Client>("key-for-tests", "http", "127.0.0.1", server->Port());
    socket = std::make_unique<Socket>(*client, SocketEventThread::Socket, SocketTlsSettings{}, timeouts);
    socket->SetClosed([this](const std::string& reason) { log.Add("closed: " + reason); });
    socket->SetReceivedError([this](const NakamaException& error) { log.Add(std::string("error ") + error.what()); });
    Session session;
    session.AuthToken = "token-for-a-silent-server";
    auto connect = socket->ConnectAsync(session);
    ASSERT_TRUE(Finish(connect));
    ASSERT_TRUE(connect.IsCompletedSuccessfully()) << FailureText(connect);
    ASSERT_TRUE(PollUntil([&] { return server->Accepted() == 1; }));
  }

  template <class T>
  bool Finish(const platform::Task<T>& task) {
    return PollUntil([&] {
      engine.Advance(0.016);
      return task.IsCompleted();
    });
  }

  template <class T>
  std::string FailureText(const platform::Task<T>& task) {
    if (!Finish(task) || !task.IsFaulted()) return "did not fail";
    try {
      std::rethrow_exception(task.Exceptions().front());
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  // The cid of the `index`th request the server received (Listening only).
  std::string CidOfRequest(std::size_t index) {
    if (!PollUntil([&] { return server->Received().size() > index; })) return "(no request)";
    return nlohmann::json::parse(server->Received()[index]).value("cid", "(no cid)");
  }

  int Closes() {
    int closes = 0;
    for (const std::string& event : log.Events()) closes += event.starts_with("closed") ? 1 : 0;
    return closes;
  }

  platform::Engine engine;
  EventLog log;
  std::unique_ptr<SilentGameServer> server;
  std::unique_ptr<Client> client;
  std::unique_ptr<Socket> socket;  // first to go: its events write to the log
};

TEST_F(NakamaSilentServerTest, CallsToADeafServerTimeOutAndItsSilenceClosesTheSocketOnce) {
  Open(SilentGameServer::Hearing::Deaf, SocketTimeouts{std::chrono::seconds(1), std::chrono::seconds(4)});
  auto rpc = socket->RpcAsync("echo", R"({"a":1})");
  auto ping = socket->PingAsync();
  // Each call ends with its own time-out, well before the idle span is over.
  EXPECT_THAT(FailureText(rpc), testing::HasSubstr("rpc echo: timed out"));
  EXPECT_THAT(FailureText(ping), testing::HasSubstr("ping: timed out"));

  // Nothing came back, not even a pong to the keep-alive ping: the socket drops the connection.
  ASSERT_TRUE(PollUntil([&] { return !socket->IsConnected(); }));
  ASSERT_TRUE(PollUntil([&] { return Closes() > 0; }));
  EXPECT_THAT(log.Events(), testing::ElementsAre(testing::HasSubstr("timed out")));
  EXPECT_FALSE(socket->IsConnecting());
  EXPECT_THAT(FailureText(socket->RpcAsync("echo")), testing::HasSubstr("not connected"));
  auto close = socket->CloseAsync();
  ASSERT_TRUE(Finish(close));
  EXPECT_EQ(Closes(), 1);
}

TEST_F(NakamaSilentServerTest, AServerThatAnswersPingsButNoCallKeepsTheSocketAndALateAnswerIsDropped) {
  Open(SilentGameServer::Hearing::Listening, SocketTimeouts{std::chrono::seconds(1), std::chrono::seconds(2)});
  struct Case {
    const char* name;
    const char* late;  // the envelope that comes after its call timed out, around the call's cid
  };
  const Case cases[] = {
      {"an rpc answer", R"("rpc": {"id": "echo", "payload": "late"})"},
      {"an error answer", R"("error": {"code": 13, "message": "late"})"},
      {"an answer of another kind", R"("pong": {})"},
  };
  std::size_t requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto waiting = socket->RpcAsync("echo");
    EXPECT_THAT(FailureText(waiting), testing::HasSubstr("timed out"));
    const std::string lateCid = CidOfRequest(requests++);
    server->Send(R"({"cid": ")" + lateCid + R"(", )" + c.late + "}");
    // The next call gets its own answer, which the server sends after the late one.
    auto next = socket->RpcAsync("echo");
    const std::string nextCid = CidOfRequest(requests++);
    EXPECT_NE(nextCid, lateCid);
    server->Send(R"({"cid": ")" + nextCid + R"(", "rpc": {"id": "echo", "payload": "fresh"}})");
    ASSERT_TRUE(Finish(next));
    ASSERT_TRUE(next.IsCompletedSuccessfully()) << FailureText(next);
    EXPECT_EQ(next.Result().Payload, "fresh");
  }
  // The server's pongs are life: past several idle spans of no message the socket is still up.
  ASSERT_TRUE(PollUntil([&] { return server->Pings() >= 4; }));
  EXPECT_TRUE(socket->IsConnected());
  EXPECT_TRUE(log.Events().empty());  // no close, no error event
}

TEST_F(NakamaSilentServerTest, ATimeOutThatIsNotPositiveIsLoggedAndTheDefaultIsUsed) {
  testing_support::LogCapture logged;
  Open(SilentGameServer::Hearing::Listening, SocketTimeouts{std::chrono::milliseconds(0), std::chrono::seconds(-1)});
  EXPECT_EQ(logged.Count("call time-out must be positive"), 1);
  EXPECT_EQ(logged.Count("idle time-out must be positive"), 1);
  // A zero wait would fail the call before any answer could come; the default waits for it.
  auto rpc = socket->RpcAsync("echo");
  server->Send(R"({"cid": ")" + CidOfRequest(0) + R"(", "rpc": {"id": "echo", "payload": "answered"}})");
  ASSERT_TRUE(Finish(rpc));
  ASSERT_TRUE(rpc.IsCompletedSuccessfully()) << FailureText(rpc);
  EXPECT_EQ(rpc.Result().Payload, "answered");
  EXPECT_TRUE(socket->IsConnected());
}

// wss through a TLS front of the loopback game server, whose certificates the test makes. The
// socket connects only when the presented certificate chains to a trusted one and names the host.
class NakamaSecureSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    // The session comes over plain http to the server itself; only the socket goes through TLS.
    const Client plain("key-for-tests", "http", "127.0.0.1", server.Port());
    auto auth = plain.AuthenticateDeviceAsync("device-wss-01");
    ASSERT_TRUE(Finish(auth));
    ASSERT_TRUE(auth.IsCompletedSuccessfully());
    session = auth.Result();
    std::filesystem::create_directories(m_dir);
  }
  ~NakamaSecureSocketTest() override { std::filesystem::remove_all(m_dir); }

  template <class T>
  bool Finish(const platform::Task<T>& task) {
    return PollUntil([&] {
      engine.Advance(0.016);
      return task.IsCompleted();
    });
  }

  // Connects to `host` through a front presenting `presented`, trusting what `trust` gives; the
  // text of the failure, or "connected" once an RPC went through.
  std::string ConnectThrough(const tls_test::Certificate& presented, const std::string& host,
                             const SocketTlsSettings& trust) {
    tls_test::TlsProxy front(presented, server.Port());
    const Client client("key-for-tests", "https", host, front.Port());
    Socket socket(client, SocketEventThread::Socket, trust);
    auto connect = socket.ConnectAsync(session, true, std::chrono::seconds(5));
    if (!Finish(connect)) return "did not finish";
    if (connect.IsFaulted()) {
      try {
        std::rethrow_exception(connect.Exceptions().front());
      } catch (const std::exception& error) {
        return error.what();
      }
    }
    auto rpc = socket.RpcAsync("echo", "over tls");
    if (!Finish(rpc) || !rpc.IsCompletedSuccessfully() || rpc.Result().Payload != "over tls") return "no rpc answer";
    auto close = socket.CloseAsync();
    if (!Finish(close)) return "did not close";
    return "connected";
  }

  SocketTlsSettings TrustFile(const tls_test::Certificate& certificate, const std::string& name) {
    certificate.WriteCert(m_dir / name);
    return SocketTlsSettings{(m_dir / name).string(), {}};
  }
  SocketTlsSettings TrustFolder(const tls_test::Certificate& certificate) {
    const std::filesystem::path folder = m_dir / "trusted";
    std::filesystem::create_directories(folder);
    certificate.WriteCert(folder / (certificate.subjectHash + ".0"));
    return SocketTlsSettings{{}, folder.string()};
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-wss");
  GameServerModule server{GameServerModule::Options{"key-for-tests", {}, 7200}};
  platform::Engine engine;
  Session session;
};

TEST_F(NakamaSecureSocketTest, ConnectsOnlyToATrustedCertificateForTheHost) {
  server.SetRpc("echo", [](const GameServerModule::RpcCall& call) { return GameServerModule::Reply(call.payload); });
  const auto local = tls_test::Certificate::SelfSigned("loopback", "DNS:localhost,IP:127.0.0.1");
  const auto other = tls_test::Certificate::SelfSigned("loopback", "DNS:localhost,IP:127.0.0.1");
  const auto elsewhere = tls_test::Certificate::SelfSigned("elsewhere", "DNS:game.example.org");

  struct Case {
    const char* name;
    const tls_test::Certificate& presented;
    std::string host;
    SocketTlsSettings trust;
    const char* outcome;
  };
  const std::vector<Case> cases = {
      {"trusted, by name", local, "localhost", TrustFile(local, "local.pem"), "connected"},
      {"trusted, by address", local, "127.0.0.1", TrustFile(local, "local.pem"), "connected"},
      {"trusted through a hashed folder", local, "localhost", TrustFolder(local), "connected"},
      {"another certificate than the trusted one", other, "localhost", TrustFile(local, "local.pem"),
       "certificate verify failed"},
      {"trusted, but for another host", elsewhere, "localhost", TrustFile(elsewhere, "elsewhere.pem"),
       "certificate verify failed"},
      {"self-signed against the system's certificates", local, "localhost", SocketTlsSettings{},
       "certificate verify failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(ConnectThrough(c.presented, c.host, c.trust), testing::HasSubstr(c.outcome));
  }
  // A refused certificate never reached the server: three handshakes, one for each connection.
  int handshakes = 0;
  for (const auto& entry : server.Record().Entries()) handshakes += entry.path == "/ws" && entry.method == "GET";
  EXPECT_EQ(handshakes, 3);
}

TEST_F(NakamaSecureSocketTest, AnUnreadableCertificateFileFailsTheConnect) {
  const Client client("key-for-tests", "https", "localhost", server.Port());
  Socket socket(client, SocketEventThread::Socket, SocketTlsSettings{(m_dir / "missing.pem").string(), {}});
  auto connect = socket.ConnectAsync(session);
  ASSERT_TRUE(connect.IsFaulted());
  try {
    std::rethrow_exception(connect.Exceptions().front());
  } catch (const NakamaException& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("certificate file cannot be loaded"));
  }
}

TEST(NakamaSocketRefusalTest, PlainWsToAnotherMachineIsRefusedBeforeConnecting) {
  const Client client("k", "http", "game.example", 7350);
  Socket socket(client, SocketEventThread::Socket);
  Session session;
  session.AuthToken = "t";
  auto task = socket.ConnectAsync(session);
  ASSERT_TRUE(task.IsFaulted());
}

}  // namespace
