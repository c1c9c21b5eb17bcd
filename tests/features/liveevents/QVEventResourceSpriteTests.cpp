// The event currency sprite: cut from the event's atlas template (its rectangle turned from atlas
// to texture coordinates), after loading the atlas's bundle when that is not in yet, and made by the
// bundle step once every reward template is there.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "core/AbstractService.h"
#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "assets/AssetMapObject.h"
#include "assets/PrefabDB.h"
#include "core/ErrorReporting.h"
#include "features/liveevents/QVEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIAtlas.h"
#include "support/OwnErrorBackend.h"

namespace ashvale::liveevents_test {
namespace {

// The same name is the engine template, the bundled asset and the event's atlas setting. The tests
// depend on all three lookups meeting on it, so a change here moves them together.
constexpr const char* kAtlas = "EventAtlas_Moon";
constexpr const char* kBundle = "event_moon_ui";

// A bundle service holding the atlas template in a bundle that loads when asked.
class AtlasBundles final : public AbstractService, public IAssetBundleService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsReady() const override { return true; }
  // Loaded and bundled are separate answers. IsAssetBundled says yes for the atlas from the start,
  // while this turns true once loaded is set. Between the two lies the state under test: an atlas
  // known to be in a bundle that is not in yet.
  bool IsAssetBundleLoaded(std::string_view name) const override { return loaded && name == kBundle; }
  std::shared_ptr<AssetBundle> TryGetLoadedAssetBundle(std::string_view) const override { return nullptr; }
  void CacheLoadedAssetBundle(const std::string&, std::shared_ptr<AssetBundle>) override {}
  bool IsAssetBundled(std::string_view name) const override { return name == kAtlas; }
  std::shared_ptr<const AssetMapBundle> GetBundleInfoForAsset(std::string_view name) const override {
    if (name != kAtlas) return nullptr;
    auto bundle = std::make_shared<AssetMapBundle>();
    bundle->name = kBundle;
    return bundle;
  }
  // Keeps the callback instead of running it, so a test can look at the definition between the
  // request and its answer. There is one slot: a second request before Finish replaces the first
  // callback.
  void LoadAssetBundleAsync(const std::string& name, AssetBundleProgressEvent, AssetBundlesLoadedEvent onLoaded,
                            BundlePriority priority) override {
    requested.push_back(name);
    priorities.push_back(priority);
    pending = std::move(onLoaded);
  }
  void LoadAssetBundlesAsync(const std::vector<std::string>&, AssetBundleProgressEvent, AssetBundlesLoadedEvent,
                             BundlePriority) override {}
  void ReleaseAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAssetBundle(const std::string&, UnloadAssets) override {}
  void UnloadAllAssetBundles(UnloadAssets) override {}
  std::shared_ptr<const BundleAsset> GetAsset(std::string_view name, BundleAssetType type) override {
    // Before the load has finished the atlas is refused even though its bundle is known, so a
    // caller that skips the load gets nothing.
    if (!loaded || type != BundleAssetType::Template || name != kAtlas) return nullptr;
    return std::make_shared<BundleAsset>(BundleAsset{std::string(name), BundleAssetType::Template, std::string(name)});
  }
  BundleAssetMap GetAssets(const std::vector<std::string>&, BundleAssetType) override { return {}; }
  void GetAssetAsync(const std::string&, AssetBundleProgressEvent, AssetLoadedEvent, BundleAssetType) override {}
  void GetAssetsAsync(const std::vector<std::string>&, AssetBundleProgressEvent, AssetsLoadedEvent,
                      BundleAssetType) override {}
  AssetBundleDownloaderQueue* GetDownloaderQueue() override { return nullptr; }

  // Finishes the pending load, with an error or with the bundle in.
  void Finish(std::optional<std::string> error) {
    // The flag must be set before the callback runs. The callback takes the sprite operation up
    // again, and that has to find the bundle in rather than ask for it a second time.
    if (!error) loaded = true;
    // The callback is moved out and the slot emptied before the call, so a new request made from
    // inside the callback is kept and not wiped afterwards. Finish needs a request to be pending.
    AssetBundlesLoadedEvent done = std::move(pending);
    pending = nullptr;
    done(AssetBundleMap{}, error);
  }

  bool loaded = false;
  AssetBundlesLoadedEvent pending;
  std::vector<std::string> requested;
  std::vector<BundlePriority> priorities;
};

class EventResourceSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefab cache is static and outlives a test. Clearing it here and in TearDown keeps an
    // atlas built with one test's texture from turning up in another.
    PrefabDB::ClearCache();
    texture = std::make_shared<platform::Texture2D>(512, 256, platform::TextureFormat::RGBA32, false);
    // The builder reads withTexture and texture through the fixture when it runs, not when it is
    // registered, so a test can still change withTexture after SetUp.
    engine.RegisterTemplate(kAtlas, [this](platform::GameObject& root) {
      auto* atlas = root.AddComponent<platform::UIAtlas>();
      atlas->page.mainTexture = withTexture ? texture : nullptr;
      // Icon_Other stands first so that taking the first entry instead of searching by name would
      // give the wrong rectangle. Icon_MoonCoin is 64 by 32 at x 10, y 20, with y counted from the
      // top of the page.
      atlas->page.spriteList = {{"Icon_Other", 0, 0, 16, 16}, {"Icon_MoonCoin", 10, 20, 64, 32}};
    });
    engine.RegisterTemplate("NoAtlas", [](platform::GameObject&) {});
    // Reports are collected instead of sent. The messages add up in reports, while keys_ holds the
    // keys of the latest report and is empty when that one came without keys.
    errorBackend.emplace(ErrorReportingBackend{[] { return true; },
                                                         [this](const std::string& message, const ErrorKeys* keys) {
                                                           reports.push_back(message);
                                                           keys_ = keys ? *keys : ErrorKeys{};
                                                         },
                                                         nullptr, nullptr});
  }
  void TearDown() override {
    // Drops the bundle service that InstallBundles may have put in, so that the next test starts
    // without one.
    ServiceLocator::Instance().Destroy();
    PrefabDB::ClearCache();
  }
  // The atlas name is optional so that a missing name and an empty one can both be tried. Both
  // settings are written into the record before the definition is built from it.
  std::shared_ptr<QVEventDefinition> Definition(std::optional<std::string> atlas, std::string sprite) {
    auto record = Fixture("live.json");
    record->CustomParameters->eventAtlasName = std::move(atlas);
    record->CustomParameters->eventResourceIconSpriteName = std::move(sprite);
    return std::make_shared<QVEventDefinition>(record);
  }
  void InstallBundles() {
    bundles = std::make_shared<AtlasBundles>();
    ServiceBatch batch;
    batch.Add<IAssetBundleService>(bundles);
    ServiceLocator::Instance().LoadServices(batch);
  }

  OwnEventManager eventManager;
  platform::Engine engine;
  std::shared_ptr<platform::Texture2D> texture;
  bool withTexture = true;
  std::shared_ptr<AtlasBundles> bundles;
  std::vector<std::string> reports;
  ErrorKeys keys_;
  // Members are destroyed from last to first, so the backend goes before reports and keys_, which
  // its callbacks write to.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(EventResourceSprite, TheSpriteIsCutFromTheAtlasPageCountingFromTheBottom) {
  const auto definition = Definition(kAtlas, "Icon_MoonCoin");
  definition->CreateEventResourceSprite();
  ASSERT_TRUE(definition->EventAtlas());
  EXPECT_EQ(definition->EventAtlas()->name, kAtlas);
  const auto& sprite = definition->GetEventResourceSprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->rect().x, 10.0f);
  // The atlas counts y from the top and the texture from the bottom, so the lower edge is height
  // minus top minus sprite height: 256 - 20 - 32 = 204. Width, height and x carry over unchanged.
  EXPECT_EQ(sprite->rect().y, 256.0f - 20.0f - 32.0f);
  EXPECT_EQ(sprite->rect().width, 64.0f);
  EXPECT_EQ(sprite->rect().height, 32.0f);
  EXPECT_EQ(sprite->pivot().x, 0.5f);
  EXPECT_EQ(sprite->pivot().y, 0.5f);
  EXPECT_TRUE(reports.empty());
}

TEST_F(EventResourceSprite, WhatIsMissingMakesNoSprite) {
  struct Row {
    const char* name;
    std::optional<std::string> atlas;
    const char* sprite;
    bool texture;
    bool atlasKept;
  };
  // The first four rows fail before there is an atlas, so none is kept. The last two find the
  // atlas and fail at the sprite or its picture, so the atlas stays while the sprite is null. None
  // of the six counts as an error to report.
  const std::vector<Row> rows = {
      {"no atlas name", std::nullopt, "Icon_MoonCoin", true, false},
      {"empty atlas name", std::string(), "Icon_MoonCoin", true, false},
      {"no such template", std::string("EventAtlas_Gone"), "Icon_MoonCoin", true, false},
      {"a template without an atlas", std::string("NoAtlas"), "Icon_MoonCoin", true, false},
      {"no such sprite", std::string(kAtlas), "Icon_Gone", true, true},
      {"a page without a picture", std::string(kAtlas), "Icon_MoonCoin", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    withTexture = row.texture;
    const auto definition = Definition(row.atlas, row.sprite);
    definition->CreateEventResourceSprite();
    EXPECT_EQ(definition->EventAtlas() != nullptr, row.atlasKept);
    EXPECT_EQ(definition->GetEventResourceSprite(), nullptr);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(EventResourceSprite, AnAtlasInABundleNotLoadedYetLoadsItFirstAndAFailedLoadIsReported) {
  InstallBundles();
  const auto definition = Definition(kAtlas, "Icon_MoonCoin");
  definition->CreateEventResourceSprite();
  EXPECT_EQ(bundles->requested, std::vector<std::string>{kBundle});
  EXPECT_EQ(bundles->priorities, std::vector<BundlePriority>{BundlePriority::Medium});
  // The request alone changes nothing on the definition; the atlas is set from the callback.
  EXPECT_EQ(definition->EventAtlas(), nullptr) << "nothing before the bundle is in";
  bundles->Finish(std::string("network down"));
  EXPECT_EQ(reports, std::vector<std::string>{
                         "FailedToLoadEventAtlasException -- Event atlas asset bundle couldn't be loaded"});
  // The cause of the failure travels in the keys and not in the message, which stays the same for
  // any atlas.
  EXPECT_EQ(keys_, (ErrorKeys{{"atlas_name", kAtlas}, {"bundle_name", kBundle}, {"error", "network down"}}));
  EXPECT_EQ(definition->GetEventResourceSprite(), nullptr);

  // Asked again, the load succeeds and the operation runs once more, now from the bundle.
  definition->CreateEventResourceSprite();
  // A failed load is not remembered as final: the second call sends a second request. This has to
  // be an ASSERT, because Finish below needs that request's callback.
  ASSERT_EQ(bundles->requested.size(), 2u);
  bundles->Finish(std::nullopt);
  ASSERT_TRUE(definition->GetEventResourceSprite());
  EXPECT_EQ(definition->GetEventResourceSprite()->rect().y, 204.0f);
  EXPECT_EQ(bundles->requested.size(), 2u) << "a loaded bundle is not asked for again";
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(EventResourceSprite, TheBundleStepMakesTheSpriteOnlyWhenEveryRewardIsThere) {
  // The loader answers at once and without an error in both rounds, so the BundleFailed status
  // below can come from nothing but the missing reward template.
  QVEventManager::SetLevelBundleLoader([](const std::string&, auto done) { done(AssetBundleMap{}, std::nullopt); });
  for (const bool rewardsThere : {false, true}) {
    SCOPED_TRACE(rewardsThere ? "every reward there" : "a reward missing");
    QVEventManager::SetTemplateExists([rewardsThere](std::string_view name) { return rewardsThere || name != "Coin_2"; });
    const auto definition = Definition(kAtlas, "Icon_MoonCoin");
    // Left empty until the callback runs, which tells no answer apart from a failed one. The
    // ASSERT below must come before the value is read.
    std::optional<QVEventManager::EventFetchStatus> status;
    QVEventManager::LoadAllRequiredAssetBundlesForEvent(
        definition, [&](const QVEventManager::CustomEventInitializationResponse& response) { status = response.status; });
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, rewardsThere ? QVEventManager::EventFetchStatus::Success
                                    : QVEventManager::EventFetchStatus::BundleFailed);
    EXPECT_EQ(definition->GetEventResourceSprite() != nullptr, rewardsThere);
  }
}

}  // namespace
}  // namespace ashvale::liveevents_test
