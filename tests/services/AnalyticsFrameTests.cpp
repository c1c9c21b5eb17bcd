/*
 * Drives the static analytics helper with a fake game behind it and reads back the names, key
 * order and text values of the events it sends. A test sets values on the probe, calls a Send
 * method, then picks its events out of the recorder by name. The helper, the service locator, the
 * recorder and the app settings are reached through static calls, so the fixture puts them into a
 * known state before a test and restores them after it. The load funnel tests also depend on call
 * order, since an event's breadcrumbs and history are built from the steps sent before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ApplicationInfo.h"
#include "app/AshvaleAppConfig.h"
#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "services/IAnalyticsGameProbe.h"
#include "services/QVAnalyticsHelper.h"
#include "services/QVAnalyticsHelperState.h"
#include "support/AnalyticsRecorder.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// ---- The event map ----

TEST(AnalyticsEventDataTest, KeysKeepTheirInsertionOrderAndAreInsertedOnce) {
  // A null value and an empty text are separate states of a key: alpha starts as null, mid as "".
  // Insert refuses a key that is present and remembers it in DuplicateKey, while Set replaces the
  // value in place or appends a new key. That is why alpha keeps second place in the JSON and
  // omega comes last.
  AnalyticsEventData data{{"zeta", "1"}, {"alpha", std::nullopt}};
  EXPECT_TRUE(data.Insert("mid", ""));
  EXPECT_FALSE(data.DuplicateKey());
  EXPECT_FALSE(data.Insert("zeta", "2")) << "a key already present";
  EXPECT_EQ(data.DuplicateKey(), std::optional<std::string>("zeta"));
  EXPECT_EQ(data.at("zeta"), "1") << "the first value stays";
  data.Set("alpha", "set");
  data.Set("omega", "new");
  EXPECT_EQ(data.ToJson(), R"({"zeta":"1","alpha":"set","mid":"","omega":"new"})");
  data.Set("alpha", std::nullopt);
  EXPECT_EQ(data.ToJson(), R"({"zeta":"1","alpha":null,"mid":"","omega":"new"})") << "null is not the empty text";
  // at() throws for a null value just as it does for a missing key, so the tests below use Find
  // when a field is expected to be present but null.
  EXPECT_THROW((void)data.at("alpha"), std::out_of_range);
  EXPECT_THROW((void)data.at("missing"), std::out_of_range);
}

// ---- A fake game for the common fields ----

class FakeProbe final : public IAnalyticsGameProbe {
 public:
  // With false here an event carries its own fields and no common ones.
  bool loaded = true;
  Den den{true, std::nullopt};
  // While house, missions, pointsLeft and arcadia keep these defaults, the common fields are
  // exactly kCommonKeys. Setting all four adds eight more keys after them.
  std::optional<DragonHouse> house;
  bool missions = false;
  std::optional<std::int32_t> pointsLeft;
  std::optional<Arcadia> arcadia;
  // Midnight of 2024-01-01 UTC, which lies 738885 days after 0001-01-01. Times 864000000000 ticks
  // of 100 ns a day, that gives the 638396640000000000 expected for ms_timestamp.
  std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};

  bool IsLoaded() const override { return loaded; }
  std::int32_t AppToBackgroundCount() const override { return 2; }
  std::int32_t CampDragonPower() const override { return 41; }
  std::int32_t CampStars() const override { return 7; }
  std::int32_t TotalStars() const override { return 12; }
  std::chrono::system_clock::time_point UtcNow() const override { return now; }
  // Gives each currency its own amount, so a field that reads the wrong currency shows up:
  // gold_amount is expected as 101, gem_amount as 103.
  std::int32_t CurrencyAmount(CurrencyID currency) const override { return 100 + static_cast<int>(currency); }
  float BatteryLevel() const override { return 0.5f; }
  Reachability NetworkReachability() const override { return 1; }
  std::int32_t SeasonBeaconLevel() const override { return 3; }
  std::int32_t LiveEventBeaconLevel() const override { return 4; }
  std::int32_t ActiveDragons() const override { return 5; }
  std::optional<std::string> EventMainVariant() const override { return "main_b"; }
  std::optional<std::string> EventDataVariant() const override { return std::nullopt; }
  Den PlayersDen() const override { return den; }
  std::optional<std::string> SeasonId() const override { return std::nullopt; }
  bool HasGoldPass() const override { return true; }
  std::int32_t ActiveSeasonQuest() const override { return 9; }
  // Byte counts that come out as whole mebibytes: 3 << 20 and 8 << 20 become "3/8". The extra 7
  // bytes on the last value check that a remainder is dropped, leaving "5".
  Memory MemoryInUse() const override { return {3 << 20, 8 << 20, 100 << 20, 300 << 20, (5 << 20) + 7}; }
  std::optional<DragonHouse> LoadedDragonHouse() const override { return house; }
  bool DragonMissionsEnabled() const override { return missions; }
  std::optional<std::int32_t> EventLevelPointsLeft() const override { return pointsLeft; }
  std::optional<Arcadia> UnlockedArcadia() const override { return arcadia; }
};

class FixedUser final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // 32 characters long. The session id test cuts at position 33, after this id and the underscore,
  // so a different length has to change there as well.
  std::string GetUserId() override { return "0123456789abcdef0123456789abcdef"; }
  bool IsFirstInstall() const override { return false; }
};

// Holds the engine, the probe and a fresh helper state for one test. Members are built before
// SetUp and destroyed after TearDown, so the probe pointer given to the helper is valid for the
// whole test body.
class AnalyticsFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    // Services left by an earlier test go first, so that the user service below is the one loaded
    // for this test.
    ServiceLocator::Instance().Destroy();
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(ServiceBatch().Add<IUserService>(std::make_shared<FixedUser>())));
    AnalyticsRecorder::Clear();
    QVAnalyticsHelper::SetGameProbe(&probe);
    AshvaleAppConfig::InitApplicationSettings();
  }
  void TearDown() override {
    // The helper holds a plain pointer to a member of this fixture, so it is cleared before the
    // probe is destroyed.
    QVAnalyticsHelper::SetGameProbe(nullptr);
    // A test may have stored settings under this key. Deleting it and then initialising again
    // brings the defaults back, so a switched-off event version doesn't leak into the next test.
    engine.preferences().DeleteKey(AshvaleAppConfig::SettingsCacheDbKey);
    AshvaleAppConfig::InitApplicationSettings();
    ServiceLocator::Instance().Destroy();
  }
  static std::vector<std::string> Keys(const AnalyticsEventData& data) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : data) keys.push_back(key);
    return keys;
  }
  // Returns copies in the order recorded. Keep the result in a local before binding a reference to
  // one of its events, as the tests below do; a reference into the temporary would dangle after
  // the statement.
  std::vector<AnalyticsEvent> Named(const std::string& name) const {
    std::vector<AnalyticsEvent> found;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == name) found.push_back(event);
    return found;
  }

  platform::Engine engine;
  FakeProbe probe;
  // The analytics events' own state (funnel, session id, probe), fresh for each test.
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;
};

// The 25 fields added to an event once the game data is loaded, in their order. The tests compare
// whole key lists and sizes with this one, so a new common field has to be entered here at its
// right place.
const std::vector<std::string> kCommonKeys = {
    "d_power",       "q_stars",          "total_stars",   "ms_timestamp",        "fps",
    "chalice_amount", "gem_amount",      "gold_amount",   "stone_amount",        "battery_level",
    "connection_type", "build_number",   "season_beacon_level", "live_event_beacon_level", "active_dragons",
    "vireq_event_main_var", "vireq_event_data_var", "den_id", "active_season", "season_pass",
    "active_season_quest", "mono",       "total",         "tex",                 "average_fps"};

TEST_F(AnalyticsFrameTest, CommonFieldsFollowTheBuildersKeysInTheirOrderWithTheGamesValues) {
  // Fills in the four optional parts of the game, each of which brings its own keys at the end of
  // the event.
  probe.house = IAnalyticsGameProbe::DragonHouse{6, 60, 11};
  probe.missions = true;
  probe.pointsLeft = 14;
  probe.arcadia = IAnalyticsGameProbe::Arcadia{21, 2};
  QVAnalyticsHelper::SendDMBeaconFunnelEvent("visible");

  const auto events = Named("dm_beacon_funnel");
  ASSERT_EQ(events.size(), 1u);
  const AnalyticsEventData& data = events[0].data;
  // The event's own field comes first, then the common fields, then the optional ones.
  std::vector<std::string> expected{"type"};
  expected.insert(expected.end(), kCommonKeys.begin(), kCommonKeys.end());
  for (const char* key : {"mood_points", "max_mood_points", "dragon_dust", "inventory_storage", "energy",
                          "event_level_points_left", "arcane_power", "arcane_level"})
    expected.push_back(key);
  EXPECT_EQ(Keys(data), expected);

  EXPECT_EQ(data.at("d_power"), "41");
  EXPECT_EQ(data.at("ms_timestamp"), "638396640000000000") << "ticks since 0001-01-01, not milliseconds";
  EXPECT_EQ(data.at("fps"), "") << "no performance service";
  EXPECT_EQ(data.at("chalice_amount"), "104");
  EXPECT_EQ(data.at("gem_amount"), "103");
  EXPECT_EQ(data.at("gold_amount"), "101");
  EXPECT_EQ(data.at("stone_amount"), "102");
  EXPECT_EQ(data.at("battery_level"), "0.5");
  EXPECT_EQ(data.at("connection_type"), "carrier_data_network_connection");
  EXPECT_EQ(data.at("build_number"), std::to_string(ApplicationInfo::BuildNumber()));
  EXPECT_EQ(data.at("season_beacon_level"), "3");
  EXPECT_EQ(data.at("live_event_beacon_level"), "4");
  EXPECT_EQ(data.at("vireq_event_main_var"), "main_b");
  // Find gives access to the stored optional, so this tells a key with a null value from one that
  // has text. at() would throw here.
  EXPECT_EQ(*data.Find("vireq_event_data_var"), std::nullopt);
  EXPECT_EQ(*data.Find("active_season"), std::nullopt);
  EXPECT_EQ(data.at("season_pass"), "True");
  EXPECT_EQ(data.at("mono"), "3/8");
  EXPECT_EQ(data.at("total"), "100/300");
  EXPECT_EQ(data.at("tex"), "5");
  EXPECT_EQ(*data.Find("average_fps"), std::nullopt) << "no performance service";
  EXPECT_EQ(data.at("dragon_dust"), "110");
  EXPECT_EQ(data.at("energy"), "111");
  EXPECT_EQ(data.at("event_level_points_left"), "14");
  // An assertion that stops the test, because the next line dereferences the optional.
  ASSERT_TRUE(QVAnalyticsHelper::CommonEventSizeInMemory());
  EXPECT_GT(*QVAnalyticsHelper::CommonEventSizeInMemory(), 0);
}

TEST_F(AnalyticsFrameTest, NoCommonFieldsBeforeTheGameDataIsLoadedAndNoSizeMeasured) {
  probe.loaded = false;
  QVAnalyticsHelper::SendDMBeaconFunnelEvent("visible");
  ASSERT_EQ(Named("dm_beacon_funnel").size(), 1u);
  EXPECT_EQ(Keys(Named("dm_beacon_funnel")[0].data), std::vector<std::string>{"type"});
  EXPECT_FALSE(QVAnalyticsHelper::CommonEventSizeInMemory());

  probe.loaded = true;
  QVAnalyticsHelper::SendDMBeaconFunnelEvent("visible");
  EXPECT_TRUE(QVAnalyticsHelper::CommonEventSizeInMemory()) << "the first event after loading measures it";
}

TEST_F(AnalyticsFrameTest, TheDenReadsLoadingNoneOrItsId) {
  // The flag tells whether the den is known yet, and the id counts after that: not loaded reads
  // "loading", loaded without an id reads "none".
  const struct {
    IAnalyticsGameProbe::Den den;
    const char* expected;
  } cases[] = {{{false, std::nullopt}, "loading"}, {{true, std::nullopt}, "none"}, {{true, "den-7"}, "den-7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    probe.den = c.den;
    // Without clearing, the events of earlier cases would still be there and the size check of 1
    // would fail from the second case on.
    AnalyticsRecorder::Clear();
    QVAnalyticsHelper::SendDMBeaconFunnelEvent("visible");
    ASSERT_EQ(Named("dm_beacon_funnel").size(), 1u);
    EXPECT_EQ(Named("dm_beacon_funnel")[0].data.at("den_id"), c.expected);
  }
}

// ---- The load funnel ----

TEST_F(AnalyticsFrameTest, TheVersionOneBreadcrumbsCarryOneBitPerStepReached) {
  QVAnalyticsHelper::CreateSessionId();
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::core_services_init);
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::additional_services_init);
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::game_services_init);

  const auto loads = Named("load");
  ASSERT_EQ(loads.size(), 3u);
  // The lowest bit is the rightmost digit, and an event counts its own step: the first shows one
  // set bit, the third shows 111 for steps 1 to 3.
  EXPECT_EQ(loads[0].data.at("breadcrumbs"), "0000000000000001");
  EXPECT_EQ(loads[2].data.at("breadcrumbs"), "0000000000000111");
  EXPECT_EQ(loads[2].data.at("type"), "game_services_init");
  EXPECT_EQ(loads[2].data.at("step"), "3");
  EXPECT_EQ(loads[2].data.at("bg"), "2");
  const std::string session = loads[0].data.at("session_instance");
  EXPECT_EQ(session.rfind("0123456789abcdef0123456789abcdef_", 0), 0u) << session;
  // stoi throws when the number doesn't fit an int, and substr throws when the text is shorter
  // than 33 characters, so this checks both the range and the length.
  EXPECT_NO_THROW((void)std::stoi(session.substr(33))) << "the user id, \"_\" and a 32-bit hash";
  EXPECT_EQ(Keys(loads[0].data)[5], "breadcrumbs");
}

// Bits follow the position among distinct enum values, not the number of names. Two names share
// the value 12, so they share bit 11 (2048) and finish gets bit 12 (4096).
TEST_F(AnalyticsFrameTest, StepFlagsGiveEachDistinctValueTheNextBit) {
  EXPECT_EQ(QVAnalyticsHelper::LoadEventFlag(LoadEventType::core_services_init), 1u);
  EXPECT_EQ(QVAnalyticsHelper::LoadEventFlag(LoadEventType::game_data_load_finish), 1024u);
  EXPECT_EQ(QVAnalyticsHelper::LoadEventFlag(LoadEventType::load_into_level), 2048u);
  EXPECT_EQ(QVAnalyticsHelper::LoadEventFlag(LoadEventType::finish), 4096u) << "the second name of 12 takes no bit";
  EXPECT_EQ(QVAnalyticsHelper::LoadEventV3Flag(LoadEventTypeV3::core_services_init), 1u);
  EXPECT_EQ(QVAnalyticsHelper::LoadEventV3Flag(LoadEventTypeV3::finish), 1u << 26);
  EXPECT_EQ(QVAnalyticsHelper::FlagBitsText(0), "0000000000000000");
  // Sixteen digits is a minimum width: bit 16 makes the text 17 digits long instead of being cut
  // off.
  EXPECT_EQ(QVAnalyticsHelper::FlagBitsText(0x10001), "10000000000000001");
}

TEST_F(AnalyticsFrameTest, EachVersionThreeEventCarriesTheHistoryBeforeItsOwnStep) {
  engine.Advance(0.25);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::core_services_init);
  engine.Advance(0.5);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::additional_services_init);

  const auto loads = Named("load_v3");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].data.at("history"), "[]");
  const std::string firstDelta = loads[0].data.at("timeDelta");
  // The second event's history lists the first step with the same delta that step was sent with,
  // while its breadcrumbs already include both steps.
  EXPECT_EQ(loads[1].data.at("history"),
            R"([{"stepName":"core_services_init","stepId":"10","dTime":")" + firstDelta + R"("}])");
  EXPECT_EQ(loads[1].data.at("breadcrumbs"), "0000000000000011");
  EXPECT_EQ(loads[1].data.at("os"), engine.application().operatingSystem);
  const std::vector<std::string> own{"type", "step", "timeDelta", "bg", "session_instance",
                                     "breadcrumbs", "history", "os", "build_number"};
  const std::vector<std::string> keys = Keys(loads[1].data);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 9), own);
  // Nine own keys and 25 common ones share build_number, so 9 + 25 - 1 = 33 keys are expected. It
  // keeps its place among the own keys.
  EXPECT_EQ(keys.size(), own.size() + kCommonKeys.size() - 1) << "build_number is set, not added again";
}

TEST_F(AnalyticsFrameTest, WithVersionOneEventsOffALoadStepIsNeitherSentNorMarked) {
  engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey, R"({"EnableLoadV1Events":false})");
  // The stored text takes effect when the settings are initialised again, so this call has to
  // follow each change of the preference.
  AshvaleAppConfig::InitApplicationSettings();
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::core_services_init);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::core_services_init);
  EXPECT_TRUE(Named("load").empty());
  EXPECT_EQ(Named("load_v3").size(), 1u);

  engine.preferences().DeleteKey(AshvaleAppConfig::SettingsCacheDbKey);
  AshvaleAppConfig::InitApplicationSettings();
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::additional_services_init);
  ASSERT_EQ(Named("load").size(), 1u);
  // The second step sets the second bit whether or not the first was reached, so the gap stays
  // visible as 10 rather than 11.
  EXPECT_EQ(Named("load")[0].data.at("breadcrumbs"), "0000000000000010") << "step 1 was never marked";
}

// ---- Failures of sending ----

// An analytics service that throws on every event, counting what it was given.
class ThrowingAnalytics final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& eventName, const AnalyticsEventData&) override {
    // Recorded before the throw, so the list holds attempts, including the failed ones.
    names.push_back(eventName);
    throw std::runtime_error("delivery failed");
  }
  std::vector<std::string> names;
};

// Follows one failure all the way round: the event throws, the error is reported, the report sends
// game_error through the same service, and that throws too. The second failure must end there,
// which gives two attempts and one crash report.
TEST_F(AnalyticsFrameTest, AThrowingServiceGetsOneErrorEventAndNoLoop) {
  ServiceLocator::Instance().Destroy();
  auto throwing = std::make_shared<ThrowingAnalytics>();
  ASSERT_TRUE(ServiceLocator::Instance().LoadServices(ServiceBatch().Add<IAnalyticsService>(throwing)));
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  // Declared before errorBackend, so it is still alive when that object is destroyed; the callback
  // holds it by reference.
  int crashReports = 0;
  backend.notifyCrashReporter = [&crashReports](const std::string&, const ErrorKeys*) { ++crashReports; };
  backend.logErrorToAnalytics = [](const std::string& name, const std::string& message, const std::string& tag,
                                   const ErrorKeys* keys) { QVAnalyticsHelper::SendErrorEvent(name, message, tag, keys); };
  testing_support::OwnErrorBackend errorBackend(backend);

  EXPECT_NO_THROW(QVAnalyticsHelper::SendDMBeaconFunnelEvent("visible"));
  EXPECT_EQ(throwing->names, (std::vector<std::string>{"dm_beacon_funnel", "game_error"}));
  EXPECT_EQ(crashReports, 1);

  EXPECT_NO_THROW(QVAnalyticsHelper::SendDMBeaconFunnelEvent("visible")) << "the guard is released again";
  // Two more attempts, the event and its error event. A guard left set after the first failure
  // would have suppressed the second game_error and given 3.
  EXPECT_EQ(throwing->names.size(), 4u);
}

TEST_F(AnalyticsFrameTest, AnEventWithAKeyInsertedTwiceNeverReachesTheService) {
  AnalyticsEventData data{{"type", "a"}};
  // The rejected insert leaves the first value in place but marks the data, and SendEvent refuses
  // marked data.
  data.Insert("type", "b");
#ifdef NDEBUG
  QVAnalyticsHelper::SendEvent("twice", data);
#else
  // The death test runs the call in a child process, so this process goes on to the checks below.
  // Builds with NDEBUG drop the event and carry on instead.
  EXPECT_DEATH(QVAnalyticsHelper::SendEvent("twice", data), "inserts a key twice");
#endif
  EXPECT_TRUE(Named("twice").empty());
  QVAnalyticsHelper::SendDMBeaconFunnelEvent("fine");
  EXPECT_EQ(Named("dm_beacon_funnel").size(), 1u);
}

}  // namespace
}  // namespace ashvale
