// The shared placement helpers and the object's positions: drops onto the nearest free meta cell,
// orbs when the board is too full, giving items to the player (board, orb or the camp's bring-home
// rewards), currency overflow that is never lost, and the root and animation-target moves.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PlacementTestSupport.h"
#include "board/BoardContext.h"
#include "board/BoardSceneUtils.h"
#include "board/Component_DragMomentum.h"
#include "board/Component_ObjectLabel.h"
#include "board/Component_RotatesWithMovement.h"
#include "board/ObjectAnim.h"
#include "board/ObjectTween.h"
#include "board/ShadowCompanion.h"
#include "board/TapServices.h"
#include "board/TapsLeft_Visualizer.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "platform/engine/Collider2D.h"

namespace ashvale::board_test {
namespace {

// Runs the drop and give helpers, then the moves, animations and small components of a placed
// object, on boards built anew with a chosen set of free cells. A drop first settles which cell,
// orb or reward takes the object; the object's state and position then show whether it arrived at
// once or still has frames to travel. The fixture's placement object stands in for the game's
// services: it records calls such as shakes and bring-home rewards, and its fields switch their
// answers, so they have to be set before the helper is called.
class PlacementHelpersTest : public PlacementFixture {};

TEST_F(PlacementHelpersTest, DropsTakeTheNearestFreeMetaCellByJumpOrSwoop) {
  BuildFullBoard(5, 5);
  // Counted in cells from 1,1, the free cell 1,2 is 1 away, 0,0 about 1.41 and 4,4 about 4.24. The
  // first drop therefore takes 1,2 and the second, finding it occupied, takes 0,0.
  FillAllBut({{4, 4}, {1, 2}, {0, 0}});
  auto shrub = DefineWithTemplate("Shrub");

  DrawnObject* jumper = Spawn(shrub, At(1, 1).Center());
  ASSERT_TRUE(ObjectPlacement::JumpDropToFreeMetaCell(*jumper));
  EXPECT_EQ(Corner(*jumper), std::make_pair(1, 2));
  EXPECT_EQ(jumper->Position2D(), At(1, 2).Center());

  DrawnObject* swooper = Spawn(shrub, At(1, 1).Center());
  ASSERT_TRUE(ObjectPlacement::SwoopDropToFreeMetaCell(*swooper));
  // A swoop claims its cell at once, before the object has travelled there, so another drop cannot
  // pick the same cell meanwhile. Only the position and the match state lag behind until the
  // flight ends.
  EXPECT_EQ(Corner(*swooper), std::make_pair(0, 0));  // the nearest one left
  EXPECT_EQ(swooper->MatchState(), MatchStateID::SwoopingToCell);
  EXPECT_NE(swooper->Position2D(), At(0, 0).Center());
  Frames(120);
  EXPECT_EQ(swooper->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(swooper->Position2D(), At(0, 0).Center());

  // An object kept at its birth point stays; nothing free leaves the object where it is.
  auto rooted = DefineWithTemplate("Rooted");
  // Cell 4,4 is still free at this point, so the refusal below comes from this flag and not from a
  // lack of room.
  rooted->KeepAtBirthPoint = true;
  DrawnObject* stay = Spawn(rooted, At(3, 3).Center());
  EXPECT_FALSE(ObjectPlacement::SwoopDropToFreeMetaCell(*stay));
  EXPECT_FALSE(stay->GetMetaCell().has_value());
  FillAllBut({});
  DrawnObject* homeless = Spawn(shrub, At(2, 2).Center());
  EXPECT_FALSE(ObjectPlacement::JumpDropToFreeMetaCell(*homeless));
  EXPECT_FALSE(homeless->GetMetaCell().has_value());
}

TEST_F(PlacementHelpersTest, ANewObjectOnAFullBoardBecomesAnOrbThatGlidesToAFreeCell) {
  BuildFullBoard(4, 4);
  // Two free cells out of sixteen would hold the object, yet the board counts as too full and an
  // orb is made, which then takes one of the two for itself.
  FillAllBut({{3, 3}, {0, 3}});
  auto shrub = DefineWithTemplate("Shrub");
  DrawnObject* fresh = DrawnObject::Create(*board, "Shrub", ItemSource::FromShop());
  fresh->SetRootPosition(At(1, 1).Center());
  // The helper has to initialise the object itself before packing it: an item copied earlier would
  // carry no guid into the orb.
  ASSERT_FALSE(fresh->IsInitialized());

  DrawnObject* result = ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*fresh, CreatedThisFrame::Yes);
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result, fresh);
  LootOrb* orb = result->gameObject().GetComponent<LootOrb>();
  ASSERT_NE(orb, nullptr);
  // The object was initialised before the orb copied it, then destroyed at once.
  ASSERT_EQ(orb->Items().size(), 1u);
  EXPECT_NE(orb->Items()[0].Guid, DrawnObject::k_NO_GUID);
  EXPECT_EQ(orb->Items()[0].Source, ItemSource::FromShop());
  EXPECT_TRUE(fresh->DestroyedImmediately());
  // The registry has already dropped the object although no frame has run; with an ordinary
  // deferred destruction both the object and its orb copy would be on the board for a while.
  EXPECT_EQ(board->Registries().GetObjectCountOfType(shrub), 0);
  EXPECT_EQ(result->Position2D(), At(1, 1).Center());  // the orb starts where the object was
  Frames(120);
  // Either free corner is accepted, so the choice between them is not fixed here; what matters is
  // that the orb ends exactly on the centre of the cell it holds.
  const auto corner = Corner(*result);
  EXPECT_TRUE(corner == std::make_pair(3, 3) || corner == std::make_pair(0, 3));
  EXPECT_EQ(result->Position2D(), result->GetMetaCell()->Center());

  // With room the object itself is placed.
  BuildFullBoard(4, 4);
  DrawnObject* placed = Spawn(shrub, At(2, 2).Center());
  EXPECT_EQ(ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(*placed, CreatedThisFrame::No, {},
                                                                   ParentParticles::No, DrawnObject::ShakeCamera::Yes),
            placed);
  EXPECT_EQ(Corner(*placed), std::make_pair(2, 2));
  // The whole list is compared, so the drop must ask for one shake and nothing else may have been
  // recorded.
  EXPECT_EQ(placement->calls, std::vector<std::string>{"Shake"});
}

TEST_F(PlacementHelpersTest, ADropThatMustBeTappedSkipsCellsUnderAnotherObjectsCollider) {
  DefineWithTemplate("Shrub");
  auto beacon = Define("Beacon", 1, 1, true, false);
  struct Case {
    const char* name;
    ReachableByTap reachable;
    float colliderSize;  // of a beacon standing off the grid over the centre of cell 2,2
    std::pair<int, int> landing;
  };
  // Free: 2,2 under the beacon, 3,2 beside it and the far corners 0,0 and 4,4.
  const Case cases[] = {
      {"the nearest free cell, covered or not", ReachableByTap::No, 0.5f, {2, 2}},
      {"the nearest cell no collider covers", ReachableByTap::Yes, 0.5f, {3, 2}},
      {"every free cell covered: the nearest, so it is still placed", ReachableByTap::Yes, 100.0f, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh board for each case, since the object placed by the case before would still hold its
    // landing cell.
    BuildFullBoard(5, 5);
    FillAllBut({{2, 2}, {3, 2}, {0, 0}, {4, 4}});
    DrawnObject* standing = Spawn(beacon, At(2, 2).Center());
    // At 0.5 the collider covers the centre of 2,2 but not that of 3,2, which pushes a tappable
    // drop one cell aside. At 100 it covers the whole board, and the rule about colliders gives
    // way to placing the object at all.
    standing->gameObject().AddComponent<platform::BoxCollider2D>()->SetSize({c.colliderSize, c.colliderSize});
    DrawnObject* chest = DrawnObject::Create(*board, "Shrub", ItemSource::FromShop());
    // Starting on 2,2 puts that cell at distance 0, 3,2 at 1 and the corners at about 2.83, so
    // each landing follows from distance and cover alone.
    chest->SetRootPosition(At(2, 2).Center());
    DrawnObject* placed = ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(
        *chest, CreatedThisFrame::Yes, {}, ParentParticles::No, DrawnObject::ShakeCamera::No, c.reachable);
    ASSERT_EQ(placed, chest);
    EXPECT_EQ(Corner(*placed), c.landing);
    EXPECT_EQ(placed->Position2D(), placed->GetMetaCell()->Center());
  }
}

TEST_F(PlacementHelpersTest, GivingItemsGoesToTheBoardAnOrbOrTheCampsRewards) {
  BuildFullBoard(4, 4);
  auto shrub = DefineWithTemplate("Shrub");
  struct Case {
    const char* name;
    std::set<std::pair<int, int>> free;
    OnlyDropInCamp onlyCamp;
    bool inCamp;
    DrawnObject::AllowLootOrb orbs;
    const char* expect;  // "object", "orb", "none-unplaced", "bring-home"
  };
  // One free cell of sixteen is too full for a plain drop, and the orb setting then decides
  // between an orb and nothing. The two camp-only cases share the same free cells, so only being
  // in the camp separates a placement from a reward.
  const Case cases[] = {
      {"room", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, OnlyDropInCamp::No, false, DrawnObject::AllowLootOrb::No, "object"},
      {"too full, orbs allowed", {{0, 0}}, OnlyDropInCamp::No, false, DrawnObject::AllowLootOrb::Yes, "orb"},
      {"too full, no orbs", {{0, 0}}, OnlyDropInCamp::No, false, DrawnObject::AllowLootOrb::No, "none-unplaced"},
      {"camp only, in the camp",
       {{0, 0}, {1, 0}, {2, 0}},
       OnlyDropInCamp::Yes,
       true,
       DrawnObject::AllowLootOrb::Yes,
       "object"},
      {"camp only, elsewhere",
       {{0, 0}, {1, 0}, {2, 0}},
       OnlyDropInCamp::Yes,
       false,
       DrawnObject::AllowLootOrb::Yes,
       "bring-home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFullBoard(4, 4);
    FillAllBut(c.free);
    placement->inHomeCamp = c.inCamp;
    placement->bringHome.clear();
    DrawnObject* item = DrawnObject::Create(*board, "Shrub", ItemSource::Untracked);
    // This helper takes an item that already exists, so the test initialises it here; the
    // create-and-give variant does that step itself.
    item->MainInitialization();
    item->SetRootPosition(At(1, 1).Center());
    DrawnObject* given =
        ObjectPlacement::GiveItemToPlayer(item, c.onlyCamp, c.orbs, LootOrb::LootOrbSource::EventReward);
    // Made a string so that the comparisons below compare text and not the addresses of literals.
    const std::string expect = c.expect;
    if (expect == "object") {
      EXPECT_EQ(given, item);
      EXPECT_TRUE(item->GetMetaCell().has_value());
    } else if (expect == "orb") {
      ASSERT_NE(given, nullptr);
      EXPECT_NE(given->gameObject().GetComponent<LootOrb>(), nullptr);
      EXPECT_TRUE(item->DestroyedProperly());
    } else if (expect == "none-unplaced") {
      EXPECT_EQ(given, nullptr);
      EXPECT_FALSE(item->DestroyedProperly());
      EXPECT_FALSE(item->GetMetaCell().has_value());
      // When nothing could take the item it is neither placed nor destroyed, so it stays the
      // caller's to deal with. The test gets rid of it here so that it does not reach the next
      // case.
      item->DestroyDrawnObject(DeathReasonID::None);
    } else {
      EXPECT_EQ(given, nullptr);
      EXPECT_EQ(placement->bringHome, std::vector<std::string>{"Level_Home Shrub"});
      EXPECT_TRUE(item->DestroyedProperly());
    }
    Frames(1);
  }
  // A null item is accepted and simply gives null back.
  EXPECT_EQ(ObjectPlacement::GiveItemToPlayer(nullptr, OnlyDropInCamp::No, DrawnObject::AllowLootOrb::Yes,
                                              LootOrb::LootOrbSource::Player),
            nullptr);
}

TEST_F(PlacementHelpersTest, BringHomeRewardsThatCannotBeSavedKeepTheOrb) {
  BuildFullBoard(3, 3);
  DefineWithTemplate("Shrub");
  placement->bringHomeTakes = false;
  DrawnObject* item = DrawnObject::Create(*board, "Shrub", ItemSource::Untracked);
  item->MainInitialization();
  // The return is null just as it is when the reward was saved, so a caller cannot tell the two
  // apart by it; the surviving orb, which still holds the item, is what keeps it from being lost.
  EXPECT_EQ(ObjectPlacement::GiveItemToPlayer(item, OnlyDropInCamp::Yes, DrawnObject::AllowLootOrb::Yes,
                                              LootOrb::LootOrbSource::Player),
            nullptr);
  ASSERT_EQ(Orbs().size(), 1u);
  EXPECT_FALSE(Orbs()[0]->Object()->DestroyedProperly());
  EXPECT_EQ(Orbs()[0]->Items()[0].PrefabName, "Shrub");
  ASSERT_EQ(log.Errors().size(), 1u);
  log.Clear();
}

TEST_F(PlacementHelpersTest, CurrencyOverflowIsNeverLost) {
  // Dynamic strength is what carries the amount: a remainder of 25 becomes one object of strength
  // 25 labelled x25, not 25 objects.
  DefineWithTemplate("Stone_Overflow")->UsesDynamicStrength = true;
  DefineWithTemplate("Magic_Coin_Overflow")->UsesDynamicStrength = true;
  placement->barPositions[CurrencyID::Stone] = {5.0f, 6.0f, 0.0f};

  // Nothing to drop, and a currency that has no overflow object.
  BuildFullBoard(4, 4);
  // An amount of zero returns null quietly, whereas an unsupported currency also logs; the single
  // error counted below belongs to the second call.
  EXPECT_EQ(ObjectPlacement::HandleCurrencyRemainderCreation(*board, CurrencyID::Stone, 0), nullptr);
  EXPECT_EQ(ObjectPlacement::HandleCurrencyRemainderCreation(*board, CurrencyID::Premium, 10), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Tried to drop unsupported remainder currency type: Premium");
  log.Clear();

  struct Case {
    const char* name;
    std::set<std::pair<int, int>> free;
    OnlyDropInCamp onlyCamp;
    const char* expect;
  };
  // With one free cell the remainder still ends up in an orb, where an item given with orbs
  // disallowed would be left unplaced. Currency has no caller waiting to keep the object, so it
  // must always land somewhere.
  const Case cases[] = {
      {"room", {{0, 0}, {1, 0}, {2, 0}}, OnlyDropInCamp::No, "object"},
      {"a full board with orbs disallowed falls back to an orb", {{0, 0}}, OnlyDropInCamp::No, "orb"},
      {"outside the camp", {{0, 0}, {1, 0}, {2, 0}}, OnlyDropInCamp::Yes, "bring-home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFullBoard(4, 4);
    FillAllBut(c.free);
    placement->bringHome.clear();
    DrawnObject* given = ObjectPlacement::HandleCurrencyRemainderCreation(*board, CurrencyID::Stone, 25, c.onlyCamp);
    const std::string expect = c.expect;
    if (expect == "object") {
      ASSERT_NE(given, nullptr);
      EXPECT_EQ(given->PrefabName(), "Stone_Overflow");
      EXPECT_EQ(given->Strength(), 25.0f);
      EXPECT_EQ(given->Source(), ItemSource::Custom(ItemSource::CustomSourceCurrencyOverflow));
      ASSERT_NE(given->ObjectLabel(), nullptr);
      EXPECT_EQ(given->ObjectLabel()->Text(), "x25");
      EXPECT_TRUE(given->GetMetaCell().has_value());
    } else if (expect == "orb") {
      ASSERT_NE(given, nullptr);
      LootOrb* orb = given->gameObject().GetComponent<LootOrb>();
      ASSERT_NE(orb, nullptr);
      EXPECT_EQ(orb->Items()[0].PrefabName, "Stone_Overflow");
    } else {
      EXPECT_EQ(given, nullptr);
      EXPECT_EQ(placement->bringHome, std::vector<std::string>{"Level_Home Stone_Overflow"});
    }
    Frames(1);
  }
}

TEST_F(PlacementHelpersTest, CreateAndGiveUsesTheScreenCentreForTheOrigin) {
  BuildFullBoard(3, 3);
  DefineWithTemplate("Shrub");
  // The last two arguments are the origin of the drop. With the whole board free, landing on 2,2
  // shows that the search started from them.
  DrawnObject* given = ObjectPlacement::CreateAndGiveItemToPlayer(*board, "Shrub", OnlyDropInCamp::No, ItemSource::FromShop(),
                                                                  At(2, 2).X(), At(2, 2).Y());
  ASSERT_NE(given, nullptr);
  EXPECT_TRUE(given->IsInitialized());
  EXPECT_EQ(Corner(*given), std::make_pair(2, 2));
  // A name with no definition yields null, with nothing to place or clean up.
  EXPECT_EQ(ObjectPlacement::CreateAndGiveItemToPlayer(*board, "Unknown", OnlyDropInCamp::No, ItemSource::FromShop(), 0, 0),
            nullptr);
}

TEST_F(PlacementHelpersTest, RootAndDrawingPositions) {
  BuildFullBoard(3, 3);
  auto shrub = DefineWithTemplate("Shrub");
  DrawnObject* object = Spawn(shrub, {1.0f, 2.0f});
  // The version with three numbers is the one that sets depth; the 7 given here has to outlive the
  // vector calls that follow.
  object->SetRootPosition(1.0f, 2.0f, 7.0f);

  // A coordinate that is not finite is replaced by 0 on its own, so y still arrives as 3. The
  // vector forms also keep the depth, which is why the 99 passed next is ignored.
  object->SetRootPosition(platform::Vector2{std::numeric_limits<float>::quiet_NaN(), 3.0f});
  EXPECT_EQ(object->Root().transform().position(), (platform::Vector3{0.0f, 3.0f, 7.0f}));
  object->SetRootPosition(platform::Vector3{std::numeric_limits<float>::infinity(), 4.0f, 99.0f});
  EXPECT_EQ(object->Root().transform().position(), (platform::Vector3{0.0f, 4.0f, 7.0f}));

  object->SetLocalRootPosition(1.0f, 1.0f, 5.0f);
  // The local setters follow the same rule: the depth stays 5 and the 40 is dropped.
  object->SetLocalRootPosition(platform::Vector3{2.0f, 3.0f, 40.0f});
  EXPECT_EQ(object->Root().transform().localPosition(), (platform::Vector3{2.0f, 3.0f, 5.0f}));

  object->SetLocalPosition(0.25f, 0.5f, 0.0f);
  // Moves the root so that the drawing lands on the target, leaving the local offset alone: 3 -
  // 0.25 = 2.75 and 3 - 0.5 = 2.5.
  object->SetDrawnPosition({3.0f, 3.0f, 0.0f});
  EXPECT_EQ(object->Position2D(), (platform::Vector2{2.75f, 2.5f}));
  EXPECT_EQ(object->DrawnObjectPosition2D(), (platform::Vector2{3.0f, 3.0f}));

  // Restoring goes back to the resting scale, so a lasting change of size must be made there; one
  // made only on the transform would be undone by the next restore.
  object->ScaleRestingScale(2.0f);
  object->RestoreLocalPositionScaleRotation();
  EXPECT_EQ(object->transform().localScale(), (platform::Vector3{2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(object->LocalPositionAnimTarget()->transform().localPosition(), object->OriginalPosition());
  EXPECT_FALSE(log.Contains("local position is non-zero"));
}

TEST_F(PlacementHelpersTest, FrameTimeMovesAndTheRubberBand) {
  BuildFullBoard(3, 3);
  DrawnObject* object = Spawn(DefineWithTemplate("Shrub"), {0.0f, 0.0f});
  // The moves below scale by the time of the last frame, so a half-second frame has to run first.
  // Each expected distance is the speed times 0.5.
  Frames(1, 0.5);
  object->MoveRootPositionAtSpeedInDirection({3.0f, 4.0f}, 2.0f);  // 1 world unit along (0.6, 0.8)
  EXPECT_NEAR(object->X(), 0.6f, 1e-5f);
  EXPECT_NEAR(object->Y(), 0.8f, 1e-5f);

  object->SetRootPosition(platform::Vector2{0.0f, 0.0f});
  object->MoveRootToward_WithRubberBand({10.0f, 0.0f}, 0.5f, 100.0f);  // half the way: 5 units, 10 per second
  EXPECT_NEAR(object->X(), 5.0f, 1e-4f);
  object->SetRootPosition(platform::Vector2{0.0f, 0.0f});
  object->MoveRootToward_WithRubberBand({10.0f, 0.0f}, 0.5f, 4.0f);  // capped at 4 per second: 2 units
  EXPECT_NEAR(object->X(), 2.0f, 1e-4f);
}

TEST_F(PlacementHelpersTest, OffGridObjectsOutsideTheBoardComeBackInside) {
  BuildFullBoard(4, 4);
  DrawnObject* bird = Spawn(DefineWithTemplate("Bird", 1, 1, false), {500.0f, -300.0f});
  bird->MoveOffGridObjInBoundsIfNeeded();
  EXPECT_TRUE(board->Bounds().Contains(bird->Root().transform().position()));
  const platform::Vector2 inside = bird->Position2D();
  // A second call on an object already inside must not shift it, so the helper can be called
  // repeatedly without drift.
  bird->MoveOffGridObjInBoundsIfNeeded();
  EXPECT_EQ(bird->Position2D(), inside);
  // The same far position with a definition that does belong on the grid: the helper leaves it
  // untouched.
  DrawnObject* rock = Spawn(DefineWithTemplate("Shrub"), {500.0f, -300.0f});
  rock->MoveOffGridObjInBoundsIfNeeded();
  EXPECT_EQ(rock->Position2D(), (platform::Vector2{500.0f, -300.0f}));
}

TEST_F(PlacementHelpersTest, LabelsShowTheTermOrTheTextAndFollowTheObject) {
  BuildFullBoard(3, 3);
  DrawnObject* object = Spawn(DefineWithTemplate("Shrub"), At(1, 1).Center());
  object->SetLabel("x12");
  Component_ObjectLabel* label = object->ObjectLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "x12");
  EXPECT_EQ(label->LocaleKey(), "x12");
  // Hung under the animation target and not the root, so the label moves along when the drawing is
  // pushed or offset.
  EXPECT_EQ(label->LabelObject()->transform().parent(), &object->LocalPositionAnimTarget()->transform());
  object->SetLabel("x13");
  // New text reuses the component, so a pointer to the label stays good across changes. Empty text
  // removes it, and the accessor gives null at once, before a frame has run.
  EXPECT_EQ(object->ObjectLabel(), label);
  EXPECT_EQ(label->Text(), "x13");
  object->SetLabel("");
  EXPECT_EQ(object->ObjectLabel(), nullptr);
  Frames(1);
}

TEST_F(PlacementHelpersTest, AppearPunchesEndAtTheRestingScaleAndDoNotStack) {
  BuildFullBoard(3, 3);
  DrawnObject* object = Spawn(DefineWithTemplate("Shrub"), At(1, 1).Center());
  const platform::Vector3 resting = object->RestingScale();
  ObjectAnim::PlayNewObjectAppear(*object);
  // Ten frames are about 0.17 s, which is in the middle of the punch; the 90 further frames below
  // let it finish.
  Frames(10);
  EXPECT_NE(object->transform().localScale(), resting);
  EXPECT_TRUE(ObjectTween::ObjectHasScaleAnimPlaying(object->gameObject()));
  // A grab while the appear punch runs does not start a second scale punch.
  ObjectAnim::PlayGrabbed(*object);
  EXPECT_FALSE(ObjectTween::IsPlaying(object->gameObject(), "Grabbed_ObjectAnim"));
  Frames(90);
  EXPECT_FALSE(ObjectTween::ObjectHasScaleAnimPlaying(object->gameObject()));
  const platform::Vector3 scale = object->transform().localScale();
  // Checked against the scale read before the punch, because a punch that ended anywhere else
  // would leave the object a little larger or smaller after each appearance.
  EXPECT_NEAR(scale.x, resting.x, 1e-4f);
  EXPECT_NEAR(scale.y, resting.y, 1e-4f);
}

TEST_F(PlacementHelpersTest, PushesMoveTheDrawingAwayFromTheZoneAndEaseBackHome) {
  BuildFullBoard(4, 3);
  DrawnObject* pushed = Spawn(DefineWithTemplate("Shrub"), At(1, 1).Center());
  pushed->OccupyMetaCell(MetaCell(*board, 1, 1, 1, 1));
  // The zone is the cell directly to the right of the pushed object, side by side with it and not
  // overlapping.
  const MetaCell zone(*board, 2, 1, 1, 1);
  ObjectAnim::PlayPushed(*pushed, zone);
  Frames(30);
  const platform::Vector3 moved = pushed->LocalPositionAnimTarget()->transform().localPosition();
  // The direction is taken from the same overlap question on the two meta cells, so the test
  // checks that the drawing moves by the matching push offset without fixing the side itself.
  const platform::Vector2 expected =
      pushed->GetMetaCell()->OverlapsLeftwardOn(&zone) ? ObjectAnim::pushLeft() : ObjectAnim::pushRight();
  EXPECT_NEAR(moved.x - pushed->OriginalPosition().x, expected.x, 1e-4f);
  EXPECT_NEAR(moved.y - pushed->OriginalPosition().y, expected.y, 1e-4f);
  EXPECT_EQ(pushed->Position2D(), At(1, 1).Center());  // the root stays on its cell
  ObjectAnim::StopPushed(pushed);
  // Half a second for the way back. The drawing must end exactly on its original position, or
  // repeated pushes would make it creep.
  Frames(30);
  EXPECT_EQ(pushed->LocalPositionAnimTarget()->transform().localPosition(), pushed->OriginalPosition());
}

TEST_F(PlacementHelpersTest, SpritesTurnToFaceTheirMovementWithinAFifthOfASecond) {
  BuildFullBoard(3, 3);
  DrawnObject* object = Spawn(DefineWithTemplate("Bird", 1, 1, false), {0.0f, 0.0f});
  auto* flip = object->gameObject().AddComponent<Component_RotatesWithMovement>();
  Frames(1);
  // Moves the root first and then runs the frame, so the component sees one displacement of dx per
  // frame.
  const auto step = [&](float dx, int frames) {
    for (int i = 0; i < frames; ++i) {
      object->MoveRootPosition({dx, 0.0f});
      Frames(1);
    }
  };
  step(0.0f, 5);  // standing still: no turn
  EXPECT_EQ(flip->Facing(), FacingDirectionID::Left);
  step(-0.1f, 3);  // already facing left
  EXPECT_EQ(flip->Facing(), FacingDirectionID::Left);
  step(0.1f, 1);
  EXPECT_EQ(flip->Facing(), FacingDirectionID::FlippingRight);
  step(0.0f, 11);  // 12 frames of 1/60 s = 0.2 s at 900 degrees a second
  EXPECT_EQ(flip->Facing(), FacingDirectionID::Right);
  EXPECT_FLOAT_EQ(flip->YAngle(), 180.0f);
  // The turn back takes the same 12 frames, 0.2 s for 180 degrees, and ends at exactly 0.
  step(-0.1f, 12);
  EXPECT_EQ(flip->Facing(), FacingDirectionID::Left);
  EXPECT_FLOAT_EQ(flip->YAngle(), 0.0f);

  // A flip target wins over the movement; a disabled component decides nothing.
  DrawnObject* target = Spawn(DefineWithTemplate("Shrub"), {5.0f, 0.0f});
  // The steps so far leave the object near x = -1.4, and it goes on moving left while the target
  // stands at 5. Facing right can therefore only come from the target.
  flip->FlipTarget = target;
  step(-0.1f, 13);
  EXPECT_EQ(flip->Facing(), FacingDirectionID::Right);
  flip->FlipTarget.Reset();
  // With the target gone, 13 frames of leftward movement would be enough for a full turn; staying
  // right shows that the disabled component did not act.
  flip->Enabled = false;
  step(-0.1f, 13);
  EXPECT_EQ(flip->Facing(), FacingDirectionID::Right);
}

TEST_F(PlacementHelpersTest, AFlingDiesAwayAndStopsAtTheWideBounds) {
  BuildFullBoard(4, 4);
  DrawnObject* bird = Spawn(DefineWithTemplate("Bird", 1, 1, false), At(1, 1).Center());
  auto* fling = bird->gameObject().AddComponent<Component_DragMomentum>();
  Frames(1);
  EXPECT_FALSE(fling->enabled());
  // The 9 is the oldest of four deltas and must drop out: (0.01 + 0.02 + 0.03) / 3 = 0.02, while a
  // mean over all four would be 2.265. A jerk early in the drag thus does not decide the fling.
  for (const platform::Vector2 delta : {platform::Vector2{9.0f, 0.0f}, {0.01f, 0.0f}, {0.02f, 0.0f}, {0.03f, 0.0f}})
    fling->OnDrag(delta);
  fling->DragReleased();
  EXPECT_TRUE(fling->MomentumActive());
  EXPECT_FLOAT_EQ(fling->ResidualVelocity().x, 0.02f);  // the mean of the last three deltas
  const float startX = bird->X();
  Frames(5);
  EXPECT_GT(bird->X(), startX);
  Frames(200);
  EXPECT_FALSE(fling->MomentumActive());
  // The component switches itself off when the movement has died away, as it was before the drag.
  EXPECT_FALSE(fling->enabled());

  // A fast fling toward the outside stops at once, where it was.
  fling->OnDrag({50.0f, 0.0f});
  fling->DragReleased();
  const platform::Vector2 before = bird->Position2D();
  Frames(1);
  // Exact equality: a step that would lead outside is dropped whole, not shortened to end at the
  // edge.
  EXPECT_EQ(bird->Position2D(), before);
  EXPECT_FALSE(fling->MomentumActive());
}

TEST_F(PlacementHelpersTest, ShadowsAreSwitchedOffForIcons) {
  BuildFullBoard(2, 2);
  DrawnObject* object = Spawn(DefineWithTemplate("Shrub"), At(0, 0).Center());
  platform::GameObject* shadow = engine.CreateGameObject("Shadow", &object->Root().transform());
  auto* companion = shadow->AddComponent<ShadowCompanion>();
  // The shadow hangs under the root, beside the drawing. It is made inactive and not destroyed, so
  // its component can switch it on again below.
  BoardSceneUtils::RemoveShadows(*object);
  EXPECT_FALSE(shadow->activeSelf());
  companion->TurnOnShadow();
  EXPECT_TRUE(shadow->activeSelf());
}

TEST_F(PlacementHelpersTest, TapsLeftIconsFollowTheTapsLeft) {
  BuildFullBoard(3, 3);
  auto chest = DefineWithTemplate("Chest");
  chest->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
  chest->TapBehavior->_createOnTapRef = "Loot_Chest";
  DefineWithTemplate("Gem_Icon");
  // The icon is found in two steps: the definition names a loot table, and the service answers
  // with that table's default prefab.
  placement->defaultLoot["Loot_Chest"] = "Gem_Icon";
  DrawnObject* object = Spawn(chest, At(1, 1).Center());
  platform::GameObject* row = engine.CreateGameObject("TapsLeft", &object->transform());
  // The slots are in place before the component is added; these five children are the slot count
  // checked further down and the upper limit of icons shown.
  for (int i = 0; i < 5; ++i) engine.CreateGameObject("Slot" + std::to_string(i), &row->transform());
  auto* visualizer = row->AddComponent<TapsLeft_Visualizer>();

  struct Step {
    int tapsLeft;
    int shown;
  };
  // Seven taps show five icons, one for each slot. The sequence goes down, up, to zero and back,
  // so icons must be able to return after all of them were hidden.
  for (const Step step : {Step{7, 5}, Step{2, 2}, Step{3, 3}, Step{0, 0}, Step{5, 5}}) {
    SCOPED_TRACE(step.tapsLeft);
    object->SetTapsLeft(step.tapsLeft);
    TapsLeft_Visualizer::NotifyTapAmountChanged(*object);
    EXPECT_EQ(visualizer->ShownCount(), step.shown);
    int active = 0;
    // Counted from the icon objects as well, so that the reported number cannot be right while the
    // wrong number is visible.
    for (const auto& icon : visualizer->CurrentIcons)
      if (icon && icon->Root().activeSelf()) ++active;
    EXPECT_EQ(active, step.shown);
  }
  // The taps' own notice reaches the icons without a game of its own installed.
  object->SetTapsLeft(2);
  board->Context().Taps().TapAmountChanged(*object);
  EXPECT_EQ(visualizer->ShownCount(), 2);
  object->SetTapsLeft(5);
  TapsLeft_Visualizer::NotifyTapAmountChanged(*object);
  EXPECT_EQ(visualizer->SlotCount, 5);
  for (const auto& icon : visualizer->CurrentIcons) {
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->PrefabName(), "Gem_Icon");
    EXPECT_EQ(icon->MatchState(), MatchStateID::Icon);
  }

  // Without a tap loot to show the component removes itself.
  DrawnObject* plain = Spawn(DefineWithTemplate("Shrub"), At(0, 0).Center());
  platform::GameObject* plainRow = engine.CreateGameObject("TapsLeft", &plain->transform());
  engine.CreateGameObject("Slot", &plainRow->transform());
  plainRow->AddComponent<TapsLeft_Visualizer>();
  // The component takes itself off the row, so frames must run before it is looked up again; the
  // row itself stays.
  Frames(2);
  EXPECT_EQ(plainRow->GetComponent<TapsLeft_Visualizer>(), nullptr);
}

TEST_F(PlacementHelpersTest, AnObjectThatWentIntoAnOrbWhileTheLevelLoadedIsNotCopiedTwice) {
  BuildFullBoard(2, 2);
  FillAllBut({});
  DefineWithTemplate("Shrub");
  // On a full board that is still loading, the object goes into an orb during the call. The helper
  // must then return that orb and not pack the object a second time, hence exactly one orb below.
  game->loadComplete = false;
  DrawnObject* fresh = DrawnObject::Create(*board, "Shrub", ItemSource::Untracked);
  fresh->SetRootPosition(At(0, 0).Center());
  DrawnObject* result = ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(*fresh, CreatedThisFrame::Yes);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(Orbs().size(), 1u);
  EXPECT_EQ(result, Orbs()[0]->Object());
  EXPECT_EQ(Orbs()[0]->Items()[0].PrefabName, "Shrub");
  game->loadComplete = true;
}

}  // namespace
}  // namespace ashvale::board_test
