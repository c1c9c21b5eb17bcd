// The drawn object's frame under a stepped clock: swoops that cover 12.5% of the gap per 60th of a
// second and force-complete within tolerance, sleeping when idle and waking on a state change,
// timers that run only while awake, dying, destruction at the end of the frame, and flights to the
// interface.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "board/data/CategoryID.h"
#include "board/data/SaveData_DrawnObject.h"
#include "save/QVSyncObject.h"
#include "platform/engine/Component.h"

namespace ashvale::board_test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs a check in the late pass of every frame (after every object's update).
class LateProbe : public platform::Component {
 public:
  LateProbe() : Component(platform::Ticks::LateUpdate) {}
  std::function<void()> check;

 protected:
  void LateUpdate() override {
    if (check) check();
  }
};

class DrawnObjectFrameTest : public DrawnObjectFixture {
 protected:
  // A rock resting on cell (x, y), past its first idle frame.
  DrawnObject* RestingRock(int x, int y) {
    DrawnObject* rock = Create(Define("Rock"), At(x, y).Center());
    rock->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    rock->MainInitialization();
    return rock;
  }
};

TEST_F(DrawnObjectFrameTest, ASwoopCoversAnEighthOfTheGapEachSixtiethAndCompletesWithinTolerance) {
  BuildFullBoard(4, 2);
  DrawnObject* rock = RestingRock(0, 0);
  const MetaCell target(*board, 2, 1, 1, 1);
  const platform::Vector2 centre = target.Center();
  rock->SetRootPosition(centre.x - 1.0f, centre.y);  // 1.0 away
  rock->SetTargetMetaCell(target);
  rock->TrySwitchToSwooping();
  ASSERT_EQ(rock->MatchState(), MatchStateID::SwoopingToCell);

  Frames(1, kFrame);
  EXPECT_NEAR(1.0f - Distance(rock->Position2D(), centre), 0.125f, 1e-5f);
  Frames(1, kFrame);
  EXPECT_NEAR(0.875f - Distance(rock->Position2D(), centre), 0.109375f, 1e-5f);

  // It completes in the first frame whose gap is within one step plus 0.01, and not before.
  int frames = 0;
  while (rock->MatchState() == MatchStateID::SwoopingToCell && frames < 200) {
    const float gap = Distance(rock->Position2D(), centre);
    Frames(1, kFrame);
    ++frames;
    if (rock->MatchState() != MatchStateID::SwoopingToCell) {
      EXPECT_LE(gap, gap * 0.125f + 0.01f + 1e-6f);
    } else {
      EXPECT_GT(gap, gap * 0.125f + 0.01f);
    }
  }
  EXPECT_EQ(frames, 33);  // 0.875^2 to 0.875^34: 33 more frames from here
  EXPECT_EQ(rock->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(rock->Position2D(), centre);
  EXPECT_EQ(At(2, 1).Occupant(), rock);
  EXPECT_EQ(At(0, 0).Occupant(), nullptr);
  EXPECT_TRUE(board->EmptyCells().Contains(At(0, 0)));
}

TEST_F(DrawnObjectFrameTest, CloseEnoughMeansWithinTheForceCompleteToleranceAndCompletesAtOnce) {
  BuildFullBoard(3, 1);
  DrawnObject* rock = RestingRock(0, 0);
  EXPECT_TRUE(rock->SwoopToCell_IsCloseEnoughToForceComplete());  // at rest on its target, its own cell
  rock->SetRootPosition(At(0, 0).X() + 1.0f, At(0, 0).Y());
  EXPECT_FALSE(rock->SwoopToCell_IsCloseEnoughToForceComplete());
  const MetaCell target(*board, 1, 0, 1, 1);
  rock->SetTargetMetaCell(target);
  rock->SetRootPosition(target.X() - 0.14f, target.Y());
  EXPECT_TRUE(rock->SwoopToCell_IsCloseEnoughToForceComplete());
  rock->SetRootPosition(target.X() - 0.16f, target.Y());
  EXPECT_FALSE(rock->SwoopToCell_IsCloseEnoughToForceComplete());
  rock->SwoopToCell_ForceComplete();
  EXPECT_EQ(rock->Position2D(), target.Center());
  EXPECT_EQ(At(1, 0).Occupant(), rock);
  EXPECT_EQ(rock->MatchState(), MatchStateID::Idle);
}

TEST_F(DrawnObjectFrameTest, ASwoopOntoBlockedCellsGoesBackToTheObjectsOwnCell) {
  // The blocker cannot be pushed away and no free cell is nearer to it than the rock's own.
  BuildFullBoard(2, 1);
  DrawnObject* rock = RestingRock(0, 0);
  DrawnObject* wall = Create(Define("Wall", 1, 1, /*draggable=*/false), At(1, 0).Center());
  wall->OccupyMetaCell(MetaCell(*board, 1, 0, 1, 1));
  wall->MainInitialization();
  rock->SetTargetMetaCell(MetaCell(*board, 1, 0, 1, 1));
  rock->TrySwitchToSwooping();
  Frames(120, kFrame);
  EXPECT_EQ(rock->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(rock->Position2D(), At(0, 0).Center());
  EXPECT_EQ(At(0, 0).Occupant(), rock);
  EXPECT_EQ(game->Count("SoundAt " + std::to_string(static_cast<int>(BoardSoundId::SFX_InvalidPlacement))), 1);
}

TEST_F(DrawnObjectFrameTest, AnOffGridSwoopEndsExactlyOnItsTargetAndTakesNoCell) {
  BuildFullBoard(3, 3);
  DrawnObject* flyer = Spawn(Define("Butterfly", 1, 1, true, false), At(0, 0).Center());
  const platform::Vector2 target = At(2, 2).Center();
  flyer->SetOffGridSwoopTarget(target, UserDirected::Yes);
  flyer->SetMatchState(MatchStateID::SwoopingToOffGridLocation);
  const float start = Distance(flyer->Position2D(), target);
  Frames(1, kFrame);
  EXPECT_NEAR(start - Distance(flyer->Position2D(), target), start * 0.125f, 1e-4f);
  Frames(60, kFrame);
  EXPECT_EQ(flyer->MatchState(), MatchStateID::Idle);
  EXPECT_EQ(flyer->Position2D(), target);
  EXPECT_EQ(At(2, 2).Occupant(), nullptr);
}

TEST_F(DrawnObjectFrameTest, AnIdleObjectSleepsAfterItsFirstIdleFrameAndWakesOnAStateChange) {
  BuildFullBoard(2, 1);
  DrawnObject* rock = Create(Define("Rock"), At(0, 0).Center());
  EXPECT_TRUE(rock->IsAwake());
  Frames(1, kFrame);  // initialisation and the first idle update: depth fixed
  EXPECT_TRUE(rock->IsAwake());
  EXPECT_FLOAT_EQ(rock->Z(), rock->Y());
  Frames(1, kFrame);
  EXPECT_FALSE(rock->IsAwake());

  // A sleeping object does nothing per frame: moved by hand, its depth stays stale.
  rock->SetRootPosition(At(1, 0).X(), At(1, 0).Y());
  Frames(5, kFrame);
  EXPECT_FALSE(rock->IsAwake());
  EXPECT_NE(rock->Z(), rock->Y());

  // Touched (any state change), it wakes, works, and falls asleep again.
  rock->SetMatchState(MatchStateID::Idle);
  EXPECT_TRUE(rock->IsAwake());
  Frames(1, kFrame);
  EXPECT_FALSE(rock->IsAwake());

  // Kept awake on idle, it refreshes its depth every frame until told to sleep.
  rock->WakeUp(StayAwake::Yes);
  for (int i = 0; i < 3; ++i) {
    rock->SetRootPosition(At(i % 2, 0).X(), At(i % 2, 0).Y() + 0.1f * static_cast<float>(i));
    Frames(1, kFrame);
    EXPECT_TRUE(rock->IsAwake());
    EXPECT_FLOAT_EQ(rock->Z(), rock->Y());
  }
  rock->Sleep();
  EXPECT_FALSE(rock->IsAwake());
}

TEST_F(DrawnObjectFrameTest, AReservedPartnerKeepsItsDepthAndTheTimersStartedOnIt) {
  BuildFullBoard(2, 1);
  DrawnObject* rock = RestingRock(0, 0);
  Frames(2, kFrame);
  ASSERT_FALSE(rock->IsAwake());

  // Claimed for a match, it has nothing to do in its update, but its depth still follows its root.
  rock->SetMatchState(MatchStateID::ReservedForMatch);
  EXPECT_TRUE(rock->IsAwake());
  rock->SetRootPosition(At(1, 0).X(), At(1, 0).Y() + 0.25f);
  Frames(1, kFrame);
  EXPECT_FLOAT_EQ(rock->Z(), rock->Y());

  // A timer started on it while it is reserved runs out as on any awake object.
  rock->StartHarvestTimeout(0.5f);
  EXPECT_FALSE(rock->HarvestTimeoutDone());
  Frames(29, kFrame);
  EXPECT_FALSE(rock->HarvestTimeoutDone());
  Frames(2, kFrame);
  EXPECT_TRUE(rock->HarvestTimeoutDone());

  // Released and kept awake on idle, its update runs again: it fixes its depth.
  rock->SetRootPosition(At(0, 0).X(), At(0, 0).Y() + 0.5f);
  rock->SetMatchState(MatchStateID::Idle);
  rock->WakeUp(StayAwake::Yes);
  Frames(1, kFrame);
  EXPECT_FLOAT_EQ(rock->Z(), rock->Y());
}

TEST_F(DrawnObjectFrameTest, AClaimReleasedInTheFrameItWokeASleeperLeavesItAsleep) {
  BuildFullBoard(2, 1);
  DrawnObject* rock = RestingRock(0, 0);
  Frames(2, kFrame);
  ASSERT_FALSE(rock->IsAwake());

  // Claimed and released before any frame (a search's partners let go): asleep again at once.
  rock->SetMatchState(MatchStateID::ReservedForMatch);
  EXPECT_TRUE(rock->IsAwake());
  rock->SetMatchState(MatchStateID::Idle);
  EXPECT_FALSE(rock->IsAwake());

  // Released a frame later, it wakes as any state change wakes it, then sleeps again.
  rock->SetMatchState(MatchStateID::ReservedForMatch);
  Frames(1, kFrame);
  rock->SetMatchState(MatchStateID::Idle);
  EXPECT_TRUE(rock->IsAwake());
  Frames(1, kFrame);
  EXPECT_FALSE(rock->IsAwake());

  // A timer started on it while claimed keeps it awake through the release.
  rock->SetMatchState(MatchStateID::ReservedForMatch);
  rock->StartHarvestTimeout(0.5f);
  rock->SetMatchState(MatchStateID::Idle);
  EXPECT_TRUE(rock->IsAwake());
  Frames(40, kFrame);
  EXPECT_TRUE(rock->HarvestTimeoutDone());
}

// A match search's claim leaves a resting partner at rest through the search's recheck and its
// release; anything else that needs its frame (another state, a timer, a move of its root) wakes it,
// and its depth follows its root again.
TEST_F(DrawnObjectFrameTest, ASearchLeavesTheRestingPartnersItClaimsAtRestUntilSomethingNeedsTheirFrame) {
  struct Wake {
    const char* name;
    std::function<void(DrawnObject&)> act;
  };
  const std::vector<Wake> wakes = {
      {"another state", [](DrawnObject& rock) { rock.SetMatchState(MatchStateID::PostSwoopStillSelected); }},
      {"a claim by other code", [](DrawnObject& rock) { rock.SetMatchState(MatchStateID::ReservedForMatch); }},
      {"a timer", [](DrawnObject& rock) { rock.StartHarvestTimeout(0.5f); }},
      {"a move of its root", [this](DrawnObject& rock) { rock.SetRootPosition(At(3, 0).X(), At(3, 0).Y() + 0.25f); }},
  };
  for (const Wake& wake : wakes) {
    SCOPED_TRACE(wake.name);
    BuildFullBoard(4, 1);
    DrawnObject* requester = RestingRock(0, 0);
    DrawnObject* near = RestingRock(1, 0);
    DrawnObject* far = RestingRock(2, 0);
    Frames(2, kFrame);
    ASSERT_FALSE(near->IsAwake());
    ASSERT_FALSE(far->IsAwake());

    // Found and claimed, the partners stay at rest, through frames too.
    const auto search = [requester] {
      DrawnObject::ObjectList found;
      requester->GetMetaCell()->FindAvailableMatchesFor_Recursive(requester->Definition(), found, *requester);
      return found.size();
    };
    ASSERT_EQ(search(), 2u);
    for (DrawnObject* partner : {near, far}) {
      EXPECT_EQ(partner->MatchState(), MatchStateID::ReservedForMatch);
      EXPECT_FALSE(partner->IsAwake());
      EXPECT_TRUE(partner->RestsWhileClaimed());
    }
    Frames(3, kFrame);
    EXPECT_FALSE(near->IsAwake());

    // Looked at again (the recheck of a drag's next search) and claimed again: still at rest.
    near->SetMatchState(MatchStateID::ReservedForMatchRecheck);
    EXPECT_FALSE(near->IsAwake());
    EXPECT_EQ(search(), 1u);  // the other is still claimed
    EXPECT_EQ(near->MatchState(), MatchStateID::ReservedForMatch);
    EXPECT_FALSE(near->IsAwake());

    // Let go, it rests as it did before the claim.
    far->ReleaseMatchReservation();
    EXPECT_EQ(far->MatchState(), MatchStateID::Idle);
    EXPECT_FALSE(far->IsAwake());
    EXPECT_FALSE(far->RestsWhileClaimed());

    // What needs its frame wakes it, and its depth follows its root from then on.
    wake.act(*near);
    EXPECT_TRUE(near->IsAwake());
    EXPECT_FALSE(near->RestsWhileClaimed());
    if (near->MatchState() == MatchStateID::ReservedForMatch) {
      near->SetRootPosition(At(3, 0).X(), At(3, 0).Y() + 0.5f);
      Frames(1, kFrame);
      EXPECT_FLOAT_EQ(near->Z(), near->Y());
    }

    if (DrawnObject::Reserved(near->MatchState())) near->ReleaseMatchReservation();
    for (DrawnObject* rock : {requester, near, far}) rock->DestroyDrawnObject(DeathReasonID::None);
    Frames(1, kFrame);
  }
}

// A claim lets a sleeping object rest (its late pass only, so a release in the same frame leaves it
// asleep) exactly while none of its timers is set, however the timer was set or cleared; a set timer
// keeps running while the object is claimed.
TEST_F(DrawnObjectFrameTest, AClaimLetsAnObjectRestOnlyWhileNoneOfItsTimersIsSet) {
  BuildFullBoard(2, 1);
  auto mushroom = Define("Mushroom");
  mushroom->LifetimeRange = RangeF(100.0f, 100.0f);
  auto boulder = Define("Boulder");
  boulder->StartingHP = 10;
  const auto loaded = [&] {
    DrawnObject* first = Spawn(mushroom, At(0, 0).Center());
    Frames(60, kFrame);
    SaveData_DrawnObject record(QVSyncObject(first->GetSaveDataObject().Export().WriteToJson()));
    first->DestroyDrawnObject_Immediate(DeathReasonID::None);
    DrawnObject* again = Create(mushroom, At(0, 0).Center());
    again->InitFromSaveData(record);
    return again;
  };
  const auto damaged = [&](int framesAfter) {
    DrawnObject* object = Spawn(boulder, At(0, 0).Center());
    object->DoDamage(1.0f);
    object->WakeUp(StayAwake::Yes);
    Frames(framesAfter, kFrame);
    return object;
  };
  struct Case {
    const char* how;
    std::function<DrawnObject*()> make;
    bool rests;
  };
  const Case cases[] = {
      {"no timer", [&] { return RestingRock(0, 0); }, true},
      {"a lifetime from its definition", [&] { return Spawn(mushroom, At(0, 0).Center()); }, false},
      {"a lifetime loaded from its record", loaded, false},
      {"a harvest timeout run out and kept", [&] {
         DrawnObject* rock = RestingRock(0, 0);
         rock->StartHarvestTimeout(0.1f);
         Frames(10, kFrame);
         return rock;
       }, false},
      {"the health meter's timeout", [&] { return damaged(1); }, false},
      {"the health meter's timeout run out and dropped", [&] { return damaged(420); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    DrawnObject* object = c.make();
    ASSERT_NE(object, nullptr);
    Frames(2, kFrame);
    object->Sleep();
    ASSERT_FALSE(object->IsAwake());
    object->SetMatchState(MatchStateID::ReservedForMatch);
    object->SetMatchState(MatchStateID::Idle);
    EXPECT_EQ(object->IsAwake(), !c.rests);

    if (const auto& lifetime = object->DeathTimer()) {
      const float before = lifetime->TimeLeft();
      object->Sleep();
      object->SetMatchState(MatchStateID::ReservedForMatch);
      Frames(60, kFrame);
      EXPECT_NEAR(object->DeathTimer()->TimeLeft(), before - 1.0f, 1e-3f) << "the lifetime runs while claimed";
      object->SetMatchState(MatchStateID::Idle);
    }
    object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1, kFrame);
  }
}

TEST_F(DrawnObjectFrameTest, ALifetimeRunsOnlyWhileTheObjectIsAwakeAndTheGameRuns) {
  BuildFullBoard(2, 1);
  auto mushroom = Define("Mushroom");
  mushroom->LifetimeRange = RangeF(1.0f, 1.0f);
  mushroom->InstaDeathOnDie = true;
  DrawnObject* object = Spawn(mushroom, At(0, 0).Center());
  Frames(30, kFrame);
  EXPECT_TRUE(object->IsAwake());  // a running timer keeps it awake
  EXPECT_NEAR(object->DeathTimer()->TimeLeft(), 0.5f, 1e-3f);

  object->Sleep();
  Frames(120, kFrame);
  EXPECT_NEAR(object->DeathTimer()->TimeLeft(), 0.5f, 1e-3f);
  game->paused = true;
  object->WakeUp(StayAwake::No);
  Frames(120, kFrame);
  EXPECT_NEAR(object->DeathTimer()->TimeLeft(), 0.5f, 1e-3f);
  game->paused = false;
  engine.clock().SetTimeScale(0.0f);
  Frames(120, kFrame);
  EXPECT_NEAR(object->DeathTimer()->TimeLeft(), 0.5f, 1e-3f);
  engine.clock().SetTimeScale(1.0f);

  const platform::Handle<DrawnObject> handle(object);
  int frames = 0;
  while (handle && object->MatchState() != MatchStateID::Dying && frames < 40) {
    Frames(1, kFrame);
    ++frames;
  }
  ASSERT_TRUE(handle);
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_EQ(object->DeathReason(), DeathReasonID::LifeTimedOut);
  Frames(1, kFrame);  // dies instantly: destroyed in the next frame
  EXPECT_FALSE(handle);
  EXPECT_EQ(game->Count("Action 5 Mushroom x1"), 1);
  EXPECT_EQ(game->Count("Anim 1 Mushroom"), 0);  // no shrink for an instant death
}

TEST_F(DrawnObjectFrameTest, TheLifetimeCountsDownOnlyInTheStatesThatLoseIt) {
  BuildFullBoard(2, 1);
  auto mushroom = Define("Mushroom");
  mushroom->LifetimeRange = RangeF(10.0f, 10.0f);
  struct Case {
    MatchStateID state;
    bool counts;
  };
  const Case cases[] = {
      {MatchStateID::Idle, true},
      {MatchStateID::BeingCarried, false},
      {MatchStateID::ReservedForMatch, true},
      {MatchStateID::ReservedByEnemy, true},
      {MatchStateID::Matching, false},
      {MatchStateID::PostSwoopStillSelected, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    DrawnObject* object = Spawn(mushroom);
    object->SetMatchState(c.state);
    object->WakeUp(StayAwake::Yes);
    Frames(60, kFrame);
    if (c.state == MatchStateID::PostSwoopStillSelected) {
      // It stays awake only while its timer runs, which it does.
      EXPECT_TRUE(object->IsAwake());
    }
    EXPECT_NEAR(object->DeathTimer()->TimeLeft(), c.counts ? 9.0f : 10.0f, 1e-3f);
    object->DestroyDrawnObject(DeathReasonID::CheatUsed);
  }

  // On dead land the lifetime stops.
  auto spore = Define("Spore", 1, 1, true, false);
  spore->LifetimeRange = RangeF(10.0f, 10.0f);
  At(0, 0).MakeDead(1);
  DrawnObject* dead = Spawn(spore, At(0, 0).Center());
  ASSERT_TRUE(dead->Dead());
  Frames(60, kFrame);
  EXPECT_NEAR(dead->DeathTimer()->TimeLeft(), 10.0f, 1e-3f);
}

TEST_F(DrawnObjectFrameTest, ADyingObjectShrinksThenIsDestroyedAtTheEndOfItsFrameAndReadsAsAbsent) {
  BuildFullBoard(2, 1);
  auto bush = Define("Bush");
  bush->Categories = std::vector<CategoryID>{CategoryID::Bushes};
  DrawnObject* object = Create(bush, At(0, 0).Center());
  object->OccupyMetaCell(MetaCell(*board, 0, 0, 1, 1));
  object->MainInitialization();
  Frames(2, kFrame);
  ASSERT_FALSE(object->IsAwake());
  const std::uint64_t guid = object->GUID();
  int destroyedEvents = 0;
  DrawnObject::OnObjectDestroy.AddListener([&](DrawnObject& gone) {
    EXPECT_EQ(&gone, object);
    ++destroyedEvents;
  });

  // Just under the default half second, so the frame that ends it is certain under float steps.
  ASSERT_TRUE(object->TrySetToSetToDying(DeathReasonID::Tapped, Instakill::No, 0.49f));
  EXPECT_TRUE(object->IsAwake());
  EXPECT_EQ(game->Count("Anim 1 Bush"), 1);
  EXPECT_FALSE(object->TrySetToSetToDying(DeathReasonID::Sold));  // already dying
  Frames(29, kFrame);
  EXPECT_EQ(object->MatchState(), MatchStateID::Dying);
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(guid), object);

  // The frame whose update ends the shrink: later in that same frame the object still exists but has
  // left its cell and every registry...
  const platform::Handle<DrawnObject> handle(object);
  bool probed = false;
  engine.CreateGameObject("Probe")->AddComponent<LateProbe>()->check = [&] {
    probed = true;
    EXPECT_TRUE(handle);
    EXPECT_FALSE(object->Root().activeSelf());
    EXPECT_FALSE(board->Registries().GuidExists(guid));
    EXPECT_EQ(board->Registries().GetObjectCountOfType(bush), 0);
    EXPECT_TRUE(board->Registries().categoryObjects.Find(CategoryID::Bushes)->empty());
    EXPECT_EQ(At(0, 0).Occupant(), nullptr);
  };
  Frames(1, kFrame);
  EXPECT_TRUE(probed);
  EXPECT_EQ(destroyedEvents, 1);
  // ...and once that frame has ended it is gone.
  EXPECT_FALSE(handle);
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(guid), nullptr);
  EXPECT_EQ(At(0, 0).Occupant(), nullptr);
  EXPECT_TRUE(board->EmptyCells().Contains(At(0, 0)));
  EXPECT_TRUE(board->Registries().GetAllDrawnObjects().empty());
}

TEST_F(DrawnObjectFrameTest, DyingIsRefusedWhileMergingCarriedOrReserved) {
  DrawnObject* object = Spawn(Define("Rock"));
  for (const MatchStateID state : {MatchStateID::Matching, MatchStateID::BeingCarried, MatchStateID::ReservedForMatch,
                                   MatchStateID::ReservedByEnemy, MatchStateID::Icon, MatchStateID::Keyhole}) {
    SCOPED_TRACE(ToString(state));
    object->SetMatchState(state);
    EXPECT_FALSE(object->TrySetToSetToDying(DeathReasonID::Tapped, Instakill::Yes));
    EXPECT_EQ(object->MatchState(), state);
  }
}

TEST_F(DrawnObjectFrameTest, OnlyDeathsByTimeOutHarvestOrTapDropTheDeathLoot) {
  auto chest = Define("Chest");
  chest->_deathLootTableRef = "Loot_Chest";
  struct Case {
    DeathReasonID reason;
    bool drops;
  };
  const Case cases[] = {{DeathReasonID::LifeTimedOut, true},
                        {DeathReasonID::HarvestedAway, true},
                        {DeathReasonID::Tapped, true},
                        {DeathReasonID::Sold, false},
                        {DeathReasonID::ReachedTarget, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.reason));
    game->createdAtPoint.clear();
    game->lootDrops["Loot_Chest"] = {"Coin_1"};
    DrawnObject* object = Spawn(chest);
    const platform::Handle<DrawnObject> handle(object);
    ASSERT_TRUE(object->TrySetToSetToDying(c.reason, Instakill::Yes));
    Frames(1, kFrame);
    EXPECT_FALSE(handle);
    ASSERT_EQ(game->createdAtPoint.size(), c.drops ? 1u : 0u);
    if (c.drops) {
      EXPECT_EQ(game->createdAtPoint[0].first, "Coin_1");
      EXPECT_EQ(game->createdAtPoint[0].second, ItemSource::FromLoot("Chest"));
    }
  }
}

TEST_F(DrawnObjectFrameTest, AFlightToTheInterfaceCoversOneAndAHalfScreensASecond) {
  platform::GameObject* button = engine.CreateGameObject("CoinButton");
  button->transform().SetPosition({2.99f, 0.0f, 0.0f});
  DrawnObject* coin = Spawn(Define("Coin", 1, 1, true, false));
  int arrivals = 0;
  coin->TryFlyToUIAtScreenLocation(*button, [&] { ++arrivals; });
  ASSERT_EQ(coin->MatchState(), MatchStateID::FlyingToUI);
  Frames(1, kFrame);
  EXPECT_NEAR(coin->X(), 2.0f * 1.5f / 60.0f, 1e-5f);  // screen factor 2
  Frames(58, kFrame);
  EXPECT_EQ(arrivals, 0);
  Frames(1, kFrame);
  EXPECT_EQ(arrivals, 1);
  // Called once; left flying, the object dies as if it had no callback.
  Frames(1, kFrame);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(coin->MatchState(), MatchStateID::Dying);
  EXPECT_EQ(coin->DeathReason(), DeathReasonID::ReachedTarget);
  const platform::Handle<DrawnObject> handle(coin);
  Frames(1, kFrame);
  EXPECT_FALSE(handle);

  // Refused while merging.
  DrawnObject* busy = Spawn(Define("Gem", 1, 1, true, false));
  busy->SetMatchState(MatchStateID::Matching);
  busy->TryFlyToUIAtScreenLocation(*button, nullptr);
  EXPECT_EQ(busy->MatchState(), MatchStateID::Matching);
}

TEST_F(DrawnObjectFrameTest, AnObjectTheEngineDestroysBehindItsBackIsReportedAndLetGo) {
  BuildFullBoard(2, 1);
  DrawnObject* rock = RestingRock(0, 0);
  const std::uint64_t guid = rock->GUID();
  engine.Destroy(&rock->Root());
  Frames(1, kFrame);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0],
            "DrawnObject has been destroyed, but somehow DestroyDrawnObject() was never called on it: "
            "Rock " +
                std::to_string(guid));
  log.Clear();
  EXPECT_FALSE(board->Registries().GuidExists(guid));
  EXPECT_EQ(board->Registries().GetObjectCountOfType(Define("Rock")), 0);
  EXPECT_TRUE(board->EmptyCells().Contains(At(0, 0)));

  // Destroyed before its first frame, it never took part and leaves silently.
  DrawnObject* early = Create(Define("Rock"), At(1, 0).Center());
  engine.Destroy(&early->Root());
  Frames(1, kFrame);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace ashvale::board_test
