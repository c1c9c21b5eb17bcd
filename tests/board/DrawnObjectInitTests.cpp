// A drawn object's set-up and initialisation: its "Root" / "PosAnimTarget" hierarchy, the definition
// found by name, its place on the board while the level loads (or a loot orb when there is none),
// dead land under it, goals, creation points, the shrink factor, chain-bonus essence and dragon power.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "board/Component_FilledWithDeath.h"
#include "core/SystemEventsDataModels.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale::board_test {
namespace {

// Adds an orb lookup to the shared fixture for the tests where an object, or a chain bonus, ends
// up in a loot orb.
class DrawnObjectInitTest : public DrawnObjectFixture {
 protected:
  // Asks the engine afresh on each call, so a list taken earlier must not be used once its orbs
  // have been destroyed.
  std::vector<LootOrb*> Orbs() { return engine.FindObjectsOfType<LootOrb>(); }
};

// Walks up from the made object: its parent is the animation target, the grandparent is the root,
// and the root has no parent. The template's uneven scale of 2, 3, 1 shows that set-up records the
// scale it finds instead of resetting it.
TEST_F(DrawnObjectInitTest, SetUpPutsTheObjectUnderPosAnimTargetUnderItsRoot) {
  engine.RegisterTemplate("Pebble", [](platform::GameObject& go) {
    go.AddComponent<platform::SpriteRenderer>();
    go.AddComponent<DrawnObject>()->FitsCell = true;
    go.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
  });
  // No frame runs and MainInitialization is not called in this test, so the checks below cover
  // what set-up alone has done.
  platform::GameObject* made = engine.InstantiateTemplate("Pebble");
  auto* pebble = made->GetComponent<DrawnObject>();
  ASSERT_NE(pebble, nullptr);
  platform::Transform* animTarget = made->transform().parent();
  ASSERT_NE(animTarget, nullptr);
  EXPECT_EQ(animTarget->gameObject().Name(), "PosAnimTarget");
  EXPECT_EQ(pebble->LocalPositionAnimTarget(), &animTarget->gameObject());
  ASSERT_NE(animTarget->parent(), nullptr);
  EXPECT_EQ(&pebble->Root(), &animTarget->parent()->gameObject());
  EXPECT_EQ(pebble->Root().transform().parent(), nullptr);
  EXPECT_EQ(made->GetComponent<platform::SpriteRenderer>()->sortingOrder(), DrawnObject::LayerOrder_SmallObject);
  EXPECT_EQ(pebble->OriginalScale(), (platform::Vector3{2.0f, 3.0f, 1.0f}));
  EXPECT_TRUE(pebble->AtOriginalLocalTransform());

  // The object's position is its root's.
  pebble->SetRootPosition(1.5f, -2.0f);
  EXPECT_FLOAT_EQ(pebble->X(), 1.5f);
  EXPECT_FLOAT_EQ(made->transform().position().y, -2.0f);
  animTarget->SetLocalPosition({0.25f, 0.0f, 0.0f});
  // The drawn position adds the animation target's offset to the root's: 1.5 + 0.25 = 1.75. The
  // same offset makes AtOriginalLocalTransform false, although the object's own transform was not
  // touched.
  EXPECT_FLOAT_EQ(pebble->DrawnX(), 1.75f);
  EXPECT_FALSE(pebble->AtOriginalLocalTransform());
  // Bad coordinates never reach the root.
  pebble->SetRootPosition(std::nanf(""), 1.0f);
  // X reads 0, not the earlier 1.5: the NaN is replaced by zero instead of the whole call being
  // ignored.
  EXPECT_FLOAT_EQ(pebble->X(), 0.0f);
}

// "Rock" matches its definition directly, "Tree" matches once "_Root" is appended, and "Mystery"
// matches in neither way.
TEST_F(DrawnObjectInitTest, TheDefinitionComesFromTheNameOrTheNameWithRootElseTheRootGoes) {
  auto rock = Define("Rock");
  auto tree = Define("Tree_Root");
  auto* byName = engine.CreateGameObject("Rock")->AddComponent<DrawnObject>();
  auto* byRootName = engine.CreateGameObject("Tree")->AddComponent<DrawnObject>();
  auto* nameless = engine.CreateGameObject("Mystery")->AddComponent<DrawnObject>();
  // Initialisation is left to the frame below, so the board has to be handed over before that
  // frame runs.
  for (DrawnObject* object : {byName, byRootName, nameless}) object->SetBoard(*board);
  // A handle is used because the root is destroyed during the frame. A plain pointer could not be
  // tested afterwards, while the handle turns false.
  const platform::Handle<platform::GameObject> namelessRoot(&nameless->Root());
  Frames(1);
  EXPECT_EQ(byName->DefinitionPtr(), rock);
  EXPECT_EQ(byRootName->DefinitionPtr(), tree);
  EXPECT_EQ(byRootName->OriginalDefinition(), tree.get());
  EXPECT_EQ(board->Registries().GetObjectCountOfType(rock), 1);
  // No definition: the root goes, and nothing else happens (it never registered).
  EXPECT_FALSE(namelessRoot);
  EXPECT_EQ(board->Registries().GetAllDrawnObjects().size(), 2u);
  // Its destruction did not go through DestroyDrawnObject, which the engine's callback reports.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("DestroyDrawnObject() was never called on it"), std::string::npos);
  log.Clear();
}

TEST_F(DrawnObjectInitTest, WhileTheLevelLoadsACellObjectTakesTheCellsCentredOnIt) {
  BuildFullBoard(5, 5);
  game->loadComplete = false;
  auto bush = Define("Bush", 2, 2);
  // Centred on the joint between (1, 1) and (2, 2): the 2 x 2 rectangle from (1, 1).
  DrawnObject* object = Spawn(bush, Board::MapGridToWorld(2.1f, 1.9f));
  ASSERT_TRUE(object->GetMetaCell().has_value());
  EXPECT_EQ(object->GetMetaCell()->XCellIndexLowerLeft(), 1);
  EXPECT_EQ(object->GetMetaCell()->YCellIndexLowerLeft(), 1);
  // The object is moved from the point it was given onto the exact middle of its rectangle, so
  // position and cells agree.
  EXPECT_EQ(object->Position2D(), object->GetMetaCell()->Center());
  for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}}) EXPECT_EQ(At(x, y).Occupant(), object);

  // A point beyond the edge is pulled back inside the grid.
  DrawnObject* edge = Spawn(bush, Board::MapGridToWorld(9.0f, 0.4f));
  ASSERT_TRUE(edge->GetMetaCell().has_value());
  EXPECT_EQ(edge->GetMetaCell()->XCellIndexLowerLeft(), 3);
  EXPECT_EQ(edge->GetMetaCell()->YCellIndexLowerLeft(), 0);

  // After loading, creation code places objects itself.
  game->loadComplete = true;
  // The rock stands on the centre of an empty land cell and still gets no cell, so it is the
  // loading state that decides here, not a lack of room.
  EXPECT_FALSE(Spawn(Define("Rock"), At(0, 4).Center())->GetMetaCell().has_value());
  EXPECT_EQ(At(0, 4).Occupant(), nullptr);
}

TEST_F(DrawnObjectInitTest, CentredOverAHoleTheObjectTakesTheNearestLand) {
  // The first string is the upper row, y = 1. The hole is therefore cell (1, 1), and the grid
  // point (1.5, 1.5) used below is its middle.
  BuildBoard({
      "#.#",
      "###",
  });
  game->loadComplete = false;
  DrawnObject* rock = Spawn(Define("Rock"), Board::MapGridToWorld(1.5f, 1.5f));
  ASSERT_TRUE(rock->GetMetaCell().has_value());
  const int x = rock->GetMetaCell()->XCellIndexLowerLeft();
  const int y = rock->GetMetaCell()->YCellIndexLowerLeft();
  // The larger of the two axis distances is the ring number, so diagonal neighbours count as ring
  // 1 too. Which land cell of that ring is chosen is left open.
  EXPECT_LE(std::max(std::abs(x - 1), std::abs(y - 1)), 1);  // in the first ring around the hole
  EXPECT_EQ(At(x, y).Occupant(), rock);
  EXPECT_EQ(rock->Position2D(), rock->GetMetaCell()->Center());
}

TEST_F(DrawnObjectInitTest, ACellObjectThatFindsNoRoomWhileLoadingGoesIntoALootOrb) {
  BuildFullBoard(2, 2);
  game->loadComplete = false;
  auto rock = Define("Rock");
  // Four 1 x 1 rocks use up the 2 x 2 board, so a fifth has no cell to go to. The 3 x 3 mansion
  // would not fit even if the board were empty.
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) Spawn(rock, At(x, y).Center());
  ASSERT_TRUE(board->EmptyCells().empty());

  // Both cases must end in the same state. The expected log line tells apart the two ways of
  // getting there: a rectangle whose cells are taken, and no rectangle at all.
  struct Case {
    const char* name;
    std::shared_ptr<MatchObjectDefinition> definition;
    std::string logLine;
  };
  const std::vector<Case> cases = {
      {"cells taken", rock, "Rock(Root) is trying to occupy a cell"},
      {"no rectangle that large", Define("Mansion", 3, 3),
       "Could not get meta cell for: Mansion (DrawnObject). Board is too full. Putting it into a loot orb intead."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The orb of the previous case has to go first, or the check for exactly one orb would count
    // it as well.
    for (LootOrb* orb : Orbs()) engine.DestroyImmediate(&orb->gameObject());
    int destroyed = 0;
    // The event is static and outlives a loop pass, while its listener holds a reference to that
    // pass's local counter. The old listener must be removed before another object is destroyed.
    DrawnObject::OnObjectDestroy.RemoveAllListeners();
    DrawnObject::OnObjectDestroy.AddListener([&](DrawnObject&) { ++destroyed; });
    // Create leaves initialisation to the test, where Spawn would run it at once. The root's name
    // and the item source have to be in place first, because the log line and the orb's item are
    // checked against them.
    DrawnObject* object = Create(c.definition, At(1, 1).Center());
    object->Root().SetName(c.definition->PrefabName + "(Root)");
    object->OverwriteSource(ItemSource::FromShop());
    object->MainInitialization();

    EXPECT_TRUE(log.Contains(c.logLine));
    EXPECT_EQ(object->MatchState(), MatchStateID::Death);
    EXPECT_EQ(object->DeathReason(), DeathReasonID::Error);
    EXPECT_TRUE(object->DestroyedImmediately());
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(board->Registries().GuidExists(object->GUID()));
    // The four rocks that fill the board stay counted, and the failed object leaves no trace in
    // the count of its type.
    EXPECT_EQ(board->Registries().GetObjectCountOfType(c.definition), c.definition == rock ? 4 : 0);

    const std::vector<LootOrb*> orbs = Orbs();
    ASSERT_EQ(orbs.size(), 1u);
    ASSERT_EQ(orbs[0]->Items().size(), 1u);
    EXPECT_EQ(orbs[0]->Items()[0].PrefabName, c.definition->PrefabName);
    EXPECT_EQ(orbs[0]->Items()[0].Source, ItemSource::FromShop());
    // The item carries on the object's GUID although the registry has already released it, so the
    // identity survives the move into the orb.
    EXPECT_EQ(orbs[0]->Items()[0].Guid, object->GUID());
    EXPECT_EQ(orbs[0]->OrbSource(), LootOrb::LootOrbSource::Player);
    // The orb and its item have separate sources: the shop origin stays with the item, and the orb
    // itself is untracked.
    EXPECT_EQ(orbs[0]->Source(), ItemSource::Untracked);
    EXPECT_EQ(orbs[0]->gameObject().Name(), LootOrb::k_orbTemplateName);
    EXPECT_EQ(orbs[0]->transform().position().XY(), object->Position2D());
  }
  // The recorded calls are not cleared between the cases, so 2 means one sound for each of them.
  EXPECT_EQ(game->Count("SoundAt " + std::to_string(static_cast<int>(BoardSoundId::SFX_OpenLootOrb))), 2);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(At(x, y).Occupant()->PrefabName(), "Rock");
}

// Without a level the object still gets its GUID, charges and hit points and counts as
// initialised. Registration and the original-object flag belong to the part that is skipped, and a
// second call does not make up for them.
TEST_F(DrawnObjectInitTest, WithoutALevelInitialisationStopsAfterTheDefinitionsData) {
  game->hasLevel = false;
  auto rock = Define("Rock");
  rock->HarvestCharges = 3;
  rock->StartingHP = 7;
  DrawnObject* object = Spawn(rock);
  EXPECT_TRUE(object->IsInitialized());
  EXPECT_NE(object->GUID(), DrawnObject::k_NO_GUID);
  EXPECT_EQ(object->HarvestChargesLeft(), 3);
  EXPECT_FLOAT_EQ(object->HP, 7.0f);
  EXPECT_EQ(board->Registries().GetObjectCountOfType(rock), 0);
  EXPECT_FALSE(object->isOriginalObjectInitialized);
  object->MainInitialization();  // runs once
  EXPECT_EQ(board->Registries().GetObjectCountOfType(rock), 0);
}

TEST_F(DrawnObjectInitTest, OffGridObjectsOnDeadLandCarryItUnlessImmuneOrLoadedAlive) {
  BuildFullBoard(2, 1);
  At(0, 0).MakeDead(2);
  auto spore = Define("Spore", 1, 1, true, false);
  auto hardy = Define("Hardy", 1, 1, true, false);
  hardy->ImmuneToDeathComponent = true;
  struct Case {
    const char* name;
    std::shared_ptr<MatchObjectDefinition> definition;
    bool loaded;
    bool wasDeadWhenSaved;
    bool immuneOnCreation;
    bool dead;
  };
  // All five stand on the same dead cell. For a loaded object the saved state outweighs the land:
  // the last two rows differ in wasDeadWhenSaved alone, and so does their result.
  const std::vector<Case> cases = {
      {"new", spore, false, false, false, true},
      {"immune definition", hardy, false, false, false, false},
      {"made immune on creation", spore, false, false, true, false},
      {"loaded, alive when saved", spore, true, false, false, false},
      {"loaded, dead when saved", spore, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnObject* object = Create(c.definition, At(0, 0).Center());
    // These flags are read during initialisation, so they must be set between Create and
    // MainInitialization.
    object->LoadedFromSave = c.loaded;
    object->WasDeadWhenSaved = c.wasDeadWhenSaved;
    object->MakeImmuneToDeathOnCreation = c.immuneOnCreation;
    object->MainInitialization();
    EXPECT_EQ(object->Dead(), c.dead);
    if (c.dead) {
      // The component takes over the level of the land beneath, 2 from MakeDead(2) above.
      EXPECT_EQ(object->DeathComponent()->Level(), 2);
    }
  }
  // Over living land nothing is added.
  EXPECT_FALSE(Spawn(spore, At(1, 0).Center())->Dead());
}

TEST_F(DrawnObjectInitTest, HealedLandBringsABreakableObjectBackToLife) {
  BuildFullBoard(1, 1);
  auto tree = Define("Tree");
  tree->DragonBreakable = true;
  At(0, 0).MakeDead(1);
  DrawnObject* object = Create(tree, At(0, 0).Center());
  int added = 0;
  int removed = 0;
  int alive = 0;
  // The listeners go on before the cell is occupied, since that step already adds the component.
  // Added and removed are events of this object, while OnBecomeAlive is shared by the class.
  object->OnDeathComponentAdded.AddListener([&](DrawnObject&, Component_FilledWithDeath&) { ++added; });
  object->OnDeathComponentRemoved.AddListener([&](DrawnObject&) { ++removed; });
  DrawnObject::OnBecomeAlive.AddListener([&](DrawnObject&) { ++alive; });
  object->OccupyMetaCell(MetaCell(*board, 0, 0, 1, 1));  // taking a dead cell makes it dead
  EXPECT_EQ(added, 1);
  object->MainInitialization();
  ASSERT_TRUE(object->Dead());
  // The definition is breakable, but the registry lists living objects here, so a dead one stays
  // out until it is healed.
  EXPECT_FALSE(Holds(board->Registries().livingDragonBreakables, object));
  // Still dead while its cell is.
  object->TryRemoveDeathComponents();
  EXPECT_TRUE(object->Dead());

  At(0, 0).TryInstantHeal();
  // Nobody calls TryRemoveDeathComponents this time. Healing the cell is enough to bring the
  // object back within these two frames, with one removal and one revival reported.
  Frames(2);
  EXPECT_FALSE(object->Dead());
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(Holds(board->Registries().livingDragonBreakables, object));
  EXPECT_TRUE(object->gameObject().GetComponents<Component_FilledWithDeath>().empty());
}

TEST_F(DrawnObjectInitTest, ShrinkingWithHarvestRestsAtHalfPlusHalfTheShareLeft) {
  auto bush = Define("Berries");
  bush->HarvestCharges = 4;
  bush->ShrinkWithHarvest = true;
  DrawnObject* object = Spawn(bush);
  // The transform is given a scale unlike the resting one. This shows that RestingScale is not
  // read from the transform, and that the later refresh really writes to it.
  object->transform().SetLocalScale({2.0f, 2.0f, 3.0f});
  EXPECT_EQ(object->RestingScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));  // all charges left
  object->SetHarvestChargesLeft(1);
  object->RefreshShrinkScaleFromTapOrHarvest();
  // 0.5 + 0.25 x 0.5 of the original scale; z unchanged.
  EXPECT_FLOAT_EQ(object->RestingScale().x, 0.625f);
  EXPECT_FLOAT_EQ(object->RestingScale().y, 0.625f);
  EXPECT_FLOAT_EQ(object->RestingScale().z, 1.0f);
  EXPECT_EQ(object->transform().localScale(), object->RestingScale());  // no tweens: set at once
  object->SetHarvestChargesLeft(0);
  object->RefreshShrinkScaleFromTapOrHarvest();
  // With no charges left the sum is 0.5 + 0.5 x 0 = 0.5, the smallest size that harvesting leads
  // to.
  EXPECT_FLOAT_EQ(object->RestingScale().x, 0.5f);
  // A carried object keeps its scale.
  object->SetMatchState(MatchStateID::BeingCarried);
  object->SetHarvestChargesLeft(2);
  object->RefreshShrinkScaleFromTapOrHarvest();
  // Two of four charges would give 0.5 + 0.5 x 0.5 = 0.75, so a value still at 0.5 proves that the
  // refresh was skipped.
  EXPECT_FLOAT_EQ(object->RestingScale().x, 0.5f);
}

TEST_F(DrawnObjectInitTest, MergeOutputsEarnCreationPointsGrowingWithTheChainDepth) {
  auto fruit = Define("Fruit");
  fruit->CreationScore = 10;
  struct Case {
    const char* name;
    bool createdByMatch;
    int depth;
    bool hidesPoints;
    int points;
    bool textShown;
  };
  // The bonus counts the steps beyond the first merge: depth 3 gives 2 x 0.8 x 10 = 16 on top of
  // 10, depth 1 gives nothing extra. Hiding the text does not withhold the points.
  const std::vector<Case> cases = {
      {"depth 3: 10 + trunc(2 x 0.8 x 10)", true, 3, false, 26, true},
      {"a direct merge", true, 1, false, 10, true},
      {"an event level that hides merge points", true, 1, true, 10, false},
      {"not made by a merge", false, 3, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game->points = 0;
    game->calls.clear();
    game->hidesMergePoints = c.hidesPoints;
    DrawnObject* object = Create(fruit);
    object->CreatedByMatch = c.createdByMatch;
    object->ChainReactionDepth = c.depth;
    object->MainInitialization();
    EXPECT_EQ(game->points, c.points);
    EXPECT_EQ(game->Count("PointsText " + std::to_string(c.points)), c.textShown ? 1 : 0);
  }
  // From depth 4 on the bonus-points chance is above 1: a bonus always drops.
  for (int i = 0; i < 5; ++i) {
    game->calls.clear();
    DrawnObject* object = Create(fruit);
    object->CreatedByMatch = true;
    object->ChainReactionDepth = 4;
    object->MainInitialization();
    EXPECT_EQ(game->Count("BonusPoints Fruit"), 1);
  }
}

TEST_F(DrawnObjectInitTest, ChainMergesOnDeadLandBringAnOrbOfLifeEssence) {
  BuildFullBoard(3, 1);
  auto fruit = Define("Fruit");
  // Clears earlier orbs, then makes one merge output and returns the orbs that came of it.
  // Pointers from one call are invalid after the next.
  const auto make = [&](int depth, bool master) {
    for (LootOrb* orb : Orbs()) engine.DestroyImmediate(&orb->gameObject());
    DrawnObject* object = Create(fruit, At(1, 0).Center());
    object->CreatedByMatch = true;
    object->WasTheMasterMatchOutput = master;
    object->ChainReactionDepth = depth;
    object->MainInitialization();
    return Orbs();
  };
  EXPECT_TRUE(make(4, true).empty());  // no dead land on the board
  // The dead cell is beside the merge, not under it: dead land anywhere on the board is enough.
  // The two calls that follow each miss one other condition, the chain depth or being the master
  // output.
  At(0, 0).MakeDead(1);
  EXPECT_TRUE(make(1, true).empty());
  EXPECT_TRUE(make(4, false).empty());

  std::vector<LootOrb*> orbs = make(4, true);
  ASSERT_EQ(orbs.size(), 1u);
  ASSERT_EQ(orbs[0]->Items().size(), 1u);
  EXPECT_EQ(orbs[0]->Items()[0].PrefabName, "Life_Particle_2_Root");
  EXPECT_EQ(orbs[0]->Items()[0].Source, ItemSource::Custom(ItemSource::CustomSourceChainBonus));
  EXPECT_EQ(orbs[0]->transform().position().XY(), At(1, 0).Center());

  struct Range {
    int depth;
    std::size_t low;
    std::size_t high;
    const char* particle;
  };
  // The amount is rolled, so inclusive bounds are checked. Depths 2 and 3 raise the number of
  // small particles; from depth 4 the larger particle takes over and the count starts again from
  // one.
  for (const Range r : {Range{2, 2, 5, "Life_Particle_1_Root"}, Range{3, 6, 9, "Life_Particle_1_Root"},
                        Range{5, 2, 3, "Life_Particle_2_Root"}}) {
    SCOPED_TRACE(r.depth);
    orbs = make(r.depth, true);
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_GE(orbs[0]->Items().size(), r.low);
    EXPECT_LE(orbs[0]->Items().size(), r.high);
    EXPECT_EQ(orbs[0]->Items()[0].PrefabName, r.particle);
  }
}

TEST_F(DrawnObjectInitTest, NewObjectsReachTheGoalsAndTheWinningTemplateChecksCompletion) {
  auto trophy = Define("Trophy");
  game->completionPrefab = "Trophy";
  // The win particles are made from this template, which becomes the root's second child below.
  engine.RegisterTemplate("ParticleRoot_WinObject", [](platform::GameObject&) {});

  DrawnObject* first = Spawn(trophy);
  EXPECT_EQ(game->Count("Action 1 Trophy x1"), 1);
  EXPECT_EQ(game->Count("HaveObjects Trophy"), 1);
  EXPECT_EQ(game->Count("CheckForLevelCompletion 1"), 1);
  EXPECT_EQ(game->Count("Sound " + std::to_string(static_cast<int>(BoardSoundId::SFX_MakeWinMatch))), 1);
  ASSERT_EQ(first->Root().transform().childCount(), 2);  // PosAnimTarget and the win particles

  game->calls.clear();
  DrawnObject* fresh = Create(trophy);
  // Objects made with a fresh map skip the creation action, but are still reported as owned.
  fresh->CreatedDuringFreshMapLoad = true;
  fresh->MainInitialization();
  EXPECT_EQ(game->Count("Action 1 Trophy x1"), 0);
  EXPECT_EQ(game->Count("HaveObjects Trophy"), 1);
  EXPECT_EQ(game->Count("CheckForLevelCompletion 2"), 1);

  game->calls.clear();
  DrawnObject* loaded = Create(trophy);
  // A restored GUID marks the object as loaded, so it is not reported to the goals again. The
  // completion check still runs; its number goes 1, 2, 3 because no trophy is destroyed in
  // between.
  loaded->RestoreSavedGuid(9000);
  loaded->MainInitialization();
  EXPECT_EQ(game->Count("HaveObjects Trophy"), 0);
  EXPECT_EQ(game->Count("CheckForLevelCompletion 3"), 1);
}

TEST_F(DrawnObjectInitTest, DragonPowerIsCountedOnceAndTakenOffOnDestruction) {
  auto dragon = Define("Dragon_Tree");
  dragon->DragonPower = 6;
  DrawnObject* object = Spawn(dragon);
  EXPECT_EQ(board->Registries().TotalDragonPower, 6);
  object->TryTrackNewDragonPower();
  EXPECT_EQ(board->Registries().TotalDragonPower, 6);
  ASSERT_FALSE(game->systemEvents.empty());
  // Other events may be recorded around this one, so it is searched for by type instead of by
  // position.
  const auto created = std::find_if(game->systemEvents.begin(), game->systemEvents.end(),
                                    [](const auto& e) { return e.first == SystemEventType::OnDragonCreated; });
  ASSERT_NE(created, game->systemEvents.end());
  const auto* data = created->second.As<SystemEventsDataModels::OnDragonCreatedData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->DragonPower, 6);
  EXPECT_EQ(data->DrawnObject.Get(), object);

  object->DestroyDrawnObject(DeathReasonID::Sold);
  EXPECT_EQ(board->Registries().TotalDragonPower, 0);
  // One change for adding the power and one for removing it; the repeated TryTrackNewDragonPower
  // call reported nothing.
  EXPECT_EQ(game->dragonPowerChanges, 2);
  // Icons do not count.
  DrawnObject* icon = Create(dragon);
  // Must come before MainInitialization, which would otherwise add the icon's 6 to the total.
  icon->InitAsDrawOnly();
  icon->MainInitialization();
  EXPECT_EQ(board->Registries().TotalDragonPower, 0);
}

TEST_F(DrawnObjectInitTest, AnObjectMadeOnlyForItsRecordLeavesTheDragonPowerAlone) {
  auto dragon = Define("Dragon_Tree");
  dragon->DragonPower = 6;
  // Reads the event list at the time of the call, so it keeps working after the list is cleared.
  const auto powerEvents = [&] {
    return std::count_if(game->systemEvents.begin(), game->systemEvents.end(),
                         [](const auto& e) { return e.first == SystemEventType::DragonPowerIncreased; });
  };
  struct Case {
    const char* name;
    bool forItsRecord;
    int power;
    int changes;
  };
  const std::vector<Case> cases = {
      {"placed on the board", false, 6, 1},
      {"made for its record", true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    board->Registries().TotalDragonPower = 0;
    game->dragonPowerChanges = 0;
    game->systemEvents.clear();
    DrawnObject* object = Create(dragon);
    object->CreatedForSaveData = c.forItsRecord;
    object->MainInitialization();
    EXPECT_EQ(board->Registries().TotalDragonPower, c.power);
    EXPECT_EQ(game->dragonPowerChanges, c.changes);
    EXPECT_EQ(powerEvents(), c.changes);
    // Its destruction takes off only what it added.
    object->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    EXPECT_EQ(board->Registries().TotalDragonPower, 0);
    // The board case has one change up and one down, 2 x 1 = 2. The record case has none in either
    // direction.
    EXPECT_EQ(game->dragonPowerChanges, 2 * c.changes);
  }

  // The record path itself (a basket's dragons packed into an orb): the camp's power never moves,
  // not even for a moment.
  engine.RegisterTemplate("Dragon_Tree", [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
  // Starting from 10 instead of 0 lets a wrong subtraction show up as clearly as a wrong addition.
  board->Registries().TotalDragonPower = 10;
  game->dragonPowerChanges = 0;
  game->systemEvents.clear();
  const auto record = DrawnObject::Create_SaveData(*board, dragon, ItemSource::FromShop());
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->m_prefabName, "Dragon_Tree");
  Frames(1);
  EXPECT_EQ(board->Registries().TotalDragonPower, 10);
  // The total alone would miss 6 being added and taken off again, so the change counter and the
  // events are checked as well.
  EXPECT_EQ(game->dragonPowerChanges, 0);
  EXPECT_EQ(powerEvents(), 0);
}

// The hook is a plain function and cannot capture a local, so its counter lives outside the test
// and is reset before use.
int s_createdCalls = 0;
void CountCreation(DrawnObject&) {
  ++s_createdCalls;
}

TEST_F(DrawnObjectInitTest, TheCreationHookRunsAndTheCreationDialogFollowsAfterTwoAndAHalfSeconds) {
  auto book = Define("Book");
  book->Event_CreatedFunction = &CountCreation;
  book->OnCreatedDialogID = "Tip_Book";
  s_createdCalls = 0;
  Spawn(book);
  EXPECT_EQ(s_createdCalls, 1);
  // 149 frames of 1/60 s make about 2.483 s, just short of the delay, and two more reach about
  // 2.517 s. Stopping at frame 150 would land on 2.5 s itself, where rounding decides.
  Frames(149, 1.0 / 60.0);
  EXPECT_EQ(game->Count("TomeTip Tip_Book"), 0);
  Frames(2, 1.0 / 60.0);
  EXPECT_EQ(game->Count("TomeTip Tip_Book"), 1);
}

}  // namespace
}  // namespace ashvale::board_test
