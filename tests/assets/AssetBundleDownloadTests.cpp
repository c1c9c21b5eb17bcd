/*
 * Drives asset map and bundle loading against a content server on this machine, stepping the app
 * until a flag or callback reports the end. Each AppRun is one start of the app; runs that share a
 * data directory find what earlier ones cached. The server's hit counts tell a download from a
 * cache read, and the version text shows where the map came from: R_ downloaded, C_ cached, O_
 * override, L_ built in. The last test reads plain files directly, without server or app.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AssetTestContent.h"
#include "assets/AssetBundle.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleWebRequest.h"
#include "support/LogCapture.h"
#include "support/OversizedAnswers.h"

namespace ashvale {
namespace {

using assets_test::AppRun;
using assets_test::ContentServer;
using assets_test::LoadResult;
using assets_test::MakeBundle;
using assets_test::MapJson;
using testing_support::LogCapture;

// Unit of the growing wait between tries. Taking it from the downloader keeps the expected total
// in step with it.
constexpr double kStep = AssetBundleDownloader::kRetryStepSeconds;

class AssetBundleDownloadTest : public ::testing::Test {
 protected:
  // The AppRun objects are locals of the test bodies, so they are gone before the directory is
  // removed.
  ~AssetBundleDownloadTest() override { std::filesystem::remove_all(m_dataDir); }

  const std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-assets");
  // Members are initialised in the order they are declared, so both bundles must stay above
  // m_builtInMap, which is made from them.
  const assets_test::TestBundle m_shared = MakeBundle("shared_b", {{"Tiles", "tile text"}});
  const assets_test::TestBundle m_levels =
      MakeBundle("levels_b", {{"Level_A", "<map>a</map>"}, {"Level_B", "<map>b</map>"}}, {"shared_b"});
  // The built-in map is older than the published one and lists the same bundles.
  const std::string m_builtInMap = MapJson(1, {m_shared, m_levels});
};

// Loads the map and the levels bundle (with its dependency) in one run of the app.
void LoadLevels(AppRun& run, LoadResult& result) {
  // The map has to be loaded before bundles are requested by name. A failed ASSERT returns only
  // from this helper, not from the calling test, so callers check the result again.
  AssetMap::Load();
  ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
  run.service().LoadAssetBundlesAsync({"levels_b"}, nullptr, result.Callback(), BundlePriority::High);
  ASSERT_TRUE(run.StepUntil([&] { return result.calls > 0; }));
}

TEST_F(AssetBundleDownloadTest, ColdStartDownloadsWarmStartUsesTheCacheAndADamagedCacheFileIsFetchedAgain) {
  ContentServer server;
  server.Publish(7, {m_shared, m_levels});
  // The three blocks below share one server and one data directory and must run in this order: the
  // first fills the cache, the second reads it, the third damages it. Hit counts add up across
  // them.
  const std::filesystem::path cachedLevels = m_dataDir / "AssetBundles" / "levels_b" / "1.bundle";
  {
    SCOPED_TRACE("cold start");
    AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
    LoadResult result;
    LoadLevels(run, result);
    EXPECT_EQ(AssetMap::VersionText(), "R_7");
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.error.has_value());
    // Only levels_b was requested; shared_b is there because it is a dependency, and it is held by
    // one reference.
    ASSERT_TRUE(result.bundles.at("levels_b") && result.bundles.at("shared_b"));
    EXPECT_EQ(run.service().ReferenceCount("shared_b"), 1);
    EXPECT_EQ(server.Hits("Android/7/levels_b"), 1);
    EXPECT_EQ(server.Hits("Android/7/assetmap_a.json"), 1);
    const auto asset = run.service().GetAsset("Level_B", BundleAssetType::Text);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->data, "<map>b</map>");
    EXPECT_TRUE(std::filesystem::is_regular_file(cachedLevels));
    // The dependency comes first.
    const auto order = server.Order();
    // Only the last two requests are compared, because the map's own requests come before them.
    EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()),
              (std::vector<std::string>{"Android/7/shared_b", "Android/7/levels_b"}));
  }
  {
    SCOPED_TRACE("warm start");
    AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
    LoadResult result;
    LoadLevels(run, result);
    // The pointer still names version 7, which the cached copy holds: no map and no bundle download.
    EXPECT_EQ(AssetMap::VersionText(), "C_7");
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(server.Hits("Android/7/assetmap_a.json"), 1);
    EXPECT_EQ(server.Hits("Android/7/levels_b"), 1);
    EXPECT_EQ(server.Hits("Android/7/shared_b"), 1);
    ASSERT_NE(run.service().GetAsset("Level_A", BundleAssetType::Text), nullptr);
  }
  {
    SCOPED_TRACE("damaged cache file");
    {
      // Truncating drops the old content but keeps the file name, so the next start still finds a
      // cached copy and has to notice that it is bad.
      std::ofstream damage(cachedLevels, std::ios::binary | std::ios::trunc);
      damage << "AVBUNDLE not really";
    }
    LogCapture log;
    AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
    LoadResult result;
    LoadLevels(run, result);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.error.has_value());
    // The count goes from 1 to 2 for the damaged bundle only; shared_b is still served from its
    // intact cache file.
    EXPECT_EQ(server.Hits("Android/7/levels_b"), 2);
    EXPECT_EQ(server.Hits("Android/7/shared_b"), 1);
    EXPECT_TRUE(log.Contains("Cached asset bundle levels_b is damaged"));
    const auto asset = run.service().GetAsset("Level_A", BundleAssetType::Text);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->data, "<map>a</map>");
    // The second download must also have replaced the damaged file, or the next start would fetch
    // it once more.
    EXPECT_EQ(AssetBundleCache::Read("levels_b", 1, m_levels.entry.crc).outcome, AssetBundleCache::ReadOutcome::Loaded);
  }
}

TEST_F(AssetBundleDownloadTest, ARefusingServerEndsInTheFailurePathOnceAfterTheGrowingWaits) {
  // Nothing listens on this port, so connections are refused and no try has to wait for a timeout.
  const int port = web_test::ClosedLoopbackPort();
  LogCapture log;
  AppRun run(m_dataDir, "http://127.0.0.1:" + std::to_string(port), m_builtInMap);
  AssetMap::Load();
  ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
  EXPECT_EQ(AssetMap::VersionText(), "L_1");
  // Each of the three version tries is logged, but the failure as a whole is reported once. With
  // no remote version and an empty cache, the built-in map 1 is chosen.
  EXPECT_EQ(log.Count("Failed to fetch assetmap version: "), 3);
  EXPECT_EQ(log.Count("AssetMapFail : Failed to fetch assetmap version"), 1);
  EXPECT_TRUE(log.Contains("Choose local assetmap over remote: remote=-1, cached=, local=1"));

  LoadResult result;
  // Measured on the engine's clock, the one that the steps advance.
  const double start = run.engine().clock().time();
  run.service().LoadAssetBundlesAsync({"shared_b"}, nullptr, result.Callback(), BundlePriority::High);
  ASSERT_TRUE(run.StepUntil([&] { return result.calls > 0; }, 0.01, 20000));
  const double waited = run.engine().clock().time() - start;
  EXPECT_EQ(result.error, std::optional<std::string>(AssetBundleDownloaderFactory::kFailedText));
  EXPECT_EQ(result.bundles.count("shared_b"), 0u);
  // Ten tries, waiting 1..9 x 0.3141 s between them.
  EXPECT_GE(waited, 45 * kStep);
  // 45 is the sum 1 + 2 + ... + 9, so the waits come to about 14.13 s. The extra second leaves
  // room for the tries themselves and for steps that overshoot a wait.
  EXPECT_LT(waited, 45 * kStep + 1.0);
  EXPECT_EQ(log.Count("bundle=shared_b, source=remote, success=False, numTries=10"), 1);
  // The condition is never true, so the app keeps running for all the steps and a second callback
  // would have time to arrive.
  run.StepUntil([] { return false; }, 0.1, 50);
  EXPECT_EQ(result.calls, 1);
}

TEST_F(AssetBundleDownloadTest, AStallingServerTimesOutIntoTheFailurePathOnce) {
  ContentServer server;
  server.Publish(7, {m_shared, m_levels});
  // The server takes requests but leaves them unanswered, so only a timeout can end a try.
  server.StallEverything();
  LogCapture log;
  AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
  // Short limits keep the test quick. They are set before the map is loaded so that the version
  // requests use them too.
  AssetBundleUtility::SetTimeouts({0.5, 0.5, 0.5});
  AssetMap::Load();
  ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }, 0.1));
  EXPECT_EQ(AssetMap::VersionText(), "L_1");
  EXPECT_EQ(log.Count("Failed to fetch assetmap version: Request timeout"), 3);

  LoadResult result;
  run.service().LoadAssetBundlesAsync({"shared_b"}, nullptr, result.Callback(), BundlePriority::High);
  ASSERT_TRUE(run.StepUntil([&] { return result.calls > 0; }, 0.1, 5000));
  EXPECT_EQ(result.error, std::optional<std::string>(AssetBundleDownloaderFactory::kFailedText));
  // The path holds version 1, not the published 7, because the map fell back to the built-in one.
  // Unlike a refused connection, each of the ten tries reaches the server and is counted.
  EXPECT_EQ(server.Hits("Android/1/shared_b"), 10);
  run.StepUntil([] { return false; }, 0.1, 20);
  EXPECT_EQ(result.calls, 1);
}

TEST_F(AssetBundleDownloadTest, WithDownloadsOffAnUncachedBundleFailsAtOnceWithoutARequest) {
  ContentServer server;
  AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
  // Must come before the map is loaded: the next check expects a map without a single step of the
  // app.
  AssetBundleUtility::ForceDisableDownloads(true);
  AssetMap::Load();  // chosen locally at once
  ASSERT_TRUE(AssetMap::IsLoaded());
  LoadResult result;
  run.service().LoadAssetBundlesAsync({"shared_b"}, nullptr, result.Callback(), BundlePriority::High);
  ASSERT_TRUE(run.StepUntil([&] { return result.calls > 0; }, 0.05, 50));
  EXPECT_EQ(result.error, std::optional<std::string>(AssetBundleDownloaderFactory::kFailedText));
  // Counts requests of every kind, so the map choice may not have contacted the server either.
  EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(AssetBundleDownloadTest, AnOverrideThatIsNotADecimalIsIgnoredAndADecimalOneIsDownloaded) {
  ContentServer server;
  server.Publish(3, {m_shared});
  server.Publish(7, {m_shared});  // the pointer names 7
  // pointerHits tells how often the version pointer is asked for: once when the override is
  // ignored, not at all when the override names the version itself.
  struct Case {
    const char* override;
    const char* expected;
    int pointerHits;
  };
  for (const Case& c : {Case{"12abc", "R_7", 1}, Case{"3", "O_3", 0}}) {
    SCOPED_TRACE(c.override);
    // Clears what the previous case cached, so that map version 7 from the first case cannot
    // influence the second.
    std::filesystem::remove_all(m_dataDir);
    LogCapture log;
    AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
    (void)Context::GetInstance().PutData(AssetBundleUtility::kContext, "assetVersionOverride", std::string(c.override),
                                         IfExists::Update);
    // Both cases use the same server and its counts keep growing, so only the difference belongs
    // to this case.
    const int before = server.Hits("Android/version/1.0.0");
    AssetMap::Load();
    ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
    EXPECT_EQ(AssetMap::VersionText(), c.expected);
    EXPECT_EQ(server.Hits("Android/version/1.0.0") - before, c.pointerHits);
    // The message is expected exactly when the pointer was used, that is for "12abc" and not for
    // "3".
    EXPECT_EQ(log.Contains("Ignoring the asset version override"), c.pointerHits == 1);
  }
}

TEST_F(AssetBundleDownloadTest, ADownloadedMapWithAnUnsafeBundleNameIsRefusedBeforeAnyBundleRequest) {
  ContentServer server;
  server.Put("Android/version/1.0.0", "9");
  // A copy of a valid bundle in which only the name is changed, so the name is the sole reason to
  // refuse the map.
  auto evil = m_shared;
  evil.entry.name = "../../escape";
  server.Put("Android/9/assetmap_a.json", MapJson(9, {evil}));
  LogCapture log;
  AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
  AssetMap::Load();
  ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
  EXPECT_EQ(AssetMap::VersionText(), "L_1");
  EXPECT_TRUE(log.Contains("unsafe bundle name"));
  EXPECT_TRUE(log.Contains("AssetMapException : Failed to download remote assetmap"));
  // The refused map must not be kept in the preferences, where a later start could pick it up. The
  // built-in map is used instead.
  EXPECT_EQ(run.engine().preferences().GetString("AV_ASSETMAP_JSON_a"), "");
  for (const auto& path : server.Order()) EXPECT_EQ(path.find(".."), std::string::npos) << path;
}

// A bundle download is capped at the size its map entry gives (or the fallback cap when the entry
// gives none), counted as inflated: a longer one fails every try, is logged as refused and leaves no
// cached file; the bundle itself still loads and is cached.
TEST_F(AssetBundleDownloadTest, ADownloadPastTheBundlesMapSizeIsRefusedAndNothingIsCached) {
  const std::filesystem::path cached = m_dataDir / "AssetBundles" / "shared_b" / "1.bundle";
  for (const bool mapGivesSize : {true, false}) {
    assets_test::TestBundle published = m_shared;
    // A size of 0 stands for a map entry without a size, which selects the fallback cap.
    if (!mapGivesSize) published.entry.bytes = 0;
    const std::uint64_t cap = AssetBundleWebRequest::MaxDownloadBytes(published.entry.bytes);
    EXPECT_EQ(cap, mapGivesSize ? m_shared.bytes.size() : AssetBundleWebRequest::kFallbackMaxBytes);
    for (const auto& c : testing_support::CappedAnswerCases(m_shared.bytes, "")) {
      // For an encoded answer the body holds the compressed bytes, so its length says nothing
      // about the cap; the known inflated size is compared instead.
      const std::size_t inflated = c.contentEncoding.empty() ? c.body.size() : testing_support::kBombInflatedBytes;
      const bool refusedForSize = inflated > cap;
      SCOPED_TRACE(std::string(c.name) + (mapGivesSize ? ", the map gives the size" : ", the map gives no size"));
      // An accepted case leaves a cached bundle behind, which would spare the next case its
      // download.
      std::filesystem::remove_all(m_dataDir);
      ContentServer server;
      server.Publish(7, {published, m_levels});
      // Replaces the bundle that Publish has just put there, so it must come second. The map entry
      // keeps the size given above.
      server.Put("Android/7/shared_b", c.body, c.contentEncoding);
      LogCapture log;
      AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
      run.SetInFlightWait(std::chrono::seconds(30));  // no request here is meant to time out
      AssetMap::Load();
      ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
      ASSERT_EQ(AssetMap::VersionText(), "R_7");
      LoadResult result;
      run.service().LoadAssetBundlesAsync({"shared_b"}, nullptr, result.Callback(), BundlePriority::High);
      ASSERT_TRUE(run.StepUntil([&] { return result.calls > 0; }, 0.05, 20000));
      EXPECT_EQ(result.error.has_value(), !c.accepted);
      // The count is checked first because at() throws when the bundle is absent.
      EXPECT_EQ(result.bundles.count("shared_b") == 1 && result.bundles.at("shared_b") != nullptr, c.accepted);
      EXPECT_EQ(std::filesystem::exists(cached), c.accepted);
      // One line for each of the ten tries. An answer that fails for another reason than its size
      // must not log this text.
      EXPECT_EQ(log.Count("Asset bundle shared_b was refused: its download passed the " + std::to_string(cap) +
                          " bytes its asset map entry allows"),
                refusedForSize ? 10 : 0);
      if (!c.accepted) EXPECT_EQ(server.Hits("Android/7/shared_b"), 10) << "every try fails";
    }
  }
}

TEST_F(AssetBundleDownloadTest, ProgressOfARequestRisesToOneAndBundlesOfZeroBytesReportOne) {
  ContentServer server;
  // A bundle without assets whose map entry also gives 0 bytes, so its progress cannot be worked
  // out as a share of the total.
  auto empty = MakeBundle("empty_b", {});
  empty.entry.bytes = 0;
  server.Publish(7, {m_shared, m_levels, empty});
  AppRun run(m_dataDir, server.Endpoint(), m_builtInMap);
  AssetMap::Load();
  ASSERT_TRUE(run.StepUntil([] { return AssetMap::IsLoaded(); }));
  for (const std::string& name : {std::string("levels_b"), std::string("empty_b")}) {
    SCOPED_TRACE(name);
    std::vector<float> progress;
    LoadResult result;
    run.service().LoadAssetBundlesAsync(
        {name}, [&](const AssetBundleProgressEventData& data) { progress.push_back(data.progress); },
        result.Callback(), BundlePriority::High);
    ASSERT_TRUE(run.StepUntil([&] { return result.calls > 0; }));
    EXPECT_FALSE(result.error.has_value());
    // Calling back() on an empty vector is undefined, so the test stops here if no progress was
    // reported.
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Progress may stand still but not fall; the small tolerance absorbs float rounding.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1], progress[i] + 1e-6f);
  }
  // Zero of zero bytes counts as complete.
  EXPECT_FLOAT_EQ(ProgressFraction(0, 0), 1.0f);
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// A file is read whole whatever its size, also when it holds more than the size it reports (as
// the kernel's own files do), and a missing file is named in the error.
TEST(ReadWholeFileTest, ReadsEverySizeWholeAndNamesAMissingFile) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-read-whole");
  std::filesystem::create_directories(dir);
  // Covers an empty file, a single byte, exactly 65536 bytes, and 196615 bytes, which is three
  // times that plus a remainder of 7.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{3 * 65536 + 7}}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> written(size);
    // Keeps the low byte of i * 31 + 7: i = 8 gives 255, and i = 9 gives 286, stored as 30.
    // Neighbouring bytes differ, so a lost or shifted byte shows up in the comparison.
    for (std::size_t i = 0; i < size; ++i) written[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const std::filesystem::path file = dir / ("file_" + std::to_string(size));
    // The temporary stream is closed at the end of the statement, so all bytes are written before
    // the file is read back.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(written.data()),
                                                static_cast<std::streamsize>(size));
    std::vector<std::uint8_t> read{1, 2, 3};  // replaced, not appended to
    std::string error;
    ASSERT_TRUE(ReadWholeFile(file, read, error)) << error;
    EXPECT_EQ(read, written);
  }

  // The kernel reports size 0 for this file although it holds the command line, so a reader that
  // trusts the reported size would return nothing.
  const std::filesystem::path reportsNoSize = "/proc/self/cmdline";
  std::ifstream in(reportsNoSize, std::ios::binary);
  // Reads up to the end of the stream without asking for a size, which makes it a fair reference.
  const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An empty reference would let a reader that returns nothing pass.
  ASSERT_FALSE(expected.empty());
  std::vector<std::uint8_t> read;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(reportsNoSize, read, error)) << error;
  EXPECT_EQ(read, expected);

  EXPECT_FALSE(ReadWholeFile(dir / "missing_bundle", read, error));
  // The message holds the file name alone, without its directory.
  EXPECT_EQ(error, "cannot open missing_bundle");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ashvale
