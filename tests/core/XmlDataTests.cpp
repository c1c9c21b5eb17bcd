/*
 * Turns map XML into a tree of nodes and checks it along two routes. Markup handed to the static
 * builder fills a root item and comes back as a status. A level path handed to the loading
 * constructor makes it look for the text itself: it throws on malformed markup and sets a flag
 * when no text is found. The fixture runs an engine over the fixtures folder and holds a slot of
 * map sources, which a test fills before it constructs a loader that should see them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "platform/engine/Engine.h"
#include "support/OwnSlot.h"

namespace {

using ashvale::LiveEventLevelIds;
using ashvale::LoadedXmlData;
using ashvale::XmlDataItem;
using ashvale::XmlParseErrorCode;
using ashvale::XmlTextSources;

platform::EngineOptions FixtureContent() {
  platform::EngineOptions options;
  // Paths such as Levels/Fixture_Map are read from this folder; maps without a file there are
  // added by the tests through engine.resources().
  options.contentDir = ASHVALE_FIXTURES_DIR;
  return options;
}

class XmlDataTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so each one starts its own engine. Being
  // declared first, the engine is also destroyed after the slot.
  platform::Engine engine{FixtureContent()};
  // The map sources the test's maps are read through; none installed at first.
  testing_support::OwnSlot<XmlTextSources> sources;
};

// A wrong count is recorded but does not stop the test, so with two children the first is still
// used. The reference points into the tree, which has to outlive it.
const XmlDataItem& OnlyChild(const XmlDataItem& node, const std::string& name) {
  const auto& list = node.DataItems[name];
  EXPECT_EQ(list.size(), 1u) << name;
  return *list.at(0);
}

TEST_F(XmlDataTest, FixtureMapGivesTheTreeWithAttributesAndChildListsInDocumentOrder) {
  const LoadedXmlData loaded("Levels/Fixture_Map");
  // ASSERT ends the test here, since without a loaded tree the lookups below would have no nodes
  // to dereference.
  ASSERT_FALSE(loaded.HadLoadError);
  const XmlDataItem& root = loaded.Data();
  // The root is a nameless holder above the document element, so this document gives it a single
  // child name, map.
  EXPECT_EQ(root.Name, "");
  EXPECT_EQ(root.Parent, nullptr);
  EXPECT_EQ(root.DataItems.Count(), 1);

  const XmlDataItem& map = OnlyChild(root, "map");
  EXPECT_EQ(map.Parent, &root);
  EXPECT_EQ(map.Text, "");  // white space between elements is passed over
  EXPECT_EQ(map.AttributeInt32("w"), 3);
  // The fixture map has no h: the integer read answers 0 for a missing attribute, and only the
  // null pointer of Attribute tells it from a stored 0.
  EXPECT_EQ(map.AttributeInt32("h"), 0);
  EXPECT_EQ(map.Attribute("h"), nullptr);
  // Namespace declarations are attributes like the others, in document order.
  std::vector<std::string> attributeNames;
  for (const auto& [name, value] : map.Attributes) attributeNames.push_back(name);
  // Prefixes stay part of the name: q:tier is kept as written and not resolved to its urn.
  EXPECT_EQ(attributeNames, (std::vector<std::string>{"xmlns:q", "w", "q:tier"}));
  EXPECT_EQ(*map.Attribute("xmlns:q"), "urn:ashvale:fixture");

  std::vector<std::string> childNames;
  for (const auto& [name, list] : map.DataItems) childNames.push_back(name);
  // Repeated elements share one entry: both layers sit in the list under "layer", so their order
  // is kept within that list.
  EXPECT_EQ(childNames, (std::vector<std::string>{"layer", "tileset", "note"}));
  const auto& layers = map.DataItems["layer"];
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0]->Text, "1,2");
  EXPECT_EQ(*layers[0]->Attribute("name"), "Ground");
  EXPECT_EQ(layers[1]->Text, "");
  EXPECT_EQ(layers[1]->Parent, &map);
  EXPECT_EQ(layers[1]->DataItems.Count(), 0);

  // Compares pointers, so the lookup has to answer the tree's own node.
  EXPECT_EQ(map.GetFirstElementWithName("layer"), layers[0]);
  EXPECT_EQ(map.GetFirstElementWithName("missing"), nullptr);
  EXPECT_EQ(map.GetTextFromFirstElementWithName("note"), "Fish & chips");
  EXPECT_EQ(map.GetTextFromFirstElementWithName("missing"), "");
  EXPECT_EQ(OnlyChild(map, "tileset").AttributeInt32("firstgid"), 1);
}

// One row of the text test. The name becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores.
struct TextCase {
  const char* name;
  const char* xml;
  const char* expectedText;  // text of the document element
};

class XmlTextNodeTest : public ::testing::TestWithParam<TextCase> {};

// A later text piece replaces an earlier one instead of being appended. In
// <a>first<b>inner</b>last</a> the element a first gets "first", then "last", while "inner" never
// reaches it.
TEST_P(XmlTextNodeTest, ElementKeepsItsLastTextNode) {
  const TextCase& c = GetParam();
  XmlDataItem root;
  ASSERT_TRUE(LoadedXmlData::BuildLoadedXmlData(c.xml, root).Ok());
  EXPECT_EQ(root.DataItems["a"].at(0)->Text, c.expectedText);
}

// Child elements, comments and CDATA sections split text into pieces, and CDATA adds none of its
// own: "before", hidden, "after" ends as "after". A piece of white space alone is passed over, so
// "first" survives the blanks after <b/>, yet blanks around other characters are kept. References
// do not split: "x &lt;&#65;&gt; y" stays one piece, "x <A> y".
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlTextNodeTest,
    ::testing::Values(TextCase{"Plain", "<a>1,2</a>", "1,2"},
                      TextCase{"SurroundingBlanksKept", "<a> 1,2 \n</a>", " 1,2 \n"},
                      TextCase{"SplitByChildKeepsLastPiece", "<a>first<b>inner</b>last</a>", "last"},
                      TextCase{"TrailingWhiteSpaceAfterChildIsPassedOver", "<a>first<b/>  \n</a>", "first"},
                      TextCase{"CdataAddsNoText", "<a><![CDATA[hidden]]></a>", ""},
                      TextCase{"CdataSplitsTextPieces", "<a>before<![CDATA[hidden]]>after</a>", "after"},
                      TextCase{"CdataAfterTextLeavesIt", "<a>kept<![CDATA[hidden]]></a>", "kept"},
                      TextCase{"CommentSplitsTextPieces", "<a>one<!-- c -->two</a>", "two"},
                      TextCase{"EntitiesAndCharacterReferencesExpand", "<a>x &lt;&#65;&gt; y</a>", "x <A> y"},
                      TextCase{"CarriageReturnsNormalised", "<a>l1\r\nl2</a>", "l1\nl2"}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

// Blanks around a number are allowed, trailing letters are not, and 2147483648 is one past the
// largest 32-bit value. A missing child throws, whereas a missing attribute reads as 0.
TEST_F(XmlDataTest, ChildTextReadStrictlyAsAnInteger) {
  XmlDataItem root;
  ASSERT_TRUE(LoadedXmlData::BuildLoadedXmlData(
                  "<m><n> -42 </n><bad>4x</bad><wide>2147483648</wide><o v='1.5'/><p v=' 7 '/></m>", root)
                  .Ok());
  const XmlDataItem& m = *root.GetFirstElementWithName("m");
  EXPECT_EQ(m.GetTextAsIntFromFirstElementWithName("n"), -42);
  EXPECT_THROW(m.GetTextAsIntFromFirstElementWithName("bad"), ashvale::XmlNumberFormatError);
  EXPECT_THROW(m.GetTextAsIntFromFirstElementWithName("wide"), ashvale::XmlNumberFormatError);
  EXPECT_THROW(m.GetTextAsIntFromFirstElementWithName("missing"), ashvale::XmlNumberFormatError);
  EXPECT_THROW(m.GetFirstElementWithName("o")->AttributeInt32("v"), ashvale::XmlNumberFormatError);
  EXPECT_EQ(m.GetFirstElementWithName("p")->AttributeInt32("v"), 7);
}

TEST_F(XmlDataTest, MalformedDocumentIsRaisedToTheCallerWithItsPosition) {
  try {
    const LoadedXmlData loaded("Levels/Fixture_Broken");
    // Reached only if the constructor did not throw; FAIL also returns, so the loop further down
    // is then skipped.
    FAIL() << "a malformed map must not load";
  } catch (const ashvale::XmlParseError& error) {
    EXPECT_EQ(error.ResourcePath(), "Levels/Fixture_Broken");
    EXPECT_EQ(error.Status().Code(), XmlParseErrorCode::NotWellFormed);
    EXPECT_EQ(error.Status().Line(), 2);
    EXPECT_NE(std::string(error.what()).find("mismatched tag"), std::string::npos) << error.what();
  }

  // Five ways to be malformed: no document element, one left open, a repeated attribute, two
  // document elements and plain text. The builder answers a status for them where the constructor
  // above throws.
  for (const char* text : {"", "<a>", "<a b='1' b='2'/>", "<a/><b/>", "no markup"}) {
    SCOPED_TRACE(text);
    XmlDataItem root;
    const auto status = LoadedXmlData::BuildLoadedXmlData(text, root);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Code(), XmlParseErrorCode::NotWellFormed);
  }
}

TEST_F(XmlDataTest, DocumentTypeDeclarationsAreRefusedSoNoEntityIsResolved) {
  try {
    const LoadedXmlData loaded("Levels/Fixture_ExternalEntity");
    FAIL() << "a map declaring entities must not load";
  } catch (const ashvale::XmlParseError& error) {
    EXPECT_EQ(error.Status().Code(), XmlParseErrorCode::DtdProhibited);
    EXPECT_EQ(std::string(error.what()).find("ENTITY-TARGET-CONTENT"), std::string::npos);
  }

  // Internal entities would expand without limit: refused the same way.
  XmlDataItem root;
  // Expanded, &y; would be five copies of ten characters, 50 in all. The refusal leaves the root
  // without children.
  const auto status = LoadedXmlData::BuildLoadedXmlData(
      "<!DOCTYPE a [<!ENTITY x 'xxxxxxxxxx'><!ENTITY y '&x;&x;&x;&x;&x;'>]><a>&y;</a>", root);
  EXPECT_EQ(status.Code(), XmlParseErrorCode::DtdProhibited);
  EXPECT_EQ(root.DataItems.Count(), 0);

  // Without a declaration an entity reference is simply undefined.
  XmlDataItem other;
  EXPECT_EQ(LoadedXmlData::BuildLoadedXmlData("<a>&secret;</a>", other).Code(), XmlParseErrorCode::NotWellFormed);
}

TEST_F(XmlDataTest, MissingTextSetsHadLoadErrorAndLeavesTheTreeEmpty) {
  // Missing text is no exception, unlike malformed text: callers have to look at the flag.
  const LoadedXmlData loaded("Levels/Level_Nowhere");
  EXPECT_TRUE(loaded.HadLoadError);
  EXPECT_EQ(loaded.Data().DataItems.Count(), 0);

  // A live event on another level does not help.
  *sources = XmlTextSources{nullptr, nullptr, [] {
                              return std::optional<LiveEventLevelIds>(LiveEventLevelIds{"Level_Other", "Fixture_Map"});
                            }};
  // The event's level is Level_Other, not the one asked for, so its base Fixture_Map is not used
  // although that map exists.
  EXPECT_TRUE(LoadedXmlData("Levels/Level_Nowhere").HadLoadError);
}

TEST_F(XmlDataTest, AssetBundleTextComesFirstByTheNameWithoutLevels) {
  std::vector<std::string> asked;
  *sources = XmlTextSources{[&](std::string_view name) {
                              asked.emplace_back(name);
                              // Both names lack Levels/, so a loader asking with the full path
                              // would find nothing here.
                              return name == "Fixture_Map" || name == "Level_Unloaded";
                            },
                            [](std::string_view name) -> std::optional<std::string> {
                              if (name == "Level_Unloaded") return std::nullopt;  // listed, but its bundle is not loaded yet
                              return std::string("<map w='9'/>");
                            },
                            nullptr};
  // The fixture file of this path has w 3, so 9 proves the bundle won. The temporary loader lives
  // to the end of the statement; a node pointer kept longer would dangle.
  EXPECT_EQ(LoadedXmlData("Levels/Fixture_Map").Data().GetFirstElementWithName("map")->AttributeInt32("w"), 9);
  EXPECT_EQ(asked.back(), "Fixture_Map");

  // A listed name whose text is not available falls through to the engine's resources instead of
  // counting as a load error.
  engine.resources().AddText("Levels/Level_Unloaded", "<map w='4'/>");
  EXPECT_EQ(LoadedXmlData("Levels/Level_Unloaded").Data().GetFirstElementWithName("map")->AttributeInt32("w"), 4);
}

TEST_F(XmlDataTest, RerunEventFallsBackToItsBaseLevel) {
  engine.resources().AddText("Levels/Level_Base", "<map w='5'/>");
  // The source below captures this by reference, so later changes reach it without installing it
  // again.
  std::optional<std::string> baseId = "Level_Base";
  *sources = XmlTextSources{nullptr, nullptr, [&] {
                              return std::optional<LiveEventLevelIds>(LiveEventLevelIds{"Level_Rerun", baseId});
                            }};
  const LoadedXmlData rerun("Levels/Level_Rerun");
  ASSERT_FALSE(rerun.HadLoadError);
  // Level_Rerun has no text of its own; the 5 comes from Level_Base.
  EXPECT_EQ(rerun.Data().GetFirstElementWithName("map")->AttributeInt32("w"), 5);

  baseId = "Levels/Level_Base";  // already prefixed: not prefixed twice
  EXPECT_FALSE(LoadedXmlData("Levels/Level_Rerun").HadLoadError);

  baseId.reset();  // an event without rerun parameters
  EXPECT_TRUE(LoadedXmlData("Levels/Level_Rerun").HadLoadError);
}

TEST_F(XmlDataTest, RemovesEveryLevelsPrefix) {
  EXPECT_EQ(LoadedXmlData::RemoveLevelsPrefix("Levels/Level_Home"), "Level_Home");
  // A repeated prefix goes completely, not just once, and a path without it comes back unchanged.
  EXPECT_EQ(LoadedXmlData::RemoveLevelsPrefix("Levels/Levels/x"), "x");
  EXPECT_EQ(LoadedXmlData::RemoveLevelsPrefix("Tilesets/Land"), "Tilesets/Land");
}

}  // namespace
