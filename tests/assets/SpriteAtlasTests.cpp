/*
 * Checks how QVSpriteAtlasAllocator answers a request for a sprite atlas: it adapts the asked name
 * to the current profile, asks the bundle service when the asset map lists the result, and
 * otherwise turns to the built-in resources. The fixture fills both sides with partly the same
 * names, so the log line tells which side was asked. Profile, release hooks and log level are
 * shared by the whole process, and the fixture's destructor sets them back. The last test needs no
 * engine and covers how sprite records compare and print.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetTestContent.h"
#include "assets/AssetBundle.h"
#include "assets/AtlasRecords.h"
#include "assets/DragonBundleRelease.h"
#include "assets/QVSpriteAtlasAllocator.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Profile = QVSpriteAtlasAllocator::AtlasProfile;

// A bundle service whose map lists "ui_baked" (built into the app: Icons_HD) and the downloaded
// "art_b" (Dragons_HD, Dragons_SD, Shop_HD, dragon_fire_HD, Plain); only the asked atlases of art_b
// are in the loaded bundle.
class SpriteAtlasTest : public ::testing::Test {
 protected:
  // The asset-bundle utility's and the downloaders' state of the test's own.
  assets_test::OwnAssetBundleState assetState;
  // The map and the include list must be in the resources before AssetMap::Load reads them, and
  // the Context must exist before PutData. The bundles are then put into the service directly, as
  // downloads are off.
  SpriteAtlasTest() {
    Context::GetInstance().CreateContext(AssetBundleUtility::kContext, ForceOverride::Yes);
    (void)Context::GetInstance().PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", false,
                                         IfExists::Update);
    AssetMapObject map;
    map.version = 1;
    for (const auto& [name, assets] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"ui_baked", {"Icons_HD"}}, {"art_b", {"Dragons_HD", "Dragons_SD", "Shop_HD", "dragon_fire_HD", "Plain"}}}) {
      auto bundle = std::make_shared<AssetMapBundle>();
      bundle->name = name;
      bundle->version = 1;
      bundle->assets = assets;
      map.bundles.push_back(bundle);
    }
    m_engine.resources().AddText("assetmap_a", map.ToJson());
    // Makes "ui_baked" an internal bundle and leaves "art_b" external. The profile holds a
    // separate variant for each kind, which is why the same grade can treat Icons_HD and
    // Dragons_HD differently.
    m_engine.resources().AddText("include_bundles", "ui_baked\n");
    AssetMap::Load();
    std::vector<BundleAsset> art;
    // Shop_HD is left out although the map lists it for this bundle. The test of missing atlases
    // depends on that gap.
    for (const char* name : {"Dragons_HD", "Dragons_SD", "dragon_fire_HD", "Plain"})
      art.push_back({name, BundleAssetType::Image, "page"});
    m_service.CacheLoadedAssetBundle("art_b", std::make_shared<AssetBundle>("art_b", art));
    m_service.CacheLoadedAssetBundle(
        "ui_baked", std::make_shared<AssetBundle>("ui_baked", std::vector<BundleAsset>{{"Icons_HD", BundleAssetType::Image, "page"}}));
    // Resource atlases are stored under "Atlases/" but requested by their bare name. Shop_HD and
    // Plain are known to the map too, so they show which side is preferred.
    m_engine.resources().AddSpriteAtlas("Atlases/Shop_HD", std::make_shared<platform::SpriteAtlas>("Shop_HD"));
    m_engine.resources().AddSpriteAtlas("Atlases/Plain", std::make_shared<platform::SpriteAtlas>("Plain"));
    DragonBundleRelease::releaseBundle = [this](const std::string& bundle) { released.push_back(bundle); };
    // The tests look for the allocator's progress lines, so its logger has to let Info through.
    m_log.SetLevel(LogLevel::Info);
  }
  // The release hook captures this fixture and must be gone before the fixture is. The profile
  // goes back to Master because other tests rely on that start without setting it.
  ~SpriteAtlasTest() override {
    m_log.SetLevel(m_level);
    DragonBundleRelease::releaseBundle = nullptr;
    DragonBundleRelease::autoAtlasUnload = nullptr;
    QVSpriteAtlasAllocator::SetProfile(Profile::Master());
    Context::Destroy();
  }

  // The atlas handed to the engine for the request, or none; steps a few frames for the bundle side.
  std::string Request(IAssetBundleService* service, const std::string& name) {
    // Stays empty when the callback never runs, while "<null>" marks a callback that ran without
    // an atlas. Tests that compare with "" therefore prove that nothing was handed over.
    std::string got;
    QVSpriteAtlasAllocator::OnAtlasRequested(service, name, [&got](std::shared_ptr<platform::SpriteAtlas> atlas) {
      got = atlas ? atlas->name() : "<null>";
    });
    // A request answered at once costs no frame; otherwise at most five frames of 0.05 s are given
    // to it.
    for (int i = 0; i < 5 && got.empty(); ++i) m_engine.Advance(0.05);
    return got;
  }

  Logger& m_log = Logger::Factory::Create<QVSpriteAtlasAllocator>();
  // Reads m_log, so it has to be declared after it. It is set before the constructor body raises
  // the level, and so holds the level to restore.
  const LogLevel m_level = m_log.Level();
  platform::Engine m_engine;
  AssetBundleService m_service;
  std::vector<std::string> released;
};

TEST_F(SpriteAtlasTest, TheVariantFollowsTheMemoryGradeAndWhereTheAtlasIsStored) {
  // The border lies between grades 1 and 2: grade 1 takes the SD variant from external bundles,
  // grade 2 the Master one.
  EXPECT_EQ(QVSpriteAtlasAllocator::GetAtlasTypes(1).ExternalBundle, AtlasType::SD);
  EXPECT_EQ(QVSpriteAtlasAllocator::GetAtlasTypes(2).ExternalBundle, AtlasType::Master);
  EXPECT_TRUE(QVSpriteAtlasAllocator::GetAtlasTypes(0).InternalNotEqualToExternal());
  EXPECT_FALSE(Profile::Master().InternalNotEqualToExternal());
  // Even the SD profile keeps UI atlases at Master. It is not the profile of grade 1 either: here
  // Resources is SD, while the grade 1 log line below reports Master for resources.
  EXPECT_EQ(Profile::SD().UI, AtlasType::Master);
  EXPECT_EQ(Profile::SD().Resources, AtlasType::SD);
  // Each "_HD" in the name is replaced, not just the one at the end. For Master the name stays as
  // it is.
  EXPECT_EQ(QVSpriteAtlasAllocator::GetAtlasName("A_HD_B_HD", AtlasType::SD), "A_SD_B_SD");
  EXPECT_EQ(QVSpriteAtlasAllocator::GetAtlasName("A_HD", AtlasType::Master), "A_HD");
  EXPECT_TRUE(AtlasTypeExtensions::HasFlagFast(AtlasType::ALL, AtlasType::SD));
  EXPECT_FALSE(AtlasTypeExtensions::HasFlagFast(AtlasType::Master, AtlasType::SD));

  struct Case {
    int grade;
    const char* requested;
    const char* served;
    const char* line;
  };
  // At grade 1 Icons_HD keeps its name because its bundle is internal, and Dragons_HD becomes
  // Dragons_SD. Shop_HD would become Shop_SD, which the map does not list, so the resources serve
  // the original name. Plain has no "_HD" to replace and comes from the bundle, although the
  // resources hold it too. At grade 3 Dragons_HD stays unchanged.
  const Case cases[] = {
      {1, "Icons_HD", "Icons_HD", "Requesting Icons_HD from AssetBundleService (originally Icons_HD). Bundle Atlas type is Master"},
      {1, "Dragons_HD", "Dragons_SD", "Requesting Dragons_SD from AssetBundleService (originally Dragons_HD). Bundle Atlas type is Master"},
      {1, "Shop_HD", "Shop_HD", "Trying to load Shop_HD from resources. Resource Atlas type is Master"},
      {1, "Plain", "Plain", "Requesting Plain from AssetBundleService (originally Plain)"},
      {3, "Dragons_HD", "Dragons_HD", "Requesting Dragons_HD from AssetBundleService (originally Dragons_HD)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.requested) + " at grade " + std::to_string(c.grade));
    QVSpriteAtlasAllocator::SetProfile(QVSpriteAtlasAllocator::GetAtlasTypes(c.grade));
    // A fresh capture for each case, so that a line from an earlier case cannot satisfy the check.
    LogCapture log;
    EXPECT_EQ(Request(&m_service, c.requested), c.served);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_TRUE(log.Errors().empty());
  }
}

TEST_F(SpriteAtlasTest, MissingAtlasesAndAMissingServiceWriteAnErrorAndHandNothingOver) {
  {
    SCOPED_TRACE("listed in the map but not in the loaded bundle");
    LogCapture log;
    // The resources do hold a Shop_HD, but they are not tried: once the map lists the asked name,
    // a failure on the bundle side is final.
    EXPECT_EQ(Request(&m_service, "Shop_HD"), "");  // grade 2 profile: only the unchanged name, which is listed
    EXPECT_TRUE(log.Contains("Could not load atlas from asset bundle service Shop_HD"));
  }
  {
    SCOPED_TRACE("no bundle service");
    LogCapture log;
    // The same name as above is now served, because without a service the resources are asked
    // directly. The error is still logged.
    EXPECT_EQ(Request(nullptr, "Shop_HD"), "Shop_HD");
    EXPECT_TRUE(log.Contains("No asset bundle service available for Shop_HD"));
    EXPECT_TRUE(log.Contains("Loaded from resources Shop_HD"));
  }
  {
    SCOPED_TRACE("nowhere");
    LogCapture log;
    EXPECT_EQ(Request(&m_service, "Nowhere_HD"), "");
    EXPECT_TRUE(log.Contains("Couldn't find in resources Nowhere_HD. Is it a UI atlas?"));
  }
}

TEST_F(SpriteAtlasTest, ADragonAtlasBundleIsReleasedAfterTheAtlasIsHandedOverUnlessTheSwitchIsOff) {
  EXPECT_EQ(Request(&m_service, "dragon_fire_HD"), "dragon_fire_HD");
  EXPECT_EQ(released, (std::vector<std::string>{"art_b"}));
  // Comes from the same bundle as dragon_fire_HD but adds no release, so the atlas name decides
  // and not the bundle.
  EXPECT_EQ(Request(&m_service, "Dragons_HD"), "Dragons_HD");
  EXPECT_EQ(released.size(), 1u);
  // The release hook only records, so "art_b" is still loaded and the third request succeeds. With
  // the switch answering false the count stays at 1.
  DragonBundleRelease::autoAtlasUnload = [] { return false; };
  EXPECT_EQ(Request(&m_service, "dragon_fire_HD"), "dragon_fire_HD");
  EXPECT_EQ(released.size(), 1u);
}

TEST_F(SpriteAtlasTest, InitialiseAnswersTheEnginesLateBindingRequests) {
  // Installs the handler on the running engine's atlas manager, so an engine has to exist before
  // this call.
  QVSpriteAtlasAllocator::Initialise();
  ASSERT_TRUE(m_engine.spriteAtlases().HasAtlasRequestedHandler());
  LogCapture log;
  // No bundle service is registered here: the built-in resources answer.
  m_engine.spriteAtlases().RequestAtlas("Plain");
  // Bound without a frame being advanced: the resource side answers within the request.
  EXPECT_TRUE(m_engine.spriteAtlases().IsBound("Plain"));
  EXPECT_TRUE(log.Contains("No asset bundle service available for Plain"));
  m_engine.spriteAtlases().RequestAtlas("Nowhere_HD");
  EXPECT_FALSE(m_engine.spriteAtlases().IsBound("Nowhere_HD"));
}

TEST(AtlasRecordsTest, SpriteInfosCompareByTemplateAndSpriteName) {
  // The first two records differ in atlas and size functions but share template and sprite name,
  // and those two names alone make them equal. The third differs in its template.
  const AtlasedSpriteInfo a("Tree_1", "tree", "Trees", [] { return 2.0f; }, [] { return 3.0f; });
  const AtlasedSpriteInfo b("Tree_1", "tree", "Other", nullptr, nullptr);
  const AtlasedSpriteInfo c("Tree_2", "tree", "Trees", nullptr, nullptr);
  const auto& comparer = AtlasedSpriteInfo::s_SpriteNameAndPrefabNameComparer;
  EXPECT_TRUE(comparer(&a, &b));
  EXPECT_FALSE(comparer(&a, &c));
  EXPECT_FALSE(comparer(&a, nullptr));
  EXPECT_TRUE(comparer(nullptr, nullptr));
  // Equal records must have equal hashes, or a hashed container using this comparer would keep
  // both.
  EXPECT_EQ(comparer.Hash(&a), comparer.Hash(&b));
  EXPECT_EQ(a.Width(), 2.0f);
  // A record without a size function answers 0 instead of calling an empty function.
  EXPECT_EQ(b.Height(), 0.0f);
  ExportedSpriteData data;
  data.PrefabId = "p";
  data.SpriteName = "s";
  data.AtlasName = "A_HD";
  // Unset fields keep their label and print as empty text, so the line ends with a space.
  EXPECT_EQ(data.ToString(),
            "PrefabId: p, SpriteName: s, RelativeLocation: , AtlasName: A_HD, AtlasFolder: , AtlasRuntimeTextureName: ");
}

}  // namespace
}  // namespace ashvale
