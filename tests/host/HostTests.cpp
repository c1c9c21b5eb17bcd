#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "host/HostAnalyticsCapture.h"
#include "app/AshvaleAppConfig.h"
#include "app/QVServices.h"
#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "core/QVDate.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"
#include "economy/WeightedLootTableManager.h"
#include "game/AudioManagerLoadModule.h"
#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "economy/rewards/W2EManager.h"
#include "game/Game.h"
#include "game/creatures/MonsterDefinition.h"
#include "host/Host.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/WebTestServer.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/shell/UIPanelManager.h"
#include "ContentCopy.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// A host run on the built-in content with a fixed step, quiet, into a fresh data folder.
class Host : public ::testing::Test {
 protected:
  Host() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
  }
  ~Host() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(Host, RunsTheAskedFramesOnTheContentAndExitsCleanly) {
  options.frames = 5;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(log.Contains("stopped after 5 frames"));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Host, BootsThroughTheStartUpScenesToTheLevelOrWorldDecision) {
  options.frames = 400;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // The crash reporter never reports ready: the first scene waits its 3 s.
  EXPECT_TRUE(log.Contains("AppLoader: loading Scene__GameLoader after"));
  EXPECT_TRUE(log.Contains("(the crash reporter did not report ready in time)"));
  EXPECT_TRUE(log.Contains("GameLoader: state Services (1)"));
  EXPECT_TRUE(log.Contains("GameLoader: state Done (5)"));
  // The level table is built from the built-in level sheet.
  EXPECT_TRUE(log.Contains("LevelDataManager: 15 levels loaded, 0 stars earned"));
  EXPECT_TRUE(log.Contains("GameLoader: opening the world map (no level to reopen)"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}


// One start of the program on the data folder, as its own process; its log goes to logFile.
int RunProgram(const std::filesystem::path& dataDir, const std::filesystem::path& logFile) {
  host_test::StoreTermsAccepted(dataDir);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 400 --dt 0.0166667 --data-dir '" +
                              dataDir.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" + logFile.string() +
                              "' 2>&1";
  return std::system(command.c_str());
}

TEST_F(Host, APreferenceWrittenInOneStartIsReadInTheNext) {
  const std::filesystem::path data = m_dir / "data";
  std::filesystem::create_directories(m_dir);
  ASSERT_EQ(RunProgram(data, m_dir / "first.log"), 0);
  // The user service stores its id through the preference store on every start.
  const nlohmann::json first = nlohmann::json::parse(testing_support::ReadFileText(data / "preferences.json"));
  ASSERT_TRUE(first.contains("userService_UserId"));
  const std::string userId = first["userService_UserId"]["v"];
  EXPECT_EQ(userId.size(), 32u);
  EXPECT_NE(first["database_string_Keys"]["v"].get<std::string>().find("userService_UserId"), std::string::npos);

  ASSERT_EQ(RunProgram(data, m_dir / "second.log"), 0);
  const std::string secondLog = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_NE(secondLog.find("Services: core app booted, game services ready"), std::string::npos);
  // Read back at the second start, the id is kept rather than made anew; no log line shows it.
  EXPECT_EQ(nlohmann::json::parse(testing_support::ReadFileText(data / "preferences.json"))["userService_UserId"]["v"], userId);
  EXPECT_EQ(secondLog.find(userId), std::string::npos);
  EXPECT_EQ(testing_support::ReadFileText(m_dir / "first.log").find(userId), std::string::npos);
}

// The first start writes a new player's save; the second loads it from the save database.
TEST_F(Host, TheSecondStartLoadsThePlayerDataTheFirstSaved) {
  const std::filesystem::path data = m_dir / "data";
  std::filesystem::create_directories(m_dir);
  ASSERT_EQ(RunProgram(data, m_dir / "first.log"), 0);
  const std::string firstLog = testing_support::ReadFileText(m_dir / "first.log");
  EXPECT_NE(firstLog.find("[MIGRATE] No binary files to migrate."), std::string::npos);
  EXPECT_NE(firstLog.find("PlayerGameDataLoadModule: a new game starts with its first player record"), std::string::npos);
  EXPECT_NE(firstLog.find("Step: SaveEssentialsLoadModule Optional: False  Result: <color=green>Success</color>"),
            std::string::npos);

  // What the first start saved: the player record's save time and emblems.
  const std::filesystem::path db = data / "files" / "av_db.db";
  ASSERT_TRUE(std::filesystem::exists(db));
  std::string savedAt, emblems;
  {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle,
                                 "SELECT json_extract(data, '$.\"61\"'), json_extract(data, '$.\"8\"') FROM storage "
                                 "WHERE file = '_playerData';",
                                 -1, &row, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    savedAt = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    emblems = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    sqlite3_finalize(row);
    sqlite3_close(handle);
  }
  EXPECT_GT(std::stoll(savedAt), 0);
  EXPECT_EQ(emblems, "95") << "the new game's wallet";

  ASSERT_EQ(RunProgram(data, m_dir / "second.log"), 0);
  const std::string secondLog = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_NE(secondLog.find("[Game] Initialized game state from local database."), std::string::npos);
  EXPECT_EQ(secondLog.find("Is this a new user?"), std::string::npos);
  EXPECT_NE(secondLog.find("PlayerGameDataLoadModule: loaded the saved player data, last saved at " + savedAt),
            std::string::npos)
      << secondLog;
  EXPECT_EQ(secondLog.find("[Error]"), std::string::npos);
}

// An older install's binary egg bank and purchase history files are converted at the first start:
// the egg bank keeps at most six eggs that are object templates of the content, and the purchase
// counts come over as they were.
TEST_F(Host, TheFirstStartMigratesTheOlderEggBankAndPurchaseHistoryFiles) {
  const std::filesystem::path data = m_dir / "data";
  std::filesystem::create_directories(data);
  const auto writeFile = [&data](const char* name, const std::string& bytes) {
    std::ofstream out(data / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  const auto text = [](const std::string& value) { return std::string(1, static_cast<char>(value.size())) + value; };
  const auto count = [](std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
  std::string eggs = count(8) + text("Dragon_Crimson_0") + text("Rock_Unknown") + text("Dreamflower_1");
  for (int i = 0; i < 5; ++i) eggs += text("Dreamflower_2");
  writeFile("EggBank.txt", eggs);
  writeFile("PurchaseHistory.txt", count(2) + text("Dreamflower_1") + count(3) + text("Chest_Red_1") + count(1));
  ASSERT_EQ(RunProgram(data, m_dir / "first.log"), 0);

  const std::filesystem::path db = data / "files" / "av_db.db";
  ASSERT_TRUE(std::filesystem::exists(db));
  const auto stored = [&db](const char* file) {
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return value;
    sqlite3_stmt* row = nullptr;
    const std::string sql = std::string("SELECT json_extract(data, '$.\"0\"') FROM storage WHERE file = '") + file + "';";
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &row, nullptr) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW &&
        sqlite3_column_text(row, 0) != nullptr)
      value = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    sqlite3_finalize(row);
    sqlite3_close(handle);
    return value;
  };
  EXPECT_EQ(nlohmann::json::parse(stored("EggBank")),
            nlohmann::json::parse(R"({"0":"Dragon_Crimson_0","1":"Dreamflower_1","2":"Dreamflower_2",)"
                                  R"("3":"Dreamflower_2","4":"Dreamflower_2"})"));
  EXPECT_EQ(nlohmann::json::parse(stored("PurchaseHistory")),
            nlohmann::json::parse(R"({"Dreamflower_1":3,"Chest_Red_1":1})"));
  const std::string firstLog = testing_support::ReadFileText(m_dir / "first.log");
  EXPECT_NE(firstLog.find("[EggBank] Tried to load more than MaxEggs from save data, count=8"), std::string::npos);
  EXPECT_NE(firstLog.find("is no object template and is dropped: Rock_Unknown"), std::string::npos);
}

// The asset steps of the load pipeline load the built-in map and the four packed core bundles, and
// the funnel the host writes shows them done.
TEST_F(Host, ReadsTheBuiltInContentThroughTheBundleService) {
  options.frames = 400;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_EQ(log.Count("asset_map_version : L_1"), 1);
  for (const char* bundle : {"shader_bundle_updated", "game_data_bundle_updated", "i2_shared_bundle_updated",
                             "particle_shared_bundle_updated"}) {
    EXPECT_EQ(log.Count(std::string("bundle=") + bundle + ", source=file, success=True, numTries=1"), 1) << bundle;
  }
  EXPECT_TRUE(log.Contains("[LOADING FUNNEL] Game module processing result...:"));
  for (const char* step : {"AssetMapLoadModule", "AssetBundleLoadModule", "AssetPreloaderModule"}) {
    EXPECT_TRUE(log.Contains(std::string("Step: ") + step + " Optional: False  Result: <color=green>Success</color>"))
        << step;
  }
  EXPECT_FALSE(log.Contains("CoreBundleFail"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Without the packed game-data bundle the core bundles do not load: the core-bundle step keeps
// trying (downloads off, then its fallbacks) and no data sheet is read, so the load never goes on.
TEST_F(Host, WithoutTheGameDataBundleTheLoadStopsAtTheCoreBundles) {
  options.frames = 1200;  // 20 s: three tries, then the first fallback
  const auto packaged = testing_support::UniqueTempPath("ashvale-packaged");
  std::filesystem::copy(options.packagedDir, packaged, std::filesystem::copy_options::recursive);
  std::filesystem::remove(packaged / "Android" / "game_data_bundle_updated");
  options.packagedDir = packaged;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(packaged);
  EXPECT_GE(log.Count("Failed to load core asset bundles"), 3);
  EXPECT_TRUE(log.Contains("Disabling downloads and starting over."));
  EXPECT_FALSE(log.Contains("Step: AssetBundleLoadModule"));
  EXPECT_FALSE(log.Contains("Tried to load asset before loading bundle"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 0);
}


// The program's own start-up path with the time endpoint on this machine: the services step asks
// for the server time and the synchronised clock takes its offset; the services send their load
// events; a system event raised once the data is loaded reaches its listener on the world map.
TEST_F(Host, TheStartUpMeasuresTheServerTimeSendsTheLoadEventsAndDeliversDeferredEvents) {
  if (ashvale::QVServices::isReady()) {
    // An earlier test of this process booted the services and loaded the data sheets, which a
    // process does once: this start runs alone in a fresh process instead.
    std::filesystem::create_directories(m_dir);
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=Host.TheStartUpMeasuresTheServerTimeSendsTheLoadEventsAndDeliversDeferred"
                                "Events > '" + (m_dir / "alone.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "alone.log");
    return;
  }
  constexpr std::int64_t kServerAhead = 100000;  // seconds the server's clock is ahead
  web_test::LoopbackServer timeServer;
  std::atomic<int> timeRequests{0};
  timeServer.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
    ++timeRequests;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    res.set_content(R"({"status":"ok","responseTimestamp":)" + std::to_string(now + kServerAhead) + "}",
                    "application/json");
  });

  // The built-in content with the time endpoint pointed at the loopback server.
  const std::filesystem::path content = host_test::CopyContent(m_dir);
  nlohmann::json settings = nlohmann::json::parse(testing_support::ReadFileText(content / "config" / "settings.json"));
  settings["timer"]["timeEndpointUrl"] = timeServer.Url("/");
  std::ofstream(content / "config" / "settings.json") << settings.dump(2);
  options.contentDir = content;
  options.dataDir = m_dir / "data";
  options.frames = 600;

  std::vector<std::string> loadEvents;
  int delivered = 0;
  std::int64_t measuredAhead = 0;
  std::int64_t syncedAhead = 0;
  std::function<void(const ashvale::SystemEventManager<ashvale::SystemEventType>::SystemEvent&)> onStars;
  onStars = [&](const ashvale::SystemEventManager<ashvale::SystemEventType>::SystemEvent&) {
    ++delivered;
    measuredAhead = static_cast<std::int64_t>(ashvale::QVServices::GetTimerService().RemoteLocalTimeDelta());
    syncedAhead = ashvale::QVDate::CurrentUnixTimeInS_Synced() - ashvale::DateTimeUtils::GetCurrentEpochSeconds();
    // Until the answer is in, ask again on a later frame (the test's own wait, in real time).
    if (measuredAhead < kServerAhead - 5 && delivered < 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ashvale::Game::Instance()->SystemEventManager().RaiseEvent(ashvale::SystemEventType::TotalStarsChanged);
    }
  };
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  sentAnalytics.onEvent = [&](const ashvale::AnalyticsEvent& e) {
    if (e.name != "load" && e.name != "load_v3") return;
    loadEvents.push_back(std::string(e.name == "load" ? "v1 " : "v3 ") + e.data.at("type"));
    if (e.name == "load" && e.data.at("type") == "game_data_load_finish") {
      auto& bus = ashvale::Game::Instance()->SystemEventManager();
      bus.Subscribe(ashvale::SystemEventType::TotalStarsChanged, onStars);
      bus.RaiseEvent(ashvale::SystemEventType::TotalStarsChanged);
    }
  };

  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  sentAnalytics.onEvent = nullptr;

  EXPECT_GE(timeRequests.load(), 1) << "the services step asks for the server time";
  EXPECT_GE(delivered, 1) << "the deferred event reached its listener";
  // The device clock is the engine's, stepped 1/60 s a frame: it runs up to 10 s ahead of real time.
  EXPECT_NEAR(static_cast<double>(measuredAhead), kServerAhead - 5, 7.0) << "the offset was measured";
  EXPECT_EQ(syncedAhead, measuredAhead) << "the synchronised clock adds it";
  for (const char* expected : {"v1 core_services_init", "v3 core_services_init", "v1 additional_services_init",
                               "v3 additional_services_init", "v1 game_services_init", "v3 game_services_init"}) {
    EXPECT_NE(std::find(loadEvents.begin(), loadEvents.end(), expected), loadEvents.end()) << expected;
  }
  // The core services' events come first, before the game services' and the data load's.
  ASSERT_GE(loadEvents.size(), 2u);
  EXPECT_EQ(loadEvents[0], "v1 core_services_init");
  std::vector<std::string> analytics;
  for (const auto& event : sentAnalytics.Events()) analytics.push_back(event.name);
  for (const char* expected : {"crashlytics_timeout", "link_id", "login_device_info"}) {
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), expected), analytics.end()) << expected;
  }
  EXPECT_TRUE(log.Contains("*World Map Load Complete.*"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// When the cached app settings ask for it, the start-up reports the size of the stored preferences:
// counts and the longest keys, never a value.
TEST_F(Host, TheStartUpReportsTheStoredPreferencesWhenTheSettingsAskForIt) {
  {
    std::filesystem::create_directories(m_dir);
    platform::Preferences stored(m_dir / "preferences.json");
    stored.SetString(ashvale::AshvaleAppConfig::SettingsCacheDbKey, R"({"ReportPlayerPrefsEntries":true})");
    stored.SetString("ProgressionDupe_Case_Level_7", "a-value-that-stays-on-the-device");
    ASSERT_TRUE(stored.Save());
  }
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  // Past the 3 s the first scene waits for the crash reporter, to the services step.
  options.frames = 400;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::vector<ashvale::AnalyticsEvent> reports;
  for (auto& event : sentAnalytics.Events())
    if (event.name == "player_prefs") reports.push_back(std::move(event));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].data.at("dupe_entries"), "1");
  EXPECT_GE(std::stoi(reports[0].data.at("other_entries")), 1) << "the settings cache at least";
  EXPECT_NE(reports[0].data.at("longest_entries").find("ProgressionDupe_Case_Level_7|32"), std::string::npos);
  for (const auto& [field, value] : reports[0].data) EXPECT_EQ(value.value_or("").find("a-value"), std::string::npos) << field;
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The developer option runs the sync-object self-test from the executable and prints its lines.
TEST_F(Host, SelfTestOptionPrintsItsLinesAndPasses) {
  const std::filesystem::path out = m_dir / "self-test.txt";
  std::filesystem::create_directories(m_dir);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --self-test > '" + out.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string printed = testing_support::ReadFileText(out);
  for (const char* line : {" ===== START TEST: MiniJson Encoding =====",
                           "decode int: PASSED!",
                           "decode float: PASSED!",
                           "decode string: PASSED!",
                           "decode unicode: PASSED!",
                           "decode nested int: PASSED!",
                           "re-encode json: PASSED!",
                           " ===== END TEST: MiniJson Encoding =====",
                           "multi-hash: PASSED!",
                           "single-hash: PASSED!",
                           "int: PASSED!",
                           "float: PASSED!",
                           "bool: PASSED!",
                           "missing value: PASSED!",
                           "nested int: PASSED!",
                           "nested float: PASSED!",
                           "nested bool: PASSED!",
                           "json encoding: PASSED!",
                           "decoded int: PASSED!",
                           "decoded float: PASSED!",
                           "decoded bool: PASSED!",
                           "invalid value: PASSED!  Exception caught: ",
                           " ===== END TEST: QVSyncData ====="}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(printed.find("FAILED!"), std::string::npos) << printed;
}

// The audio step of the data load sets the sound and music switches from the saved settings.
TEST_F(Host, TheDataLoadSetsTheSoundAndMusicSwitchesFromTheSettings) {
  ashvale::AudioManager::IsSoundOn = true;
  ashvale::MusicManager::IsMusicOn = true;
  int reads = 0;
  ashvale::AudioManagerLoadModule::SetSettingsSource([&reads] {
    ++reads;
    ashvale::SaveData_Settings settings;
    settings.m_soundOn = false;
    settings.m_musicOn = false;
    return std::optional<ashvale::SaveData_Settings>(settings);
  });
  options.frames = 400;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ashvale::AudioManagerLoadModule::SetSettingsSource(nullptr);
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(ashvale::AudioManager::IsSoundOn);
  EXPECT_FALSE(ashvale::MusicManager::IsMusicOn);
  // The music now asks the game where the player is.
  EXPECT_EQ(ashvale::MusicManager::CurrentPlace().gameState, static_cast<std::int32_t>(ashvale::Game::GameState()));
  EXPECT_FALSE(ashvale::MusicManager::CurrentPlace().level.has_value());
  ashvale::AudioManager::IsSoundOn = true;
  ashvale::MusicManager::IsMusicOn = true;
  ashvale::MusicManager::SetPlaceQuery(nullptr);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The audio step puts the sound and music managers on the game root: entering the camp starts the
// camp's track (Home, 4) through them, and the managers survive the scene change into the level.
TEST_F(Host, EnteringTheCampStartsItsMusic) {
  options.frames = 500;
  options.level = "Level_Home";
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(log.Contains("Level Level_Home: state Playing"));
  EXPECT_TRUE(log.Contains("Music: track 4 for the level"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The dragon-definition step of the start-up's data load reads the content's dragon sheet from its
// bundle: the kinds are dragons in the common definition dictionary, and the step reports success.
TEST_F(Host, TheDataLoadReadsTheDragonSheet) {
  options.frames = 400;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(log.Contains(
      "Step: DragonDefinitionScriptLoadModule Optional: False  Result: <color=green>Success</color>"));
  EXPECT_FALSE(log.Contains("the dragon definitions (creatures) is not in this build"));
  const auto& definition = ashvale::MatchObjectDefinition::Definitions["Dragon_Verdant_3"];
  ASSERT_NE(definition, nullptr);
  const ashvale::MonsterDefinition* dragon = definition->AsMonsterDef();
  ASSERT_NE(dragon, nullptr);
  EXPECT_EQ(dragon->MonsterType, ashvale::MonsterTypeID::Builder);
  EXPECT_FALSE(dragon->RequiresCellPlacement);
  EXPECT_EQ(log.Count("Game: loading the world map"), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(Host, EnteringAnAwayLevelGoesThroughItsBundlesAndTheUiTransitionToPlay) {
  options.frames = 500;
  options.level = "Level_Grasslands_1";
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(log.Contains("Level Level_Grasslands_1: built fresh from its map"));
  EXPECT_TRUE(log.Contains("Level Level_Grasslands_1: state Playing"));
  EXPECT_EQ(ashvale::UIPanelManager::ActiveState(), ashvale::UIPanelManager::State::InNormalLevel);
  EXPECT_FALSE(ashvale::UIPanelManager::IsTransitionRunning());
}

// The game root installs the atlas allocator and the board's icons for template pictures, and the
// start-up registers the snapshot camera: in the running camp a board object's picture is made.
TEST_F(Host, InTheRunningCampTemplatePicturesAreMadeAndAtlasRequestsAreAnswered) {
  bool atlasHandler = false;
  ashvale::SpritePtr picture;
  bool asked = false;
  const int listener = platform::EngineLog::AddMessageListener(
      [&](const std::string& text, const std::string&, platform::LogType) {
        if (asked || text.find("Level Level_Home: state Playing") == std::string::npos) return;
        asked = true;
        platform::Engine* engine = platform::Engine::Current();
        atlasHandler = engine && engine->spriteAtlases().HasAtlasRequestedHandler();
        picture = ashvale::PrefabDB::GetSpriteFromPrefab("Temporary_Object_1x1", 128, 64);
      });
  options.frames = 500;
  options.level = "Level_Home";
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  platform::EngineLog::RemoveMessageListener(listener);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(atlasHandler);
  ASSERT_TRUE(picture);
  ASSERT_TRUE(picture->texture());
  EXPECT_EQ(picture->texture()->width(), 128);
  EXPECT_EQ(picture->texture()->height(), 64);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The host's data load fills both loot systems and connects them to the game: the chance tables and
// loot lists from their sheets, the weighted tables from their asset, with the weighted tables'
// statistics going to the analytics helper and level loot asking the game for the current level.
TEST_F(Host, TheDataLoadFillsTheLootTablesAndConnectsThemToTheGame) {
  options.frames = 400;
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(ashvale::LootTable::LootTables.contains("Loot_Chest_Red_1"));
  EXPECT_GT(ashvale::LootListDefinition::Definitions.Count(), 0);
  EXPECT_TRUE(static_cast<bool>(ashvale::LootTable::Services().currentLevelLoot));
  ashvale::WeightedLootTableManager& weighted = ashvale::WeightedLootTableManager::Instance();
  ASSERT_TRUE(weighted.IsWeightedLootTablesReady());
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  const auto& won = weighted.GetLoot("Sample", 2, "HostTest", true, nullptr, {});
  EXPECT_EQ(won.size(), 2u);
  const std::vector<ashvale::AnalyticsEvent> events = sentAnalytics.Events();
  const auto usage = std::find_if(events.begin(), events.end(),
                                  [](const ashvale::AnalyticsEvent& event) { return event.name == "loot_table_usage"; });
  ASSERT_NE(usage, events.end());
  EXPECT_EQ(usage->data.at("type"), "HostTest");
  EXPECT_EQ(usage->data.at("level"), "") << "outside a level";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(Host, AChallengeLevelAskedAtStartStartsItsCountdownOnceItsHudIsThere) {
  options.frames = 500;
  options.level = "Level_Challenge_1";
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(log.Contains("Level Level_Challenge_1: state Playing"));
  EXPECT_EQ(ashvale::UIPanelManager::ActiveState(), ashvale::UIPanelManager::State::InChallengeLevel);
  // The first challenge's four minutes, a quarter more under the config's variant.
  EXPECT_EQ(log.Count("Challenge: 300.0 s left of 300.0 s"), 1);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

// The start-up's data load reads the watch-to-earn and renewable-currency sheets from the game-data
// bundle, and the running game refills mission energy over frame time: a new player starts full
// (10), three are spent once the game has loaded, and one comes back every 600 s of frames.
TEST_F(Host, TheRewardSheetsLoadAndMissionEnergyRefillsOverFrameTime) {
  using ashvale::CurrencyID;
  using ashvale::Currencies;
  options.dt = 1.0;
  options.frames = 2400;
  int spentAt = -1;
  std::vector<std::pair<int, Currencies::Amount>> seen;
  options.beforeFrame = [&](int frame) {
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded()) return;
    if (spentAt < 0) {
      ASSERT_EQ(Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy), 10);
      ASSERT_TRUE(Currencies::Charge(CurrencyID::DragonMission_Energy, 3).charged);
      spentAt = frame;
    }
    if ((frame - spentAt) % 100 == 0)
      seen.emplace_back(frame - spentAt, Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy));
    if (frame - spentAt == 300) {
      EXPECT_TRUE(game->Renewables().IsRenewableCurrency(CurrencyID::DragonMission_Energy));
      EXPECT_EQ(Currencies::GetCurrencyCapWithoutBoost(CurrencyID::DragonMission_Energy), 10);
      EXPECT_NE(game->W2E().GetFeatureState(ashvale::W2EFeature::RefillRenewableCurrency), nullptr);
      EXPECT_EQ(game->W2E().RateConfigs().size(), 3u);
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_GE(spentAt, 0);
  EXPECT_FALSE(log.Contains("Failed to load W2E"));
  EXPECT_FALSE(log.Contains("watch-to-earn (economy) is not in this build"));
  EXPECT_FALSE(log.Contains("the renewable currencies (economy) is not in this build"));
  // Amounts every 100 frames after the spend: 7 until the first 600 s have passed, then one more
  // every 600 s up to the soft cap.
  ASSERT_GE(seen.size(), 20u);
  EXPECT_EQ(seen[1].second, 7);
  EXPECT_EQ(seen[5].second, 7);
  EXPECT_EQ(seen[7].second, 8);
  EXPECT_EQ(seen[13].second, 9);
  EXPECT_EQ(seen[19].second, 10);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // Each grant saved the player file through the managers' parts of the player record: the renewable
  // record (player key 70) with mission energy (11) at 10.
  const std::filesystem::path db = m_dir / "files" / "av_db.db";
  ASSERT_TRUE(std::filesystem::exists(db));
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(handle,
                               "SELECT json_extract(data, '$.\"70\".\"0\".\"0\".\"0\"'), "
                               "json_extract(data, '$.\"70\".\"0\".\"0\".\"1\"'), json_extract(data, '$.\"65\"') FROM storage "
                               "WHERE file = '_playerData';",
                               -1, &row, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(row, 0), 11);
  EXPECT_EQ(sqlite3_column_int(row, 1), 10);
  // The watch-to-earn part is written by its manager too: zeroed counters of every configured place.
  ASSERT_NE(sqlite3_column_text(row, 2), nullptr);
  const std::string w2e = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
  EXPECT_NE(w2e.find("\"4\":{\"0\":\"0\",\"1\":\"0\",\"2\":0}"), std::string::npos) << w2e;
  sqlite3_finalize(row);
  sqlite3_close(handle);
}
