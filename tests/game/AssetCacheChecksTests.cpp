// What throws cached content away before the asset map loads: the remote flush number and the first
// start of a newer app version.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "support/AnalyticsRecorder.h"
#include "app/AppVersionHelper.h"
#include "app/AshvaleAppConfig.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetCacheFlushUtility.h"
#include "assets/AssetMap.h"
#include "assets/AssetMapCacheVersionChecker.h"
#include "game/GameServices.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

// Runs the two checks that throw cached content away against an engine with its own temporary data
// folder. Each case stores a settings JSON and the number or version left by an earlier start,
// fills the cache with a map copy and a bundle file, runs one check and looks at what is left. The
// flush check removes both, the version check the map alone. The cases of a test share one engine,
// so each must reset the stored values, the settings and the cache before its check.
class AssetCacheChecksTest : public testing::Test {
 protected:
  // The asset-bundle utility's state of the test's own, as at a fresh start.
  testing_support::OwnSlot<AssetBundleUtility::Kept> assetBundleUtility;
  void SetUp() override {
    platform::EngineOptions options;
    options.dataDir = m_dataDir;
    m_engine = std::make_unique<platform::Engine>(options);
    ServiceBatch batch;
    batch.Add<IPersistencyService>(GameCoreServiceFactory().CreatePersistencyService());
    ServiceLocator::Instance().LoadServices(batch);
    AnalyticsRecorder::Listen(nullptr);
    AnalyticsRecorder::Clear();
  }
  // The order matters: the services go while the engine still exists, the preferences are emptied
  // before the settings are read again, and the folder is deleted once the engine that uses it is
  // gone.
  void TearDown() override {
    ServiceLocator::Instance().Destroy();
    m_engine->preferences().DeleteAll();
    AshvaleAppConfig::InitApplicationSettings();
    m_engine.reset();
    std::filesystem::remove_all(m_dataDir);
  }

  // Replaces the whole stored settings text, so a key set by an earlier case does not carry over.
  void UseSettings(const std::string& json) {
    m_engine->preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey, json);
    AshvaleAppConfig::InitApplicationSettings();
  }
  // A cached map copy and a cached bundle file.
  void FillCache() {
    m_engine->preferences().SetString(AssetBundleUtility::GetAssetMapPersistenceKey(), "{\"version\":3}");
    std::filesystem::create_directories(m_cachedBundle.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // check runs.
    std::ofstream(m_cachedBundle) << "bundle";
  }
  bool MapCached() const { return m_engine->preferences().HasKey(AssetBundleUtility::GetAssetMapPersistenceKey()); }
  bool BundleCached() const { return std::filesystem::exists(m_cachedBundle); }

  const std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-asset-cache");
  // Built from m_dataDir, which therefore has to be declared first.
  const std::filesystem::path m_cachedBundle = m_dataDir / "AssetBundles" / "levels_b" / "1.bundle";
  std::unique_ptr<platform::Engine> m_engine;
};

struct FlushCase {
  const char* name;
  std::optional<int> stored;  // the number of the last flush; none on a first start
  int setting;
  // Stands for the map copy and the bundle file together.
  bool cleared;
  int storedAfter;
};

TEST_F(AssetCacheChecksTest, TheFlushNumberClearsTheCacheOnceWhenItRises) {
  const FlushCase cases[] = {
      {"first start: stores the number, clears nothing", std::nullopt, 2, false, 2},
      {"raised from 0 to 1: one flush", 0, 1, true, 1},
      {"unchanged", 1, 1, false, 1},
      {"stored number above the setting: kept, nothing cleared", 3, 1, false, 3},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.name);
    AnalyticsRecorder::Clear();
    UseSettings("{\"AssetMapForceCacheFlush\":" + std::to_string(c.setting) + "}");
    // Without this the first-start case would not be one if a number were already stored, since an
    // empty optional writes nothing below.
    m_engine->preferences().DeleteKey(AssetCacheFlushUtility::ASSET_CACHE_FLUSH_VERSION_KEY);
    if (c.stored) m_engine->preferences().SetInt(AssetCacheFlushUtility::ASSET_CACHE_FLUSH_VERSION_KEY, *c.stored);
    // Filled anew for each case, as the raised number leaves the cache empty for the next one.
    FillCache();

    AssetCacheFlushUtility::TryForceAssetFlush();
    EXPECT_EQ(!MapCached(), c.cleared);
    EXPECT_EQ(!BundleCached(), c.cleared);
    std::int32_t stored = 0;
    ASSERT_TRUE(AssetCacheFlushUtility::TryGetCurrentAssetCacheVersion(stored));
    EXPECT_EQ(stored, c.storedAfter);
    const auto events = AnalyticsRecorder::Events();
    if (c.cleared) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].name, "clear_asset_cache");
      // Reads the stored number unchecked, so a case that expects a flush must have one. Raised
      // from 0 to 1, the event carries the texts "0" and "1".
      EXPECT_EQ(events[0].data.at("previous_version"), std::to_string(*c.stored));
      EXPECT_EQ(events[0].data.at("current_version"), std::to_string(c.setting));
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
  m_engine->preferences().DeleteKey(AssetCacheFlushUtility::ASSET_CACHE_FLUSH_VERSION_KEY);
  std::int32_t none = 0;
  EXPECT_FALSE(AssetCacheFlushUtility::TryGetCurrentAssetCacheVersion(none));
  // A missing number overwrites the 0 passed in with -1, which keeps it apart from a stored 0.
  EXPECT_EQ(none, -1);
}

struct VersionCase {
  const char* name;
  // Empty when no earlier start left a version.
  std::optional<std::string> lastPlayed;
  const char* running;
  bool clearingEnabled;
  bool cleared;
};

TEST_F(AssetCacheChecksTest, ANewerAppVersionDeletesTheCachedMapButKeepsTheBundles) {
  const VersionCase cases[] = {
      {"1.9 to 1.10 is an update (numbers, not text)", "1.9", "1.10", true, true},
      {"same version", "1.10", "1.10", true, false},
      {"older version", "1.10", "1.9", true, false},
      {"no version stored: taken as an update", std::nullopt, "1.0.0", true, true},
      {"clearing turned off by the settings", "1.9", "1.10", false, false},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseSettings(std::string("{\"ClearAssetMapCacheOnUpdate\":") + (c.clearingEnabled ? "true" : "false") + "}");
    m_engine->application().version = c.running;
    // Each check leaves the running version behind. Without the removal, the case with no version
    // would find 1.9 from the case before, take 1.0.0 for an older version and keep the map.
    ServiceLocator::Instance().GetService<IPersistencyService>().Remove(AppVersionHelper::kLastPlayedVersionKey);
    if (c.lastPlayed) AppVersionHelper::SetLastPlayedVersion(*c.lastPlayed);
    FillCache();

    AssetMapCacheVersionChecker::TryClearAssetmapCacheIfAppVersionUpdated();
    EXPECT_EQ(!MapCached(), c.cleared);
    EXPECT_TRUE(BundleCached());
    // The running version is stored in every case, even after a step back or with clearing turned
    // off. An update started with clearing off therefore counts as the same version at the next
    // start.
    EXPECT_EQ(AppVersionHelper::LastPlayedVersion(), std::optional<std::string>(c.running));
  }
}

}  // namespace
}  // namespace ashvale
