// The auto-play's route over a long game through the program's own start-up (fresh data folder,
// every service scripts/run starts, starts 8 h of game time apart): once no level is fresh, the
// levels, the camp and the event take turns, so that the runs do not settle into one order of
// places while something unlocked waits.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LongGame.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The comma-separated names after `mark` on the first line that holds it ("none": no name).
std::vector<std::string> ListAfter(const std::string& log, const std::string& mark) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(log)) {
    const std::size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    std::istringstream list(line.substr(at + mark.size()));
    for (std::string name; std::getline(list, name, ',');) {
      name.erase(0, name.find_first_not_of(' '));
      if (!name.empty() && name != "none") names.push_back(name);
    }
    break;
  }
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

TEST(LongGameRouteHost, TheCampAndTheLevelsTakeTurnsAndNoTwoRunsInARowRepeatTheirPlaces) {
  host_test::LongGame game("long-game-route");
  constexpr int kStarts = 6;
  for (int i = 0; i < kStarts; ++i) game.Play();

  // From the run summaries: each run's places in the order played, and the levels won so far.
  std::set<std::string> wonSoFar;
  std::vector<std::string> lastPlaces;
  for (std::size_t run = 0; run < game.Logs().size(); ++run) {
    const std::string& log = game.Logs()[run];
    SCOPED_TRACE("start " + std::to_string(run + 1));
    const std::vector<std::string> places = ListAfter(log, "Session: levels played: ");
    EXPECT_FALSE(places.empty()) << log;
    // The same places in the same order as the run before only when nothing won earlier waits
    // unplayed in both.
    if (run > 0 && places == lastPlaces) {
      std::set<std::string> waiting = wonSoFar;
      for (const std::string& id : places) waiting.erase(id);
      EXPECT_TRUE(waiting.empty()) << "runs " << run << " and " << run + 1 << " both play " << Joined(places)
                                   << " while these wait: " << Joined({waiting.begin(), waiting.end()});
    }
    lastPlaces = places;
    for (const std::string& id : ListAfter(log, "Session: levels won: ")) wonSoFar.insert(id);
  }

  // Every choice on the map, in order: once the camp has had a visit, a level won before (played
  // again) is never followed by another one without the camp's turn between.
  const std::string all = game.AllLogs();
  std::set<std::string> won;
  bool campVisited = false;
  std::string lastReplay;
  int replays = 0;
  for (const std::string& line : Lines(all)) {
    const std::string wonMark = "Session: won ";
    if (const std::size_t at = line.find(wonMark); at != std::string::npos) {
      const std::size_t from = at + wonMark.size();
      won.insert(line.substr(from, line.find(' ', from) - from));
      continue;
    }
    const std::string enterMark = "Session: on the world map, entering ";
    const std::size_t at = line.find(enterMark);
    if (at == std::string::npos || line.find("the live event", at) != std::string::npos) continue;
    const std::size_t from = at + enterMark.size();
    const std::string id = line.substr(from, line.find(' ', from) - from);
    if (id == "Level_Home") {
      campVisited = true;
      lastReplay.clear();
      continue;
    }
    if (!won.contains(id)) {
      lastReplay.clear();
      continue;
    }
    ++replays;
    EXPECT_TRUE(!campVisited || lastReplay.empty())
        << id << " is played again right after " << lastReplay << " with no visit to the camp between";
    lastReplay = id;
  }
  EXPECT_TRUE(campVisited) << all;
  EXPECT_GT(replays, 0) << "the long game never came to play a won level again: " << all;
}

}  // namespace
