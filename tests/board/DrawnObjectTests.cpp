// The drawn object's identity and registries: GUIDs handed out and restored, duplicates renumbered,
// registry membership from initialisation to destruction, the level-egg definition rules, ordering,
// and the state tests the game asks before it acts on an object.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "board/BoardRegistries.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchGameContext.h"

namespace ashvale::board_test {
namespace {

// Takes drawn objects through creation, initialisation, state changes and destruction on small
// boards, then reads the outcome from the board's registries and the static GUID counters. Create
// leaves an object unregistered until a frame or MainInitialization runs, while Spawn returns one
// that the registries already hold. The GUID counter is static, whereas the object lists hang on
// the board's context, so a change of context swaps the lists. The level-egg tests steer
// GetDefinition through an installed game context, loot drops and the board's dragon power.
class DrawnObjectTest : public DrawnObjectFixture {
 protected:
  // A 2 x 2 board with a rock (a bush) on cell (0, 0) and a butterfly off the grid.
  struct RockAndFlyer {
    std::shared_ptr<MatchObjectDefinition> rock;
    std::shared_ptr<MatchObjectDefinition> flyer;
    // This is the rock's object; the butterfly's is reached through its definition's count or the
    // off-grid list.
    DrawnObject* object;
  };
  // Both objects are registered on return, so callers can check the registries without running a
  // frame. Afterwards the category map has one entry (Bushes) and the GUID map two.
  RockAndFlyer SpawnRockAndFlyer() {
    BuildFullBoard(2, 2);
    auto rock = Define("Rock");
    rock->Categories = std::vector<CategoryID>{CategoryID::Bushes};
    auto flyer = Define("Butterfly", 1, 1, true, false);
    DrawnObject* object = Spawn(rock, At(0, 0).Center());
    Spawn(flyer);
    return {rock, flyer, object};
  }
};

TEST_F(DrawnObjectTest, RegistriesHoldAnObjectFromInitialisationToDestruction) {
  BuildFullBoard(4, 4);
  auto tree = Define("Tree");
  // The tree is set up to qualify for all the lists checked below: two categories, a harvest loot
  // reference and three flags. One object must therefore be entered in, and later removed from,
  // several lists.
  tree->Categories = std::vector<CategoryID>{CategoryID::Bushes, CategoryID::Eggs};
  tree->_harvestLootRef = "Loot_Tree";
  tree->Stealable = true;
  tree->EnemyBreakable = true;
  tree->DragonBreakable = true;
  auto flyer = Define("Butterfly", 1, 1, true, false);

  int spawned = 0;
  int destroyed = 0;
  // The events are static, so these listeners count the tree and the butterfly together.
  DrawnObject::OnObjectSpawn.AddListener([&](DrawnObject&) { ++spawned; });
  DrawnObject::OnObjectDestroy.AddListener([&](DrawnObject&) { ++destroyed; });

  DrawnObject* object = Create(tree, At(1, 1).Center());
  DrawnObject* butterfly = Create(flyer, At(2, 2).Center());
  EXPECT_FALSE(object->IsInitialized());
  // The count goes by definition and reads 0 as long as the object is merely created.
  EXPECT_EQ(board->Registries().GetObjectCountOfType(tree), 0);
  Frames(1);  // the first frame initialises them
  ASSERT_TRUE(object->IsInitialized());
  EXPECT_EQ(spawned, 2);

  const std::uint64_t guid = object->GUID();
  EXPECT_NE(guid, DrawnObject::k_NO_GUID);
  EXPECT_EQ(object->GUID_String(), std::to_string(guid));
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(guid), object);
  EXPECT_EQ(board->Registries().GetObjectCountOfType(tree), 1);
  EXPECT_TRUE(Holds(*board->Registries().categoryObjects.Find(CategoryID::Bushes), object));
  EXPECT_TRUE(Holds(*board->Registries().categoryObjects.Find(CategoryID::Eggs), object));
  for (const auto* list : {&board->Registries().harvestables, &board->Registries().stealables, &board->Registries().enemyBreakables,
                           &board->Registries().livingDragonBreakables})
    EXPECT_TRUE(Holds(*list, object));
  // The two objects are opposites here: the tree stands on the grid and must stay out of the list
  // that holds the butterfly.
  EXPECT_FALSE(Holds(board->Registries().OffGridObjects(), object));
  EXPECT_TRUE(Holds(board->Registries().OffGridObjects(), butterfly));
  EXPECT_EQ(board->Registries().GetAllDrawnObjects().size(), 2u);

  // Destruction does its bookkeeping inside the call: the event, the state and the registries are
  // all checked before another frame runs.
  object->DestroyDrawnObject(DeathReasonID::Sold);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(object->MatchState(), MatchStateID::Death);
  // Gone from every registry at once, though the scene object lives to the end of the frame.
  EXPECT_FALSE(board->Registries().GuidExists(guid));
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(guid), nullptr);
  EXPECT_EQ(board->Registries().GetObjectCountOfType(tree), 0);
  // Find's result is dereferenced, so a category keeps its list after the last member has left;
  // the list is merely empty.
  EXPECT_FALSE(Holds(*board->Registries().categoryObjects.Find(CategoryID::Bushes), object));
  for (const auto* list : {&board->Registries().harvestables, &board->Registries().stealables, &board->Registries().enemyBreakables,
                           &board->Registries().livingDragonBreakables})
    EXPECT_FALSE(Holds(*list, object));
  EXPECT_EQ(board->Registries().GetAllDrawnObjects().size(), 1u);
  // The handle is taken while the object still exists. After the next frame the raw pointer may no
  // longer be followed, but the handle can tell that its target has gone.
  const platform::Handle<DrawnObject> handle(object);
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Holds(board->Registries().OffGridObjects(), butterfly));

  // A second destruction call changes nothing.
  butterfly->DestroyDrawnObject(DeathReasonID::Sold);
  // No frame runs between the two calls, so the pointer is still valid. The first reason, Sold,
  // has to survive the later Error, and the destroy event must not fire again: tree plus butterfly
  // makes 2.
  butterfly->DestroyDrawnObject(DeathReasonID::Error);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(butterfly->DeathReason(), DeathReasonID::Sold);
  EXPECT_FALSE(Holds(board->Registries().OffGridObjects(), butterfly));
}

TEST_F(DrawnObjectTest, NewObjectsCountOnAndLoadedOnesRaiseTheCounterAboveTheirGuid) {
  BuildFullBoard(3, 3);
  auto rock = Define("Rock");
  // Fixing the static counter makes the numbers exact: the two rocks take 10 and 11 and leave the
  // counter at 12.
  DrawnObject::s_guidCounter = 10;
  DrawnObject* first = Spawn(rock, At(0, 0).Center());
  DrawnObject* second = Spawn(rock, At(1, 0).Center());
  EXPECT_EQ(first->GUID(), 10u);
  EXPECT_EQ(second->GUID(), 11u);

  DrawnObject* loaded = Create(rock, At(2, 0).Center());
  // The saved number goes in before initialisation, which then keeps it instead of drawing from
  // the counter. 500 is above 12, so the counter moves to 501.
  loaded->RestoreSavedGuid(500);
  loaded->MainInitialization();
  EXPECT_EQ(loaded->GUID(), 500u);
  EXPECT_EQ(DrawnObject::s_guidCounter, 501u);
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(500), loaded);
  // This rock uses up 501 and leaves 502, the value that the older object below must not disturb.
  EXPECT_EQ(Spawn(rock, At(0, 1).Center())->GUID(), 501u);

  // A loaded GUID below the counter leaves it alone.
  DrawnObject* older = Create(rock, At(1, 1).Center());
  older->RestoreSavedGuid(7);
  older->MainInitialization();
  EXPECT_EQ(DrawnObject::s_guidCounter, 502u);
  // The highest number found follows restored GUIDs: it stays at 500 although 501 was handed out
  // to a new object.
  EXPECT_EQ(DrawnObject::s_highestGuidFound, 500u);
}

TEST_F(DrawnObjectTest, ADuplicateGuidIsRenumberedWithOneLogLinePerRetry) {
  BuildFullBoard(3, 3);
  auto rock = Define("Rock");
  // The counter starts at 41, one above the GUID that a and b will both claim.
  DrawnObject::s_guidCounter = 41;
  DrawnObject* a = Create(rock, At(0, 0).Center());
  DrawnObject* b = Create(rock, At(1, 0).Center());
  DrawnObject* c = Create(rock, At(2, 0).Center());
  a->RestoreSavedGuid(40);
  // The counter's next number is taken too (loaded objects register before they raise the
  // counter): the duplicate moves on twice.
  c->RestoreSavedGuid(41);
  // 40 belongs to a, so b draws 41 from the counter; that belongs to c, so b draws again and
  // settles on 42. The GUID map is filled by RestoreSavedGuid itself, with no initialisation
  // needed.
  b->RestoreSavedGuid(40);
  EXPECT_EQ(b->GUID(), 42u);
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(40), a);
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(42), b);
  // A retry logs the number given up and the one tried next, so the second line starts from 41 and
  // not from the saved 40.
  EXPECT_EQ(log.Count("Trying to add dupe GUID to GUID map: Root, resetting guid 40 -> 41"), 1);
  EXPECT_EQ(log.Count("Trying to add dupe GUID to GUID map: Root, resetting guid 41 -> 42"), 1);

  // Destroying the renumbered object frees its new number only.
  b->DestroyDrawnObject(DeathReasonID::Error);
  // Removal has to go by the current number. Using the saved 40 would drop a, which still owns it.
  EXPECT_FALSE(board->Registries().GuidExists(42));
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(40), a);
}

TEST_F(DrawnObjectTest, SceneChangeCleanupEmptiesTheRegistriesButKeepsTheCounters) {
  const auto [rock, flyer, object] = SpawnRockAndFlyer();
  board->Registries().TotalDragonPower = 12;
  const std::uint64_t counter = DrawnObject::s_guidCounter;
  DrawnObject::SceneChangeCleanup(board->Registries());
  EXPECT_EQ(board->Registries().GetObjectCountOfType(rock), 0);
  EXPECT_EQ(board->Registries().GetObjectCountOfType(flyer), 0);
  // The rock itself is still alive and keeps its GUID; just the map entry is gone.
  EXPECT_FALSE(board->Registries().GuidExists(object->GUID()));
  EXPECT_TRUE(board->Registries().OffGridObjects().empty());
  // The category entries themselves disappear here, unlike after the destruction of a single
  // object, where an empty list stays behind.
  EXPECT_EQ(board->Registries().categoryObjects.Count(), 0);
  EXPECT_EQ(DrawnObject::s_guidCounter, counter);
  // The power total sits in the same registries object but is not one of the lists, so the cleanup
  // leaves it at 12.
  EXPECT_EQ(board->Registries().TotalDragonPower, 12);
}

// The lists belong to the board's context: a copy of the context shares them, a context of its
// own starts empty, and cleaning up after a scene empties those of the current board only.
TEST_F(DrawnObjectTest, TheObjectListsAreThoseOfTheBoardsContext) {
  const auto [rock, flyer, object] = SpawnRockAndFlyer();
  // Holding the first context allows it to be put back later, with its lists, after the board has
  // moved on to another.
  const auto first = board->SharedContext();

  // The change is empty on purpose: the board still gets a new context, and what is tested is that
  // the copy points to the same lists.
  ChangeContext(*board, [](BoardContext&) {});
  EXPECT_EQ(board->Registries().GetObjectCountOfType(rock), 1) << "a copied context keeps the lists";
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(object->GUID()), object);

  ChangeContext(*board, [](BoardContext& context) { context.registries = BoardContext::NewRegistries(); });
  EXPECT_EQ(board->Registries().GetObjectCountOfType(rock), 0);
  EXPECT_FALSE(board->Registries().GuidExists(object->GUID()));
  EXPECT_TRUE(board->Registries().OffGridObjects().empty());
  EXPECT_TRUE(board->Registries().GetAllDrawnObjects().empty());
  // The cleanup runs while the second context is current, so it must empty that context's lists
  // and leave the rock and the butterfly in the first one's.
  DrawnObject::SceneChangeCleanup(board->Registries());

  board->SetContext(first);
  EXPECT_EQ(board->Registries().GetObjectCountOfType(rock), 1) << "emptied were the other context's lists";
  EXPECT_EQ(board->Registries().GetObjectCountOfType(flyer), 1);
  EXPECT_EQ(board->Registries().categoryObjects.Count(), 1);
  EXPECT_EQ(board->Registries().TryGetFromGuidMap(object->GUID()), object);
  // Read through the saved pointer instead of the board: the rock and the butterfly are the two
  // entries.
  EXPECT_EQ(first->Registries().guidMap.Count(), 2);
}

// Definitions are looked up in the table the board's context carries: a board given a table of its
// own finds what that table holds and nothing of the loaded sheet's table.
TEST_F(DrawnObjectTest, DefinitionsComeFromTheTableOfTheBoardsContext) {
  BuildFullBoard(2, 2);
  auto rock = Define("Rock");
  const auto first = board->SharedContext();
  // Built by hand rather than with Define, so that it is entered in the board's own table alone.
  auto pebble = std::make_shared<MatchObjectDefinition>();
  pebble->PrefabName = "Pebble";
  auto own = std::make_shared<DefinitionTable>("Definitions", "test");
  own->Add("Pebble", pebble);

  ChangeContext(*board, [&](BoardContext& context) { context.definitions = own; });
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Pebble"), pebble);
  // A name missing from the board's table gives null; there is no fallback to the table that holds
  // the rock.
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Rock"), nullptr);
  EXPECT_FALSE(MatchObjectDefinition::Definitions.ContainsKey("Pebble"));

  // Putting the first context back reverses both answers, so no lookup result is carried over from
  // the other table.
  board->SetContext(first);
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Rock"), rock);
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Pebble"), nullptr);
}

TEST_F(DrawnObjectTest, AllObjectsComeDefinitionByDefinitionInRegistrationOrder) {
  BuildFullBoard(4, 1);
  auto rock = Define("Rock");
  auto bush = Define("Bush");
  // The spawns alternate between definitions, so grouping by definition gives rock, rock, bush,
  // while plain spawn order would give rock, bush, rock.
  DrawnObject* rock1 = Spawn(rock, At(0, 0).Center());
  DrawnObject* bush1 = Spawn(bush, At(1, 0).Center());
  DrawnObject* rock2 = Spawn(rock, At(2, 0).Center());
  DrawnObject::ObjectList all = {board->Registries().TryGetFromGuidMap(bush1->GUID())};  // cleared by the fill
  board->Registries().GetAllDrawnObjectsNonAlloc(all);
  // A fill that appended to the stale entry would give 4.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Get(), rock1);
  EXPECT_EQ(all[1].Get(), rock2);
  EXPECT_EQ(all[2].Get(), bush1);
}

// The ad-hoc log line carries the game time in general number format.
TEST_F(DrawnObjectTest, LogAdhocWritesTheGameTimeInGeneralFormat) {
  engine.Advance(1.5);
  const double now = engine.clock().time();
  ASSERT_GT(now, 1.0);
  DrawnObject::LogAdhoc("hello");
  // The expected text is derived from the fixed form: 1.500000 loses its trailing zeros and
  // becomes 1.5. A whole number would be left with a bare point, as in 2., which the next step
  // removes.
  std::string seconds = std::to_string(now);
  seconds.erase(seconds.find_last_not_of('0') + 1);
  if (seconds.back() == '.') seconds.pop_back();
  EXPECT_TRUE(log.Contains("(" + seconds + ") [DrawnObject] hello")) << seconds;
  // The closing bracket matters: it makes the search match a time that ends in padded zeros.
  EXPECT_FALSE(log.Contains(std::to_string(now) + ")")) << "no fixed six decimals";
}

TEST_F(DrawnObjectTest, CompareToOrdersByCollectionBookSortOrder) {
  auto low = Define("Low");
  auto high = Define("High");
  low->CollectionBookSortOrder = 1;
  high->CollectionBookSortOrder = 5;
  // Comparing needs no more than the definitions, so the objects are created without a place on
  // the board or initialisation.
  DrawnObject* a = Create(low);
  DrawnObject* b = Create(high);
  // Any object ranks after null, whatever its sort order.
  EXPECT_EQ(a->CompareTo(nullptr), 1);
  EXPECT_EQ(a->CompareTo(b), -1);
  EXPECT_EQ(b->CompareTo(a), 1);
  EXPECT_EQ(a->CompareTo(a), 0);
}

// The level egg and the proxies that stand in for it.
class LevelEggTest : public DrawnObjectFixture {
 protected:
  // The base fixture is set up first, since the definitions and the game stub used here come from
  // it.
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    egg = Define("Egg_Green");
    egg->LEVEL_EGG_HomeProxy = "Chest_Home";
    egg->LEVEL_EGG_HomeProxy_Tier2 = "Chest_Home_T2";
    egg->LEVEL_EGG_Proxy_MinDragonPower = 10;
    Define("Chest_Home");
    Define("Chest_Home_T2");
    Define("Chest_Below");
    // The default egg needs a definition of its own, or the last step of the lookup would have
    // nothing to return.
    Define(std::string(Globals::k_DEFAULT_EGG));
    game->eggReward = egg;
  }

  // Installs a new game context that answers the two area questions. The lambdas copy the flags
  // because they are called long after this function has returned. The challenge area is not set
  // here but on the game stub.
  void InArea(bool home, bool event) {
    MatchGameContext context;
    context.inAHomeArea = [home] { return home; };
    context.inAnEventArea = [event] { return event; };
    InstallGameContext(context);
  }

  // Performs a fresh lookup on each call, which may draw at random or use up a loot drop, so two
  // calls in a row can differ. A missing definition reads as "none".
  std::string Resolve() {
    const auto definition = DrawnObject::GetDefinition(*board, Globals::k_LEVEL_EGG);
    return definition ? definition->PrefabName : "none";
  }

  std::shared_ptr<MatchObjectDefinition> egg;
};

TEST_F(LevelEggTest, TheEggOrItsProxyByAreaAndDragonPower) {
  BuildFullBoard(2, 2);
  struct Case {
    const char* name;
    bool home;
    bool event;
    bool challenge;
    int dragonPower;
    std::string expected;
  };
  // With the egg's minimum of 10, a power of 9 rolls the table and 10 gives the home proxy. 10 is
  // still below the tier-2 bar of 20, so no chance enters into these cases.
  const std::vector<Case> cases = {
      {"a plain level keeps the egg", false, false, false, 100, "Egg_Green"},
      {"home with too little power rolls the proxy table", true, false, false, 9, "Chest_Below"},
      {"home with enough power (below the tier-2 bar)", true, false, false, 10, "Chest_Home"},
      {"an event area rolls the proxy table", false, true, false, 100, "Chest_Below"},
      {"a challenge area rolls the proxy table", false, false, true, 100, "Chest_Below"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InArea(c.home, c.event);
    game->challenge = c.challenge;
    // The drop is supplied anew for each case, because a roll uses it up.
    game->lootDrops[std::string(DrawnObject::k_levelEggProxyBelowMinDPLootTable)] = {"Chest_Below"};
    board->Registries().TotalDragonPower = c.dragonPower;
    EXPECT_EQ(Resolve(), c.expected);
  }

  // Without a home proxy the egg stands everywhere.
  egg->LEVEL_EGG_HomeProxy.clear();
  InArea(true, false);
  EXPECT_EQ(Resolve(), "Egg_Green");
}

TEST_F(LevelEggTest, TheTierTwoProxyNeedsItsPowerBarAndThenComesOneTimeInFive) {
  BuildFullBoard(2, 2);
  InArea(true, false);
  // The bar is trunc(2 x 10) = 20 with the default settings.
  board->Registries().TotalDragonPower = 19;
  // With the one-in-five chance wrongly active at 19, fifty draws without a tier-2 chest would
  // come up about once in 70,000 runs.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Resolve(), "Chest_Home");
  board->Registries().TotalDragonPower = 20;
  int tier2 = 0;
  constexpr int kDraws = 1000;
  for (int i = 0; i < kDraws; ++i) tier2 += Resolve() == "Chest_Home_T2" ? 1 : 0;
  // About 200 of the 1000 draws should be tier 2. The limits of 150 and 250 lie nearly four
  // standard deviations away, so chance alone rarely fails the test. Multiplying before dividing
  // keeps the integer arithmetic from yielding 0.
  EXPECT_GT(tier2, kDraws * 15 / 100);
  EXPECT_LT(tier2, kDraws * 25 / 100);
}

TEST_F(LevelEggTest, TheBoardsEggsComeFirstAndTheDefaultEggLast) {
  BuildFullBoard(2, 2);
  InArea(false, false);
  Define("Egg_Blue");
  // The game's egg reward is still Egg_Green at this point, so the board's list has to win over
  // it.
  board->LevelEggPrefabNames = {"Egg_Blue"};
  EXPECT_EQ(Resolve(), "Egg_Blue");
  board->LevelEggPrefabNames.clear();
  // With the board's list empty and no reward, the default egg is the last resort.
  game->eggReward = nullptr;
  EXPECT_EQ(Resolve(), Globals::k_DEFAULT_EGG);
}

TEST_F(LevelEggTest, ObjectsBarredFromEventsBecomeAProxyDropThere) {
  auto rock = Define("Rock");
  rock->Categories = std::vector<CategoryID>{CategoryID::NotInEvents};
  // A home area comes first, to show that the category has no effect outside events.
  InArea(true, false);
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Rock"), rock);
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Nothing_Of_That_Name"), nullptr);
  InArea(false, true);
  // There is a single drop in the table: the first lookup takes it, and the second finds the table
  // empty.
  game->lootDrops[std::string(DrawnObject::k_levelEggProxyBelowMinDPLootTable)] = {"Chest_Below"};
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Rock")->PrefabName, "Chest_Below");
  // An empty roll gives none rather than the barred object.
  EXPECT_EQ(DrawnObject::GetDefinition(*board, "Rock"), nullptr);
}

// The state tests, state by state (0 to 14): Y true, - false, m only for a dragon being unsummoned.
TEST_F(DrawnObjectTest, StateTestsFollowTheStateTable) {
  auto rock = Define("Rock");
  // These settings remove the definition's own objections to saving, taking home, selling or
  // ageing, so that the answers below vary with the state alone.
  rock->Saves = true;
  rock->CanTakeHome = true;
  rock->LifetimeRange = RangeF(100.0f, 100.0f);
  rock->SellValue = 5;
  DrawnObject* object = Create(rock);
  struct Row {
    const char* name;
    std::function<bool()> test;
    const char* expected;
  };
  // A character's position is the state's number. IsDying has ten dashes before its two Ys, so it
  // holds in states 10 and 11, the same two where ShouldSave makes its exception for dragons.
  const std::vector<Row> rows = {
      {"ShouldSave", [&] { return object->ShouldSave(); }, "Y-YYYYYYY-mm-Y-"},
      {"CanBringHome", [&] { return object->CanBringHome(); }, "YYYYYYYYYY---Y-"},
      {"IsInASelectableState", [&] { return object->IsInASelectableState(); }, "Y-YYY-Y------Y-"},
      {"IsInADraggableState", [&] { return object->IsInADraggableState(); }, "Y-YYY-Y------Y-"},
      {"InTappableState", [&] { return object->InTappableState(); }, "Y-YYYYYYY----Y-"},
      {"IsInAKillableState", [&] { return object->IsInAKillableState(); }, "Y-YYY-YY-YY--Y-"},
      {"BeingIsAttackable", [&] { return object->BeingIsAttackable(); }, "Y-YYY----------"},
      {"CanSpawnObjectsRightNow", [&] { return object->CanSpawnObjectsRightNow(); }, "Y-YYY-Y--------"},
      {"CanLoseLifetimeRightNow", [&] { return object->CanLoseLifetimeRightNow(); }, "Y-YYYYYY-------"},
      {"CanDieFromTimeoutRightNow", [&] { return object->CanDieFromTimeoutRightNow(); }, "Y-YYY-Y--Y-----"},
      {"AvailableForGeneralUse", [&] { return object->AvailableForGeneralUse(); }, "Y--------------"},
      {"HasSavablePosition", [&] { return object->HasSavablePosition(); }, "YYYYYYYYYYYY-Y-"},
      {"IsDying", [&] { return object->IsDying(); }, "----------YY---"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string actual;
    for (int state = 0; state <= 14; ++state) {
      // The state is set directly, without playing out a transition, so one object can serve for
      // all rows.
      object->SetMatchState(static_cast<MatchStateID>(state));
      actual += row.test() ? 'Y' : '-';
    }
    // Not a dragon: the dragon-only entries read false.
    std::string expected = row.expected;
    for (char& c : expected)
      if (c == 'm') c = '-';
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(DrawnObjectTest, SelectingAndDraggingNeedTheDefinitionAndLivingUnstickyLand) {
  BuildFullBoard(2, 1);
  auto statue = Define("Statue", 1, 1, false);
  auto rock = Define("Rock");
  // The third argument after the name is false for the statue, and that alone rules out dragging.
  EXPECT_FALSE(Spawn(statue)->IsInADraggableState());
  DrawnObject* object = Create(rock, At(0, 0).Center());
  // Occupying the cell ties the object to its land. Later changes to the cell then show in the
  // object's answers without a further call.
  object->OccupyMetaCell(MetaCell(*board, 0, 0, 1, 1));
  object->MainInitialization();
  EXPECT_TRUE(object->IsInADraggableState());
  At(0, 0).IsSticky = true;
  EXPECT_FALSE(object->IsInADraggableState());
  EXPECT_TRUE(object->IsInASelectableState());
  // Cleared again so that the refusal below comes from dead land and not from stickiness.
  At(0, 0).IsSticky = false;
  At(0, 0).MakeDead(1);  // the object now carries dead land
  EXPECT_TRUE(object->Dead());
  EXPECT_FALSE(object->IsInASelectableState());
}

}  // namespace
}  // namespace ashvale::board_test
