// The world map opened through the game root on the content's level table: which locations a
// player sees, the camera's span, taps and double taps, the reveal after a first win, friends, the
// star rows, challenge locations and the saved record.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "app/AVConsts.h"
#include "app/Context.h"
#include "core/DateTimeUtils.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeadLevel.h"
#include "board/ObjectTween.h"
#include "game/CameraManager.h"
#include "features/worldmap/Component_MapStarSet.h"
#include "features/worldmap/Component_NGUI_FriendNode.h"
#include "features/worldmap/SaveData_Map_World.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Transform.h"

namespace ashvale::worldmap_test {
namespace {

// Runs the world map as a player would meet it: a test writes wins, a schedule or a replacement
// scene first, then calls OpenMap, and finally reads locations, camera, pawn, panel and log. That
// order matters, because the map works out what is unlocked and where things stand while it opens.
// Progress lives in the shared level table that Data hands out, so a change there is seen by the
// map and goes away with the fixture. The fixture's TearDown turns every error line still in the
// log into a failure, so a test that provokes an error checks it and then clears the log.
SaveData_Camera CameraAt(const platform::Vector3& position, float orthographicSize) {
  SaveData_Camera camera;
  camera.m_position = position;
  camera.m_orthographicSize = orthographicSize;
  return camera;
}

using WorldMap = WorldMapFixture;

// Gives false both for a hidden location and for an id with no location at all. A test that needs
// to tell the two apart must also check GetLocationForLevelID for null.
bool Shown(const WorldMapManager& map, const std::string& id) {
  const WorldMapLocation* location = map.GetLocationForLevelID(id);
  return location && location->gameObject().activeSelf();
}

TEST_F(WorldMap, ANewPlayerSeesTheCampAndTheFirstLevelWithTheDragonHouseLockedAtTheEnd) {
  WorldMapManager& map = OpenMap();
  // LockedLevelID is static and filled by opening the map, so it is read only after OpenMap; the
  // fixture resets it for the next test.
  EXPECT_EQ(WorldMapManager::LockedLevelID, "Level_MonsterHouse_1")
      << "the first level without parents that is no start, test, challenge, event or camp level";
  struct Case {
    const char* level;
    bool shown;
  };
  for (const Case& c : {Case{"Level_Home", true}, Case{"Level_Start_1", true}, Case{"Level_Grasslands_1", false},
                        Case{"Level_Grasslands_2", false}, Case{"Level_Challenge_1", false},
                        Case{"Level_Event_Harvest_1", false}, Case{"Level_Event_Puzzle_1", false},
                        Case{"Level_MonsterHouse_1", false}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Shown(map, c.level), c.shown);
    // Shown has already accepted a null location as "not shown", so this check is what proves the
    // location exists, and it guards the dereference that follows.
    ASSERT_NE(map.GetLocationForLevelID(c.level), nullptr) << "hidden locations stay in the registry";
    EXPECT_EQ(map.GetLocationForLevelID(c.level)->IsUnlocked(), c.shown);
  }
  EXPECT_EQ(map.GetHighestUnlockedLevel()->m_levelID, "Level_Start_1");
  EXPECT_FALSE(map.HasCompletedLevelPath());
  // The pawn waits for the first win; the first level's arrow shows meanwhile.
  EXPECT_FALSE(map.markerPawn.Get()->activeSelf());
  EXPECT_TRUE(map.EzrasLevelArrow.Get()->activeSelf());
  // The unlock lists follow the level data's children that have a place on the map.
  const WorldMapLocation* second = map.GetLocationForLevelID("Level_Grasslands_2");
  ASSERT_EQ(second->m_unlockList.size(), 2u);
  EXPECT_EQ(second->m_unlockList[0].Get()->m_levelID, "Level_Grasslands_3");
  EXPECT_EQ(second->m_unlockList[1].Get()->m_levelID, "Level_Challenge_1");
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The map's death scale counts the table's levels; with immune land (level 10) in the table its
// deepest step has no level of its own and shows the deepest one below, once, not every frame.
TEST_F(WorldMap, ANeverWonLevelLooksAsDeadAsTheDeepestTableLevelBelowItsStep) {
  // The death table is static, so it is emptied before the three rows go in; the step expected
  // below depends on exactly those three rows.
  DeadLevel::ClearDeadLevels();
  DeadLevel::AddDeadLevel(1, 4, 0.8f, 0.9f, 10);
  DeadLevel::AddDeadLevel(2, 8, 0.6f, 0.7f, 20);
  DeadLevel::AddDeadLevel(10, 1000, 0.1f, 0.3f, 0);
  WorldMapManager& map = OpenMap();
  const WorldMapLocation* first = map.GetLocationForLevelID("Level_Start_1");
  ASSERT_NE(first, nullptr);
  // Three rows give step 3, but the rows are numbered 1, 2 and 10. No row 3 exists, so the search
  // goes down to 2; row 10 lies above the step and is not considered.
  ASSERT_EQ(Data("Level_Start_1").GetMapLocationDeadLevel(), 3);
  platform::GameObject* icon = first->MainIcon.Get();
  ASSERT_NE(icon, nullptr);
  Component_FilledWithDeath* death = icon->GetComponent<Component_FilledWithDeath>();
  ASSERT_NE(death, nullptr);
  EXPECT_EQ(death->Level(), 2);
  EXPECT_NE(death->DeadLevel(), nullptr);
  Frames(5);
  EXPECT_EQ(icon->GetComponent<Component_FilledWithDeath>(), death) << "kept, not made again every update";
  DeadLevel::ClearDeadLevels();
}

// The level's own win and its StartsVisible flag are the two things that outweigh a schedule;
// unlocked is the result expected from them.
struct LockCase {
  const char* name;
  bool wonItself;
  bool startsVisible;
  bool unlocked;
};

// Runs each lock case on the normal fixture and adds only the removal of the schedule.
class ScheduledLock : public WorldMapFixture, public ::testing::WithParamInterface<LockCase> {
 protected:
  // The schedule sits in the process-wide Context, which the fixture does not empty. Left there,
  // it would keep Level_Grasslands_1 locked in later tests that expect a win to open it.
  void TearDown() override {
    Context::GetInstance().RemoveData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::AB_TEST_KEY__LOCK_LEVEL);
    WorldMapFixture::TearDown();
  }
};

TEST_P(ScheduledLock, ALevelScheduledToUnlockLaterStaysLockedThoughItsParentIsWon) {
  const LockCase& c = GetParam();
  Context& context = Context::GetInstance();
  context.CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::No);
  // A full day ahead (86400 seconds), so the unlock time cannot arrive while the test runs.
  const std::int64_t tomorrow = DateTimeUtils::GetCurrentEpochSeconds() + 86400;
  ASSERT_TRUE(context.PutData(AVConsts::SETTINGS__CONTEXT_KEY, AVConsts::AB_TEST_KEY__LOCK_LEVEL,
                              std::vector<AshvaleAppConfig::LevelUnlockSchedule>{{"Level_Grasslands_1", tomorrow}},
                              IfExists::Update));
  // The parent is won in all three cases, so when the level stays locked the schedule is the only
  // cause.
  Data("Level_Start_1").TimesWon = 1;
  Data("Level_Grasslands_1").TimesWon = c.wonItself ? 1 : 0;
  Data("Level_Grasslands_1").StartsVisible = c.startsVisible;
  WorldMapManager& map = OpenMap();
  // The scheduled level takes over as the locked level from the one the unscheduled map picks, and
  // it does so even in the two cases where the level itself is open.
  EXPECT_EQ(WorldMapManager::LockedLevelID, "Level_Grasslands_1");
  EXPECT_EQ(map.GetLocationForLevelID("Level_Grasslands_1")->IsUnlocked(), c.unlocked);
  EXPECT_EQ(Shown(map, "Level_Grasslands_1"), c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(Table, ScheduledLock,
                         ::testing::Values(LockCase{"ParentWon", false, false, false},
                                           LockCase{"WonItself", true, false, true},
                                           LockCase{"StartsVisible", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One scene layout and the camera box expected from it. lockedLocation decides whether
// Level_MonsterHouse_1 is placed at x 40, and halfHeight is compared with the box's extent, which
// is half its size.
struct SpanCase {
  const char* name;
  float firstLevelX;
  bool lockedLocation;
  float minX;
  float maxX;
  float halfHeight;
};

class CameraSpan : public WorldMapFixture, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(CameraSpan, TheCameraScrollsToTheLockedLevelOrTheHighestUnlockedOneWithABuffer) {
  const SpanCase& c = GetParam();
  // The scene is put together as text so that the first level's x can vary. Level_Start_1 is the
  // only unlocked level here besides the camp, which makes it the highest unlocked one.
  std::string locations = R"({"level": "Level_Home", "position": [2, 21]},
      {"level": "Level_Start_1", "position": [)" + std::to_string(c.firstLevelX) + R"(, 21]})";
  if (c.lockedLocation) locations += R"(, {"level": "Level_MonsterHouse_1", "position": [40, 21]})";
  UseScene(R"({"bounds": {"center": [30, 21], "size": [80, 8]}, "pawn": [2, 21],
               "homeLevel": "Level_Home", "firstLevel": "Level_Start_1", "locations": [)" + locations + "]}");
  WorldMapManager& map = OpenMap();
  ASSERT_TRUE(map.cameraManager.Get()->bounds.has_value());
  const platform::Bounds bounds = *map.cameraManager.Get()->bounds;
  EXPECT_NEAR(bounds.min().x, c.minX, 1e-4);
  EXPECT_NEAR(bounds.max().x, c.maxX, 1e-4);
  EXPECT_NEAR(bounds.extents.y, c.halfHeight, 1e-4) << "a span box takes the old half-height as its height";
}

// The right edge lies 4.08 beyond the farther of the two levels: with 37 and 40 it is 40 + 4.08 =
// 44.08, with 42 and 40 it is 42 + 4.08 = 46.08. Without the locked location the scene's own box
// stays: 30 - 40 = -10 to 30 + 40 = 70, with half of 8 as its half-height. A span box takes that 4
// as its full height, hence 2.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraSpan,
    ::testing::Values(SpanCase{"LockedAt40HighestAt37", 37.0f, true, -0.92f, 44.08f, 2.0f},
                      SpanCase{"HighestBeyondTheLockedLevel", 42.0f, true, -0.92f, 46.08f, 2.0f},
                      SpanCase{"NoLockedLocationKeepsTheMapBox", 37.0f, false, -10.0f, 70.0f, 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// secondTapAfter is the pause between the taps in seconds, and enters tells whether the second one
// still counts as a double tap.
struct TapCase {
  const char* name;
  double secondTapAfter;
  bool enters;
};

class DoubleTap : public WorldMapFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DoubleTap, TheFirstTapShowsTheLevelAndASecondWithinTheWindowEntersIt) {
  const TapCase& c = GetParam();
  WorldMapManager& map = OpenMap();
  const WorldMapLocation& first = *map.GetLocationForLevelID("Level_Start_1");
  // Half a unit beside the centre, so the tap has to hit the location's area and not its exact
  // position. The point is in map coordinates, so it still fits after the camera has moved.
  const platform::Vector2 at{first.transform().position().x + 0.5f, first.transform().position().y};
  EXPECT_FALSE(map.TapAt({0.0f, 0.0f})) << "nothing lies there";
  ASSERT_TRUE(map.TapAt(at));
  EXPECT_TRUE(map.levelInfoPanel.Get()->IsShowingFor("Level_Start_1"));
  EXPECT_EQ(map.cameraManager.Get()->State(), CameraStateID::GlideToPosition);
  // The camera aims at the location's own x, not at the tapped point 0.5 to its right.
  EXPECT_FLOAT_EQ(map.cameraManager.Get()->FocusPoint().x, first.transform().position().x);
  EXPECT_FALSE(map.EzrasLevelArrow.Get()->activeSelf()) << "tapping the first level hides its arrow";
  EXPECT_FALSE(log.Contains("WorldMap: entering"));

  // Time passes only through fixed frames of 1/60 second: 0.5 becomes 30 frames and 0.7 becomes
  // 42, so the double-tap window ends somewhere between the two.
  Seconds(c.secondTapAfter);
  ASSERT_TRUE(map.TapAt(at));
  EXPECT_EQ(log.Contains("WorldMap: entering Level_Start_1 free of charge"), c.enters);
  // A late second tap is handled as a new first tap and leaves the game on the world map.
  EXPECT_EQ(Game::GameState(), c.enters ? GameStateID::LoadingLevel : GameStateID::WorldMap);
  if (c.enters) {
    EXPECT_EQ(map.mostRecentLevelId, "Level_Start_1");
    EXPECT_FALSE(map.levelInfoPanel.Get()->PlayButtonEnabled()) << "a third tap charges nothing";
    ASSERT_EQ(AndroidBackPathItem::BackButtonStack().size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleTap,
                         ::testing::Values(TapCase{"HalfASecondLater", 0.5, true}, TapCase{"TooLate", 0.7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldMap, AFirstWinRevealsTheLevelsItUnlocksAfterTheDelay) {
  Data("Level_Start_1").TimesWon = 1;
  // The win count alone unlocks the next level; m_levelIDJustCompletedForFirstTime is what asks
  // for the staged reveal. It also marks the reveal as pending and is emptied once that is done.
  game->m_levelJustWon = "Level_Start_1";
  game->m_levelIDJustCompletedForFirstTime = "Level_Start_1";
  WorldMapManager& map = OpenMap();
  const WorldMapLocation* next = map.GetLocationForLevelID("Level_Grasslands_1");
  ASSERT_NE(next, nullptr);
  // Unlocking does not wait for the reveal: the level counts as unlocked at once, while the reveal
  // itself comes after the delay.
  EXPECT_TRUE(next->IsUnlocked());
  EXPECT_EQ(game->m_levelIDJustCompletedForFirstTime, "Level_Start_1") << "waiting to reveal";
  EXPECT_TRUE(map.markerPawn.Get()->activeSelf()) << "the first level is won: the pawn shows";
  EXPECT_FALSE(log.Contains("WorldMap: revealed"));

  // The 96 frames are long enough for the delay to end but short enough to catch the slide still
  // running. A change to either duration has to keep this moment inside the slide.
  Seconds(1.6);
  EXPECT_TRUE(next->gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("WorldMap: revealed Level_Grasslands_1"));
  EXPECT_TRUE(game->m_levelIDJustCompletedForFirstTime.empty());
  EXPECT_TRUE(map.levelInfoPanel.Get()->IsShowingFor("Level_Grasslands_1"));
  EXPECT_TRUE(ObjectTween::IsPlaying(next->gameObject(), "NewLevelAppear_Slide"))
      << "it slides out from the won level";
  // The slide starts at the won level, which lies to the left, so x is still below its final
  // value. m_originalPosition keeps the resting place while the transform is moving.
  EXPECT_LT(next->transform().position().x, next->m_originalPosition.x);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(next->transform().position().x, next->m_originalPosition.x) << "back at its place";
  EXPECT_FLOAT_EQ(map.markerPawn.Get()->transform().position().x, next->m_originalPosition.x);
  EXPECT_EQ(map.GetHighestUnlockedLevel()->m_levelID, "Level_Grasslands_1");
  // The reveal goes one step only: Level_Grasslands_1 is open now but has not been won.
  EXPECT_FALSE(Shown(map, "Level_Grasslands_2"));
}

TEST_F(WorldMap, AFirstWinThatUnlocksNothingEndsAtOnce) {
  // With all four levels won, Level_Challenge_1 has no newly opened level left to show.
  for (const char* id : {"Level_Start_1", "Level_Grasslands_1", "Level_Grasslands_2", "Level_Challenge_1"})
    Data(id).TimesWon = 1;
  game->m_levelIDJustCompletedForFirstTime = "Level_Challenge_1";
  OpenMap();
  // Read straight after opening, with no further seconds run, so an empty id means the reveal
  // delay was skipped and not merely waited out.
  EXPECT_TRUE(game->m_levelIDJustCompletedForFirstTime.empty()) << "no wait without locations to reveal";
  EXPECT_FALSE(log.Contains("WorldMap: revealed"));
}

TEST_F(WorldMap, FriendsAreGroupedOnTheirBestLevelsAndUnknownLevelsAreWarnedAbout) {
  WorldMapManager& map = OpenMap();
  // Four friends share Level_Start_1, one names a level with no location and one has no level at
  // all, which covers grouping, warning and skipping in a single call.
  map.OnReceivedFriendsList({{"Level_Start_1", "a.png"},
                             {"Level_Nowhere", "b.png"},
                             {"", "c.png"},
                             {"Level_Start_1", "d.png"},
                             {"Level_Start_1", "e.png"},
                             {"Level_Start_1", "f.png"}});
  const WorldMapLocation* first = map.GetLocationForLevelID("Level_Start_1");
  const auto nodes = first->gameObject().GetComponentsInChildren<Component_NGUI_FriendNode>();
  ASSERT_EQ(nodes.size(), 1u);
  // A node holds three pictures in the order received, so the fourth friend on this level, f.png,
  // is dropped.
  EXPECT_EQ(nodes[0]->PictureUrls(), (std::vector<std::string>{"a.png", "d.png", "e.png"}));
  EXPECT_EQ(nodes[0]->transform().localPosition().y, -50.0f);
  // This is a warning and not an error line: the log is not cleared here, and the fixture would
  // fail on an error.
  EXPECT_EQ(log.Count("[WorldMap] Couldn't find friend level Level_Nowhere"), 1);
}

TEST_F(WorldMap, APawnMoveToALevelWithoutALocationIsAnError) {
  WorldMapManager& map = OpenMap();
  map.MovePawnTo("Level_Nowhere");
  // The count is asserted first because front() on an empty list would be undefined.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors().front().find("Failed to move pawn to level marker 'Level_Nowhere': location not found!"),
            std::string::npos);
  log.Clear();
}

TEST_F(WorldMap, TheStarRowIsCentredOnTheLocationAndFilledForTheStarsEarned) {
  // Set before the map opens, so the row is built with these two wins.
  Data("Level_Challenge_1").TimesWon = 2;
  WorldMapManager& map = OpenMap();
  WorldMapLocation& challenge = *map.GetLocationForLevelID("Level_Challenge_1");
  ASSERT_NE(challenge.m_starSet.Get(), nullptr);
  Component_MapStarSet& stars = *challenge.m_starSet.Get();
  EXPECT_EQ(stars.NumDisplayStars(), 3) << "a challenge shows three stars";
  ASSERT_TRUE(stars.m_starPairs.has_value());
  ASSERT_EQ(stars.m_starPairs->size(), 3u);
  challenge.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  // The scale was changed after the map had set itself up, so the row must be laid out again
  // before its offsets are read. They are symmetric, with the middle star at 0.
  stars.ResetPosition();
  const float expected[] = {-0.2f, 0.0f, 0.2f};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR((*stars.m_starPairs)[i]->transform().localPosition().x, expected[i], 1e-5);
    // Stars fill from the left: indexes 0 and 1 are filled and index 2 stays empty.
    EXPECT_EQ((*stars.m_starPairs)[i]->Filled(), i < 2) << "two challenge wins, two stars";
  }
  // The camp shows no star row.
  const WorldMapLocation& camp = *map.GetLocationForLevelID("Level_Home");
  EXPECT_EQ(camp.m_starSet.Get(), nullptr);
}

// The wins on the challenge, and the level and trophy the location should then stand for.
struct ChallengeCase {
  const char* name;
  int challengeWins;
  const char* activeLevel;
  const char* trophy;
};

class ChallengeLocation : public WorldMapFixture, public ::testing::WithParamInterface<ChallengeCase> {};

TEST_P(ChallengeLocation, TheChallengeIsActiveUntilItsThirdWinAndShowsItsTrophy) {
  const ChallengeCase& c = GetParam();
  Data("Level_Start_1").TimesWon = 1;
  Data("Level_Challenge_1").TimesWon = c.challengeWins;
  // Three kinds of location: a plain one, one with a known challenge, and one whose challenge has
  // no level data.
  UseScene(R"({"bounds": {"center": [20, 21], "size": [46, 8]}, "pawn": [6, 21], "firstLevel": "Level_Start_1",
               "locations": [{"level": "Level_Start_1", "position": [6, 21]},
                             {"level": "Level_Grasslands_1", "challenge": "Level_Challenge_1", "position": [10, 21]},
                             {"level": "Level_Grasslands_2", "challenge": "Level_Nowhere", "position": [14, 21]}]})");
  WorldMapManager& map = OpenMap();
  // The location is found under its own level id even while the challenge is the active level.
  const WorldMapLocation* location = map.GetLocationForLevelID("Level_Grasslands_1");
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->ActiveLevelID(), c.activeLevel);
  EXPECT_EQ(location->m_trophyTemplate, c.trophy);
  EXPECT_TRUE(location->ImmuneToDeath);
  EXPECT_FALSE(location->MainIcon.Get()->activeSelf()) << "the trophy takes the icon's place";
  // Level_Grasslands_2 itself is in the level table, so only its unknown challenge can be the
  // reason for the removal.
  EXPECT_EQ(map.GetLocationForLevelID("Level_Grasslands_2"), nullptr)
      << "a challenge that is not in the level table removes its location";
}

// Below three wins the trophy's number is the win count, so 2 gives ChallengeTrophy_2. The third
// win switches both values: the complete trophy shows and the location's own level becomes active.
INSTANTIATE_TEST_SUITE_P(
    Table, ChallengeLocation,
    ::testing::Values(ChallengeCase{"NeverWon", 0, "Level_Challenge_1", "ChallengeTrophy_0"},
                      ChallengeCase{"TwoWins", 2, "Level_Challenge_1", "ChallengeTrophy_2"},
                      ChallengeCase{"ThirdWinReturnsToTheLevel", 3, "Level_Grasslands_1", "ChallengeTrophy_Complete"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldMap, TheRecordCarriesTheCameraAndTheMostRecentLevelAndRestoresThem) {
  WorldMapManager& map = OpenMap();
  map.mostRecentLevelId = "Level_Home";
  // Asks through the game's feature hook, the way a save would. The returned pointer owns the
  // record, so it has to outlive the cast pointer taken from it.
  const auto saved = game->Context().Features().worldMap.saveRecord();
  const auto* record = dynamic_cast<const SaveData_Map_World*>(saved.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_mostRecentLevelID, "Level_Home");
  ASSERT_TRUE(record->m_cameraData.has_value());

  SaveData_Map_World restore;
  // The size 0.25 is below the smallest allowed value and is raised to 1 on restore, while the
  // position is taken as it stands.
  restore.m_cameraData = CameraAt({12.0f, 21.0f, -10.0f}, 0.25f);
  restore.m_mostRecentLevelID = "Level_Start_1";
  WorldMapManager::InitFromSaveData(restore);
  EXPECT_EQ(map.mostRecentLevelId, "Level_Start_1");
  EXPECT_EQ(map.cameraManager.Get()->transform().position(), (platform::Vector3{12.0f, 21.0f, -10.0f}));
  EXPECT_FLOAT_EQ(map.cameraManager.Get()->GetSaveDataObject().m_orthographicSize, 1.0f) << "never below 1";
  EXPECT_TRUE(map.IsPawnAtLocation(*map.GetLocationForLevelID("Level_Start_1")));

  // Without camera data the camera stays where it is; a none level leaves the pawn.
  SaveData_Map_World bare;
  WorldMapManager::InitFromSaveData(bare);
  EXPECT_EQ(map.cameraManager.Get()->transform().position(), (platform::Vector3{12.0f, 21.0f, -10.0f}));
  // The missing id clears the most recent level to an empty string, yet the pawn keeps the place
  // that the earlier restore gave it.
  EXPECT_EQ(map.mostRecentLevelId, "");
  EXPECT_TRUE(map.IsPawnAtLocation(*map.GetLocationForLevelID("Level_Start_1")));

  // A damaged camera (the older binary form can hold any float) is refused with an error line.
  SaveData_Map_World damaged;
  // Only x is not a number; the size 3 is valid. One bad coordinate is therefore enough to refuse
  // the whole camera, and the earlier position stays.
  damaged.m_cameraData = CameraAt({std::numeric_limits<float>::quiet_NaN(), 21.0f, -10.0f}, 3.0f);
  WorldMapManager::InitFromSaveData(damaged);
  EXPECT_EQ(map.cameraManager.Get()->transform().position(), (platform::Vector3{12.0f, 21.0f, -10.0f}));
  // Exactly one line also shows that the two earlier restores, including the raised size, reported
  // no error.
  EXPECT_EQ(log.Errors().size(), 1u);
  log.Clear();
}

TEST_F(WorldMap, AMalformedSceneIsReportedAndTheMapOpensWithoutLocations) {
  // The bounds and the pawn are well formed, so the location's level id is the only thing that can
  // be refused.
  UseScene(R"({"bounds": {"center": [20, 21], "size": [46, 8]}, "pawn": [6, 21],
               "locations": [{"level": "../../etc/passwd", "position": [6, 21]}]})");
  WorldMapManager& map = OpenMap();
  EXPECT_TRUE(map.worldMapLocations.empty());
  EXPECT_TRUE(log.Contains("a location's level is no valid level id"));
  log.Clear();
}

}  // namespace
}  // namespace ashvale::worldmap_test
