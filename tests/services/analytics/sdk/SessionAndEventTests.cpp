/*
 * Covers the path from settings to a finished event record: parsing the settings, choosing
 * endpoints, numbering sessions across restarts, building events by type and turning them into
 * JSON and back. SdkTest replaces the path and system providers and fixes the clock, so stored
 * files land in a temporary directory and the expected times are exact numbers. Session reads and
 * writes a DictionaryFile, and EventFactory combines the session, the config and the caller's
 * parameters into an Event, whose JSON text is compared whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/analytics/sdk/AppSystemInfo.h"
#include "services/analytics/sdk/AnalyticsUtils.h"
#include "services/analytics/sdk/DictionaryFile.h"
#include "services/analytics/sdk/EventFactory.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/PathProvider.h"
#include "services/analytics/sdk/SdkSettings.h"
#include "services/analytics/sdk/Session.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace ashvale;
namespace fs = std::filesystem;

// The two hosts differ so that the endpoint checks can tell which environment was used.
const SdkSettings kSettings{{"00112233445566778899aabbccddeeff", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                            "https://events.test/",
                            "https://sandbox.test/"};
constexpr double kNow = 1767225600.0;  // 2026-01-01 00:00:00 UTC

// Both paths lead to the same directory, so whichever one a class asks for, its files are removed
// with the fixture's directory.
struct FixedPaths : IPathProvider {
  explicit FixedPaths(fs::path dir) : dir(std::move(dir)) {}
  std::string GetPersistentDataPath() const override { return dir.string(); }
  std::string GetDataPath() const override { return dir.string(); }
  fs::path dir;
};

// Fixed texts keep the events independent of the machine that runs the tests.
struct FixedSystem : ISystemInfo {
  std::string DeviceModel() const override { return "Pixel 9"; }
  std::string OperatingSystem() const override { return "Android OS 15"; }
};

class SdkTest : public ::testing::Test {
 protected:
  fs::path dir = testing_support::UniqueTempPath("event-sdk");
  platform::Engine engine;
  void SetUp() override {
    fs::create_directories(dir);
    // The two providers and the clock must be in place before a test creates its store or session,
    // since those read them. The providers are process-wide, so TearDown resets them and the next
    // test does not inherit a path to a deleted directory.
    PathProvider::SetInstance(std::make_shared<FixedPaths>(dir));
    AppSystemInfo::SetCurrent(std::make_shared<FixedSystem>());
    engine.clock().SetUtcNowSeconds(kNow);
  }
  void TearDown() override {
    AppSystemInfo::SetCurrent(nullptr);
    PathProvider::SetInstance(nullptr);
    fs::remove_all(dir);
  }
  void At(double seconds) { engine.clock().SetUtcNowSeconds(seconds); }
  // Each call builds a new object under the same name, so a value read through a second Store()
  // has come from the stored file and not from the first object's memory.
  std::unique_ptr<DictionaryFile> Store() {
    return std::make_unique<DictionaryFile>(kSettings.fileCipher, "quor_analytics_store", "", "");
  }
};

TEST_F(SdkTest, AFirstSessionIsNumberedOneAndStoresItsStart) {
  auto store = Store();
  Session session(*store);
  EXPECT_EQ(session.GetIndex(), 1);
  // Read through a fresh store while the session is still open: index and start are saved when the
  // session begins, not when it ends.
  EXPECT_EQ(Store()->GetLong(Session::SessionIndexKey, 0), 1);
  EXPECT_EQ(Store()->GetLong(Session::SessionStartKey, 0), static_cast<std::int64_t>(kNow));
}

// One reopening after a session's end: the seconds passed, the index expected afterwards, and
// whether the old start time still counts.
struct GapCase {
  int secondsAfterEnd;
  std::int64_t index;
  bool keepsStart;
};

class SessionGap : public SdkTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(SessionGap, ContinuesUnderThreeHundredSecondsAfterTheEndElseStartsTheNext) {
  const GapCase& c = GetParam();
  {
    // The inner scope destroys the first session and its store before the second pair opens, as a
    // restart of the application would.
    auto store = Store();
    Session first(*store);
    At(kNow + 60);
    first.EndSession();
  }
  // With 299 seconds the session reopens at kNow + 359, keeps index 1 and reports a session time
  // of 359. With 300 it reopens at kNow + 360, gets index 2 and starts again from 0.
  const double reopened = kNow + 60 + c.secondsAfterEnd;
  At(reopened);
  auto store = Store();
  Session next(*store);
  EXPECT_EQ(next.GetIndex(), c.index);
  EXPECT_EQ(next.GetSessionTime(), static_cast<std::int64_t>(c.keepsStart ? reopened - kNow : 0));
  EXPECT_EQ(Store()->GetLong(Session::SessionIndexKey, 0), c.index);
}

// The two cases sit on either side of the limit: a gap of exactly 300 seconds already starts a new
// session.
INSTANTIATE_TEST_SUITE_P(Cases, SessionGap,
                         ::testing::Values(GapCase{299, 1, true}, GapCase{300, 2, false}),
                         [](const auto& info) { return "After" + std::to_string(info.param.secondsAfterEnd); });

TEST(GAConfig, EndpointsFollowTheEnvironmentAndIdMappingGoesToItsOwnPath) {
  GAConfig config(kSettings);
  EXPECT_EQ(config.Env(), GAConfig::Environment::Production);
  EXPECT_EQ(config.AnalyticsEndpoint(), "https://events.test/");
  EXPECT_EQ(config.AttributionEndPoint(), "https://events.test/id-mapping");
  Event idMapping;
  idMapping.e = "c";
  idMapping.d = EventMap{{"ev", "id_mapping"}};
  Event other = idMapping;
  other.d = EventMap{{"ev", "level_up"}};
  // Same name but code "i": the name "id_mapping" leads to the separate path only together with
  // code "c".
  Event install = idMapping;
  install.e = "i";
  EXPECT_EQ(config.GetEventEndPoint(idMapping), "https://events.test/id-mapping");
  EXPECT_EQ(config.GetEventEndPoint(other), "https://events.test/");
  EXPECT_EQ(config.GetEventEndPoint(install), "https://events.test/");
  config.SetEnvironment(GAConfig::Environment::Sandbox);
  EXPECT_EQ(config.GetEventEndPoint(idMapping), "https://sandbox.test/id-mapping");
  EXPECT_EQ(config.GetEventEndPoint(other), "https://sandbox.test/");
  // Surplus slashes at the end of the base address must not end up in the joined path.
  SdkSettings doubled = kSettings;
  doubled.productionUrl = "https://events.test//";
  EXPECT_EQ(GAConfig(doubled).AttributionEndPoint(), "https://events.test/id-mapping");
}

TEST(GAConfig, ADuplicatePayloadAdditionFailsAndTheFirstStays) {
  GAConfig config(kSettings);
  // An addition is stored as a function, not a value, which is why the check below calls second()
  // to get the text.
  config.AddToPayload("store", [] { return "first"; });
  EXPECT_THROW(config.AddToPayload("store", [] { return "second"; }), std::invalid_argument);
  ASSERT_EQ(config.PayloadAdditions().size(), 1u);
  EXPECT_EQ(config.PayloadAdditions()[0].second(), "first");
}

// Only negative offsets carry a sign: 19800 seconds give "05:30:00" without a plus, and -10800
// give "-03:00:00".
TEST(AnalyticsUtils, FormatsUtcOffsetsAsSignedHoursMinutesSeconds) {
  EXPECT_EQ(AnalyticsUtils::FormatUtcOffset(5 * 3600 + 30 * 60), "05:30:00");
  EXPECT_EQ(AnalyticsUtils::FormatUtcOffset(-3 * 3600), "-03:00:00");
  EXPECT_EQ(AnalyticsUtils::FormatUtcOffset(0), "00:00:00");
}

TEST_F(SdkTest, TimezoneIsTheDeviceOffset) {
  engine.clock().SetUtcOffsetSeconds(5 * 3600 + 30 * 60);
  EXPECT_EQ(GAConfig::Timezone(), "05:30:00");
  // The offset is changed a second time to show that Timezone() follows the clock and does not
  // keep its first answer.
  engine.clock().SetUtcOffsetSeconds(-3 * 3600);
  EXPECT_EQ(GAConfig::Timezone(), "-03:00:00");
}

// Returns the keys in the map's own order, which the comparisons rely on. An absent map gives the
// same empty list as an empty one.
std::vector<std::string> KeysOf(const std::optional<EventMap>& map) {
  std::vector<std::string> keys;
  if (map)
    for (const auto& entry : map->Entries()) keys.push_back(entry.first);
  return keys;
}

// What an event of one type must look like: its one-letter code, its detail keys in order, and
// whether the caller's payload is kept.
struct TypeCase {
  EventType type;
  const char* code;
  std::vector<std::string> detailKeys;
  bool hasPayload;
};

class EventByType : public SdkTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EventByType, CarriesTheTypesDetailsAndASessionStartedThisSecond) {
  const TypeCase& c = GetParam();
  auto store = Store();
  Session session(*store);
  GAConfig config(kSettings);
  config.SetUserId("u1").SetApplicationId("ashvale").SetApplicationVersion("2.1.0").SetIDFA("ad");
  // An empty map and no map are different things here: the empty one still makes the event carry a
  // payload.
  const std::optional<EventMap> payload = c.hasPayload ? std::optional<EventMap>(EventMap{}) : std::nullopt;
  // The name and the amount 499 are passed for every type, although only some types put them into
  // their details; the key lists show which.
  const Event event = EventFactory::CreateEvent(session, c.type, payload, "level_up", 499, config);
  EXPECT_EQ(event.e, c.code);
  EXPECT_EQ(KeysOf(event.d), c.detailKeys);
  // The clock has not moved since the session was made, so its running time "st" is "0".
  EXPECT_EQ(event.s, (EventMap{{"i", "1"}, {"st", "0"}}));
  EXPECT_EQ(event.p.has_value(), c.hasPayload);
  EXPECT_EQ(event.t, static_cast<std::int64_t>(kNow));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventByType,
    ::testing::Values(TypeCase{EventType::Install, "i", {"idfa_gaid", "idfv", "device", "os", "app_version", "tz"}, false},
                      TypeCase{EventType::Login, "l", {"app_version", "sdk_version"}, false},
                      TypeCase{EventType::Event, "c", {"ev", "app_version"}, true},
                      TypeCase{EventType::Revenue, "r", {"amount", "app_version"}, true},
                      TypeCase{EventType::ServerRevenue, "s", {"amount", "app_version"}, true}),
    [](const auto& info) { return std::string("Code_") + info.param.code; });

TEST_F(SdkTest, AnEventTypeOutsideTheEnumerationIsRefused) {
  auto store = Store();
  Session session(*store);
  // Caught by hand instead of with EXPECT_THROW so that the message can be compared; FAIL() covers
  // a call that returns normally.
  try {
    EventFactory::CreateEvent(session, static_cast<EventType>(7), std::nullopt, std::nullopt, 0, GAConfig(kSettings));
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Event type not implemented.");
  }
}

// The caller's parameters first, then the additions (a caller's key wins), then "o" and "t"; the
// whole record as one golden compact JSON text.
TEST_F(SdkTest, PayloadOrderCollisionAndGoldenJson) {
  testing_support::LogCapture log;
  auto store = Store();
  Session session(*store);
  // Moving the clock after the session was made separates the two times: "st" becomes "7" while
  // "t" becomes 1767225607.
  At(kNow + 7);
  GAConfig config(kSettings);
  config.SetApplicationId("ashvale").SetApplicationVersion("2.1.0");
  // "level" is also a parameter of the caller, so "12" stays, "99" is dropped with a log line and
  // the build goes on. "store" has no rival and is appended after the caller's keys.
  config.AddToPayload("level", [] { return "99"; }).AddToPayload("store", [] { return "cn"; });
  // Sets the payload's "o" to "0"; without this call it is "1", as the next test shows.
  config.SetSDKOffline();
  const Event event = EventFactory::CreateEvent(session, EventType::Event, EventMap{{"level", "12"}, {"gems", "5"}},
                                                "level_up", 0, config);
  EXPECT_TRUE(log.Contains("Key collusion on key: level. Ignoring payload addition, continue with parameter provided."));
  const std::string golden =
      R"({"t":1767225607,"u":null,"a":"ashvale","e":"c","s":{"i":"1","st":"7"},"d":{"ev":"level_up",)"
      R"("app_version":"2.1.0"},"p":{"level":"12","gems":"5","store":"cn","o":"0","t":"1767225607"}})";
  EXPECT_EQ(event.ToJson(), golden);
  EXPECT_EQ(Event::FromJson(golden), event);
  Event nulls;
  // All seven keys are written even when nothing is set, with null for each absent value and 0 for
  // the time.
  EXPECT_EQ(nulls.ToJson(), R"({"t":0,"u":null,"a":null,"e":null,"s":null,"d":null,"p":null})");
  // Unreadable input gives an empty optional, not an exception or a partly filled event.
  EXPECT_EQ(Event::FromJson(R"({"t":"x"})"), std::nullopt);
  EXPECT_EQ(Event::FromJson(R"({"t":1,"p":{"o":1}})"), std::nullopt);
}

// A null parameter (or payload addition) keeps its key and place through the build and the JSON
// form, as null, and reads back the same; a caller's "o" or "t" is refused even when null.
TEST_F(SdkTest, ANullParameterIsWrittenAsNullInItsPlace) {
  auto store = Store();
  Session session(*store);
  GAConfig config(kSettings);
  config.SetApplicationId("ashvale").SetApplicationVersion("2.1.0");
  // The function returns an empty optional, so the addition has a key but no text.
  config.AddToPayload("store", [] { return std::optional<std::string>(); });
  const Event event = EventFactory::CreateEvent(
      session, EventType::Event, EventMap{{"level", std::nullopt}, {"gems", "5"}, {"season", std::nullopt}},
      "harvest_info", 0, config);
  const std::string golden =
      R"({"t":1767225600,"u":null,"a":"ashvale","e":"c","s":{"i":"1","st":"0"},"d":{"ev":"harvest_info",)"
      R"("app_version":"2.1.0"},"p":{"level":null,"gems":"5","season":null,"store":null,"o":"1",)"
      R"("t":"1767225600"}})";
  EXPECT_EQ(event.ToJson(), golden);
  const std::optional<Event> read = Event::FromJson(golden);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, event);
  // The lookups differ for a null entry. FindValue points to the stored optional, so a null
  // pointer from it means that the key is absent; Find gives a null pointer although "level" is
  // present, so Contains or FindValue must be used to tell the two apart.
  ASSERT_NE(read->p->FindValue("level"), nullptr);
  EXPECT_EQ(*read->p->FindValue("level"), std::nullopt);
  EXPECT_EQ(read->p->Find("level"), nullptr);
  EXPECT_TRUE(read->p->Contains("level"));
  EXPECT_EQ(read->p->FindValue("absent"), nullptr);
  EXPECT_THROW(EventFactory::CreateEvent(session, EventType::Event, EventMap{{"o", std::nullopt}}, "x", 0, config),
               std::invalid_argument);
}

// Reading refuses a creation time that is no signed 64-bit whole number (an unsigned JSON number
// past the range must not wrap to a negative time) and a map value that is neither text nor null.
TEST(EventJson, ReadingRefusesTimesOutsideTheRangeAndNonTextValues) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> t;  // none: refused
  };
  // The first number is 2^64 - 1, which would turn into -1 if cast to a signed type; the second is
  // one past the largest signed value. Both ends of the signed range are accepted. The "u" case
  // has no "t" at all, so the time is required, while the last case shows that a null map value is
  // fine.
  const Case cases[] = {
      {R"({"t":18446744073709551615})", std::nullopt},
      {R"({"t":9223372036854775808})", std::nullopt},
      {R"({"t":1.5})", std::nullopt},
      {R"({"t":"1"})", std::nullopt},
      {R"({"u":"x"})", std::nullopt},
      {R"({"t":1,"p":{"o":1}})", std::nullopt},
      {R"({"t":1,"s":{"i":["1"]}})", std::nullopt},
      {R"({"t":9223372036854775807})", INT64_MAX},
      {R"({"t":-9223372036854775808})", INT64_MIN},
      {R"({"t":1767225600,"p":{"o":null}})", 1767225600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::optional<Event> event = Event::FromJson(c.json);
    // Stops here on a mismatch, and the check of the time below then runs only for accepted texts.
    ASSERT_EQ(event.has_value(), c.t.has_value());
    if (event) EXPECT_EQ(event->t, *c.t);
  }
}

TEST_F(SdkTest, ACallersOOrTFailsTheBuild) {
  auto store = Store();
  Session session(*store);
  for (const char* key : {"o", "t"}) {
    SCOPED_TRACE(key);
    // The builder writes "o" and "t" itself, so these names are reserved. Unlike a clash with an
    // addition, this one is an error and no event is made.
    EXPECT_THROW(EventFactory::CreateEvent(session, EventType::Event, EventMap{{key, "1"}}, "x", 0, GAConfig(kSettings)),
                 std::invalid_argument);
  }
}

// Both helpers leave an event without a payload as it is and do not create one. Where the keys
// exist their values are replaced in place: "o" goes from "1" to "0", and "t" from "1" to "42",
// taken from the event's own time.
TEST(EventUtils, SetOnlineStatusAndTimestampOnlyWhenThereIsAPayload) {
  Event event;
  event.t = 42;
  EventUtils::AddOnlineStatusToPayload(event, "0");
  EventUtils::AddEventCreateClientTimestampToPayload(event);
  EXPECT_FALSE(event.p.has_value());
  event.p = EventMap{{"o", "1"}, {"t", "1"}};
  EventUtils::AddOnlineStatusToPayload(event, "0");
  EventUtils::AddEventCreateClientTimestampToPayload(event);
  EXPECT_EQ(event.p, (EventMap{{"o", "0"}, {"t", "42"}}));
}

TEST(SdkSettings, TheShippedSettingsParseAndBadOnesSayWhy) {
  const SdkSettingsResult ok = ParseSdkSettings(
      R"({"eventSdk":{"fileKey":"00112233445566778899aabbccddeeff","fileIV":"0102030405060708090a0b0c0d0e0f10",)"
      R"("productionUrl":"https://e/","sandboxUrl":"https://s/"}})");
  ASSERT_TRUE(ok.Ok()) << ok.error;
  // The last pair of hex digits, "10", must arrive as the byte 0x10, which shows that all 16 bytes
  // are read, in order and as hexadecimal.
  EXPECT_EQ(ok.settings->fileCipher.iv[15], 0x10);
  // Parses the settings file from the content directory as well, so an edit that breaks its format
  // fails here.
  std::ifstream shipped(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  const SdkSettingsResult fromContent = ParseSdkSettings(std::string(std::istreambuf_iterator<char>(shipped), {}));
  EXPECT_TRUE(fromContent.Ok()) << fromContent.error;
  EXPECT_EQ(ok.settings->productionUrl, "https://e/");
  struct Bad {
    const char* json;
    const char* error;
  };
  // Each text has one fault: no section, a key of 2 digits instead of 32, and a production address
  // without its final slash. Only a fragment of each message is compared.
  for (const Bad& bad : {Bad{"{}", "no \"eventSdk\" section"},
                         Bad{R"({"eventSdk":{"fileKey":"12","fileIV":"0102030405060708090a0b0c0d0e0f10","productionUrl":"https://e/","sandboxUrl":"https://s/"}})",
                             "\"eventSdk.fileKey\" is not 32 hex digits"},
                         Bad{R"({"eventSdk":{"fileKey":"00112233445566778899aabbccddeeff","fileIV":"0102030405060708090a0b0c0d0e0f10","productionUrl":"https://e","sandboxUrl":"https://s/"}})",
                             "does not end with"}}) {
    const SdkSettingsResult result = ParseSdkSettings(bad.json);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(bad.error), std::string::npos) << result.error;
    // The error text must not repeat the file key. The last case matters here, since its key is
    // well formed and the fault lies in the address.
    EXPECT_EQ(result.error.find("00112233"), std::string::npos);
  }
}

}  // namespace
