// The auto-play's choice of the next place on the world map and its memory of the places it left,
// kept across runs in a file of the data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/AutoPlayRoute.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::host::AutoPlayRoute;
using Place = AutoPlayRoute::Place;

Place Level(std::string id, bool won = false, bool affordable = true) {
  return Place{std::move(id), won, affordable, false};
}
Place Camp(bool affordable = true) {
  return Place{"Level_Home", false, affordable, true};
}
// The live event's level, as the map's choice offers it ahead of the map's places: its goals done
// or not, and finished once its top tier is paid or it has ended.
Place Event(std::string id = "Level_Event", bool goalsDone = false, bool finished = false) {
  return Place{std::move(id), goalsDone, true, false, true, finished};
}

TEST(AutoPlayRoute, ChoosesAFreshLevelFirstThenTheCampThenTheKindAndPlacePlayedLongestAgo) {
  struct Case {
    const char* name;
    std::vector<std::string> leftBefore;  // entered and left, oldest first
    std::vector<Place> places;            // as the map offers them, highest first
    std::optional<std::string> expected;
    std::vector<std::string> playedBefore = {};  // entered (and won), before those left
  };
  const std::vector<Case> cases = {
      {"the highest level neither won nor left", {}, {Level("C"), Level("B"), Camp()}, "C"},
      {"a won level is passed over", {}, {Level("C", true), Level("B"), Camp()}, "B"},
      {"a level left is passed over while another is fresh", {"C"}, {Level("C"), Level("B"), Camp()}, "B"},
      {"a level the chalices cannot pay is passed over", {}, {Level("C", false, false), Level("B"), Camp()}, "B"},
      {"the camp once every level is won or left", {"C"}, {Level("C"), Level("B", true), Camp()}, "Level_Home"},
      {"then the camp, left before the last level was", {"C", "Level_Home", "B"}, {Level("C"), Level("B"), Camp()},
       "Level_Home"},
      {"then the level left longest ago, once the camp had its turn since",
       {"C", "B", "Level_Home"},
       {Level("C"), Level("B"), Camp()},
       "C"},
      {"the camp counts among the places left", {"Level_Home", "C"}, {Level("C"), Camp()}, "Level_Home"},
      {"a place left that cannot be paid waits", {"C", "B"}, {Level("C", false, false), Level("B")}, "B"},
      {"a place left that the map no longer offers is passed over", {"X", "B"}, {Level("B")}, "B"},
      {"nothing can be entered", {}, {Level("C", false, false)}, std::nullopt},
      {"nothing offered", {"C"}, {}, std::nullopt},
      {"every level won and the camp left: the won level played longest ago",
       {"Level_Home"},
       {Level("C", true), Level("B", true), Camp()},
       "B",
       {"B", "C"}},
      {"a won level never entered in memory comes before those played",
       {"Level_Home"},
       {Level("C", true), Level("B", true), Camp()},
       "C",
       {"B"}},
      {"a level left and a won one: the one played longer ago", {"C"}, {Level("C"), Level("B", true)}, "B", {"B"}},
      // The camp's features wait while the won levels are played again one after the other: the
      // camp comes next once a level has been played since its last visit, however many levels
      // were played longer ago.
      {"every level won: the camp once a level was played since its visit",
       {"Level_Home", "D"},
       {Level("D", true), Level("C", true), Level("B", true), Camp()},
       "Level_Home",
       {"B", "C"}},
      {"every level won: a level right after the camp's visit, the one played longest ago",
       {"Level_Home"},
       {Level("D", true), Level("C", true), Level("B", true), Camp()},
       "B",
       {"B", "C", "D"}},
      // The live event's level left unfinished has its turn beside the levels and the camp.
      {"the event left: its turn once the levels and the camp had theirs since",
       {"Level_Event", "Level_Home", "B"},
       {Event(), Level("B", true), Camp()},
       "Level_Event"},
      {"the event and the camp had their turns: a level", {"Level_Home", "Level_Event"},
       {Event(), Level("B", true), Camp()}, "B"},
      {"a live event not played yet comes before the turns", {"Level_Home", "Level_Event"},
       {Event("Level_Event_2"), Level("B", true), Camp()}, "Level_Event_2"},
      // Its goals done with tiers left to earn, the event is played again in its turn for its points.
      {"the event's goals done: not first while a level is fresh", {}, {Event("Level_Event", true), Level("B"), Camp()},
       "B"},
      {"the event's goals done: its turn once the levels and the camp had theirs since",
       {"Level_Home"},
       {Event("Level_Event", true), Level("B", true), Camp()},
       "Level_Event",
       {"Level_Event", "B"}},
      {"the event's goals done: a level once the event had its turn",
       {"Level_Home"},
       {Event("Level_Event", true), Level("B", true), Camp()},
       "B",
       {"B", "Level_Event"}},
      {"the event's goals done, never entered: its turn first of the kinds played",
       {"Level_Home"},
       {Event("Level_Event", true), Level("B", true), Camp()},
       "Level_Event",
       {"B"}},
      // Its top tier paid (or the event over), it is never entered again.
      {"the event finished, never played: a fresh level", {}, {Event("Level_Event", false, true), Level("B")}, "B"},
      {"the event finished, its turn due: the levels and the camp go on",
       {"Level_Event", "Level_Home", "B"},
       {Event("Level_Event", true, true), Level("B", true), Camp()},
       "Level_Home"},
      {"the event finished and nothing else offered", {"Level_Event"}, {Event("Level_Event", true, true)},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPlayRoute route;
    for (const std::string& id : c.playedBefore) route.Entered(id);
    for (const std::string& id : c.leftBefore) {
      route.Entered(id);
      route.Left(id, "no progress");
    }
    EXPECT_EQ(route.Choose(c.places), c.expected);
  }
}

TEST(AutoPlayRoute, OnceEveryLevelIsWonTheCampAndTheLevelsTakeTurns) {
  AutoPlayRoute route;
  const std::vector<Place> places = {Level("C", true), Level("B", true), Camp()};
  std::vector<std::string> taken;
  for (int visit = 0; visit < 6; ++visit) {
    const std::optional<std::string> next = route.Choose(places);
    ASSERT_TRUE(next);
    taken.push_back(*next);
    route.Entered(*next);
    if (*next == "Level_Home") route.Left(*next, "the visit is over");
  }
  // The camp comes between two levels; the levels go round.
  EXPECT_EQ(taken, (std::vector<std::string>{"Level_Home", "C", "Level_Home", "B", "Level_Home", "C"}));
}

// A place no finger reaches on the map has its turn counted: the next map goes on to the others
// rather than trying it first again.
TEST(AutoPlayRoute, APlacePassedOverOnTheMapWaitsForItsNextTurn) {
  AutoPlayRoute route;
  const std::vector<Place> places = {Level("C", true), Level("B", true), Level("A", true)};
  for (const char* id : {"A", "B", "C"}) route.Entered(id);
  ASSERT_EQ(route.Choose(places), "A");
  route.Passed("A");
  EXPECT_EQ(route.Choose(places), "B");
  route.Entered("B");
  EXPECT_EQ(route.Choose(places), "C");
  route.Entered("C");
  EXPECT_EQ(route.Choose(places), "A");
}

TEST(AutoPlayRoute, APlaceLeftAgainGoesLastAndAWinForgetsIt) {
  AutoPlayRoute route;
  route.Left("A", "first");
  route.Left("B", "second");
  route.Left("A", "again");
  EXPECT_EQ(route.PlacesLeft(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(route.ReasonLeft("A"), "again");
  route.Won("B");
  EXPECT_FALSE(route.WasLeft("B"));
  EXPECT_EQ(route.ReasonLeft("B"), "");
  EXPECT_EQ(route.PlacesLeft(), (std::vector<std::string>{"A"}));
}

TEST(AutoPlayRoute, TheCampsFeatureUsedLongestAgoComesNextAmongThoseOffered) {
  struct Case {
    const char* name;
    std::vector<std::string> usedBefore;  // oldest first
    std::vector<std::string> offered;     // the features with something to do, in the probes' order
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"nothing offered", {"royal pass"}, {}, std::nullopt},
      {"none used yet: the first offered", {}, {"daily streak", "tower"}, "daily streak"},
      {"one never used before those used", {"daily streak"}, {"daily streak", "tower"}, "tower"},
      {"of those used, the one used longest ago", {"tower", "daily streak"}, {"daily streak", "tower"}, "tower"},
      {"a feature used again goes last", {"tower", "daily streak", "tower"}, {"daily streak", "tower"}, "daily streak"},
      {"a feature used but not offered now is passed over", {"dens", "tower"}, {"tower"}, "tower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPlayRoute route;
    for (const std::string& feature : c.usedBefore) route.FeatureUsed(feature);
    EXPECT_EQ(route.ChooseFeature(c.offered), c.expected);
  }
}

TEST(AutoPlayRoute, TheMemoryOutlivesTheRunAndAnUnreadableFileStartsEmpty) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-route");
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "autoplay.json";
  {
    AutoPlayRoute first(file);
    first.Load();  // no file yet: an empty memory
    EXPECT_TRUE(first.PlacesLeft().empty());
    first.Left("Level_Grasslands_2", "no merge and no goal step for 60 s of play");
    first.Left("Level_Home", "the visit is over");
    first.Finished("evt_harvest_1");
    first.FeatureUsed("royal pass");
    first.FeatureUsed("tower");
  }
  AutoPlayRoute next(file);
  next.Load();
  EXPECT_EQ(next.PlacesLeft(), (std::vector<std::string>{"Level_Grasslands_2", "Level_Home"}));
  EXPECT_EQ(next.ReasonLeft("Level_Grasslands_2"), "no merge and no goal step for 60 s of play");
  EXPECT_TRUE(next.IsFinished("evt_harvest_1"));
  EXPECT_FALSE(next.IsFinished("evt_other"));
  // The camp's features used in the last run come after one never used, the oldest first.
  EXPECT_EQ(next.ChooseFeature({"tower", "royal pass", "dens"}), "dens");
  EXPECT_EQ(next.ChooseFeature({"tower", "royal pass"}), "royal pass");

  const std::vector<std::string> broken = {
      "not json",
      "[1,2]",
      R"({"left": {}})",
      R"({"left": [{"reason": "x"}]})",
      R"({"left": [{"level": ""}]})",
      R"({"finished": "evt"})",
      R"({"finished": [3]})",
      R"({"features": "tower"})",
      R"({"features": [1]})",
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << text;
    }
    testing_support::LogCapture log;
    AutoPlayRoute route(file);
    route.Load();
    EXPECT_TRUE(route.PlacesLeft().empty());
    EXPECT_FALSE(route.IsFinished("evt"));
    EXPECT_TRUE(log.Contains("the auto-play's memory")) << "the unreadable file is named in the log";
  }
  // The next change writes a readable file again.
  AutoPlayRoute route(file);
  route.Load();
  route.Left("Level_Start_1", "why");
  AutoPlayRoute reread(file);
  reread.Load();
  EXPECT_EQ(reread.PlacesLeft(), (std::vector<std::string>{"Level_Start_1"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
