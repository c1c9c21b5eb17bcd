// The back path: pushes that never repeat a target, the trims when a level ends, and the walk back
// along the path with the game's answers stood in by a small table of where the player is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DebugSwitches.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/AndroidBackPathItem.h"

namespace ashvale {
namespace {

using Type = AndroidBackPathItemTypeID;

// The stack as "W" for a world-map entry and the level id for a level entry, bottom first.
std::vector<std::string> Stack() {
  std::vector<std::string> entries;
  for (const AndroidBackPathItem& item : AndroidBackPathItem::BackButtonStack())
    entries.push_back(item.Type == Type::LoadWorldMap ? "W" : item.TargetLevelID);
  return entries;
}

// Goes through the game's own adders, so the rule against repeated targets applies here too:
// pushing "W", "W" leaves one entry.
void Push(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) entry == "W" ? AndroidBackPathItem::AddWorldMap() : AndroidBackPathItem::AddLevel(entry);
}

class BackPathTest : public testing::Test {
 protected:
  // The hooks of the test's back path, reading and recording the fixture's fields.
  AndroidBackPathHooks Hooks() {
    // The lambdas hold only the fixture's address and read its fields when they are called. That
    // is why the path below can be built before those fields, and why a test may change them after
    // handing the hooks over.
    AndroidBackPathHooks hooks;
    hooks.loadedLevelId = [this] { return loadedLevel; };
    // With no level loaded this is false whatever playing says.
    hooks.levelLoadedAndNotPlaying = [this] { return !loadedLevel.empty() && !playing; };
    hooks.inWorld = [this] { return inWorld; };
    hooks.quit = [this] { calls.push_back("quit"); };
    hooks.tryEnterLevel = [this](const std::string& id) {
      // Recorded before the answer, so a refused entry still shows up in calls.
      calls.push_back("enter " + id);
      return entryAllowed;
    };
    hooks.loadWorldMap = [this] { calls.push_back("world map"); };
    hooks.isHomeArea = [](const std::string& id) { return id == "Level_Home"; };
    hooks.levelBanner = [](const std::string& id) { return "Banner of " + id; };
    return hooks;
  }
  // The switch is global to the process; left on, it would make later tests print their stacks.
  void TearDown() override { DEBUG::PrintBackButtonStack = false; }

  testing_support::OwnSlot<AndroidBackPath> path{Hooks()};

  std::string loadedLevel;
  bool playing = true;
  bool inWorld = false;
  bool entryAllowed = true;
  std::vector<std::string> calls;
};

// In the longest case the ended level's three entries go, which would leave Level_B, W, W; the
// expected stack holds a single W, so the rule against neighbouring repeats has to hold after a
// trim too.
TEST_F(BackPathTest, PushesNeverRepeatTheTopTargetAndALevelEndTakesEveryEntryOfItsOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> pushes;
    const char* endedLevel;  // none: no level ends
    std::vector<std::string> stack;
  };
  const Case cases[] = {
      {"world map twice", {"W", "W"}, nullptr, {"W"}},
      {"two levels", {"Level_A", "Level_B"}, nullptr, {"Level_A", "Level_B"}},
      {"one level twice", {"Level_A", "Level_A"}, nullptr, {"Level_A"}},
      {"an ended level on an empty stack", {}, "Level_A", {}},
      {"an ended level with three entries and the map on top",
       {"Level_A", "Level_B", "Level_A", "W", "Level_A", "W"},
       "Level_A",
       {"Level_B", "W"}},
      {"an ended level leaves a map entry below the top", {"W", "Level_B"}, "Level_B", {"W"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case walks a path of its own.
    testing_support::OwnSlot<AndroidBackPath> casePath(Hooks());
    Push(c.pushes);
    // A null endedLevel checks the pushes alone; the case with no pushes checks that ending a
    // level on an empty stack does no harm.
    if (c.endedLevel) AndroidBackPathItem::LevelJustWonOrLost(c.endedLevel);
    EXPECT_EQ(Stack(), c.stack);
  }
}

// Each row is one press of the back button. In the last row the player is on the map with W,
// Level_A, W: the top W is where the player already is and goes, Level_A is taken off and entered,
// and the lower W stays for the next press. When the entry is refused, the level is put back, so a
// later press can try it again.
TEST_F(BackPathTest, TheWalkDropsWhereThePlayerIsThenGoesBackOneStepOrQuits) {
  struct Case {
    const char* name;
    std::vector<std::string> pushes;
    bool inWorld;
    std::string loadedLevel;
    bool playing;
    bool entryAllowed;
    std::vector<std::string> calls;
    std::vector<std::string> stack;
  };
  const Case cases[] = {
      {"an empty stack quits", {}, true, "", true, true, {"quit"}, {}},
      {"on the map the map entry goes and the camp is entered",
       {"Level_Home", "W"}, true, "", true, true, {"enter Level_Home"}, {}},
      {"a refused entry goes back on top", {"Level_Home", "W"}, true, "", true, false, {"enter Level_Home"},
       {"Level_Home"}},
      {"in a level its own entry goes and the map loads", {"W", "Level_A"}, false, "Level_A", true, true,
       {"world map"}, {}},
      {"a level that is not playing keeps everything", {"W"}, false, "Level_A", false, true, {}, {"W"}},
      {"only dupes of the current place go", {"W", "Level_A", "W"}, true, "", true, true, {"enter Level_A"},
       {"W"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case walks a path of its own.
    testing_support::OwnSlot<AndroidBackPath> casePath(Hooks());
    Push(c.pushes);
    // Set after the pushes and before the press; the hooks already handed to casePath see these
    // values because they read the fixture at call time.
    inWorld = c.inWorld;
    loadedLevel = c.loadedLevel;
    playing = c.playing;
    entryAllowed = c.entryAllowed;
    // The list belongs to the fixture and is shared by the rows, so the previous row's calls must
    // go first.
    calls.clear();
    AndroidBackPathItem::AndroidBackButtonPressed();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Stack(), c.stack);
  }
}

TEST_F(BackPathTest, TheDebugPrintShowsEachEntryWithTheCampAsHomeAndOtherLevelsByBanner) {
  testing_support::LogCapture log;
  Push({"W", "Level_Home"});
  // The pushes above ran with the switch off, so this shows that adding entries alone does not
  // log.
  EXPECT_FALSE(log.Contains("BACK BUTTON STACK:")) << "the switch is off";
  // The text can be had with the switch off. Index 0 is the bottom of the stack, and each entry
  // ends in four spaces, the last one included.
  EXPECT_EQ(AndroidBackPathItem::GetAsString(), "[0] - LoadWorldMap    [1] - LoadLevel--> ---HOME---    ");
  DEBUG::PrintBackButtonStack = true;
  // One push with the switch on logs the whole stack, not just the new entry. Level_A is not the
  // home area, so its text comes from the levelBanner hook.
  AndroidBackPathItem::AddLevel("Level_A");
  EXPECT_TRUE(log.Contains("BACK BUTTON STACK:\n[0] - LoadWorldMap    [1] - LoadLevel--> ---HOME---    "
                           "[2] - LoadLevelBanner of Level_A    "));
}

}  // namespace
}  // namespace ashvale
