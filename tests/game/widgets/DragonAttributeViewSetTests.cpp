// The dragon attribute badges: the general and the two-badge layouts in both UI generations, as the
// UI dump shows them; the set hidden while the dragon missions are off; a dragon, egg or nest
// definition resolved to its breed (a nest through what it hatches), and hidden without one.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "game/creatures/DragonBreed.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "support/OwnSlot.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using Attribute = DragonMissionDragonAttribute;
using Attributes = DragonAttributeViewSet::Attributes;

// Renders sets on a headless engine and reads the badges back from the UI dump, which checks what
// is visible instead of what the set believes it shows. Breeds come from a small table keyed by
// chain, with one, two, four and no attributes, so each way of resolving a definition leads to a
// result that can be told apart.
class DragonAttributeViewSetTest : public board_test::BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    DragonBreedTable::ChainIdToBreed = std::map<std::string, DragonBreed>{
        {"Chain/Fire", Breed("Chain/Fire", {Attribute::Fire})},
        {"Chain/Swamp", Breed("Chain/Swamp", {Attribute::Water, Attribute::Toxic})},
        {"Chain/Star", Breed("Chain/Star", {Attribute::Light, Attribute::Cosmic, Attribute::Fairy, Attribute::Earth})},
        {"Chain/Plain", Breed("Chain/Plain", {})},
    };
  }
  void TearDown() override {
    // The breed table is static, so it is emptied here to keep these chains out of other tests.
    DragonBreedTable::ChainIdToBreed.reset();
    BoardFixture::TearDown();
  }

  static DragonBreed Breed(const std::string& id, Attributes attributes) {
    DragonBreed breed;
    breed.id = id;
    breed.attributes = std::move(attributes);
    return breed;
  }

  // A set in a screen of that generation: an engine-UI canvas or a toolkit root.
  DragonAttributeViewSet& MakeSet(AttributeBadgeToolkit toolkit) {
    platform::GameObject* root = engine.CreateGameObject("Screen");
    platform::GameObject* holder = nullptr;
    // The two generations need different parents: the toolkit holder is made by the toolkit's own
    // AddChild, while the engine UI takes a plain child object under a canvas.
    if (toolkit == AttributeBadgeToolkit::Toolkit) {
      root->AddComponent<platform::UIRoot>();
      holder = platform::UIToolkit::AddChild(*root);
      holder->SetName("Badges");
    } else {
      root->AddComponent<platform::Canvas>();
      holder = engine.CreateGameObject("Badges", &root->transform());
    }
    return *DragonAttributeViewSet::AddTo(*holder, toolkit);
  }

  // Two fields make a dragon for these tests: the monster type, and the chain key by which its
  // breed is looked up.
  std::shared_ptr<MatchObjectDefinition> Dragon(const std::string& prefab, const std::string& chain) {
    auto definition = Define(prefab);
    definition->Type = MatchObjectDefinitionTypeID::Monster;
    definition->m_locKey_Chain = chain;
    return definition;
  }

  // The sprites of the badges shown, in dump order.
  std::vector<std::string> ShownSprites() {
    std::vector<std::string> sprites;
    std::string dump = platform::UIDump::Text(engine);
    // The search covers the whole engine, so it reports the badges of each active set, not of one
    // chosen set. Tests with several screens must deactivate the finished ones.
    for (std::size_t at = dump.find("sprite=DragonAttribute_"); at != std::string::npos;
         at = dump.find("sprite=DragonAttribute_", at + 1)) {
      const std::size_t from = at + std::string("sprite=DragonAttribute_").size();
      // The name ends at the next space or line break. If the dump ends first, the length becomes
      // huge and substr stops at the end of the text.
      sprites.push_back(dump.substr(from, dump.find_first_of(" \n", from) - from));
    }
    return sprites;
  }

  bool featureOn = true;
  // The switch asks the lambda, which reads featureOn when called, so a test can turn the missions
  // off midway by changing the flag.
  testing_support::OwnSlot<DragonAttributeMissionsSwitch> missions{[this] { return featureOn; }};
};

// Only the toolkit has a separate layout for two badges; the engine UI shows two in the general
// one. That layout has three badges, so of four attributes the first three appear and Earth is
// dropped.
TEST_F(DragonAttributeViewSetTest, LayoutsByCountAndGeneration) {
  struct Case {
    const char* name;
    AttributeBadgeToolkit toolkit;
    Attributes attributes;
    const char* layout;
    std::vector<std::string> sprites;
  };
  const std::vector<Case> cases = {
      {"toolkit, one", AttributeBadgeToolkit::Toolkit, {Attribute::Fire}, "OneOrThree", {"Fire"}},
      {"toolkit, two", AttributeBadgeToolkit::Toolkit, {Attribute::Water, Attribute::Toxic}, "Two", {"Water", "Toxic"}},
      {"toolkit, three",
       AttributeBadgeToolkit::Toolkit,
       {Attribute::Plant, Attribute::Any, Attribute::Crystal},
       "OneOrThree",
       {"Plant", "Any", "Crystal"}},
      {"engine UI, two",
       AttributeBadgeToolkit::EngineUI,
       {Attribute::Water, Attribute::Toxic},
       "OneOrThree",
       {"Water", "Toxic"}},
      {"more than the badges",
       AttributeBadgeToolkit::EngineUI,
       {Attribute::Light, Attribute::Cosmic, Attribute::Fairy, Attribute::Earth},
       "OneOrThree",
       {"Light", "Cosmic", "Fairy"}},
      {"none", AttributeBadgeToolkit::Toolkit, {}, "OneOrThree", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragonAttributeViewSet& set = MakeSet(c.toolkit);
    set.Render(c.attributes);
    EXPECT_EQ(set.NumAttributesStateSwitch->State(), c.layout);
    EXPECT_EQ(ShownSprites(), c.sprites) << platform::UIDump::Text(engine);
    set.gameObject().transform().parent()->gameObject().SetActive(false);  // out of the next dump
  }
}

// Going from three attributes to two switches the layout without clearing the old badges. The
// third badge keeps Crystal and its own active flag, and is out of sight only because its parent
// is hidden. Code that reads a badge must therefore look at the chosen layout first.
TEST_F(DragonAttributeViewSetTest, TheLayoutNotChosenKeepsWhatItShowed) {
  DragonAttributeViewSet& set = MakeSet(AttributeBadgeToolkit::Toolkit);
  set.Render({Attribute::Plant, Attribute::Any, Attribute::Crystal});
  set.Render({Attribute::Water, Attribute::Toxic});
  // The general layout is hidden as a whole; its badges still show what they showed.
  EXPECT_EQ(set.DragonAttributeViews[2]->Rendered(), Attribute::Crystal);
  EXPECT_TRUE(set.DragonAttributeViews[2]->gameObject().activeSelf());
  EXPECT_EQ(ShownSprites(), (std::vector<std::string>{"Water", "Toxic"}));
}

TEST_F(DragonAttributeViewSetTest, AttributeArraysShowOnlyWhileTheMissionsAreOn) {
  DragonAttributeViewSet& set = MakeSet(AttributeBadgeToolkit::EngineUI);
  const Attributes fire{Attribute::Fire};
  const Attributes empty;
  set.TryRenderDragonAttributes(&fire);
  EXPECT_TRUE(set.gameObject().activeSelf());
  EXPECT_EQ(ShownSprites(), (std::vector<std::string>{"Fire"}));
  set.TryRenderDragonAttributes(&empty);
  EXPECT_FALSE(set.gameObject().activeSelf());
  // Shown again first, so that the null pointer has something to hide; after the empty array the
  // set was already hidden.
  set.TryRenderDragonAttributes(&fire);
  set.TryRenderDragonAttributes(nullptr);
  EXPECT_FALSE(set.gameObject().activeSelf());
  featureOn = false;
  // The same array that showed the set above must now leave it hidden.
  set.TryRenderDragonAttributes(&fire);
  EXPECT_FALSE(set.gameObject().activeSelf());
  EXPECT_TRUE(ShownSprites().empty());
  *missions = DragonAttributeMissionsSwitch();  // nobody answers: off
  set.TryRenderDragonAttributes(&fire);
  EXPECT_FALSE(set.gameObject().activeSelf());
}

TEST_F(DragonAttributeViewSetTest, DefinitionsResolveToTheirBreed) {
  Dragon("Dragon_Fire_1", "Chain/Fire");
  auto egg = Define("Egg_Swamp");
  egg->IsEgg = true;
  egg->m_locKey_Chain = "Chain/Swamp";
  auto rock = Define("Rock");
  rock->m_locKey_Chain = "Chain/Fire";  // neither dragon nor egg
  auto stranger = Dragon("Dragon_Stranger", "Chain/Unknown");
  auto plain = Dragon("Dragon_Plain", "Chain/Plain");
  // A nest counts as an egg and carries a chain of its own with four attributes. If that chain
  // were used in place of the hatched dragon's, Light, Cosmic, Fairy and Earth would turn up where
  // only Fire is expected.
  const auto nest = [&](const std::string& prefab, const std::string& hatches) {
    auto definition = Define(prefab);
    definition->IsEgg = true;
    definition->m_locKey_Chain = "Chain/Star";
    definition->Categories = std::vector<CategoryID>{CategoryID::Nests};
    definition->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
    // The reference names a prefab that is looked up among the definitions. Dragon_Nowhere is not
    // there, and the set is then hidden without falling back to the nest's chain; only an empty
    // reference leads to that chain.
    definition->TapBehavior->_createOnTapRef = hatches;
    return definition;
  };
  auto fireNest = nest("Nest_Fire", "Dragon_Fire_1");
  auto lostNest = nest("Nest_Lost", "Dragon_Nowhere");
  auto ownNest = nest("Nest_Own", "");

  struct Case {
    const char* name;
    const MatchObjectDefinition* definition;
    bool shown;
    Attributes attributes;
  };
  const std::vector<Case> cases = {
      {"dragon", MatchObjectDefinition::Definitions.Find("Dragon_Fire_1")->get(), true, {Attribute::Fire}},
      {"egg", egg.get(), true, {Attribute::Water, Attribute::Toxic}},
      {"nest: what it hatches", fireNest.get(), true, {Attribute::Fire}},
      {"nest: hatched object unknown", lostNest.get(), false, {}},
      {"nest without a hatched object: its own chain",
       ownNest.get(),
       true,
       {Attribute::Light, Attribute::Cosmic, Attribute::Fairy, Attribute::Earth}},
      {"neither dragon nor egg", rock.get(), false, {}},
      {"chain without breed", stranger.get(), false, {}},
      {"breed without attributes: shown, no badge", plain.get(), true, {}},
      {"no definition", nullptr, false, {}},
  };
  // One set serves all the cases, so a case without a breed also proves that the attributes of the
  // case before it were cleared.
  DragonAttributeViewSet& set = MakeSet(AttributeBadgeToolkit::Toolkit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set.TryRenderMatchObjectDragonAttributes(c.definition);
    // A breed with no attributes leaves the set shown but without badges, unlike an empty array
    // given to TryRenderDragonAttributes, which hides it.
    EXPECT_EQ(set.gameObject().activeSelf(), c.shown);
    // These are the attributes as given, not the badges: the nest using its own chain reports all
    // four, though a layout has room for three.
    EXPECT_EQ(set.RenderedAttributes(), c.attributes);
  }
  featureOn = false;
  // This egg resolved to a breed above, so only the switch can be what hides the set now.
  set.TryRenderMatchObjectDragonAttributes(egg.get());
  EXPECT_FALSE(set.gameObject().activeSelf());
}

}  // namespace
}  // namespace ashvale
