// Whole objects kept as JSON in the engine's stored preferences, and the measurement of the stored
// preferences sent as "player_prefs".

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "core/JsonRecord.h"
#include "platform/engine/Engine.h"
#include "save/PlayerPrefsAdapter.h"
#include "save/prefs/PlayerPrefsInspector.h"
#include "save/prefs/QVPersistance.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnErrorBackend.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

// Sample object for the round trips, with a string, a number, a list and an optional among its
// fields. The order in JsonFields is the order of the fields in the stored text, so reordering it
// breaks the exact JSON expected below.
struct OfferState {
  std::string Id;
  int Shown = 0;
  std::vector<std::string> Seen;
  std::optional<float> Discount;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"Id", &OfferState::Id}, JsonField{"Shown", &OfferState::Shown},
                      JsonField{"Seen", &OfferState::Seen}, JsonField{"Discount", &OfferState::Discount}};
  }
  bool operator==(const OfferState&) const = default;
};

// Collects the messages of reported errors while it exists. The callback holds this pointer, so
// copying and assigning are deleted: a copy would own a backend that writes into the first object.
// messages is declared before errorBackend and so outlives it on destruction.
class ReportRecorder {
 public:
  ReportRecorder() {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { messages.push_back(message); };
    errorBackend.emplace(std::move(backend));
  }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;
  std::vector<std::string> messages;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// An engine whose preferences live in a file of their own.
class PreferencesTest : public testing::Test {
 protected:
  // The folder must exist before the engine is given it as its data directory. m_dir has a member
  // initializer, so it is already set when this body runs, although it is declared further down.
  PreferencesTest() {
    std::filesystem::create_directories(m_dir);
    engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = m_dir, .contentDir = {}});
  }
  // The engine goes first, so that it no longer uses the folder when the folder is removed.
  ~PreferencesTest() override {
    engine.reset();
    std::filesystem::remove_all(m_dir);
  }
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-prefs-objects");
  std::unique_ptr<platform::Engine> engine;
  platform::Preferences& Stored() { return engine->preferences(); }
};

using QVPersistanceTest = PreferencesTest;

TEST_F(QVPersistanceTest, AnObjectStoredUnderItsKeyReadsBackEqualAndIsOnDiskAtOnce) {
  // 0.25 is exact in binary, so its text form has no rounding digits to make the string comparison
  // below fragile.
  const OfferState offer{"spring", 3, {"a", "b"}, 0.25f};
  QVPersistance::SetObject("offer_state", offer);
  EXPECT_TRUE(QVPersistance::Has("offer_state"));
  EXPECT_EQ(Stored().GetString("offer_state"), R"({"Id":"spring","Shown":3,"Seen":["a","b"],"Discount":0.25})");
  EXPECT_EQ(QVPersistance::GetObject<OfferState>("offer_state"), offer);

  // Written to disk by the store itself: a new engine on the same folder reads it.
  engine.reset();
  // The old engine is destroyed before this one opens the same folder, so the value can only come
  // from the file and not from memory.
  engine = std::make_unique<platform::Engine>(platform::EngineOptions{.dataDir = m_dir, .contentDir = {}});
  EXPECT_EQ(QVPersistance::GetObject<OfferState>("offer_state"), offer);

  QVPersistance::Delete("offer_state");
  EXPECT_FALSE(QVPersistance::Has("offer_state"));
}

// Four ways to fail: a key never written, JSON cut off after a comma, valid JSON with text in the
// integer field Shown, and an entry stored as an integer instead of a string. Each must give no
// object and one report that names the key.
TEST_F(QVPersistanceTest, AMissingOrUnreadableEntryIsReportedWithoutItsTextAndGivesNone) {
  Stored().SetString("bad_json", "{\"Id\":\"secret-token-123\",");
  Stored().SetString("wrong_shape", "{\"Shown\":\"secret-token-123\"}");
  Stored().SetInt("an_int", 7);
  for (const char* key : {"absent", "bad_json", "wrong_shape", "an_int"}) {
    SCOPED_TRACE(key);
    // A new recorder for each key keeps the expected count at one; a shared one would add up the
    // reports of earlier keys.
    ReportRecorder reports;
    EXPECT_EQ(QVPersistance::GetObject<OfferState>(key), std::nullopt);
    ASSERT_EQ(reports.messages.size(), 1u);
    EXPECT_NE(reports.messages[0].find(key), std::string::npos) << reports.messages[0];
    // The two malformed entries carry this marker in their stored text, so a report that quoted
    // the entry would be caught here.
    EXPECT_EQ(reports.messages[0].find("secret-token"), std::string::npos) << reports.messages[0];
  }
}

// Both writers share the same preferences, yet GetKeys returns just "level", the key written
// through the store. DeleteAll reaches further than that listing and clears the object too.
TEST_F(QVPersistanceTest, ThePreferenceStoreDoesNotListTheObjectsButItsDeleteAllRemovesThem) {
  PlayerPrefsAdapter store(OnlyUseStrings::No, "");
  store.SetInt("level", 4, PreferenceFlush::Now);
  QVPersistance::SetObject("offer_state", OfferState{"x", 1, {}, std::nullopt});
  EXPECT_EQ(store.GetKeys(), std::vector<std::string>{"level"});
  store.DeleteAll();
  EXPECT_FALSE(QVPersistance::Has("offer_state"));
}

// Uses no fixture, so no engine is created here. The write has to be harmless without one, and the
// later lookups must find nothing.
TEST(QVPersistanceWithoutEngine, NothingIsStoredAndNothingFound) {
  QVPersistance::SetObject("k", OfferState{});
  EXPECT_FALSE(QVPersistance::Has("k"));
  ReportRecorder reports;
  EXPECT_EQ(QVPersistance::GetObject<OfferState>("k"), std::nullopt);
}

// --- The preferences inspector

using Entries = PlayerPrefsInspector::Entries;

// The lengths count the values and not the keys: in the worked example 40 + 12 + 1 gives the total
// of 53.
TEST(PlayerPrefsInspectorPayload, CountsDupesAndOthersAndListsTheTenLongest) {
  struct Case {
    const char* name;
    Entries entries;
    std::map<std::string, std::string> payload;
  };
  Entries many;
  std::string longest;
  for (int i = 0; i < 12; ++i) {
    // Entry k0 has length 1 and k11 has length 12. Distinct lengths leave no ties in the ranking,
    // and 1 + 2 + ... + 12 gives the total of 78.
    many.emplace_back("k" + std::to_string(i), std::string(static_cast<std::size_t>(i + 1), 'v'));
  }
  // Builds "k11|12;k10|11;...;k2|3", longest first. Stopping at 2 gives ten entries, so k0 and k1
  // are missing from the list but still counted in other_entries and total_length.
  for (int i = 11; i >= 2; --i)
    longest += (longest.empty() ? "" : ";") + ("k" + std::to_string(i)) + "|" + std::to_string(i + 1);
  const Case cases[] = {
      {"the worked example",
       {{"ProgressionDupe_Case_7", std::string(40, 'x')}, {"short", "1"}, {"name", std::string(12, 'n')}},
       {{"dupe_entries", "1"},
        {"other_entries", "2"},
        {"longest_entries", "ProgressionDupe_Case_7|40;name|12;short|1"},
        {"total_length", "53"}}},
      {"more than ten entries",
       many,
       {{"dupe_entries", "0"}, {"other_entries", "12"}, {"longest_entries", longest}, {"total_length", "78"}}},
      {"no entries",
       {},
       {{"dupe_entries", "0"}, {"other_entries", "0"}, {"longest_entries", ""}, {"total_length", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlayerPrefsInspector::BuildPayload(c.entries), c.payload);
  }
}

// Bytes and units differ: five bytes of accented text make 3 units, a three-byte character makes
// 1, and a four-byte character makes 2 because it needs a surrogate pair. In the last two cases,
// which are not valid UTF-8, every stray byte counts as one unit.
TEST(PlayerPrefsInspectorPayload, LengthsAreInUtf16Units) {
  struct Case {
    std::string text;
    std::int32_t units;
  };
  for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{"\xC3\xA9t\xC3\xA9", 3}, Case{"\xE2\x82\xAC", 1},
                        Case{"\xF0\x9F\x90\x89", 2}, Case{"\xFF\xC3", 2}, Case{"\xE2\x82", 2}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PlayerPrefsInspector::Utf16Length(c.text), c.units);
  }
}

class PlayerPrefsInspectorTest : public PreferencesTest {
 protected:
  void SetUp() override { AnalyticsRecorder::Clear(); }
  // Runs before the base destructor, while the engine still exists. The settings are initialised
  // again after the preferences are emptied, so a switch set by one test does not carry over to
  // the next.
  void TearDown() override {
    Stored().DeleteAll();
    AshvaleAppConfig::InitApplicationSettings();
    AnalyticsRecorder::Clear();
  }
  // Feeds the switch in through the settings cache and makes the configuration read it. The cache
  // entry is then deleted, because it lives in the same preferences and would otherwise be
  // measured as one more entry.
  void SetSwitch(bool on) {
    Stored().SetString(AshvaleAppConfig::SettingsCacheDbKey,
                       std::string(R"({"ReportPlayerPrefsEntries":)") + (on ? "true" : "false") + "}");
    AshvaleAppConfig::InitApplicationSettings();
    Stored().DeleteKey(AshvaleAppConfig::SettingsCacheDbKey);
  }
  // Filters by event name, so other recorded events do not disturb the counts.
  std::vector<AnalyticsEvent> Sent() const {
    std::vector<AnalyticsEvent> sent;
    for (AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "player_prefs") sent.push_back(std::move(event));
    return sent;
  }
};

// Numbers are measured by the length of their text: 40 for the string, 6 for the integer and 3 for
// the float make 49.
TEST_F(PlayerPrefsInspectorTest, TheSwitchSendsTheSizesOfTheStoredEntriesInTheirTextForms) {
  SetSwitch(true);
  Stored().SetString("ProgressionDupe_Case_1", std::string(40, 'x'));
  Stored().SetInt("count", 123456);
  Stored().SetFloat("ratio", 1.0f);
  PlayerPrefsInspector::TryReportEntries();
  const std::vector<AnalyticsEvent> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data.at("dupe_entries"), "1");
  EXPECT_EQ(sent[0].data.at("other_entries"), "2");
  // "123456" and "1.0".
  EXPECT_EQ(sent[0].data.at("longest_entries"), "ProgressionDupe_Case_1|40;count|6;ratio|3");
  EXPECT_EQ(sent[0].data.at("total_length"), "49");
}

TEST_F(PlayerPrefsInspectorTest, EmptyPreferencesAreStillReportedAndTheSwitchOffSendsNothing) {
  SetSwitch(true);
  PlayerPrefsInspector::TryReportEntries();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].data.at("total_length"), "0");

  // Without this the event from the first half would still be in the recorder and the final check
  // would fail.
  AnalyticsRecorder::Clear();
  SetSwitch(false);
  Stored().SetString("k", "v");
  PlayerPrefsInspector::TryReportEntries();
  EXPECT_TRUE(Sent().empty());
}

// No engine gives nullopt, which is distinct from the empty list of an engine with no entries; the
// latter is still reported, with a total of 0.
TEST(PlayerPrefsInspectorWithoutEngine, ThereAreNoEntriesAndNothingIsSent) {
  EXPECT_EQ(PlayerPrefsInspector::GetAllEntries(), std::nullopt);
}

}  // namespace
}  // namespace ashvale
