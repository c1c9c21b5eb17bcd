#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "StorageFixture.h"
#include "platform/nakama/NakamaSocket.h"
#include "save/remote/NkConnection.h"
#include "save/remote/NkNakamaQueue.h"
#include "save/remote/NkNotificationQueue.h"
#include "save/remote/NkStorageMessage.h"

namespace {

using ashvale::NkConnection;
using ashvale::NkError;
using ashvale::NkNakamaQueue;
using ashvale::NkNotificationQueue;
using ashvale::NkOwner;
using ashvale::NkStorageConnectionStatus;
using ashvale::NkStorageMessage;
using ashvale::NkStorageSession;
using loopback::GameServerModule;
using storage_test::StorageFixture;

// The service signed in with its socket up, and notifications pushed to it by the loopback server.
class StorageConnection : public StorageFixture {
 protected:
  void SetUp() override {
    StorageFixture::SetUp();
    Connect();
    userId = server.UserIdOfDevice(storage_test::kDevice);
    ASSERT_FALSE(userId.empty());
  }

  void Connect() {
    const NkError connected = Await(service->UpdateAuth("test", false, nullptr, {}));
    ASSERT_TRUE(connected.Success()) << connected.Name << " " << connected.ExceptionMessage;
    connection = std::dynamic_pointer_cast<NkConnection>(service->Session().ConnectionInstance);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->GetSocket() && connection->GetSocket()->IsConnected());
    // The store's own status of the new connection is received and delivered before a test pushes.
    ASSERT_TRUE(WaitWithoutFrames([&] { return connection->ReceivedNotificationInfo().TouchCount >= 1; }));
    Frame();
  }

  // Pushes a storage notification whose payload is the given JSON, and waits (without a frame)
  // until the socket's thread has received it.
  void Push(const std::string& subject, const nlohmann::json& payload) {
    const std::int64_t before = connection->ReceivedNotificationInfo().TouchCount;
    GameServerModule::PushedNotification n;
    n.subject = subject;
    n.content = nlohmann::json{{"content", payload.dump()}}.dump();
    n.persistent = false;
    server.Notify(userId, n);
    // Another message of the server's own (a status of the connection) may come first: wait for this one.
    ASSERT_TRUE(WaitWithoutFrames([&] {
      const auto info = connection->ReceivedNotificationInfo();
      return info.TouchCount > before && info.Data.Subject == n.subject && info.Data.Content == n.content;
    }));
  }

  std::string userId;
  std::shared_ptr<NkConnection> connection;
};

TEST_F(StorageConnection, AConnectionStatusSetsOwnershipOnTheNextDrain) {
  std::vector<NkStorageConnectionStatus> statuses;
  service->SetConnectStatusNotification([&](const NkStorageConnectionStatus& s) { statuses.push_back(s); });
  NkOwner::SetAppSuid(storage_test::kSuid);
  const NkOwner::State before = NkOwner::GetState();
  ASSERT_NE(before, NkOwner::State::Ownership);

  Push(NkStorageMessage::MessageConnectionStatus,
       {{"record_count", 3}, {"nimbrel_user_id", storage_test::kSuid}, {"updated", 1700000000000}, {"batch_id", "s1"}});
  EXPECT_EQ(NkOwner::GetState(), before);  // received on the socket's thread, not yet delivered
  EXPECT_TRUE(statuses.empty());
  Frame();
  EXPECT_EQ(NkOwner::GetState(), NkOwner::State::Ownership);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].KeyCount, 3);
  // The diagnostic sink a status names is never taken from the server in this build, nor stored.
  Push(
      NkStorageMessage::MessageConnectionStatus,
      {{"record_count", 3}, {"nimbrel_user_id", storage_test::kSuid}, {"client_log", "127.0.0.1"}, {"client_port", 9}});
  Frame();
  EXPECT_EQ(NkStorageSession::DiagnosticSinkPort(), 0);
  EXPECT_FALSE(engine->preferences().HasKey(NkStorageSession::IssueLogSinkKey));

  // Another installation's id in a write failure: this one no longer owns the collection, even with
  // nobody listening for write failures.
  Push(NkStorageMessage::MessageWriteDisposition, {{"message", "suid-someone-else"}});
  Frame();
  EXPECT_EQ(NkOwner::GetState(), NkOwner::State::WithoutOwnership);
}

// A storage service made again on the same engine takes the notification queue over. What the one
// before had received and not yet delivered still sets the ownership state as the server said, and
// never reaches the gone session or its callbacks.
TEST_F(StorageConnection, AServiceMadeAgainBeforeTheDrainLeavesTheGoneSessionAlone) {
  int delivered = 0;
  service->SetConnectStatusNotification([&](const NkStorageConnectionStatus&) { ++delivered; });
  NkOwner::SetAppSuid(storage_test::kSuid);
  const NkOwner::State before = NkOwner::GetState();
  ASSERT_NE(before, NkOwner::State::Ownership);
  Push(NkStorageMessage::MessageConnectionStatus,
       {{"record_count", 3}, {"nimbrel_user_id", storage_test::kSuid}, {"updated", 1700000000000}, {"batch_id", "gone-1"}});
  connection.reset();
  service = std::make_unique<ashvale::NkStorageService>();
  Frame();
  Frame();
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(NkOwner::GetState(), NkOwner::State::Ownership);
}

TEST_F(StorageConnection, ARepeatedBatchIdIsDroppedPerConnectionAndABlankOneNever) {
  std::vector<std::string> owners;
  service->SetActiveDeviceNotification(
      [&](const std::string& subject, const NkStorageMessage& m, std::chrono::system_clock::time_point) {
        EXPECT_EQ(subject, NkStorageMessage::MessageOwnerSwitch);
        owners.push_back(m.NimbrelUserId);
      });
  struct Case {
    std::string batchId, owner;
    bool delivered;
  };
  for (const Case& c : std::vector<Case>{{"b1", "one", true},
                                         {"b1", "two", false},
                                         {"", "three", true},
                                         {" ", "four", true},
                                         {"", "five", true},
                                         {"b2", "six", true}}) {
    Push(NkStorageMessage::MessageOwnerSwitch, {{"nimbrelUserId", c.owner}, {"batch_id", c.batchId}});
  }
  Frame();
  EXPECT_EQ(owners, (std::vector<std::string>{"one", "three", "four", "five", "six"}));

  // What the socket cannot use is dropped: a subject with blanks around it, a payload that is not
  // the envelope, a member of the wrong kind; the syslog words are recognised and do nothing.
  owners.clear();
  Push(" NimbrelUserIdSwitch ", {{"nimbrelUserId", "blanks"}, {"batch_id", "b3"}});
  Push(NkStorageMessage::MessageOwnerSwitch, {{"nimbrelUserId", 5}});
  Push(NkStorageMessage::MessagePersistSyslog, {{"nimbrelUserId", "syslog"}});
  Frame();
  EXPECT_TRUE(owners.empty());

  // A new connection has its own memory: the repeat is delivered once more.
  service->Session().Invalidate("test");
  Connect();
  Push(NkStorageMessage::MessageOwnerSwitch, {{"nimbrelUserId", "again"}, {"batch_id", "b1"}});
  // The new socket may first receive another status of its own, so the push can arrive a little later.
  ASSERT_TRUE(StepUntil([&] { return !owners.empty(); }));
  EXPECT_EQ(owners, (std::vector<std::string>{"again"}));
}

TEST_F(StorageConnection, ABatchIdIsForgottenAfterTwentyMinutes) {
  // The connection keeps the clock after the test's body: it must not read the body's stack.
  const auto now = std::make_shared<std::chrono::system_clock::time_point>(std::chrono::system_clock::now());
  connection->SetClockForTests([now] { return *now; });
  EXPECT_FALSE(connection->IsPresenceChannelDuplicate("old"));
  EXPECT_TRUE(connection->IsPresenceChannelDuplicate("old"));
  *now += std::chrono::minutes(20);
  EXPECT_FALSE(connection->IsPresenceChannelDuplicate("new"));  // exactly 20 minutes: kept
  EXPECT_TRUE(connection->IsPresenceChannelDuplicate("old"));
  *now += std::chrono::seconds(1);
  EXPECT_FALSE(connection->IsPresenceChannelDuplicate("newer"));  // the sweep drops "old"
  EXPECT_FALSE(connection->IsPresenceChannelDuplicate("old"));
  EXPECT_TRUE(connection->IsPresenceChannelDuplicate("new"));
}

TEST_F(StorageConnection, AStaleTokensRefusalClearsTheCacheOnTheNextFrameAndTheNextCallSignsIn) {
  const std::string cached = engine->credentials().GetString(NkStorageSession::PrefKeyName, "");
  ASSERT_FALSE(cached.empty());
  const int signIns = server.Record().Count("/v2/account/authenticate/device");
  server.RevokeAllTokens();
  service->Session().Invalidate("test");
  auto refused = service->UpdateAuth("test", false, nullptr, {});
  Frame();  // the queue starts the authentication: the cached token restores, the socket is refused
  const auto fresh = std::dynamic_pointer_cast<NkConnection>(service->Session().ConnectionInstance);
  ASSERT_TRUE(fresh);
  ASSERT_TRUE(WaitWithoutFrames([&] { return fresh->ReceivedErrorInfo().TouchCount == 1; }));
  EXPECT_EQ(fresh->ExceptionMessage(), "401 Unauthorized");
  EXPECT_TRUE(engine->credentials().GetString(NkStorageSession::PrefKeyName, "") == cached);
  Frame();
  EXPECT_EQ(engine->credentials().GetString(NkStorageSession::PrefKeyName, "x"), "");
  EXPECT_EQ(Await(refused), NkError::ErrorNakamaRpcApiException);

  const NkError again = Await(service->UpdateAuth("test", false, nullptr, {}));
  EXPECT_TRUE(again.Success()) << again.Name;
  EXPECT_EQ(server.Record().Count("/v2/account/authenticate/device"), signIns + 1);

  // The same text from another kind of error changes nothing.
  const std::string now = engine->credentials().GetString(NkStorageSession::PrefKeyName, "");
  const platform::nakama::SocketError other("401 Unauthorized", 401);
  connection = std::dynamic_pointer_cast<NkConnection>(service->Session().ConnectionInstance);
  connection->ReceivedErrorCall(&other);
  Frame();
  EXPECT_TRUE(engine->credentials().GetString(NkStorageSession::PrefKeyName, "") == now);
  EXPECT_FALSE(service->Session().Invalid);
}

TEST_F(StorageConnection, ACloseFromDisconnectIsNeverHandledAndAServerCloseReachesTheMainThreadAndReconnect) {
  std::vector<std::thread::id> notified;
  service->Session().NotifyDisconnect = [&] { notified.push_back(std::this_thread::get_id()); };
  NkNakamaQueue* queue = NkNakamaQueue::Instance();
  ASSERT_EQ(queue->Reconnects(), 0);
  // A reconnect that is asked for waits longer than the test's frames take, even on a slow machine.
  ASSERT_TRUE(service->SetReconnects(3600, 3601, 300).Success());

  // Our own close: the handlers are detached first.
  service->Session().Invalidate("test");
  ASSERT_TRUE(StepUntil([&] { return connection->GetSocket() == nullptr; }));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(connection->ClosedInfo().TouchCount, 0);
  EXPECT_EQ(queue->Reconnects(), 0);

  // The server goes away: noticed on the socket's thread, handled on the main thread.
  Connect();
  server.DropSockets();
  ASSERT_TRUE(WaitWithoutFrames([&] { return connection->ClosedInfo().TouchCount == 1; }));
  EXPECT_TRUE(connection->Invalid());
  EXPECT_FALSE(service->Session().Invalid);  // not touched from the socket's thread
  Frame();
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0], std::this_thread::get_id());
  EXPECT_TRUE(service->Session().Invalid);
  EXPECT_FALSE(service->Session().ConnectionInstance);
  Frame();
  EXPECT_EQ(queue->Reconnects(), 1);

  // With reconnects switched off a close only tells the game.
  Connect();
  ASSERT_TRUE(service->SetRetryConnect(false).Success());
  server.DropSockets();
  ASSERT_TRUE(WaitWithoutFrames([&] { return connection->ClosedInfo().TouchCount == 1; }));
  Frame();
  Frame();
  EXPECT_EQ(notified.size(), 2u);
  EXPECT_FALSE(service->Session().Invalid);
  EXPECT_EQ(queue->Reconnects(), 1);
}

TEST_F(StorageConnection, ConnectAnswersAtOnceForAConnectedOrConnectingSocket) {
  const int handshakes = server.Record().Count("/ws");
  EXPECT_TRUE(Await(connection->Connect(false, 10000, nullptr, {})).Success());
  EXPECT_EQ(server.Record().Count("/ws"), handshakes);

  auto fresh = std::make_shared<NkConnection>(service->Session());
  auto first = fresh->Connect(false, 10000, nullptr, {});
  EXPECT_EQ(Await(fresh->Connect(false, 10000, nullptr, {})), NkError::ErrorSocketConnecting);
  EXPECT_TRUE(Await(first).Success());
  platform::CancellationTokenSource cancelled;
  cancelled.Cancel();
  EXPECT_EQ(Await(fresh->Connect(false, 10000, nullptr, cancelled.Token())), NkError::ErrorCancelRequested);
  EXPECT_FALSE(fresh->Handle().empty());
  EXPECT_NE(fresh->Handle(), connection->Handle());
}

TEST_F(StorageConnection, RecordCallsTravelOverTheSocketOnlyWhileSocketDataIsOn) {
  const auto sentOver = [&] {
    const auto entries = server.Record().Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->rpcId == "ST_GetCollectionInfo") return it->path;
    }
    return std::string("(none)");
  };
  ASSERT_EQ(Await(service->GetCollectionInfo(nullptr, nullptr, {})).Error, NkError::ErrorNoSaves);
  EXPECT_EQ(sentOver(), "/v2/rpc/ST_GetCollectionInfo");
  ASSERT_TRUE(service->UseSocket(true).Success());
  ASSERT_EQ(Await(service->GetCollectionInfo(nullptr, nullptr, {})).Error, NkError::ErrorNoSaves);
  EXPECT_EQ(sentOver(), "/ws");
  // A socket that answers with an error envelope is the socket's failure.
  server.InjectFault("rpc/ST_GetCollectionInfo", GameServerModule::Refuse(500, 13));
  EXPECT_EQ(Await(service->GetCollectionInfo(nullptr, nullptr, {})).Error, NkError::ErrorNakamaSocketConnect);
}

TEST(NkStorageMessageSubjects, TheSixWordsAreRecognisedTrimmedAndCaseSensitive) {
  struct Case {
    const char* title;
    bool storage;
  };
  for (const Case& c : std::vector<Case>{{"NimbrelUserIdSwitch", true},
                                         {" ConnectionStatusInfo\t", true},
                                         {"WriteDispositionFail", true},
                                         {"SessionSyslogOn", true},
                                         {"PersistentSyslogOn", true},
                                         {"AllSyslogOff", true},
                                         {"connectionstatusinfo", false},
                                         {"   ", false},
                                         {"", false},
                                         {"friend_request", false}}) {
    EXPECT_EQ(NkStorageMessage::IsStorageMessage(c.title), c.storage) << "'" << c.title << "'";
  }
  // The two syslog constants hold each other's word.
  EXPECT_STREQ(NkStorageMessage::MessagePersistSyslog, "SessionSyslogOn");
  EXPECT_STREQ(NkStorageMessage::MessageSessionSyslog, "PersistentSyslogOn");
}

// ---- the notification queue ----

TEST_F(StorageConnection, PauseAndFocusReachTheSessionOncePerChange) {
  NkNotificationQueue* queue = NkNotificationQueue::Instance(nullptr);
  ASSERT_EQ(queue->Session(), &service->Session());
  const std::weak_ptr<NkConnection> closing = connection;
  engine->SetApplicationFocus(false);
  EXPECT_TRUE(queue->Paused());
  EXPECT_TRUE(service->Session().Paused());
  EXPECT_FALSE(connection->RetrySocketConnect);
  connection.reset();  // only the session holds it now
  engine->SetApplicationPaused(true);  // the same state: one action
  Frame();
  EXPECT_TRUE(service->Session().Invalid);
  EXPECT_FALSE(service->Session().ConnectionInstance);

  engine->SetApplicationPaused(false);
  EXPECT_FALSE(queue->Paused());
  ASSERT_TRUE(StepUntil([&] { return !service->Session().Invalid; }));  // signed in again
  EXPECT_TRUE(service->Session().ConnectionInstance);
  engine->SetApplicationFocus(true);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(service->Session().Invalid);
  // The paused connection's disconnect ends on a later frame (its close takes real time): frames
  // run until it has, so no disconnect is left suspended when the engine goes.
  EXPECT_TRUE(StepUntil([&] { return closing.expired(); }));
}

TEST(NkNotificationQueueDrain, ActionsFromTwoThreadsRunInTheNextFrameInQueueOrder) {
  platform::Engine engine{platform::EngineOptions{}};
  NkStorageSession session(false);
  NkNotificationQueue* queue = NkNotificationQueue::Instance(&session);
  ASSERT_TRUE(queue);
  std::vector<std::pair<int, int>> ran;
  auto produce = [&](int thread) {
    for (int i = 0; i < 300; ++i) queue->Enqueue([&ran, thread, i] { ran.emplace_back(thread, i); });
  };
  std::thread a(produce, 0);
  std::thread b(produce, 1);
  a.join();
  b.join();
  auto ok = queue->EnqueueAsync([] {});
  auto failed = queue->EnqueueAsync([] { throw std::runtime_error("x"); });
  EXPECT_TRUE(ran.empty());
  engine.Advance(0.016);
  ASSERT_EQ(ran.size(), 600u);
  int next[2] = {0, 0};
  for (const auto& [thread, i] : ran) EXPECT_EQ(i, next[thread]++);
  ASSERT_TRUE(ok.IsCompleted() && failed.IsCompleted());
  EXPECT_TRUE(ok.Result());
  EXPECT_FALSE(failed.Result());

  // A routine starts in the drain (its first step at once) and goes on in later frames.
  std::vector<int> steps;
  std::thread([&] {
    queue->Enqueue([](std::vector<int>& out) -> platform::Routine {
      out.push_back(1);
      co_await platform::NextFrame{};
      out.push_back(2);
    }(steps));
  }).join();
  EXPECT_TRUE(steps.empty());
  engine.Advance(0.016);
  EXPECT_EQ(steps, std::vector<int>{1});
  engine.Advance(0.016);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));

  // Without a session nothing drains.
  NkNotificationQueue::Forget(&session);
  bool later = false;
  queue->Enqueue([&] { later = true; });
  engine.Advance(0.016);
  EXPECT_FALSE(later);
}

}  // namespace
