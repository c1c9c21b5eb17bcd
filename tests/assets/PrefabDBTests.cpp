/*
 * Checks the lookup of named assets at two levels: the static PrefabDB facade over an engine with
 * real content, and a LegacyPrefabDB built from PrefabSources that the test controls. The engine
 * has to exist first, since sheets and templates are found through its resources and its
 * registered templates. In the second fixture the asset map text must be in those resources before
 * AssetMap::Load runs, and the built-in loader is wrapped so that its calls can be counted. Cache
 * and Context outlive a test, so they are cleared at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetTestContent.h"
#include "assets/AssetBundle.h"
#include "assets/PrefabDB.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

class PrefabDBTest : public ::testing::Test {
 protected:
  PrefabDBTest() : m_engine(Options()) {}
  // The cache is static and would carry sheets into the next test. This body runs before m_engine
  // is destroyed, so the cache is emptied while the engine still lives.
  ~PrefabDBTest() override { PrefabDB::ClearCache(); }

  // Static because the constructor calls it in its initialiser list, before m_engine exists.
  static platform::EngineOptions Options() {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }

  platform::Engine m_engine;
};

TEST_F(PrefabDBTest, FetchesTheBuiltInSheetByName) {
  LogCapture log;
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Globals");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Name, "_Data_Globals");
  EXPECT_EQ(sheet->Headers, (std::vector<std::string>{"Name", "Value", "Notes"}));
  ASSERT_FALSE(sheet->Rows.empty());
  EXPECT_EQ(sheet->Rows[0][0]->Data, "Base Coin Storage");
  // Stricter than a check of Errors(): a successful fetch may not log at any level.
  EXPECT_TRUE(log.Entries().empty());
  // The asset is shared: a second fetch answers the same sheet.
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Globals"), sheet);
  EXPECT_EQ(PrefabDB::DataSheetKey("_Data_Globals"), "Data/_Data_Globals");
}

TEST_F(PrefabDBTest, UnknownAndUnsafeNamesAnswerNothing) {
  LogCapture log;
  // A well-formed name without a sheet is an ordinary miss: null and no error. The names in the
  // loop below are refused instead, and that is logged.
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Nothing_Here"), nullptr);
  EXPECT_TRUE(log.Errors().empty());
  // Covers a parent path, a folder in the name, a bare "..", the empty name and a backslash.
  // "Data/_Data_Globals" is refused although it spells an existing key, because DataSheetKey adds
  // the folder itself.
  for (const char* name : {"../config/settings", "Data/_Data_Globals", "..", "", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PrefabDB::DataSheetKey(name), "");
    EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>(name), nullptr);
  }
  // Ten calls but five errors: a refused name counts once, not once for its key and again for the
  // fetch.
  EXPECT_EQ(log.Errors().size(), 5u);
}

TEST_F(PrefabDBTest, MemoryTextsAndChangedTexts) {
  // The text gives the column count, the header line "A", then a ROW line with one "d:" line for
  // its single cell, so this sheet has one row.
  m_engine.resources().AddText("Data/_Data_Test", "Num Columns: 1\nA\nROW:1\nd:one\n");
  const auto first = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Test");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Rows.size(), 1u);

  // No ClearCache lies between the two fetches, so the lookup itself has to notice that the text
  // under this key changed. A stale answer would still show one row instead of two.
  m_engine.resources().AddText("Data/_Data_Test", "Num Columns: 1\nA\nROW:1\nd:one\nROW:2\nd:two\n");
  const auto second = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Test");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Rows.size(), 2u);

  LogCapture log;
  // "x" is not a number, so the sheet cannot be read. The caller gets null, and the error line
  // carries the bare name without "Data/".
  m_engine.resources().AddText("Data/_Data_Broken", "Num Columns: x\n");
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Error trying to load Excel-Text Data file: _Data_Broken"));
}

// A plain TEST, so no engine is built. The name that the first test finds now gives null and one
// error.
TEST(PrefabDBWithoutEngineTest, AnswersNothing) {
  LogCapture log;
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Globals"), nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// The one lookup over a bundle service whose asset map lists "Mapped_Template" and "_Data_Mapped" in
// the bundle "templates_b", with the built-in side counted.
class NamedLookupTest : public ::testing::Test {
 protected:
  // The asset-bundle utility's and the downloaders' state of the test's own.
  assets_test::OwnAssetBundleState assetState;
  // The Context must be created before PutData writes into it. With downloads switched off,
  // "templates_b" is available only after LoadBundle has put it into the service.
  NamedLookupTest() {
    Context::GetInstance().CreateContext(AssetBundleUtility::kContext, ForceOverride::Yes);
    (void)Context::GetInstance().PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", false,
                                         IfExists::Update);
    AssetMapObject map;
    map.version = 1;
    auto bundle = std::make_shared<AssetMapBundle>();
    bundle->name = "templates_b";
    bundle->version = 1;
    bundle->assets = {"Mapped_Template", "_Data_Mapped"};
    map.bundles.push_back(bundle);
    m_engine.resources().AddText("assetmap_a", map.ToJson());
    // A comment line alone names no bundle, so "templates_b" does not count as built into the app.
    m_engine.resources().AddText("include_bundles", "# none\n");
    m_engine.RegisterTemplate("Built_In", [](platform::GameObject&) {});
    // The bundle's "Mapped_Template" asset points to this template. The mapped name itself is not
    // registered, so a wrong turn to the built-in side would show up in builtInLoads.
    m_engine.RegisterTemplate("Bundle_Target", [](platform::GameObject&) {});
    AssetMap::Load();
    m_sources.bundleService = [this]() -> IAssetBundleService* { return &m_service; };
    const PrefabSources defaults = PrefabSources::Default();
    // Counts first and then forwards, so lookups that find nothing are counted as well. The
    // defaults are captured by value because the lambda outlives this constructor.
    m_sources.loadBuiltIn = [this, defaults](std::string_view name, BundleAssetType type) {
      ++builtInLoads[std::string(name)];
      return defaults.loadBuiltIn(name, type);
    };
  }
  ~NamedLookupTest() override {
    Context::Destroy();
  }
  // Puts the bundle into the service as if it had been fetched. It is kept out of the constructor
  // so that a test can look at the state before the bundle is there.
  void LoadBundle() {
    m_service.CacheLoadedAssetBundle(
        "templates_b",
        std::make_shared<AssetBundle>(
            "templates_b", std::vector<BundleAsset>{{"Mapped_Template", BundleAssetType::Template, "Bundle_Target"},
                                                    {"_Data_Mapped", BundleAssetType::Text, "x"}}));
  }

  platform::Engine m_engine;
  AssetBundleService m_service;
  PrefabSources m_sources;
  std::map<std::string, int> builtInLoads;
};

TEST_F(NamedLookupTest, OnlyTemplatesAreCachedAndMappedNamesNeverFallBackToTheBuiltInSide) {
  ASSERT_TRUE(AssetMap::IsLoaded());
  LegacyPrefabDB db(m_sources);
  m_engine.resources().AddText("Data/_Data_Sheet", "sheet");

  // A built-in template is asked for once; a text every time.
  ASSERT_NE(db.GetPrefab("Built_In"), nullptr);
  ASSERT_NE(db.GetPrefab("Built_In"), nullptr);
  EXPECT_EQ(builtInLoads["Built_In"], 1);
  ASSERT_NE(db.GetAsset("_Data_Sheet", BundleAssetType::Text), nullptr);
  ASSERT_NE(db.GetAsset("_Data_Sheet", BundleAssetType::Text), nullptr);
  EXPECT_EQ(builtInLoads["_Data_Sheet"], 2);

  // A mapped template before its bundle is loaded: exists, but nothing to take; never built in.
  EXPECT_TRUE(db.PrefabExists("Mapped_Template"));
  EXPECT_EQ(db.GetPrefab("Mapped_Template"), nullptr);
  // Three different answers: "Built_In" has its asset, "Mapped_Template" has an entry holding
  // null, and "Nowhere" has no entry, which makes two entries. Callers must therefore check the
  // value as well as the key.
  const PrefabAssetMap early = db.GetAssets({"Mapped_Template", "Built_In", "Nowhere"}, BundleAssetType::Template);
  EXPECT_EQ(early.size(), 2u);
  EXPECT_EQ(early.at("Mapped_Template"), nullptr);
  EXPECT_EQ(early.count("Nowhere"), 0u);
  // Uses count() because operator[] would insert the very entry whose absence is checked.
  EXPECT_EQ(builtInLoads.count("Mapped_Template"), 0u);

  LoadBundle();
  // A dictionary fetch does not cache a mapped template; a single fetch does.
  ASSERT_NE(db.GetAssets({"Mapped_Template"}, BundleAssetType::Template).at("Mapped_Template"), nullptr);
  // Still just "Built_In". The single fetch that follows adds "Mapped_Template" and makes it two.
  EXPECT_EQ(db.CachedCount(), 1u);
  const PrefabAsset mapped = db.GetPrefab("Mapped_Template");
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->data, "Bundle_Target");
  EXPECT_EQ(db.CachedCount(), 2u);
  EXPECT_FALSE(db.PrefabExists("Nowhere"));

  // An asynchronous fetch of cached and built-in names answers before it returns.
  int calls = 0;
  // No frame is advanced before the check of calls, so the callback must have run inside this
  // call.
  db.GetPrefabsAsync({"Built_In", "Mapped_Template"}, BundleAssetType::Template, [&](const PrefabAssetMap& found) {
    ++calls;
    EXPECT_EQ(found.size(), 2u);
  });
  EXPECT_EQ(calls, 1);
}

TEST_F(NamedLookupTest, TheFacadeBuildsObjectsAndPrefabRefRetriesAFailedLookup) {
  PrefabDB::ClearCache();
  EXPECT_EQ(PrefabDB::GetPrefab("Nowhere"), nullptr);
  ASSERT_NE(PrefabDB::Instantiate("Built_In"), nullptr);

  PrefabRef empty("");
  EXPECT_EQ(empty.Prefab(), nullptr);
  // The same PrefabRef object is asked before and after the template is registered, so it may keep
  // a found template but must not remember a miss.
  PrefabRef later("Later_Template");
  EXPECT_EQ(later.Prefab(), nullptr);
  m_engine.RegisterTemplate("Later_Template", [](platform::GameObject&) {});
  ASSERT_NE(later.Prefab(), nullptr);
  EXPECT_EQ(later.Prefab()->templateName, "Later_Template");
  // This fixture's destructor destroys the Context but leaves the facade's cache alone, so the
  // test empties it here.
  PrefabDB::ClearCache();
}

TEST(PrefabNamesTest, TablesAndNamesAreSpelledAsTheTemplatesAre) {
  ASSERT_EQ(PrefabDB::kPrefabNames_FallenStars.size(), 6u);
  // Position and number differ: index 0 holds "Fallen_Star_1" and the last index, 5, holds
  // "Fallen_Star_0". Code that picks by index would change its star if the table were sorted.
  EXPECT_EQ(PrefabDB::kPrefabNames_FallenStars[5], "Fallen_Star_0");
  EXPECT_EQ(PrefabDB::kPrefabNames_FallenStars[0], "Fallen_Star_1");
  EXPECT_STREQ(PrefabDB::kPrefabName_HighlightBlue_2x2, "Highlight_Blue2x2");
  // A space here and underscores in the line above: the text cannot be worked out from the
  // constant's name, so it has to be pinned as it is.
  EXPECT_STREQ(PrefabDB::kPrefabName_HighlightCircle_Iso, "Highlight Circle");
  EXPECT_STREQ(PrefabDB::kPrefabName_Win_QualityStamp_Good, "NGUI Container - Quality Stamp - Good");
  EXPECT_STREQ(PrefabDB::kPrefabName_Currency_DragonMissionEnergy, "DragonMissions/DragonMission_Energy");
  EXPECT_STREQ(PrefabDB::kPrefabName_NGUI_PremiumDrawnIconGem, PrefabDB::kPrefabName_Currency_Premium);
  EXPECT_STREQ(PrefabDB::kPrefabName_Lock, "Lock");  // a constant without a text has its role as text
  EXPECT_STREQ(PrefabDB::kPrefabSuffix_DenChest, "DenChest_");
  EXPECT_EQ(PrefabDB::s_currencyHitUIParticles().at(CurrencyID::Stone), "ParticleRoot_StoneHitUI");
  // Not every currency has a particle. A caller has to test for the entry first, since at() throws
  // when it is absent.
  EXPECT_EQ(PrefabDB::s_currencyHitUIParticles().count(CurrencyID::Dust), 0u);
}

}  // namespace
}  // namespace ashvale
