/*
 * Runs the analytics adapter against the event SDK with a scripted sender and in-memory
 * preferences, and checks which events reach that sender. Settings travel through the process-wide
 * "AnalyticsService" context, so a test changes them before it builds and starts the adapter.
 * Published events go out while frames run, and Drain accepts the uploads until nothing is
 * pending. The SDK sits behind the static GA, which has to be shut down before another adapter can
 * start with fresh state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsImplementationEvent.h"
#include "app/Context.h"
#include "app/ContextInitializer.h"
#include "services/analytics/QuorAnalyticsAdapter.h"
#include "services/analytics/sdk/GA.h"
#include "sdk/EventSdkFixture.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;
using namespace event_sdk_test;
using Names = std::vector<std::string>;
using std::chrono::sys_days;

class FixedUser final : public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "user-7"; }
  bool IsFirstInstall() const override { return false; }
};

// The adapter and the SDK get plain pointers to the sender, the preferences and the user, so these
// members must outlive both.
class QuorAnalyticsAdapterTest : public EventSdkTest {
 public:
  ScriptedSender sender;
  MemoryPreferences preferences;
  FixedUser user;

  void SetUp() override {
    EventSdkTest::SetUp();
    Context::Destroy();
    Context& context = Context::GetInstance();
    context.CreateContext("AnalyticsService", ForceOverride::Yes);
    // The value is stored in a std::any, where a bare literal would be a const char* and not a
    // std::string.
    Put("ApplicationId", std::string("ashvalecna"));
    Put("BufferType", BufferType::AsyncThreadOptimized_WithTULMA4275Fix);
    UtcDateMap revoke("RevokeEventPersistence", "test");
    revoke.Add("Attribution", sys_days(std::chrono::year(2021) / std::chrono::April / 1));
    Put("RevokeEventPersistence", revoke);
  }
  void TearDown() override {
    // The SDK was given the base fixture's scene adapter, so it ends before the base is torn down.
    GA::Shutdown();
    Context::Destroy();
    EventSdkTest::TearDown();
  }
  // Update lets a test replace an entry that SetUp has already put in.
  void Put(const char* key, std::any value) {
    (void)Context::GetInstance().PutData("AnalyticsService", key, std::move(value), IfExists::Update);
  }
  // Passing nullopt stands for unusable SDK settings; the text "the test has none" is then the
  // reason quoted in the adapter's error line.
  std::unique_ptr<QuorAnalyticsAdapter> Make(std::optional<SdkSettings> settings = kSettings) {
    GAnalyticsSetup setup;
    setup.sceneAdapter = sceneAdapter;
    setup.sender = &sender;
    setup.preferences = &preferences;
    return std::make_unique<QuorAnalyticsAdapter>(&preferences, &user, nullptr, settings, "the test has none", setup);
  }
  // Returns the names of everything sent since sender.sent was last cleared, not just what this
  // call let through. The inner loop goes on until no upload is open, as accepting one may open
  // the next.
  Names Drain() {
    FramesUntil([&] {
      while (!sender.open.empty()) sender.Accept();
      return !GA::HasPendingEvents();
    });
    return NamesOf(sender.sent);
  }
};

// A missing or mistyped setting leaves the adapter (so the analytics service) not ready, with its
// error line; so do missing SDK settings.
TEST_F(QuorAnalyticsAdapterTest, AMissingOrMistypedSettingLeavesTheAdapterNotReady) {
  struct Case {
    const char* name;
    std::function<void(QuorAnalyticsAdapterTest&)> change;
    bool withSdkSettings;
    const char* line;
  };
  const Case cases[] = {
      {"no application id", [](QuorAnalyticsAdapterTest&) { Context::GetInstance().RemoveData("AnalyticsService", "ApplicationId"); },
       true, "The context does not contain mandatory property 'ApplicationId'. Analytics Service will not be initialized."},
      {"version not a text", [](QuorAnalyticsAdapterTest& t) { t.Put("ApplicationVersion", 3); }, true,
       "The context does not contain a valid ApplicationVersion. It should be type of String."},
      {"extras not a map", [](QuorAnalyticsAdapterTest& t) { t.Put("PayloadExtras", std::string("x")); }, true,
       "The context does not contain a valid PayloadExtras."},
      {"no context", [](QuorAnalyticsAdapterTest&) { Context::Destroy(); }, true,
       "The context 'AnalyticsService' is not defined. Analytics Service will not be initialized."},
      {"no SDK settings", [](QuorAnalyticsAdapterTest&) {}, false,
       "The event SDK settings cannot be used: the test has none."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages the context, so each gets its own. gtest has already run SetUp before the
    // first case and runs TearDown after the last, so both must bear being run twice in a row.
    SetUp();
    c.change(*this);
    // Capturing begins before Make, so a line logged by the constructor counts as well as one
    // logged by Start.
    testing_support::LogCapture log;
    auto adapter = Make(c.withSdkSettings ? std::optional<SdkSettings>(kSettings) : std::nullopt);
    adapter->Start();
    EXPECT_FALSE(adapter->IsReady());
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(GA::Instance(), nullptr);
    TearDown();
  }
}

// Started, the adapter starts the SDK with the user id and the configured buffer, and forwards
// every event, its null parameters kept as null in their place.
TEST_F(QuorAnalyticsAdapterTest, StartedItStartsTheSdkAndForwardsEvents) {
  auto adapter = Make();
  adapter->Start();
  // Fatal on failure, because GA::Config() is dereferenced below and needs a started SDK.
  ASSERT_TRUE(adapter->IsReady());
  EXPECT_EQ(GA::Config()->UserUniqueId(), std::optional<std::string>("user-7"));
  EXPECT_EQ(GA::Config()->GetBufferType(), BufferType::AsyncThreadOptimized_WithTULMA4275Fix);
  // These values follow the event's own parameters in the payload, and an empty optional is
  // written as null: "level" and "none" come first, then "variant":"b" and "test":null.
  adapter->AddConfigFromContext("variant", [] { return std::optional<std::string>("b"); });
  adapter->AddConfigFromContext("test", [] { return std::optional<std::string>(); });
  adapter->TrackEvent("level_up", AnalyticsEventData{{"level", std::string("4")}, {"none", std::nullopt}});
  EXPECT_EQ(Drain(), (Names{"i", "l", "post_login", "level_up"}));
  // Starting sends three events of its own, so level_up is at index 3.
  EXPECT_EQ(PayloadOf(sender.sent[3], "level"), "4");
  EXPECT_EQ(PayloadOf(sender.sent[3], "variant"), "b");
  ASSERT_TRUE(sender.sent[3].p);
  const EventMap::Value* none = sender.sent[3].p->FindValue("none");
  // A null pointer would mean that the key is absent; a pointer to an empty optional means that it
  // is there with a null value.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(*none, std::nullopt);
  EXPECT_NE(sender.sent[3].ToJson().find(R"("p":{"level":"4","none":null,"variant":"b","test":null,"o":)"), std::string::npos)
      << sender.sent[3].ToJson();
  EXPECT_TRUE(preferences.GetBool("TULMA_4275_cleanup_completed", false));
}

// A one-time request reaches the SDK once however often it is published; an ordinary one every time
// and without a flag.
TEST_F(QuorAnalyticsAdapterTest, AOneTimeEventReachesTheSdkOnce) {
  auto adapter = Make();
  adapter->Start();
  Drain();
  // Forgets the events of the start, so that the list below holds only what this test publishes.
  sender.sent.clear();
  for (int i = 0; i < 2; ++i) {
    adapter->OnImplementationEventReceived(TrackEventRequest("AppsFlyer", "appsflyer_id_mapping", {}, true));
    adapter->OnImplementationEventReceived(TrackEventRequest("AppsFlyer", "every_time", {}, false));
  }
  // Four requests give three events: the first round sends both, the second only "every_time",
  // because the flag "EventSent_" plus the event name is set by then.
  EXPECT_EQ(Drain(), (Names{"appsflyer_id_mapping", "every_time", "every_time"}));
  EXPECT_TRUE(preferences.GetBool("EventSent_appsflyer_id_mapping", false));
  EXPECT_FALSE(preferences.HasKey("EventSent_every_time"));
}

// "AttributionSent" from an install before the revoke date and no checkpoint: the mapping goes once
// more, then the checkpoint (the revoke date) blocks it; a revoke date still ahead revokes nothing.
TEST_F(QuorAnalyticsAdapterTest, ARevokeDateReopensTheAttributionFlagOnce) {
  struct Case {
    sys_days revoke;
    Names sent;
  };
  const Case cases[] = {{sys_days(std::chrono::year(2021) / std::chrono::April / 1), {"id_mapping"}},
                        {sys_days(std::chrono::year(2030) / std::chrono::January / 1), {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent.size());
    UtcDateMap revoke("RevokeEventPersistence", "test");
    revoke.Add("Attribution", c.revoke);
    Put("RevokeEventPersistence", revoke);
    // Replacing the whole map also drops the checkpoint written by the case before.
    preferences.values = {{"AttributionSent", 1}};
    auto adapter = Make();
    adapter->Start();
    Drain();
    sender.sent.clear();
    // With the 2021 date the first round sends the mapping and the second is blocked by the
    // checkpoint; with the 2030 date the old flag blocks both.
    for (int i = 0; i < 2; ++i)
      adapter->OnImplementationEventReceived(TrackingProviderAttributionEvent("AppsFlyer", "af-1"));
    EXPECT_EQ(Drain(), c.sent);
    // The checkpoint is kept in seconds since the Unix epoch: 1 April 2021, midnight UTC, is
    // 1617235200.
    if (!c.sent.empty())
      EXPECT_EQ(preferences.GetLong("AttributionSent_RevokeDate", 0),
                std::chrono::sys_seconds(c.revoke).time_since_epoch().count());
    // The adapter goes first, then its SDK, so that the next case starts a new one with its own
    // revoke date.
    adapter.reset();
    GA::Shutdown();
    sender.sent.clear();
  }
}

}  // namespace
