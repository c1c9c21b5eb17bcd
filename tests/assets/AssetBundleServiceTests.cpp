/*
 * Drives the bundle service and a download queue against a loopback content server, with game time
 * stepped by hand. The fixture publishes four bundles, starts an app run with the matching
 * built-in map and waits until that map is loaded, since requests look their names up in it. Tests
 * then issue requests, step frames until the callback has fired, and read reference counts, the
 * server's request order or the log. The last test needs none of this and checks bundle names and
 * download URLs directly.
 */
#include <gtest/gtest.h>

#include "AssetTestContent.h"
#include "assets/AssetBundle.h"
#include "assets/AssetBundleNames.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using assets_test::AppRun;
using assets_test::ContentServer;
using assets_test::LoadResult;
using assets_test::MakeBundle;
using assets_test::MapJson;
using testing_support::LogCapture;

// A and B both depend on C; the built-in map is the published one, so nothing but bundles is fetched.
class AssetBundleServiceTest : public ::testing::Test {
 protected:
  // Files are published before Load asks for the version. The answer is 1, the built-in map's own
  // version, so the map file itself is not requested.
  AssetBundleServiceTest() {
    m_server.Publish(1, m_bundles);
    m_run = std::make_unique<AppRun>(m_dataDir, m_server.Endpoint(), MapJson(1, m_bundles));
    // No test here times a request out; a loaded machine answers the loopback server late, so a
    // frame waits for an answer in flight before game time moves on towards the time-out.
    AssetBundleUtility::SetTimeouts({30.0, 30.0, 30.0});
    // With the default wait of 5 ms, 600 frames of 0.05 s would use up the 30 seconds of game time
    // in about 3 real seconds. At 2000 ms a frame, the same stretch lasts up to 20 minutes.
    m_run->SetInFlightWait(std::chrono::milliseconds(2000));
    AssetMap::Load();
    EXPECT_TRUE(m_run->StepUntil([] { return AssetMap::IsLoaded(); }));
  }
  ~AssetBundleServiceTest() override {
    // The run's engine works on the data folder, so it goes first. Left to the member destructors,
    // it would still be alive while the folder is removed.
    m_run.reset();
    std::filesystem::remove_all(m_dataDir);
  }

  AssetBundleService& service() { return m_run->service(); }
  // Pass a fresh result: the wait ends as soon as calls is above 0, so a used one would end it at
  // once. A failed ASSERT here leaves only this helper, and the test body goes on.
  void Load(const std::vector<std::string>& names, LoadResult& result) {
    service().LoadAssetBundlesAsync(names, nullptr, result.Callback(), BundlePriority::Medium);
    ASSERT_TRUE(m_run->StepUntil([&] { return result.calls > 0; }));
  }

  const std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-assets");
  // The order is kept in the map and decides who supplies "shared": A stands before B. D names a
  // dependency that no entry describes.
  const std::vector<assets_test::TestBundle> m_bundles = {
      MakeBundle("C", {{"c_asset", "c"}}), MakeBundle("A", {{"a_asset", "a"}, {"shared", "from A"}}, {"C"}),
      MakeBundle("B", {{"b_asset", "b"}, {"shared", "from B"}}, {"C"}),
      MakeBundle("D", {{"d_asset", "d"}}, {"NotInTheMap"})};
  ContentServer m_server;
  std::unique_ptr<AppRun> m_run;
};

TEST_F(AssetBundleServiceTest, DependenciesLoadFirstAndEveryMentionCounts) {
  LoadResult result;
  Load({"A", "B"}, result);
  EXPECT_FALSE(result.error.has_value());
  // C is not asked for by name, yet it comes before both bundles that need it, and it is
  // downloaded once although two bundles mention it.
  EXPECT_EQ(m_server.Order(), (std::vector<std::string>{"Android/version/1.0.0", "Android/1/C", "Android/1/A",
                                                        "Android/1/B"}));
  // One count comes from A and one from B. A and B have just the count of the request itself.
  EXPECT_EQ(service().ReferenceCount("C"), 2);
  EXPECT_EQ(service().ReferenceCount("A"), 1);
  EXPECT_EQ(service().ReferenceCount("B"), 1);
  // An asset two bundles list comes from the first one in the map.
  EXPECT_EQ(service().GetAsset("shared", BundleAssetType::Text)->data, "from A");

  // Releasing A unloads it and lowers C; releasing B unloads both.
  service().ReleaseAssetBundle("A", UnloadAssets::No);
  EXPECT_FALSE(service().IsAssetBundleLoaded("A"));
  EXPECT_EQ(service().ReferenceCount("C"), 1);
  service().ReleaseAssetBundle("B", UnloadAssets::Yes);
  EXPECT_FALSE(service().IsAssetBundleLoaded("C"));
  EXPECT_EQ(service().LoadedBundleCount(), 0u);
  service().ReleaseAssetBundle("B", UnloadAssets::Yes);  // no count: nothing happens
  // The count stays at 0 and does not go to -1, so a surplus release cannot swallow a later load.
  EXPECT_EQ(service().ReferenceCount("B"), 0);
}

TEST_F(AssetBundleServiceTest, LoadedAndUnknownRequestsCallBackAtOnce) {
  LoadResult first;
  Load({"A"}, first);
  const int hits = m_server.TotalHits();
  struct Case {
    std::vector<std::string> names;
    std::size_t bundles;
  };
  // Asking for A yields two bundles, A and its dependency C. Names the map does not know yield an
  // empty result and no error, unlike an unknown dependency of a known bundle.
  for (const Case& c : {Case{{"A"}, 2u}, Case{{"Nothing", "Else"}, 0u}}) {
    SCOPED_TRACE(c.names.front());
    LoadResult result;
    service().LoadAssetBundlesAsync(c.names, nullptr, result.Callback(), BundlePriority::Low);
    EXPECT_EQ(result.calls, 1);  // inside the call
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(result.bundles.size(), c.bundles);
  }
  EXPECT_EQ(m_server.TotalHits(), hits);
  // The first load gave one count and the request answered at once gave another, so a single
  // release must leave A loaded.
  EXPECT_EQ(service().ReferenceCount("A"), 2);
  service().ReleaseAssetBundle("A", UnloadAssets::No);
  EXPECT_TRUE(service().IsAssetBundleLoaded("A"));
}

TEST_F(AssetBundleServiceTest, ADependencyTheMapDoesNotListFailsTheRequestWithoutStoppingIt) {
  LogCapture log;
  LoadResult result;
  Load({"D"}, result);
  // The error and the bundle arrive together: D is still delivered, so an error does not mean that
  // the result is empty.
  EXPECT_EQ(result.error, std::optional<std::string>("requested unknown bundles"));
  EXPECT_TRUE(result.bundles.at("D"));
}

TEST_F(AssetBundleServiceTest, ABundleReleasedWhileItLoadsIsUnloadedOnArrival) {
  LoadResult result;
  // Held by the server, the answer cannot come before the release (on a loaded machine it could
  // otherwise arrive within the request's first step).
  m_server.HoldAnswers();
  service().LoadAssetBundlesAsync({"C"}, nullptr, result.Callback(), BundlePriority::Medium);
  // No frame has been stepped since the request, so this release meets a bundle that is not loaded
  // yet. It has to be remembered until the answer comes.
  service().ReleaseAssetBundle("C", UnloadAssets::No);
  EXPECT_EQ(result.calls, 0);
  m_server.ReleaseHeldAnswers();
  ASSERT_TRUE(m_run->StepUntil([&] { return result.calls > 0; }));
  EXPECT_FALSE(result.error.has_value());
  // The callback still fires, without an error but also without C. A caller has to look for the
  // bundle in the result and not rely on the missing error.
  EXPECT_EQ(result.bundles.count("C"), 0u);
  EXPECT_FALSE(service().IsAssetBundleLoaded("C"));
}

TEST_F(AssetBundleServiceTest, AssetsBeforeTheirBundleOrOutsideTheMapAreReportedAndNone) {
  struct Case {
    const char* asset;
    const char* message;
  };
  // The map lists a_asset under A, which is not loaded yet, while no bundle lists "nowhere". Each
  // case has its own message.
  for (const Case& c : {Case{"a_asset", "Tried to load asset before loading bundle"},
                        Case{"nowhere", "Asset not found in the assetmap"}}) {
    SCOPED_TRACE(c.asset);
    LogCapture log;
    EXPECT_EQ(service().GetAsset(c.asset, BundleAssetType::Text), nullptr);
    EXPECT_EQ(log.Count(std::string("GetAssetException : ") + c.message), 1);
  }
  // The one request is the version query made while the fixture loaded the map.
  EXPECT_EQ(m_server.TotalHits(), 1);  // GetAsset never downloads

  LoadResult loaded;
  Load({"A"}, loaded);
  LogCapture log;
  // The bundle is loaded and lists the asset, but it was stored as Text, so asking for an Image
  // finds nothing.
  EXPECT_EQ(service().GetAsset("a_asset", BundleAssetType::Image), nullptr);
  EXPECT_TRUE(log.Contains("Asset bundle appears to have loaded correctly but it failed to load asset"));
}

TEST_F(AssetBundleServiceTest, AssetsAsyncLoadTheListedAssetsBundleAndNameTheUnknownOnes) {
  int calls = 0;
  BundleAssetMap assets;
  std::optional<std::string> error;
  service().GetAssetsAsync(
      {"b_asset", "ghost"}, nullptr,
      [&](const BundleAssetMap& received, const std::optional<std::string>& text) {
        ++calls;
        assets = received;
        error = text;
      },
      BundleAssetType::Text);
  ASSERT_TRUE(m_run->StepUntil([&] { return calls > 0; }));
  // The result is partial: the known asset is delivered beside the error, and "ghost" gets no
  // entry at all.
  EXPECT_EQ(error, std::optional<std::string>("requested unknown assets"));
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets.at("b_asset")->data, "b");
}

TEST_F(AssetBundleServiceTest, TheQueueStartsHighPriorityFirstWhenASlotFrees) {
  // A queue of one slot: the first request runs, then High goes before the earlier Medium and Low.
  auto* host = m_run->engine().CreateGameObject("queue");
  auto* queue = host->AddComponent<AssetBundleDownloaderQueue>();
  m_run->engine().Advance(0.0);
  queue->SetMaxConcurrentDownloads(1);
  std::vector<std::string> finished;
  // The queue gets just the one bundle info and does not look up dependencies. That is why D
  // finishes without an error here, though the service reports one for it.
  const auto request = [&](const char* name, BundlePriority priority) {
    queue->RequestAssetBundles({AssetMap::TryGetBundleInfo(name)},
                               [&finished, name](const AssetBundleMap&, const std::optional<std::string>& error) {
                                 EXPECT_FALSE(error.has_value());
                                 finished.push_back(name);
                               },
                               priority);
  };
  request("C", BundlePriority::Low);
  // This frame must run before the other requests are made. Otherwise C would still be waiting and
  // D would go first.
  m_run->engine().Advance(0.05);  // C takes the slot
  request("A", BundlePriority::Low);
  request("B", BundlePriority::Medium);
  request("D", BundlePriority::High);
  ASSERT_TRUE(m_run->StepUntil([&] { return finished.size() == 4; }));
  // C keeps its slot although D ranks higher. The rest finish in the reverse of the order they
  // were requested, so a plain first-come queue would fail here.
  EXPECT_EQ(finished, (std::vector<std::string>{"C", "D", "B", "A"}));
  m_run->engine().Advance(0.05);  // the next pass removes the last one
  EXPECT_TRUE(queue->IsEmpty());
  EXPECT_EQ(queue->ActiveDownloadSlots(), 0);
}

TEST(AssetBundleNames, OnlySafeNamesAndHttpsOrLoopbackUrlsPass) {
  struct NameCase {
    std::string name;
    bool safe;
  };
  // Single dots pass, but two in a row are refused even without a separator, as in "a..b". The
  // last name is refused for its length alone.
  for (const auto& c : {NameCase{"game_data_bundle_updated", true}, NameCase{"a.b-c_1", true}, NameCase{"", false},
                        NameCase{"..", false}, NameCase{"a..b", false}, NameCase{"../x", false},
                        NameCase{"a/b", false}, NameCase{"a\\b", false}, NameCase{"a b", false},
                        NameCase{std::string(129, 'a'), false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSafeBundleName(c.name), c.safe);
  }
  struct UrlCase {
    const char* url;
    bool allowed;
  };
  for (const auto& c : {UrlCase{"https://cdn.example/Android/1/a", true}, UrlCase{"HTTPS://cdn.example/x", true},
                        UrlCase{"http://127.0.0.1:8080/cdn", true}, UrlCase{"http://localhost/cdn", true},
                        UrlCase{"http://[::1]:99/cdn", true}, UrlCase{"http://cdn.example/x", false},
                        UrlCase{"http://127.0.0.1.evil.example/x", false},
                        UrlCase{"http://127.0.0.1@evil.example/x", false}, UrlCase{"ftp://127.0.0.1/x", false},
                        UrlCase{"file:///etc/passwd", false}, UrlCase{"https://", false}}) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsAllowedDownloadUrl(c.url), c.allowed);
  }
}

}  // namespace
}  // namespace ashvale
