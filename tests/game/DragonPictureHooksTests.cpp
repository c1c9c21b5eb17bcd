// The dragons' side of the template pictures: one rule names a dragon's generic base template for
// the board, the dragons and the picture hooks alike (chain position 0 wraps to 4), and the base
// template's silhouette is forced on for the picture taken of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/IPrefabDB.h"
#include "board/data/GenericDragonTemplate.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/PrefabSpriteBoardHooks.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Checks that three entry points agree on a dragon's base template name, and that the installed
// picture hook finds a dragon and shows its silhouette. The first test puts throwaway definitions
// in the shared dictionary, questions the entry points and removes them again; the second builds a
// small scene in its own engine and calls the hook directly.
TEST(DragonBaseTemplateTest, EveryCallerNamesTheSameBaseTemplateForAChainPosition) {
  // The names cycle every five positions: 1 and 6 give template 1, while 0, 5 and 10 give 4. The
  // -1 row covers negatives, where C++'s remainder by 5 is -1 rather than 4.
  const struct {
    int chainPosition;
    const char* name;
  } cases[] = {{0, "Dragon_Generic_4_Root"}, {1, "Dragon_Generic_1_Root"}, {2, "Dragon_Generic_1_Root"},
               {3, "Dragon_Generic_2_Root"}, {5, "Dragon_Generic_4_Root"}, {6, "Dragon_Generic_1_Root"},
               {10, "Dragon_Generic_4_Root"}, {-1, "Dragon_Generic_3_Root"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chainPosition);
    auto dragon = std::make_shared<MatchObjectDefinition>();
    dragon->PrefabName = "Test_Dragon_" + std::to_string(c.chainPosition);
    dragon->Type = MatchObjectDefinitionTypeID::Monster;
    dragon->ChainPosition = c.chainPosition;
    // Registered because the picture hook gets only a name, while the other two take the
    // definition itself.
    MatchObjectDefinition::AddDefinitionToDictionary(dragon);
    EXPECT_EQ(GenericDragonBasePrefabName(*dragon), c.name);
    EXPECT_EQ(Monster::GetDragonBasePrefabNameFor(dragon.get()), c.name);
    EXPECT_EQ(PrefabSpriteBoardHooks::DragonBasePrefabNameFor(dragon->PrefabName), c.name);
    // The dictionary is static, so an entry left behind would be visible to later tests.
    MatchObjectDefinition::Definitions.Remove(dragon->PrefabName);
  }
  // Its chain position of 1 would name a template for a dragon, so the empty results come from its
  // not being a Monster.
  auto flower = std::make_shared<MatchObjectDefinition>();
  flower->PrefabName = "Test_Flower";
  flower->ChainPosition = 1;
  MatchObjectDefinition::AddDefinitionToDictionary(flower);
  EXPECT_EQ(Monster::GetDragonBasePrefabNameFor(flower.get()), "");
  EXPECT_EQ(PrefabSpriteBoardHooks::DragonBasePrefabNameFor("Test_Flower"), "") << "no dragon";
  EXPECT_EQ(PrefabSpriteBoardHooks::DragonBasePrefabNameFor("No_Such_Thing"), "");
  MatchObjectDefinition::Definitions.Remove("Test_Flower");
}

TEST(DragonBaseTemplateTest, ThePictureOfABaseTemplateShowsItsDragonsSilhouette) {
  platform::Engine engine;
  CreatureSceneTemplates::RegisterFor(engine);
  testing_support::OwnSlot<PrefabSpriteHooks> spriteHooks;  // the hooks the install below fills
  PrefabSpriteBoardHooks::Install(PlayedBoard());
  const auto& force = spriteHooks->forceSilhouette;
  ASSERT_TRUE(force);
  platform::GameObject* holder = engine.CreateGameObject("Picture");
  // Parented under the holder, so the hook has to search below the object it is given.
  platform::GameObject* base = engine.InstantiateTemplate("Dragon_Generic_2_Root", &holder->transform());
  ASSERT_NE(base, nullptr);
  platform::Transform* silhouette = base->transform().Find("Silhouette");
  ASSERT_NE(silhouette, nullptr);
  // Hidden first; otherwise the check below could pass without the hook doing anything.
  silhouette->gameObject().SetActive(false);
  EXPECT_EQ(force(*holder), base) << "the dragon's own object, found below the root";
  EXPECT_TRUE(silhouette->gameObject().activeSelf()) << "shown while the dragon has no visual";
  platform::GameObject* plain = engine.CreateGameObject("Plain");
  EXPECT_EQ(force(*plain), nullptr) << "no dragon in the tree";
}

}  // namespace
}  // namespace ashvale
