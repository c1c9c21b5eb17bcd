// Fog group names, and keyholes: which object fits, the silhouette and its pending and dead states.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BoardTestSupport.h"
#include "board/CloudDungeon.h"
#include "board/Component_KeyObject.h"
#include "board/MetaCell.h"
#include "board/data/FogGroupID.h"
#include "board/data/MatchObjectDefinition.h"

namespace ashvale::board_test {
namespace {

// Checks the text forms of FogGroupID, then keyholes on a 4 by 4 board. MakeCellKeyhole marks the
// anchor cell of a rectangle, stores the fog group and key definition there and attaches a
// silhouette built from the key's template. From then on the cell decides which object may enter,
// and the silhouette mirrors the cell: pending while the key occupies it, dead while the cell is
// dead. Templates are looked up by prefab name, so the fixture registers them before any keyhole
// is made.
TEST(FogGroupIDTest, NamesAndParsing) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Ids run in blocks: A to Z3 take 1 to 78, the 15 keys 79 to 93, and the two fog families 78 ids
  // each. Z3 is 2 * 26 + 26 = 78, Arcane_Fog_Z3 is 93 + 78 = 171 and Relic_Fog_Z3 is 171 + 78 =
  // 249. The rows sit on the block edges, where an offset error would show.
  const Case cases[] = {
      {"NONE", 0},
      {"A", 1},
      {"Z", 26},
      {"A2", 27},
      {"B2", 28},
      {"Z3", 78},
      {"Key_A", 79},
      {"Key_O", 93},
      {"Arcane_Fog_A", 94},
      {"Arcane_Fog_Z3", 171},
      {"Relic_Fog_A", 172},
      {"Relic_Fog_Z3", 249},
      {"93", 93},
      {"0", 0},
      {"a", std::nullopt},
      {"Key_P", std::nullopt},
      {"250", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {" A", std::nullopt},
      {"4x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = TryParseFogGroupID(c.text);
    ASSERT_EQ(parsed.has_value(), c.value.has_value());
    // ParseFogGroupID turns bad text into NONE, so only TryParseFogGroupID can tell a failure from
    // a real "NONE".
    EXPECT_EQ(ParseFogGroupID(c.text), static_cast<FogGroupID>(c.value.value_or(0)));
    // Plain numbers parse but do not print back as numbers: "93" gives Key_O. They are therefore
    // left out of the name comparison.
    if (parsed && std::string(c.text).find_first_not_of("0123456789") != std::string::npos) {
      EXPECT_EQ(FogGroupIDName(*parsed), c.text);
    }
  }
  // The round trip covers every id, including those the table skips.
  for (int value = 0; value < kFogGroupIDCount; ++value)
    EXPECT_EQ(ParseFogGroupID(FogGroupIDName(static_cast<FogGroupID>(value))), static_cast<FogGroupID>(value));
  // A value outside the enum has no name and prints as its number.
  EXPECT_EQ(FogGroupIDName(static_cast<FogGroupID>(300)), "300");
}

// Tests both edges of the key block: 78 and 94 lie just outside, 79 and 93 just inside.
TEST(FogGroupIDTest, CloudDungeonGroupsAreTheKeyGroups) {
  EXPECT_FALSE(CloudDungeon::IsCloudDungeonFogId(FogGroupID::A));
  EXPECT_FALSE(CloudDungeon::IsCloudDungeonFogId(FogGroupID::Z3));
  EXPECT_TRUE(CloudDungeon::IsCloudDungeonFogId(FogGroupID::Key_A));
  EXPECT_TRUE(CloudDungeon::IsCloudDungeonFogId(FogGroupID::Key_O));
  EXPECT_FALSE(CloudDungeon::IsCloudDungeonFogId(FogGroupID::Arcane_Fog_A));
  EXPECT_FALSE(CloudDungeon::IsCloudDungeonFogId(FogGroupID::NONE));
}

class KeyholeTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    keyDefinition = Define("Key_Stone", 2, 2);
    // The builder reads keyDefinition through the fixture when the template is instantiated, so
    // the field must be set by then.
    engine.RegisterTemplate("Key_Stone", [this](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(keyDefinition);
    });
    // A template with no DrawnObject, for the case where a key has nothing to show as a
    // silhouette.
    engine.RegisterTemplate("Plain_Decoration", [](platform::GameObject&) {});
  }

  std::shared_ptr<MatchObjectDefinition> keyDefinition;
};

TEST_F(KeyholeTest, MakingAKeyholeShowsTheKeysSilhouette) {
  BuildFullBoard(4, 4);
  const MetaCell place(*board, 1, 1, 2, 2);
  CloudDungeon::MakeCellKeyhole(place, FogGroupID::Key_B, keyDefinition);
  Cell& anchor = At(1, 1);
  EXPECT_TRUE(anchor.IsKeyhole);
  EXPECT_TRUE(anchor.IsLockedKeyhole());
  EXPECT_EQ(anchor.KeyedFogGroupId, FogGroupID::Key_B);
  EXPECT_EQ(anchor.KeyObjectDefinition, keyDefinition);
  EXPECT_FALSE(At(2, 2).IsKeyhole);  // only the anchor

  Component_KeyObject* silhouette = anchor.KeyObjectSilhoutte.Get();
  ASSERT_NE(silhouette, nullptr);
  ASSERT_TRUE(silhouette->drawnObject);
  EXPECT_EQ(silhouette->drawnObject->PrefabName(), "Key_Stone");
  // The silhouette sits at the position of the whole 2 by 2 rectangle, although the anchor cell
  // owns it.
  EXPECT_FLOAT_EQ(silhouette->drawnObject->X(), place.X());
  EXPECT_FLOAT_EQ(silhouette->drawnObject->Y(), place.Y());
  EXPECT_FALSE(silhouette->IsShownDead());
  EXPECT_FALSE(silhouette->IsUnlockPending());

  // Made again (as when its key comes back from the save), the old silhouette goes.
  const platform::Handle<Component_KeyObject> old = anchor.KeyObjectSilhoutte;
  CloudDungeon::MakeCellKeyhole(place, FogGroupID::Key_B, keyDefinition);
  // Replacing the silhouette leaves the old one to be destroyed, which the frame completes; the
  // search below would otherwise risk finding two.
  Frames(1);
  EXPECT_FALSE(old);
  ASSERT_NE(anchor.KeyObjectSilhoutte.Get(), nullptr);
  EXPECT_EQ(engine.FindObjectsOfType<Component_KeyObject>().size(), 1u);
}

TEST_F(KeyholeTest, OnlyTheKeyEntersALockedKeyholeAndItsVisitShowsAsPending) {
  BuildFullBoard(4, 4);
  CloudDungeon::MakeCellKeyhole(MetaCell(*board, 1, 1, *keyDefinition), FogGroupID::Key_A, keyDefinition);
  Cell& anchor = At(1, 1);
  Component_KeyObject* silhouette = anchor.KeyObjectSilhoutte.Get();
  ASSERT_NE(silhouette, nullptr);
  DrawnObject* key = MakeObject("Key_Stone", 2, 2);
  // Same size as the key but another prefab, so size cannot be the reason it is refused.
  DrawnObject* impostor = MakeObject("Key_Sand", 2, 2);
  EXPECT_TRUE(CloudDungeon::FitsKeyhole(*key, anchor));
  EXPECT_FALSE(CloudDungeon::FitsKeyhole(*impostor, anchor));
  EXPECT_FALSE(CloudDungeon::FitsKeyhole(*key, At(0, 0)));  // not a keyhole: no key fits
  MetaCell place(*board, 1, 1, 2, 2);
  EXPECT_FALSE(place.CanBeOccupiedBy(*impostor));
  // Overlapping placement must refuse the impostor too, or it would be a way around the lock.
  EXPECT_FALSE(place.CanBeOverlapOccupiedBy(*impostor));
  ASSERT_TRUE(place.CanBeOccupiedBy(*key));

  place.SetOccupant(*key);
  ASSERT_NE(anchor.PendingPlacementParticles(), nullptr);
  // The particles mark the anchor cell itself, not the middle of the rectangle.
  EXPECT_EQ(anchor.PendingPlacementParticles()->transform().position(),
            platform::Vector3(anchor.X(), anchor.Y(), 0.0f));
  EXPECT_TRUE(silhouette->IsUnlockPending());

  // Leaving before the unlock must undo both signs of the visit, the particles and the pending
  // look.
  place.Vacate(*key);
  EXPECT_EQ(anchor.PendingPlacementParticles(), nullptr);
  EXPECT_FALSE(silhouette->IsUnlockPending());

  // Once open, the keyhole takes anything and shows nothing.
  anchor.IsUnlocked = true;
  place.SetOccupant(*impostor);
  EXPECT_EQ(anchor.Occupant(), impostor);
  EXPECT_EQ(anchor.PendingPlacementParticles(), nullptr);
}

TEST_F(KeyholeTest, TheSilhouetteFollowsTheLifeOfItsCell) {
  BuildFullBoard(4, 4);
  // The cell dies before it becomes a keyhole, so the silhouette has to read the state when it is
  // made and not only react to later changes.
  At(1, 1).MakeDead(2);
  CloudDungeon::MakeCellKeyhole(MetaCell(*board, 1, 1, 1, 1), FogGroupID::Key_C, keyDefinition);
  Component_KeyObject* silhouette = At(1, 1).KeyObjectSilhoutte.Get();
  ASSERT_NE(silhouette, nullptr);
  EXPECT_TRUE(silhouette->IsShownDead());
  At(1, 1).TryInstantHeal();
  // Healing is given a frame to reach the silhouette, while the second MakeDead below is expected
  // to show at once.
  Frames(1);
  EXPECT_FALSE(silhouette->IsShownDead());
  At(1, 1).MakeDead(2);
  EXPECT_TRUE(silhouette->IsShownDead());
}

TEST_F(KeyholeTest, KeysWithoutADrawnObjectGetNoSilhouetteAndBadRectanglesMakeNoKeyhole) {
  BuildFullBoard(4, 4);
  // The keyhole is still made when the template lacks a DrawnObject; only the silhouette is
  // missing, and the instance created for it must not stay in the scene.
  CloudDungeon::MakeCellKeyhole(MetaCell(*board, 0, 0, 1, 1), FogGroupID::Key_D, Define("Plain_Decoration"));
  EXPECT_TRUE(At(0, 0).IsKeyhole);
  EXPECT_EQ(At(0, 0).KeyObjectSilhoutte.Get(), nullptr);
  Frames(1);
  EXPECT_EQ(engine.Find("Plain_Decoration(Clone)"), nullptr);
  CloudDungeon::MakeCellKeyhole(MetaCell(*board, 0, 0, 1, 1), FogGroupID::Key_D, Define("No_Such_Template"));
  EXPECT_EQ(At(0, 0).KeyObjectSilhoutte.Get(), nullptr);

  // On a 4 by 4 board the indices end at 3, so a 2 by 2 rectangle at (3, 3) would need column and
  // row 4 and is rejected whole.
  CloudDungeon::MakeCellKeyhole(MetaCell(*board, 3, 3, 2, 2), FogGroupID::Key_E, keyDefinition);
  CloudDungeon::MakeCellKeyhole(MetaCell(*board, 2, 2, 1, 1), FogGroupID::Key_E, nullptr);
  EXPECT_FALSE(At(3, 3).IsKeyhole);
  EXPECT_FALSE(At(2, 2).IsKeyhole);
  // Exactly two errors also means that the two keyholes without a silhouette above logged none.
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("covers no cell"), std::string::npos);
  EXPECT_NE(log.Errors()[1].find("no key definition"), std::string::npos);
  log.Clear();
}

}  // namespace
}  // namespace ashvale::board_test
