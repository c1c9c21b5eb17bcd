// The auto-play on a built-in level, frame by frame: it merges by setting drag targets and releasing
// the objects as a player's drag does, clears a target held by an unlike object first, brings a key
// object's kind onto its cell before anything else, taps only small objects, collects pickups but
// not those the level's win is made of, waits while the simulation is paused, and stops when the
// level is no longer playing.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "board/Component_KeyObject.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "game/AutoMergeUtility.h"
#include "game/GameActionHandler.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

using Auto = AutoMergeUtility;

// The game as the board sees it, with a level that can stop playing, a pause switch and the
// level's win object.
class AutoPlayServices : public SessionServices {
 public:
  bool playing = true;
  bool paused = false;
  std::string completion;
  bool IsLevelPlaying() const override { return playing; }
  bool IsSimulationPaused() const override { return paused; }
  std::string LevelCompletionPrefabName() const override { return completion; }
};

class AutoMergeTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    autoServices = std::make_shared<AutoPlayServices>();
    services = autoServices;
    LoadLevel("Level_Start_1");
    // The map's own objects leave the board, so each case sets up its own.
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(2);
    GameActionHandler::ConnectBoard();
    GameActionHandler::OnAction.AddListener([this](GameActionTypeID id, DrawnObject*, std::int32_t) {
      if (id == GameActionTypeID::Match) ++merges;
    });
  }

  void TearDown() override {
    Auto::StopAutoPlay();
    GameActionHandler::OnAction.RemoveAllListeners();
    GameActionHandler::DisconnectBoard();
    InputSessionFixture::TearDown();
  }

  std::vector<DrawnObject*> LiveObjectsOf(const std::string& prefab) {
    std::vector<DrawnObject*> live;
    for (const auto& handle : board->Registries().GetAllDrawnObjects()) {
      DrawnObject* object = handle.Get();
      if (object && object->PrefabName() == prefab && !object->IsDying()) live.push_back(object);
    }
    return live;
  }

  // A content object that three alike merge into another: a plain 1 x 1, draggable, saved cell
  // object with a recipe of its own whose default output exists (the first such by name).
  static std::string MergeableKind(std::string* output = nullptr) {
    std::map<std::string, std::string> found;
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      if (!definition || !definition->Matchable() || definition->WidthInTiles != 1 || definition->HeightInTiles != 1 ||
          !definition->Draggable || !definition->Selectable || !definition->Saves ||
          !definition->RequiresCellPlacement || definition->IsEgg || definition->MatchRecipe->HasInputCategory())
        continue;
      const std::string& out = definition->MatchRecipe->m_defaultOutput.GetOutputName();
      if (out.empty() || !MatchObjectDefinition::Definitions[out]) continue;
      found.emplace(name, out);
    }
    if (found.empty()) return {};
    if (output) *output = found.begin()->second;
    return found.begin()->first;
  }

  std::shared_ptr<AutoPlayServices> autoServices;
  int merges = 0;
  testing_support::OwnSlot<Auto::State> autoPlay;  // the tool's state and hooks (none), the test's
};

TEST_F(AutoMergeTest, TheThirdOfAKindIsDraggedOntoThePairAndTheDropMergesThem) {
  std::string output;
  const std::string kind = MergeableKind(&output);
  ASSERT_FALSE(kind.empty()) << "the content has no plain mergeable object";
  Place(kind, 2, 4);
  Place(kind, 3, 4);
  DrawnObject* third = Place(kind, 6, 2);
  Frames(2);

  const std::optional<Auto::ActionData> action = Auto::GenerateAutoPlayAction();
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->MoveObject, third);
  EXPECT_EQ(action->MoveTarget, board->GetCell(3, 4)) << "the second of the pair in list order";
  // The merge finder, or the pair finder tried first now and then, which picks the same move here.
  EXPECT_TRUE(Auto::ActiveActionType() == Auto::ActionType::Merge || Auto::ActiveActionType() == Auto::ActionType::Pair);
  EXPECT_EQ(Auto::ActionCounter(), 1);

  Auto::AutoPlayLevel();
  EXPECT_TRUE(Auto::IsPlaying());
  Frames(300);
  EXPECT_TRUE(LiveObjectsOf(kind).empty()) << "the three merged";
  EXPECT_FALSE(LiveObjectsOf(output).empty());
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(services->moves, 0) << "no finger dragged anything";
  EXPECT_EQ(mover().State(), ObjectMovementStateID::None);
  EXPECT_TRUE(log.Contains("[Automation] Start playing."));
}

TEST_F(AutoMergeTest, APairTouchingAtACornerIsJoinedOnALivingCellThatTouchesBoth) {
  const std::string kind = MergeableKind();
  ASSERT_FALSE(kind.empty());
  Place(kind, 2, 4);
  Place(kind, 3, 5);
  Place(kind, 6, 2);
  Frames(2);
  const std::optional<Auto::ActionData> action = Auto::GenerateAutoPlayAction();
  ASSERT_TRUE(action.has_value());
  EXPECT_TRUE(action->MoveTarget == board->GetCell(3, 4) || action->MoveTarget == board->GetCell(2, 5))
      << "a cell next to both";
  Auto::AutoPlayLevel();
  Frames(300);
  EXPECT_TRUE(LiveObjectsOf(kind).empty());
  EXPECT_EQ(merges, 1);
}

TEST_F(AutoMergeTest, AnUnlikeObjectOnTheTargetIsMovedAwayFirstAndTheMergeFollows) {
  const std::string kind = MergeableKind();
  ASSERT_FALSE(kind.empty());
  Define("Crate");
  Place(kind, 2, 4);
  Place(kind, 3, 5);
  DrawnObject* third = Place(kind, 6, 2);
  DrawnObject* crateA = Place("Crate", 3, 4);
  DrawnObject* crateB = Place("Crate", 2, 5);
  Frames(2);

  Auto::AutoPlayLevel();
  Frames(2);
  // One crate leaves its cell for the nearest free one; the third kind waits half a second.
  const bool aMoved = !Holds(*crateA, 3, 4);
  const bool bMoved = !Holds(*crateB, 2, 5);
  EXPECT_NE(aMoved, bMoved) << "exactly one crate made room";
  EXPECT_TRUE(Holds(*third, 6, 2)) << "the mover follows after half a second";
  Frames(300);
  EXPECT_TRUE(LiveObjectsOf(kind).empty());
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(LiveObjectsOf("Crate").size(), 2u) << "nothing but the merge took objects away";
}

TEST_F(AutoMergeTest, AKeyObjectsKindIsBroughtOntoItsCellBeforeAnyMerge) {
  std::string output;
  const std::string kind = MergeableKind(&output);
  ASSERT_FALSE(kind.empty());
  // Three alike would merge: the keyhole comes first, with the first of the kind.
  DrawnObject* first = Place(kind, 2, 4);
  Place(kind, 3, 4);
  Place(kind, 4, 2);
  // The key's silhouette: a picture of the kind, not on the board itself.
  platform::GameObject* picture = engine.CreateGameObject("KeySilhouette");
  picture->SetActive(false);
  auto* silhouette = picture->AddComponent<DrawnObject>();
  silhouette->SetDefinition(MatchObjectDefinition::Definitions[kind]);
  platform::GameObject* keyObject = engine.CreateGameObject("Key");
  auto* key = keyObject->AddComponent<Component_KeyObject>();
  key->drawnObject = silhouette;
  key->ListIn(board->Registries());
  const platform::Vector2 at = board->GetCell(6, 2)->Center();
  keyObject->transform().SetPosition({at.x, at.y, 0.0f});
  Frames(1);

  const std::optional<Auto::ActionData> action = Auto::GenerateAutoPlayAction();
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->MoveObject, first);
  EXPECT_EQ(action->MoveTarget, board->GetCell(6, 2));
  EXPECT_EQ(Auto::ActiveActionType(), Auto::ActionType::Merge) << "a keyhole action counts nothing";
  EXPECT_EQ(Auto::ActionCounter(), 0);
}

TEST_F(AutoMergeTest, OnlySmallObjectsWithTapsLeftAreTappedOnceNothingElseCanBeDone) {
  Define("SmallChest");
  Define("BigChest", true, 2, 2);
  MatchObjectDefinition::Definitions["SmallChest"]->Saves = true;
  MatchObjectDefinition::Definitions["BigChest"]->Saves = true;
  DrawnObject* big = Place("BigChest", 2, 4);
  DrawnObject* small = Place("SmallChest", 6, 2);
  Frames(2);
  big->SetTapsLeft(3);
  small->SetTapsLeft(0);
  // Nothing to merge or pair: None is counted twice, then taps are tried; the big chest never.
  std::vector<Auto::ActionType> counted;
  for (int i = 0; i < 6; ++i) {
    const auto action = Auto::GenerateAutoPlayAction();
    EXPECT_FALSE(action.has_value()) << "try " << i;
    counted.push_back(Auto::ActiveActionType());
  }
  EXPECT_EQ(counted.front(), Auto::ActionType::None);
  small->SetTapsLeft(2);
  std::optional<Auto::ActionData> action;
  for (int i = 0; i < 20 && !action; ++i) action = Auto::GenerateAutoPlayAction();
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->MoveObject, small);
  EXPECT_EQ(action->MoveTarget, nullptr) << "a tap";
  EXPECT_EQ(Auto::ActiveActionType(), Auto::ActionType::Tap);
}

// A tap that asked for a payment the player declined is not tried again on that object nor on
// another of its kind (each gem chest asks the same) while the declined one is on the board.
TEST_F(AutoMergeTest, ADeclinedPaymentKeepsTheTapOffEveryObjectOfItsKindWhileTheDeclinedOneLives) {
  Define("SmallChest");
  Define("OtherChest");
  for (const char* kind : {"SmallChest", "OtherChest"}) MatchObjectDefinition::Definitions[kind]->Saves = true;
  DrawnObject* first = Place("SmallChest", 6, 4);
  DrawnObject* second = Place("SmallChest", 6, 2);
  DrawnObject* other = Place("OtherChest", 2, 4);
  Frames(2);
  for (DrawnObject* object : {first, second, other}) object->SetTapsLeft(2);
  const auto tapped = [] {
    std::set<DrawnObject*> seen;
    for (int i = 0; i < 60; ++i)
      if (const auto action = Auto::GenerateAutoPlayAction(); action && !action->MoveTarget)
        seen.insert(action->MoveObject);
    return seen;
  };
  ASSERT_EQ(tapped(), (std::set<DrawnObject*>{first, second, other}));
  Auto::DeclineTapOf(*first);
  EXPECT_EQ(tapped(), (std::set<DrawnObject*>{other})) << "neither chest of the declined kind";
  // With the declined chest gone, its kind is tapped again.
  first->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(2);
  EXPECT_EQ(tapped(), (std::set<DrawnObject*>{second, other}));
}

// Currency pickups lying about are collected once nothing else can be done, but not what the level's
// win is made of: its win object and the lower links of that object's chain.
TEST_F(AutoMergeTest, PickupsAreCollectedButNotTheOnesTheWinIsMadeOf) {
  struct Case {
    const char* completion;
    std::set<std::string> collected;
  };
  const Case cases[] = {
      {"Stone_4", {"Magic_Coin_1_Root", "Stone_5"}},
      {"Stone_2", {"Magic_Coin_1_Root", "Stone_4", "Stone_5"}},
      {"Dreamflower_5", {"Magic_Coin_1_Root", "Stone_2", "Stone_4", "Stone_5"}},
      {"", {"Magic_Coin_1_Root", "Stone_2", "Stone_4", "Stone_5"}},
  };
  // Wallets with room for what is collected; the caps as they were come back at the end.
  std::vector<std::pair<CurrencyID, std::optional<Currencies::Amount>>> caps;
  for (CurrencyID currency : {CurrencyID::Stone, CurrencyID::Emblems}) {
    const Currencies::Amount* cap = Currencies::Current().CurrencyCaps.Find(currency);
    caps.emplace_back(currency, cap ? std::optional(*cap) : std::nullopt);
    Currencies::Current().CurrencyCaps.Set(currency, 1000);
  }
  for (const char* prefab : {"Stone_2", "Stone_4", "Stone_5", "Magic_Coin_1_Root"})
    ASSERT_NE(MatchObjectDefinition::Definitions[prefab], nullptr) << prefab;
  // Apart from each other, on living land outside the fog.
  Place("Stone_2", 2, 4);
  Place("Stone_4", 6, 2);
  Place("Stone_5", 4, 6);
  Place("Magic_Coin_1_Root", 1, 6);
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("win object '") + c.completion + "'");
    autoServices->completion = c.completion;
    *autoPlay = Auto::State();  // the case's tool starts idle
    std::set<std::string> tapped;
    for (int i = 0; i < 200; ++i) {
      const auto action = Auto::GenerateAutoPlayAction();
      if (action && action->MoveObject && !action->MoveTarget) tapped.insert(action->MoveObject->PrefabName());
    }
    EXPECT_EQ(tapped, c.collected);
  }
  for (const auto& [currency, cap] : caps) {
    if (cap)
      Currencies::Current().CurrencyCaps.Set(currency, *cap);
    else
      Currencies::Current().CurrencyCaps.Remove(currency);
  }
}

TEST_F(AutoMergeTest, StartingTwiceOrStoppingTwiceChangesNothing) {
  Auto::AutoPlayLevel();
  Auto::AutoPlayLevel();
  EXPECT_EQ(log.Count("[Automation] Start playing."), 1);
  EXPECT_EQ(Auto::ToggleAutoPlay(), Auto::kLabelOff);
  Auto::StopAutoPlay();
  EXPECT_EQ(log.Count("[Automation] Stop playing."), 1);
  EXPECT_FALSE(Auto::IsPlaying());
  EXPECT_EQ(Auto::ToggleAutoPlay(), Auto::kLabelOn);
  EXPECT_TRUE(Auto::IsPlaying());
}

TEST_F(AutoMergeTest, WhilePausedNothingMovesAndALevelThatStopsPlayingStopsTheAutoPlay) {
  const std::string kind = MergeableKind();
  ASSERT_FALSE(kind.empty());
  Place(kind, 2, 4);
  Place(kind, 3, 4);
  DrawnObject* third = Place(kind, 6, 2);
  Frames(2);
  autoServices->paused = true;
  Auto::AutoPlayLevel();
  Frames(180);
  EXPECT_TRUE(Holds(*third, 6, 2)) << "a paused simulation is only polled";
  EXPECT_TRUE(Auto::IsPlaying());
  EXPECT_EQ(Auto::ActionCounter(), 0) << "no choice was made";

  autoServices->paused = false;
  autoServices->playing = false;
  Frames(120);
  EXPECT_FALSE(Auto::IsPlaying());
  EXPECT_EQ(log.Count("[Automation] Level is not active. Stop playing."), 1);
  EXPECT_EQ(log.Count("[Automation] Stop playing."), 1);
  EXPECT_TRUE(Holds(*third, 6, 2));
  EXPECT_FALSE(Auto::GenerateAutoPlayAction().has_value()) << "no choice outside a playing level";
}

}  // namespace
}  // namespace ashvale::game_test
