/*
 * Checks how the asset map is parsed, downloaded and chosen, and also covers the archive format
 * and the logger wrapper. The load tests put documents on a loopback server, start an app run with
 * a built-in map, and call Load, stepping frames where an answer has to arrive. The map that won
 * shows in its version text, a letter for the source and then the version: R for downloaded, C for
 * the cached copy, L for the built-in one. Logged events, recorded keys and server hits show how
 * the choice came about.
 */
#include <gtest/gtest.h>

#include "AssetTestContent.h"
#include "assets/AssetBundle.h"
#include "support/LogCapture.h"
#include "support/OversizedAnswers.h"

namespace ashvale {
namespace {

using assets_test::AppRun;
using assets_test::ContentServer;
using assets_test::MakeBundle;
using assets_test::MapJson;
using testing_support::LogCapture;

// Keeps the error events and keys the asset-bundle code reports.
class RecordingLogger final : public AAssetBundleLogger {
 public:
  // Holds copies, because the keys reach the logger through a pointer that may be null and need
  // not outlive the call.
  struct Event {
    std::string name;
    std::string message;
    ErrorKeys keys;
  };
  std::vector<Event> events;
  // Keeps the last value for a key, whereas events keeps each call in order.
  std::map<std::string, std::string> recordedKeys;

  void LogException(const std::string&, const std::string&, const ErrorKeys*) override {}
  void LogError(const std::string&) override {}
  void SendErrorEvent(const std::string& name, const std::string& message, const std::string&,
                      const ErrorKeys* keys) override {
    // Null keys are stored as an empty set, so a test can search them without a check for null.
    events.push_back({name, message, keys ? *keys : ErrorKeys{}});
  }
  void LogWarning(const std::string&) override {}
  void LogWarningAdhoc(const std::string&) override {}
  void LogAdhoc(const std::string&) override {}
  void LogEditor(const std::string&) override {}
  void RecordKey(const std::string& key, const std::string& value) override { recordedKeys[key] = value; }
  void SendAnalyticsEvent(const std::string&, const std::string&, bool, std::int32_t) override {}
  void TryShowMessageOnScreen(const std::string&) override {}
};

TEST(AssetMapObject, ReadsTheDocumentAndRefusesBadOrUnsafeEntries) {
  // The unknown field "extra" is ignored. The crc is the largest 32-bit value, so a signed 32-bit
  // read would not keep it. Bundle b leaves out its version, crc, bytes and deps, which are
  // optional.
  const auto parsed = AssetMapObject::Parse(
      R"({"version": 12, "extra": 1, "bundles": [{"name": "a", "version": 2, "crc": 4294967295, "bytes": 10,)"
      R"( "assets": ["x", "y"], "deps": []}, {"name": "b", "assets": ["x"]}]})");
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.map->version, 12);
  ASSERT_EQ(parsed.map->bundles.size(), 2u);
  EXPECT_EQ(parsed.map->bundles[0]->crc, 4294967295u);
  EXPECT_TRUE(parsed.map->bundles[1]->deps.empty());
  EXPECT_EQ(parsed.map->CreateAssetLookupTable().at("x")->name, "a");  // the first bundle wins
  // This compares pointers: the lookup hands out the map's own entry, not an equal copy.
  EXPECT_EQ(parsed.map->TryGetBundleInfo("b"), parsed.map->bundles[1]);

  // One bad entry refuses the whole document. Names with path parts are refused for bundles and
  // dependencies alike. The version 4294967296 is one more than 32 bits can hold, and a number
  // given as the string "7" is not converted.
  for (const char* bad : {"", "[]", "{\"bundles\": 3}", R"({"bundles": [{"name": "../up"}]})",
                          R"({"bundles": [{"name": "a", "deps": ["x/y"]}]})", R"({"bundles": [{"name": "a", "crc": -1}]})",
                          R"({"bundles": [{"name": "a", "version": 4294967296}]})",
                          R"({"bundles": [{"name": "a", "assets": [1]}]})", R"({"version": "7"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(AssetMapObject::Parse(bad));
  }
}

TEST(AssetMapText, DecimalVersionsAndTheFirstCharacters) {
  EXPECT_EQ(ParseDecimalInt64(" 42\n"), 42);
  EXPECT_EQ(ParseDecimalInt64("-3"), -3);
  EXPECT_EQ(ParseDecimalInt64("+9"), 9);
  // The whole text has to be one number, so "12abc" is not read as 12. The value of twenty nines
  // is past the 64-bit range and is refused, not clamped.
  for (const char* bad : {"", " ", "12abc", "0x10", "1 2", "99999999999999999999", "++1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseDecimalInt64(bad).has_value());
  }
  // The count is in characters, not bytes: the second character takes two bytes, so two characters
  // give three bytes and the cut does not split one.
  EXPECT_EQ(FirstCharacters("h\xC3\xA9llo", 2), "h\xC3\xA9");
}

TEST(AssetBundleArchive, ReadsWhatItWritesAndRefusesDamagedFiles) {
  std::vector<std::uint8_t> file;
  std::string error;
  // The picture's data ends in a zero byte, hence the explicit length of 5: built from the bare
  // literal, the string would stop at the zero with 4 bytes.
  ASSERT_TRUE(AssetBundleArchive::Write({{"sheet", BundleAssetType::Text, "a\tb\n"},
                                         {"pic", BundleAssetType::Image, std::string("\x89PNG\0", 5)},
                                         {"Dragon_Root", BundleAssetType::Template, "Dragon_Generic_1_Root"}},
                                        file, error));
  const auto read = AssetBundleArchive::Read(file);
  ASSERT_TRUE(read) << read.error;
  ASSERT_EQ(read.assets.size(), 3u);
  EXPECT_EQ(read.assets[1].data, std::string("\x89PNG\0", 5));
  EXPECT_EQ(read.assets[2].type, BundleAssetType::Template);

  auto truncated = file;
  truncated.pop_back();
  auto trailing = file;
  trailing.push_back(0);
  auto badMagic = file;
  badMagic[0] = 'X';
  // One byte too few, one too many and a wrong first byte are each enough for a refusal, so the
  // reader has to account for the file to its very end.
  for (const auto* damaged : {&truncated, &trailing, &badMagic}) EXPECT_FALSE(AssetBundleArchive::Read(*damaged));
  // Asset names must be unique within a bundle, and Any cannot be the type of a stored asset.
  EXPECT_FALSE(AssetBundleArchive::Write({{"x", BundleAssetType::Text, ""}, {"x", BundleAssetType::Text, ""}}, file,
                                         error));
  EXPECT_FALSE(AssetBundleArchive::Write({{"x", BundleAssetType::Any, ""}}, file, error));
}

TEST(AssetBundleLoggerWrapper, PrefixesErrorsAndReportsAnExceptionOnceOverTheFallback) {
  platform::Engine engine;
  // Moves the engine's clock to 1.5 s, the time that the expected prefix "(1.500)" shows.
  engine.Advance(1.5);
  LogCapture log;
  auto wrapper = AssetBundleLoggerWrapper::CreateFallback();
  wrapper->LogError("boom");
  const ErrorKeys keys{{"k", "v"}};
  wrapper->LogException("Name", "message", &keys, true);
  wrapper->LogAdhoc("dropped");
  const auto entries = log.Entries();
  // Three calls leave two entries: the ad hoc message is dropped by the fallback, and the
  // exception takes one entry with its keys appended as "k=v" lines.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message, "(1.500) [AssetBundleService] boom");
  EXPECT_EQ(entries[1].type, platform::LogType::Exception);
  EXPECT_NE(entries[1].message.find("Name : message\nk=v"), std::string::npos);
}

class AssetMapLoadTest : public ::testing::Test {
 protected:
  // Each test holds its AppRun as a local, so the engine is gone before its data folder is removed
  // here.
  ~AssetMapLoadTest() override { std::filesystem::remove_all(m_dataDir); }
  // Call it after the AppRun is made, which gives the asset map a fresh state, and before Load,
  // whose reports it is to catch.
  std::shared_ptr<RecordingLogger> Record() {
    auto logger = std::make_shared<RecordingLogger>();
    AssetMap::SetLogger(std::make_shared<AssetBundleLoggerWrapper>(logger));
    return logger;
  }

  const std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-assetmap");
  ContentServer m_server;
};

TEST_F(AssetMapLoadTest, AnInvalidRemoteMapKeepsItsFirst128CharactersAndTheLocalMapIsChosen) {
  // The server offers version 5 against the built-in 1, so the load goes on to request the map of
  // version 5.
  m_server.Put("Android/version/1.0.0", "5");
  m_server.Put("Android/5/assetmap_a.json", std::string(300, 'x'));
  AppRun run(m_dataDir, m_server.Endpoint(), MapJson(1, {MakeBundle("a", {})}));
  const auto logger = Record();
  AssetMap::Load();
  ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
  ASSERT_EQ(logger->events.size(), 2u);  // the invalid map, then the failed download
  EXPECT_EQ(logger->events[0].name, "InvalidAssetMap");
  EXPECT_EQ(logger->events[1].name, "AssetMapException");
  EXPECT_EQ(logger->events[0].keys.at("assetmap_json"), std::string(128, 'x'));
  EXPECT_EQ(logger->recordedKeys.at("remote_assetmap_version"), "5");
  // No copy is cached in this data folder, so the built-in map of version 1 is what remains.
  EXPECT_EQ(logger->recordedKeys.at("asset_map_version"), "L_1");
}

TEST_F(AssetMapLoadTest, AnInvalidVersionBodyIsTriedThreeTimesAndTheBranchGoesIntoTheUrl) {
  m_server.Put("Android/version/beta/1.0.0", "not a number");
  // The run creates the context anew, so the branch can be put into it only after this line.
  AppRun run(m_dataDir, m_server.Endpoint(), MapJson(1, {}));
  (void)Context::GetInstance().PutData(AssetBundleUtility::kContext, "buildbranch", std::string("beta"),
                                       IfExists::Update);
  const auto logger = Record();
  AssetMap::Load();
  ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
  EXPECT_EQ(m_server.Hits("Android/version/beta/1.0.0"), 3);
  ASSERT_EQ(logger->events.size(), 4u);  // three invalid answers, then the AssetMapFail event
  EXPECT_EQ(logger->events[0].name, "InvalidAssetMapVersion");
  EXPECT_EQ(logger->events[0].keys.at("assetmap_invalid"),
            "not a number url: " + m_server.Endpoint() + "/Android/version/beta/1.0.0");
  EXPECT_EQ(logger->events[3].name, "AssetMapFail");
  // The closing event gathers the answers of the separate tries under keys numbered from 0.
  EXPECT_EQ(logger->events[3].keys.count("assetmap_invalid_0"), 1u);
}

// The version pointer and the map are each capped, counted as inflated: a longer answer fails the
// download and is logged, the cached copy is kept as it was and chosen; a normal answer is taken and
// cached. Each long answer is a valid document but for its length.
TEST_F(AssetMapLoadTest, AVersionOrMapAnswerPastItsCapIsRefusedAndTheCachedCopyIsKept) {
  // A refused version pointer is asked for again, up to three tries, while a refused map is
  // requested once. The tries field is therefore both the number of log lines and the number of
  // requests expected.
  struct Document {
    const char* name;
    std::string path;
    std::vector<testing_support::CappedAnswerCase> cases;
    std::string refusal;
    int tries;
  };
  // The padding does not change what a document means: blanks around the version are trimmed, and
  // "pad" is a field the map parser ignores. Only the length can cause a refusal.
  const Document documents[] = {
      {"the version pointer", "Android/version/1.0.0", testing_support::CappedAnswerCases("7", "", ' '),
       "Failed to fetch assetmap version: Response body larger than " +
           std::to_string(AssetMap::kMaxVersionAnswerBytes) + " bytes",
       3},
      {"the map", "Android/7/assetmap_a.json",
       testing_support::CappedAnswerCases(R"({"version":7,"bundles":[],"pad":")", R"("})"),
       "Failed to download remote assetmap: Response body larger than " + std::to_string(AssetMap::kMaxAssetMapBytes) +
           " bytes",
       1},
  };
  const std::string cachedMap = MapJson(2, {});
  for (const Document& document : documents) {
    for (const auto& c : document.cases) {
      SCOPED_TRACE(std::string(document.name) + ": " + c.name);
      // Both documents start out normal and then one is replaced. This also undoes the long answer
      // left by an earlier pass, since the server lives through all of them.
      m_server.Put("Android/version/1.0.0", "7");
      m_server.Put("Android/7/assetmap_a.json", MapJson(7, {}));
      m_server.Put(document.path, c.body, c.contentEncoding);
      const int hitsBefore = m_server.Hits(document.path);
      AppRun run(m_dataDir, m_server.Endpoint(), MapJson(1, {}));
      run.SetInFlightWait(std::chrono::seconds(30));  // no request here is meant to time out
      // Set anew in each pass, because an accepted map overwrites the cached copy and the runs
      // share one data folder.
      run.engine().preferences().SetString("AV_ASSETMAP_JSON_a", cachedMap);
      LogCapture log;
      AssetMap::Load();
      ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
      const std::string stored = run.engine().preferences().GetString("AV_ASSETMAP_JSON_a");
      // The remote map is version 7, the cached one 2 and the built-in one 1, so the version text
      // cannot confuse two sources.
      if (c.accepted) {
        EXPECT_EQ(AssetMap::VersionText(), "R_7");
        EXPECT_NE(stored, cachedMap);
        EXPECT_EQ(AssetMapObject::Parse(stored).map->version, 7);
        EXPECT_EQ(log.Count(document.refusal), 0);
      } else {
        EXPECT_EQ(AssetMap::VersionText(), "C_2");
        EXPECT_EQ(stored, cachedMap) << "the cached copy is untouched";
        EXPECT_EQ(log.Count(document.refusal), document.tries);
        // Hits add up over the passes, so only the difference belongs to this load.
        EXPECT_EQ(m_server.Hits(document.path) - hitsBefore, document.tries);
      }
    }
  }
}

TEST_F(AssetMapLoadTest, TheLocalRuleTakesTheCachedCopyUnlessTheBuiltInMapIsNewer) {
  struct Case {
    std::int64_t cached;
    std::int64_t builtIn;
    const char* expected;
  };
  // With 4 against 4 the cached copy wins the tie, and with 5 against 4 it is the newer one. Only
  // 3 against 4 gives the built-in map.
  for (const Case& c : {Case{4, 4, "C_4"}, Case{5, 4, "C_5"}, Case{3, 4, "L_4"}}) {
    SCOPED_TRACE(c.expected);
    AppRun run(m_dataDir, m_server.Endpoint(), MapJson(c.builtIn, {}));
    run.engine().preferences().SetString("AV_ASSETMAP_JSON_a", MapJson(c.cached, {}));
    // With downloads off, the local rule decides alone and Load is done when it returns, so no
    // frames are stepped.
    AssetBundleUtility::ForceDisableDownloads(true);
    AssetMap::Load();
    EXPECT_EQ(AssetMap::VersionText(), c.expected);
    LogCapture log;
    AssetMap::Load();  // a second load is refused
    EXPECT_TRUE(log.Contains("Trying to load asset map again! If this was intentional, use Reload() instead. "
                             "Current state: Loaded"));
  }
  // Covers all three cases at once: not even the version was asked for.
  EXPECT_EQ(m_server.TotalHits(), 0);
}

}  // namespace
}  // namespace ashvale
