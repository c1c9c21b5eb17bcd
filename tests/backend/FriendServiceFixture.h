#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "FriendApiFixture.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "backend/QVNakamaFriendService.h"
#include "core/AbstractService.h"
#include "core/DateTimeUtils.h"
#include "core/QVDate.h"
#include "core/SystemEventsDataModels.h"
#include "net/SystemEventManager.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale::testing_friends {

// A preference store that keeps its texts and how each was last written.
class KeptPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    texts[std::string(key)] = std::string(value);
    flushes[std::string(key)] = flush;
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string(fallback) : it->second;
  }
  bool HasKey(std::string_view key) const override { return texts.contains(std::string(key)); }
  std::map<std::string, std::string> texts;
  std::map<std::string, PreferenceFlush> flushes;
};

// Another player on the loopback server: its user id and its sign-in token.
struct OtherPlayer {
  std::string id;
  std::string token;
};

// The friend service signed in against the loopback server, on a clock the test sets, with its
// parse events on a queue of the test. Other players are made on the server with their own
// sign-ins, so friend edges and notifications come about as the server makes them.
class FriendServiceFixture : public FriendServerFixture {
 protected:
  using Events = SystemEventManager<SystemEventType>;

  void SetUp() override {
    FriendServerFixture::SetUp();
    // Reports with their keys.
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      reports.push_back(message);
      reportKeys.push_back(keys ? *keys : ErrorKeys{});
    };
    errorBackend.emplace(backend);
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    service = std::make_shared<QVNakamaFriendService>(session);
    service->SetUtcClock([this] { return now; });
    QVNakamaFriendService::SetDeferredEventQueue([this] { return &events; });
    events.Subscribe(SystemEventType::OnPersistentNotificationParsed,
                     Events::SystemEventListener([this](Events::SystemEvent event) { parsed.push_back(event); }));
    platform::Task<bool> signIn = service->Authenticate();
    ASSERT_TRUE(RunUntil([&] { return signIn.IsCompleted(); }));
    ASSERT_TRUE(signIn.Result());
    me = server.UserIdOfDevice("device-friends-0001");
    server.Record().Clear();
    log.Clear();
    reports.clear();
    reportKeys.clear();
  }
  void TearDown() override {
    QVNakamaFriendService::SetDeferredEventQueue({});
    service.reset();
    ServiceLocator::Instance().Destroy();
    FriendServerFixture::TearDown();
  }

  // A player signed in on its own device, with this display name and metadata on the server.
  OtherPlayer MakePlayer(const std::string& device, const std::string& name, const std::string& metadata) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_basic_auth("key", "");
    const httplib::Result result = client.Post("/v2/account/authenticate/device?create=true",
                                               nlohmann::json{{"id", device}}.dump(), "application/json");
    EXPECT_TRUE(result && result->status == 200);
    OtherPlayer player;
    if (!result || result->status != 200) return player;
    player.token = nlohmann::json::parse(result->body).value("token", "");
    player.id = server.UserIdOfDevice(device);
    server.SetUserProfile(player.id, name, metadata);
    return player;
  }
  // A friend request from one player to a user (a second request back makes them friends).
  void RequestFriend(const OtherPlayer& from, const std::string& toUserId) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_bearer_token_auth(from.token);
    const httplib::Result result = client.Post("/v2/friend?ids=" + toUserId, "", "application/json");
    EXPECT_TRUE(result && result->status == 200);
  }
  // A player who is the player's friend on the server.
  OtherPlayer MakeFriend(const std::string& device, const std::string& name, const std::string& metadata) {
    OtherPlayer other = MakePlayer(device, name, metadata);
    RequestFriend(other, me);
    const std::shared_ptr<QVUserModel> user = std::make_shared<QVUserModel>();
    user->Id = other.id;
    std::vector<std::string> answers;
    service->InviteFriend(user, "", [&](const auto&) { answers.push_back("ok"); }, [&] { answers.push_back("error"); });
    EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
    return other;
  }
  // A notification for the player as the server stores it.
  void Notify(std::int32_t code, const std::string& senderId, const std::string& content = "{}") {
    server.Notify(me, loopback::GameServerModule::PushedNotification{"subject", content, code, senderId, true});
  }

  // Runs an operation with a success and an error callback until one of them ran; each name once.
  std::vector<std::string> Answers(const std::function<void(std::function<void()>, std::function<void()>)>& operation) {
    std::vector<std::string> answers;
    operation([&] { answers.push_back("success"); }, [&] { answers.push_back("error"); });
    EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
    RunFrames(3);
    return answers;
  }
  // GetRequestsList of a code until it answers: the list on success, none on error.
  std::optional<std::vector<std::shared_ptr<QVBaseRequestModel>>> Requests(std::int32_t code) {
    std::optional<std::vector<std::shared_ptr<QVBaseRequestModel>>> list;
    bool answered = false;
    service->GetRequestsList(
        code,
        [&](const std::vector<std::shared_ptr<QVBaseRequestModel>>& entries) {
          list = entries;
          answered = true;
        },
        [&] { answered = true; });
    EXPECT_TRUE(RunUntil([&] { return answered; }));
    return list;
  }
  // The requests the server got, without the test's own sign-ins and friend edits.
  std::vector<std::string> ServiceRequests() { return FriendServerFixture::Requests(); }
  int Count(const std::string& line) {
    int count = 0;
    for (const std::string& request : ServiceRequests()) count += request == line ? 1 : 0;
    return count;
  }
  // Delivers the raised events (a raised event reaches its listeners on the second pass).
  void DeliverEvents() {
    events.Update();
    events.Update();
  }

  std::shared_ptr<KeptPreferences> preferences = std::make_shared<KeptPreferences>();
  std::shared_ptr<QVNakamaFriendService> service;
  UtcDateTime now = QVDate::FromUnixTime(1'900'000'000);
  Events events;
  std::vector<Events::SystemEvent> parsed;
  std::string me;
  std::vector<ErrorKeys> reportKeys;
};

}  // namespace ashvale::testing_friends
