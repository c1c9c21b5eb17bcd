#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EventSdkFixture.h"
#include "services/analytics/sdk/GA.h"
#include "net/Logger.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;
using namespace event_sdk_test;
using Names = std::vector<std::string>;

class GATest : public EventSdkTest {
 protected:
  ScriptedSender sender;
  MemoryPreferences preferences;

  void TearDown() override {
    GA::Shutdown();
    EventSdkTest::TearDown();
  }
  GAConfig Config() {
    GAConfig config(kSettings);
    config.SetApplicationId("ashvale").SetUserId("user-1").SetApplicationVersion("9.1.0");
    config.SetIDFA("idfa-1").SetIDFV("idfv-1").SetBufferType(BufferType::AsyncThreadOptimized_WithTULMA4275Fix);
    return config;
  }
  void Start() {
    GAnalyticsSetup setup;
    setup.sceneAdapter = sceneAdapter;
    setup.sender = &sender;
    setup.preferences = &preferences;
    GA::Init(Config(), setup);
  }
  // Every event the SDK kept or sent so far, oldest first, accepting each upload.
  Names Drain() {
    FramesUntil([&] {
      while (!sender.open.empty()) sender.Accept();
      return !GA::HasPendingEvents();
    });
    return NamesOf(sender.sent);
  }
};

// A first start sends install, login and post_login in that order; a later start (the store says
// the install was sent) sends login and post_login only.
TEST_F(GATest, AFirstStartSendsInstallLoginAndPostLoginALaterOneLoginAndPostLogin) {
  Start();
  EXPECT_EQ(Drain(), (Names{"i", "l", "post_login"}));
  const Event& postLogin = sender.sent[2];
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"idfa", "idfa-1"}, {"idfv", "idfv-1"}, {"platform", "android"}, {"app_version", "9.1.0"},
           {"sdk_version", "4.3.1"}, {"v", "1"}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(PayloadOf(postLogin, key), value);
  }
  EXPECT_EQ(GA::Instance()->CurrentSession()->GetIndex(), 1);
  GA::Instance()->Terminate();
  GA::Shutdown();
  sender.sent.clear();
  engine.clock().SetUtcNowSeconds(kNow + 3600);
  Start();
  EXPECT_EQ(Drain(), (Names{"l", "post_login"}));
}

// A resume within 299 seconds continues the session (no login); from 300 seconds a new session
// starts with a login and post_login.
TEST_F(GATest, AResumeKeepsTheSessionUntil300Seconds) {
  struct Case {
    int pausedSeconds;
    std::int64_t index;
    Names events;
  };
  for (const Case& c : {Case{299, 1, {}}, Case{300, 2, {"l", "post_login"}}}) {
    SCOPED_TRACE(c.pausedSeconds);
    GA::Shutdown();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine.clock().SetUtcNowSeconds(kNow);
    Start();
    Drain();
    sender.sent.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(true);  // a second pause changes nothing
    EXPECT_EQ(GA::Instance()->CurrentSession(), nullptr);
    engine.clock().SetUtcNowSeconds(kNow + c.pausedSeconds);
    engine.SetApplicationPaused(false);
    ASSERT_NE(GA::Instance()->CurrentSession(), nullptr);
    EXPECT_EQ(GA::Instance()->CurrentSession()->GetIndex(), c.index);
    EXPECT_EQ(Drain(), c.events);
  }
}

// A track call while paused has no session to build in: it is logged, not thrown into the caller.
TEST_F(GATest, ATrackCallWhilePausedIsLoggedNotThrown) {
  Start();
  Drain();
  engine.SetApplicationPaused(true);
  testing_support::LogCapture log;
  EXPECT_NO_THROW(GA::TrackEvent("while_paused", EventMap{{"k", "v"}}));
  EXPECT_TRUE(log.Contains("tracked while the SDK is paused and was not kept: while_paused"));
}

TEST_F(GATest, InitTwiceKeepsTheFirstAndCallsBeforeInitDoNothing) {
  testing_support::LogCapture log;
  Logger::Factory::Create<GA>().SetLevel(LogLevel::Debug);
  EXPECT_FALSE(GA::HasPendingEvents());
  GA::TrackEvent("too_early", std::nullopt);
  EXPECT_TRUE(log.Contains("SDK has not been initialized. Initialize it first with QuorAnalytics.Init()."));
  Start();
  GAnalytics* first = GA::Instance();
  Start();
  EXPECT_TRUE(log.Contains("Already initialized, no action taken."));
  EXPECT_EQ(GA::Instance(), first);
  GAConfig invalid(kSettings);
  invalid.SetApplicationId("ashvale");
  GA::Shutdown();
  GA::Init(invalid);
  EXPECT_TRUE(log.Contains("Config does not provide a unique user identifier."));
  EXPECT_EQ(GA::Instance(), nullptr);
}

// The line of each sent event, with the event's text, is written only where the SDK's logger admits
// Info; below it the event still goes out.
TEST_F(GATest, TheSentEventsLineIsWrittenOnlyWhenItsLevelIsOn) {
  Start();
  Drain();
  Logger& logger = Logger::Factory::Create<GAnalytics>();
  for (const LogLevel level : {LogLevel::Warn, LogLevel::Info}) {
    SCOPED_TRACE(static_cast<int>(level));
    logger.SetLevel(level);
    sender.sent.clear();
    testing_support::LogCapture log;
    GA::TrackEvent("level_logged", EventMap{{"k", "v"}});
    EXPECT_EQ(log.Contains("Sending event: "), level == LogLevel::Info);
    EXPECT_EQ(log.Contains("level_logged"), level == LogLevel::Info);
    EXPECT_FALSE(Drain().empty());
  }
  logger.SetLevel(Logger::DefaultLogLevel);
}

// A tracked event carries its parameters and the SDK's own "o" and "t"; a call from another thread
// hops to the main thread and waits for it.
TEST_F(GATest, TrackEventFromAnotherThreadRunsOnTheMainThread) {
  Start();
  Drain();
  sender.sent.clear();
  std::atomic<bool> done{false};
  std::thread caller([&] {
    GA::TrackEvent("from_worker", EventMap{{"level", "3"}});
    done = true;
  });
  ASSERT_TRUE(FramesUntil([&] { return done.load(); }));
  caller.join();
  EXPECT_EQ(Drain(), Names{"from_worker"});
  EXPECT_EQ(PayloadOf(sender.sent[0], "level"), "3");
  EXPECT_EQ(PayloadOf(sender.sent[0], "o"), "1");
}

// The player's data deletion removes the SDK's files; the SDK tracks nothing afterwards.
TEST_F(GATest, DestroyAnalyticsDataRemovesTheFilesAndStopsTracking) {
  Start();
  GA::TrackEvent("kept_offline", std::nullopt);
  ASSERT_TRUE(FramesUntil([&] { return std::filesystem::exists(BufferPath()); }));
  GA::DestroyAnalyticsData();
  for (const char* name : {"quor_analytics_store", "quor_analytics_store.signature", "quor_analytics_buffer"})
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  const std::size_t sent = sender.sent.size();
  GA::TrackEvent("after", std::nullopt);
  engine.RunFrames(3, 0.016);
  EXPECT_EQ(sender.sent.size(), sent);
  EXPECT_FALSE(std::filesystem::exists(BufferPath()));
}

// The id mapping carries the attribution id under the field the attribution adapter names, and
// ProcessNewIDFA sends a new post_login only for a real change.
TEST_F(GATest, AttributionAndANewAdvertisingId) {
  Start();
  Drain();
  sender.sent.clear();
  GA::TrackAttribution("af-123", "", "", "");
  GA::ProcessNewIDFA("idfa-1");  // the same: only a warning
  GA::ProcessNewIDFA("idfa-2");
  EXPECT_EQ(Drain(), (Names{"id_mapping", "post_login"}));
  EXPECT_EQ(PayloadOf(sender.sent[0], GAnalytics::GetAttributionIdField()), "af-123");
  EXPECT_EQ(PayloadOf(sender.sent[0], "idfa"), "idfa-1");
  EXPECT_TRUE(GAConfig::IsAttributionEvent(sender.sent[0]));
  EXPECT_EQ(PayloadOf(sender.sent[1], "idfa"), "idfa-2");
}

}  // namespace
