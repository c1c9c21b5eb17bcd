// Rewarded videos through the partner SDK, played by the scripted partner on its own thread: the
// service asks whether videos are on once, registers one ready listener, and hands what the partner
// reports (the ready ad, the completion) to the main thread, where game code hears of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/RunInMainThread.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "platform/engine/Engine.h"
#include "services/YuvaloAdsService.h"
#include "services/store/YuvaKitAdvertising.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using platform::PartnerScript;
using platform::ScriptedPartnerSdk;

class RewardedAdsTest : public testing::Test {
 protected:
  // The ad flags the test's SDK answered (a new SDK: emplace again).
  std::optional<testing_support::OwnSlot<Yuvalo::YuvaKit::Api::Advertising::CachedFlags>> adFlags{std::in_place};
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("ashvale_rewarded_ads_" + std::to_string(::getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
    engine.Advance(0.02);
  }
  void TearDown() override {
    sdk.reset();
    std::filesystem::remove_all(m_dir);
  }
  ScriptedPartnerSdk& StartSdk(PartnerScript script = {}) {
    sdk.reset();
    adFlags.emplace();  // a new SDK is asked anew
    sdk = std::make_unique<ScriptedPartnerSdk>(std::move(script), m_dir);
    return *sdk;
  }
  // The partner's queued answers delivered, then one frame for what they handed to the main thread.
  void Settle() {
    ASSERT_TRUE(sdk->WaitIdle());
    engine.Advance(0.02);
  }
  int Calls(const std::string& method) const {
    const std::vector<std::string> log = sdk->CallLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(method) != std::string::npos && line.rfind("callback", 0) != 0;
    }));
  }

  std::filesystem::path m_dir;
  platform::Engine engine;
  std::unique_ptr<ScriptedPartnerSdk> sdk;
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(RewardedAdsTest, TheSwitchIsAskedOnceAtStartAndOneReadyListenerIsRegistered) {
  StartSdk();
  YuvaloAdsService service([] { return false; });
  // Before the start the switch is unknown: preparing does nothing.
  service.PrepareRewardedVideo();
  EXPECT_FALSE(service.RewardedVideosEnabled());
  EXPECT_EQ(Calls("setRewardedVideoAdStatusListener"), 0);
  service.Start();
  service.Start();
  EXPECT_EQ(service.RewardedVideosEnabled(), std::optional<bool>(true));
  EXPECT_EQ(Calls("areRewardedVideoAdsEnabled"), 1);
  service.PrepareRewardedVideo();
  service.PrepareRewardedVideo();
  Settle();
  EXPECT_EQ(Calls("setRewardedVideoAdStatusListener"), 1);
  EXPECT_TRUE(service.CanShowRewardedVideo());

  // With videos switched off by the partner nothing is registered and nothing is offered.
  PartnerScript off;
  off.rewardedVideoAdsEnabled = false;
  StartSdk(off);
  YuvaloAdsService switchedOff([] { return false; });
  switchedOff.Start();
  switchedOff.PrepareRewardedVideo();
  Settle();
  EXPECT_EQ(Calls("setRewardedVideoAdStatusListener"), 0);
  EXPECT_FALSE(switchedOff.CanShowRewardedVideo());
}

// Two ready reports from the partner's thread: the ready flag reaches game code only on the main
// thread's next update, and the loaded event is raised once, there.
TEST_F(RewardedAdsTest, TwoReadyReportsRaiseTheLoadedEventOnceOnTheMainThread) {
  PartnerScript script;
  script.adReadyReports = 2;
  StartSdk(script);
  YuvaloAdsService service([] { return false; });
  std::vector<std::thread::id> loaded;
  const void* sender = nullptr;
  service.AddRewardedVideoLoaded([&](const void* from) {
    loaded.push_back(std::this_thread::get_id());
    sender = from;
  });
  service.Start();
  service.PrepareRewardedVideo();
  ASSERT_TRUE(sdk->WaitIdle());
  EXPECT_FALSE(service.CanShowRewardedVideo()) << "not before the main thread has heard of it";
  EXPECT_TRUE(loaded.empty());
  engine.Advance(0.02);
  EXPECT_EQ(loaded, std::vector<std::thread::id>{mainThread});
  EXPECT_EQ(sender, service.ReadyListener().get());
  EXPECT_TRUE(service.CanShowRewardedVideo());
  ASSERT_TRUE(service.ReadyListener()->Ad());
  EXPECT_EQ(service.ReadyListener()->Ad()->MediationAdapterClassName(),
            std::optional<std::string>("com.yuvalo.mediation.ScriptedAdapter"));
  for (int i = 0; i < 3; ++i) engine.Advance(0.02);
  EXPECT_EQ(loaded.size(), 1u);
}

// On the game's clock a ready report comes its delay (100 ms) of game time after the listener was
// handed over, however long the frames take in wall time, and AdvanceTo returns only once it has been
// delivered: the same frame hears of it on every machine. Before its time, waiting for the partner to
// be idle does not wait for it.
TEST_F(RewardedAdsTest, OnTheGameClockAReadyAdComesAtItsGameTimeAndOnTheFrameThatReachesIt) {
  StartSdk();
  sdk->UseGameTime(5.0);
  YuvaloAdsService service([] { return false; });
  int loaded = 0;
  service.AddRewardedVideoLoaded([&](const void*) { ++loaded; });
  service.Start();
  service.PrepareRewardedVideo();
  ASSERT_TRUE(sdk->WaitIdle(std::chrono::seconds(2))) << "nothing is due yet";
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // past the delay in wall time
  for (const double now : {5.02, 5.05, 5.09}) {
    ASSERT_TRUE(sdk->AdvanceTo(now));
    engine.Advance(0.02);
    EXPECT_EQ(loaded, 0) << "at game time " << now;
  }
  ASSERT_TRUE(sdk->AdvanceTo(4.0)) << "a clock read earlier is no step back";
  engine.Advance(0.02);
  EXPECT_EQ(loaded, 0);
  ASSERT_TRUE(sdk->AdvanceTo(5.1));
  engine.Advance(0.02);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(service.CanShowRewardedVideo());
}

// How a showing ends, reported on the partner's thread: a completion calls back once, on the main
// thread, with exactly the tag and payload given (a second report of it calls nothing); a cancel or
// an error calls nothing. The ad stays ready for the next showing, which uses the same ad.
TEST_F(RewardedAdsTest, OnlyACompletedVideoCallsBackOnceOnTheMainThread) {
  struct Case {
    const char* outcome;
    int callbacks;
  };
  const Case cases[] = {{"complete", 1}, {"complete-twice", 1}, {"cancel", 0}, {"error", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    PartnerScript script;
    script.adOutcomes = {c.outcome, "complete"};
    StartSdk(script);
    YuvaloAdsService service([] { return false; });
    service.Start();
    service.PrepareRewardedVideo();
    Settle();
    ASSERT_TRUE(service.CanShowRewardedVideo());
    const auto* firstAd = service.ReadyListener()->Ad().get();

    struct Heard {
      std::string tag;
      int payload = 0;
      std::thread::id thread;
    };
    std::vector<Heard> heard;
    const auto record = [&heard](const std::string& tag, const BoxedValue& data) {
      const int* payload = data.As<int>();
      heard.push_back({tag, payload ? *payload : -1, std::this_thread::get_id()});
    };
    service.ShowRewardedVideo("wake_dragons", BoxedValue::Box(42), record);
    ASSERT_TRUE(sdk->WaitIdle());
    EXPECT_TRUE(heard.empty()) << "nothing on the partner's thread";
    for (int i = 0; i < 3; ++i) engine.Advance(0.02);
    ASSERT_EQ(static_cast<int>(heard.size()), c.callbacks);
    for (const Heard& one : heard) {
      EXPECT_EQ(one.tag, "wake_dragons");
      EXPECT_EQ(one.payload, 42);
      EXPECT_EQ(one.thread, mainThread);
    }

    // The next showing, with the same ad, completes.
    heard.clear();
    EXPECT_TRUE(service.CanShowRewardedVideo());
    EXPECT_EQ(service.ReadyListener()->Ad().get(), firstAd);
    service.ShowRewardedVideo("w2e", BoxedValue::Box(7), record);
    Settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].tag, "w2e");
    EXPECT_EQ(heard[0].payload, 7);
    EXPECT_EQ(Calls("RewardedVideoAd.show"), 2);
  }
}

// Child mode offers no video even with one ready, and a show then neither reaches the partner nor
// calls back.
TEST_F(RewardedAdsTest, NoVideoIsOfferedInChildModeEvenWithOneReady) {
  StartSdk();
  YuvaloAdsService service([] { return true; });
  service.Start();
  service.PrepareRewardedVideo();
  Settle();
  ASSERT_TRUE(service.ReadyListener() && service.ReadyListener()->IsAdReady());
  EXPECT_FALSE(service.CanShowRewardedVideo());
  int callbacks = 0;
  service.ShowRewardedVideo("w2e", BoxedValue(), [&](const std::string&, const BoxedValue&) { ++callbacks; });
  Settle();
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Calls("RewardedVideoAd.show"), 0);
}

}  // namespace
}  // namespace ashvale
