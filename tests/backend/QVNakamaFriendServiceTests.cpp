#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "GameServerModule.h"
#include "app/QVServices.h"
#include "backend/QVNakamaFriendService.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;

// The friend service over a session with the loopback game server, in a running engine.
class FriendServiceStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    engine.application().deviceUniqueIdentifier = "device-friends-0001";
    session = std::make_shared<QVNakamaSessionApi>(
        QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    service = std::make_unique<QVNakamaFriendService>(session);
  }
  void TearDown() override { QVServices::SetGameServerUrl(""); }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
  int DeviceAuths() { return server.Record().Count("/v2/account/authenticate/device"); }
  // Runs frames until done() holds or 10 s pass; whether it held.
  template <class F>
  bool RunUntil(F&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Frames for a while, for calls that ought not to happen.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  GameServerModule server{GameServerModule::Options{"key", {}, 7200}};
  platform::Engine engine;
  std::shared_ptr<QVNakamaSessionApi> session;
  std::unique_ptr<QVNakamaFriendService> service;
  QVNakamaFriendService& friends() { return *service; }
};

TEST_F(FriendServiceStart, SignsInOnlyWhenTheHostNamesAGameServer) {
  friends().Start();
  RunFrames(50);
  EXPECT_EQ(server.Record().Entries().size(), 0u);
  EXPECT_FALSE(friends().IsAuthenticated());

  ASSERT_TRUE(QVServices::SetGameServerUrl(Url()));
  friends().Start();
  ASSERT_TRUE(RunUntil([&] { return friends().IsAuthenticated(); }));
  EXPECT_EQ(DeviceAuths(), 1);
  EXPECT_EQ(session->account()->user.Id, server.UserIdOfDevice("device-friends-0001"));

  // Signed in already: a second start makes no call.
  const std::size_t requests = server.Record().Entries().size();
  friends().Start();
  RunFrames(50);
  EXPECT_EQ(server.Record().Entries().size(), requests);
}

TEST_F(FriendServiceStart, ASignInTheServerRefusesGivesFalseAndASecondAttemptCanSucceed) {
  server.InjectFault("authenticate/device", GameServerModule::Refuse(401, 16));
  platform::Task<bool> refused = friends().Authenticate();
  ASSERT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
  EXPECT_FALSE(refused.Result());
  EXPECT_FALSE(friends().IsAuthenticated());

  platform::Task<bool> accepted = friends().Authenticate();
  ASSERT_TRUE(RunUntil([&] { return accepted.IsCompleted(); }));
  EXPECT_TRUE(accepted.Result());
  EXPECT_TRUE(friends().IsAuthenticated());
  EXPECT_EQ(DeviceAuths(), 2);
}

TEST(FriendService, WithoutASessionObjectItIsNeverSignedIn) {
  platform::Engine engine;
  QVNakamaFriendService alone(nullptr);
  EXPECT_FALSE(alone.IsAuthenticated());
  platform::Task<bool> signIn = alone.Authenticate();
  ASSERT_TRUE(signIn.IsCompleted());
  EXPECT_FALSE(signIn.Result());
}

}  // namespace
}  // namespace ashvale
