// The den emblem's data, item and container: the shipped asset loads with its seven arrays, a bad
// index draws the first entry with its error logged, a hidden layer looks up no colour, random
// emblems draw in their fixed order, and a container keeps the one item it made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/dens/emblem/DensEmblemContainer.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/dens/emblem/DensEmblemItem.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// Pure channels, so a drawn colour shows which palette entry it came from.
constexpr platform::Color kRed{1, 0, 0, 1};
constexpr platform::Color kGreen{0, 1, 0, 1};
constexpr platform::Color kBlue{0, 0, 1, 1};

// Small palettes that tell their entries apart.
DensEmblemDefinitionObject Sample() {
  // The array lengths matter as much as the entries: the random test repeats them as its ranges,
  // and the bad-index test relies on them being small. Change them together.
  DensEmblemDefinitionObject d;
  d.BaseColors = {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen};
  d.PatternColors = {kGreen, kBlue};
  d.FrameColors = {kBlue};
  d.SymbolColors = {kRed, kBlue, kGreen};
  d.PatternSprites = {"P0", "P1", "P2"};
  d.FrameSprites = {"F0", "F1"};
  d.SymbolSprites = {"S0", "S1", "S2", "S3"};
  return d;
}

// Fixture that gives each test the small sample palettes and an engine with the emblem templates
// registered. The definition is static, so SetUp puts the sample back even after a test has
// replaced it, and TearDown clears it.
class DensEmblemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DensEmblemDefinition::SetDefinition(Sample());
    DensEmblemTemplates::Register(engine);
  }
  void TearDown() override { DensEmblemDefinition::SetDefinition(std::nullopt); }

  DensEmblemItem& Item() {
    return *engine.InstantiateTemplate(DensEmblemTemplates::kEmblem)->GetComponent<DensEmblemItem>();
  }
  DensEmblemContainer& Container(bool noEmblem) {
    platform::GameObject* root = engine.CreateGameObject("Screen");
    return *DensEmblemTemplates::AddContainer(*root, "EmblemContainer", 0, 0, 100, noEmblem);
  }
  static bool Shown(const platform::Handle<platform::Image>& image) { return image.Get()->gameObject().activeSelf(); }

  platform::Engine engine;
};

TEST_F(DensEmblemTest, TheShippedAssetLoadsAndAMissingOneThrowsItsText) {
  // Drops the sample, so IsLoaded can only become true through Load.
  DensEmblemDefinition::SetDefinition(std::nullopt);
  engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
  DensEmblemDefinition::Load();
  ASSERT_TRUE(DensEmblemDefinition::IsLoaded());
  for (int count : {DensEmblemDefinition::NumBaseColors(), DensEmblemDefinition::NumPatternColors(),
                    DensEmblemDefinition::NumFrameColors(), DensEmblemDefinition::NumSymbolColors(),
                    DensEmblemDefinition::NumPatternSprites(), DensEmblemDefinition::NumFrameSprites(),
                    DensEmblemDefinition::NumSymbolSprites()})
    EXPECT_GT(count, 0);

  DensEmblemDefinition::SetDefinition(std::nullopt);
  // A root without the asset, so Load has to throw.
  engine.resources().SetRoot(ASHVALE_FIXTURES_DIR);
  try {
    DensEmblemDefinition::Load();
    FAIL() << "loaded without an asset";
  } catch (const DensEmblemDefinitionError& error) {
    EXPECT_STREQ(error.what(), "Missing DensEmblemDefinition from Resources!");
  }
  // An asset with an empty array, or an entry that is no colour, is refused as it reads.
  for (const char* bad : {R"({"BaseColors": []})", R"({"BaseColors": [[1, 0, 0]]})", "[1]", "not json"}) {
    SCOPED_TRACE(bad);
    // In turn: an empty array, a colour of only three numbers, a root that is no object, and text
    // that is no JSON. All end in the same exception type.
    EXPECT_THROW(DensEmblemDefinition::Parse(bad), DensEmblemDefinitionError);
  }
}

TEST_F(DensEmblemTest, ABadIndexDrawsTheFirstEntryAndAnEmptyArrayThrows) {
  testing_support::LogCapture log;
  // 99 is past the 8 base colours, -2 is below zero and 7 is past the 2 frame sprites. Each gives
  // entry 0, and the "$" in the logged text is literal.
  EXPECT_EQ(DensEmblemDefinition::GetBaseColor(99), kRed);
  EXPECT_EQ(DensEmblemDefinition::GetSymbolColor(-2), kRed);
  EXPECT_EQ(DensEmblemDefinition::GetFrameSprite(7), "F0");
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"[Dens] Invalid color index: $99", "[Dens] Invalid color index: $-2",
                                      "[Dens] Invalid sprite index: $7"}));
  // The fallback for a bad index is entry 0, which an empty array does not have, so this throws
  // instead. A null array is treated the same way.
  const std::vector<platform::Color> none;
  try {
    (void)DensEmblemDefinition::GetColor(0, &none);
    FAIL();
  } catch (const DensEmblemDefinitionError& error) {
    EXPECT_STREQ(error.what(), "[Dens] DensEmblemDefinition colors array is null or empty!");
  }
  try {
    (void)DensEmblemDefinition::GetSprite(0, nullptr);
    FAIL();
  } catch (const DensEmblemDefinitionError& error) {
    EXPECT_STREQ(error.what(), "[Dens] DensEmblemDefinition sprites array is null or empty!");
  }
}

TEST_F(DensEmblemTest, RandomEmblemsDrawInTheirOrderWithEveryLayerShown) {
  // The same seed is set twice, so the draws by hand must repeat those of Randomize: the three
  // sprites first, then the four colours. Another order would give other values for this seed. The
  // upper bound is exclusive, so Range(0, 1) can only give 0, and no draw is negative, so no layer
  // is hidden.
  platform::Random::InitState(42);
  const DensEmblemConfig drawn = DensEmblemDefinition::Randomize();
  platform::Random::InitState(42);
  DensEmblemConfig expected;
  expected.pattern = platform::Random::Range(0, 3);
  expected.frame = platform::Random::Range(0, 2);
  expected.symbol = platform::Random::Range(0, 4);
  expected.baseColor = platform::Random::Range(0, 8);
  expected.patternColor = platform::Random::Range(0, 2);
  expected.frameColor = platform::Random::Range(0, 1);
  expected.symbolColor = platform::Random::Range(0, 3);
  EXPECT_EQ(drawn, expected);
}

TEST_F(DensEmblemTest, TheItemDrawsItsLayersAndHidesNegativeOnesWithoutLookingUpTheirColour) {
  testing_support::LogCapture log;
  DensEmblemItem& item = Item();
  // The values run base colour, pattern, pattern colour, frame, frame colour, symbol, symbol
  // colour. Here pattern 1 in colour 1 is P1 in blue, and symbol 3 in colour 2 is S3 in green.
  item.SetEmblem({2, 1, 1, 0, 0, 3, 2});
  EXPECT_EQ(item._imageBase.Get()->color(), kBlue);
  EXPECT_EQ(item._imagePattern.Get()->sprite(), "P1");
  EXPECT_EQ(item._imagePattern.Get()->color(), kBlue);
  EXPECT_EQ(item._imageFrame.Get()->sprite(), "F0");
  EXPECT_EQ(item._imageSymbol.Get()->sprite(), "S3");
  EXPECT_EQ(item._imageSymbol.Get()->color(), kGreen);
  // Hidden layers with colour indices that would be out of range: no lookup, no error.
  item.SetEmblem({-1, -1, 50, 1, 0, -1, 50});
  EXPECT_FALSE(Shown(item._imageBase));
  EXPECT_FALSE(Shown(item._imagePattern));
  EXPECT_TRUE(Shown(item._imageFrame));
  EXPECT_EQ(item._imageFrame.Get()->sprite(), "F1");
  EXPECT_FALSE(Shown(item._imageSymbol));
  EXPECT_TRUE(log.Errors().empty());
  // The item keeps the config as given, hidden layers and out-of-range colours included.
  EXPECT_EQ(item.EmblemConfig(), (DensEmblemConfig{-1, -1, 50, 1, 0, -1, 50}));
  // A peer's emblem out of range: drawn with the first entries, the faults logged.
  item.SetEmblem({99, 9, 0, 0, 0, 0, 0});
  EXPECT_TRUE(Shown(item._imageBase));
  EXPECT_EQ(item._imageBase.Get()->color(), kRed);
  EXPECT_EQ(item._imagePattern.Get()->sprite(), "P0");
  // One for base colour 99 and one for pattern 9; the other indices are valid zeros.
  EXPECT_EQ(log.Errors().size(), 2u);
  item.ShowHighlight(true);
  EXPECT_TRUE(item._highlight.Get()->activeSelf());
  item.PlaySheen();
  EXPECT_EQ(item._sheenAnimation.Get()->triggers(), (std::vector<std::string>{"SheenAnim"}));
}

TEST_F(DensEmblemTest, AContainerKeepsTheItemItMadeUntilItIsDestroyed) {
  DensEmblemContainer& plain = Container(false);
  plain.SetNoEmblem();
  EXPECT_EQ(plain.Emblem(), nullptr) << "no no-emblem template: nothing";
  plain.SetEmblem({1, 0, 0, 0, 0, 0, 0});
  DensEmblemItem* first = plain.Emblem();
  ASSERT_NE(first, nullptr);
  // Without a no-emblem template this leaves the shown item in place, so the next SetEmblem draws
  // on it again.
  plain.SetNoEmblem();
  plain.SetEmblem({2, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(plain.Emblem(), first) << "the shown item is drawn on again";
  EXPECT_EQ(first->EmblemConfig().baseColor, 2);

  DensEmblemContainer& noDen = Container(true);
  noDen.SetNoEmblem();
  DensEmblemItem* none = noDen.Emblem();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->gameObject().Name(), "Dens-NoEmblem(Clone)");
  // Base colour 0 and pattern 2, so P2 shows on the item made from the no-emblem template.
  noDen.SetEmblem({0, 2, 0, 0, 0, 0, 0});
  EXPECT_EQ(noDen.Emblem(), none) << "SetEmblem draws on the no-emblem item";
  EXPECT_EQ(none->_imagePattern.Get()->sprite(), "P2");
  // Only this drops the item; the next show call then has to make a new one.
  noDen.DestroyEmblem();
  EXPECT_EQ(noDen.Emblem(), nullptr);
  noDen.ShowMyDenEmblem();
  ASSERT_NE(noDen.Emblem(), nullptr) << "without a den: the no-emblem item";
  EXPECT_EQ(noDen.Emblem()->gameObject().Name(), "Dens-NoEmblem(Clone)");

  std::vector<int> picked;
  // The index given here is handed back on selection, so one handler can serve several containers.
  noDen.SetSelectionCallback(4, [&](int index) { picked.push_back(index); });
  noDen.Event_Select();
  EXPECT_EQ(picked, std::vector<int>{4});
}

}  // namespace
}  // namespace ashvale
