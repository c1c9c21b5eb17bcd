#include <gtest/gtest.h>

#include <string>

#include "platform/engine/TouchScript.h"

namespace {

using platform::ParseTouchScript;

TEST(TouchScript, ReadsStepsWithCommentsAndBlankLinesInTimeOrder) {
  const auto parsed = ParseTouchScript("# a drag\n0.5 move 0 2 3\n\n0.2 press 0 1 1 # start\r\n1 release 0\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  ASSERT_EQ(parsed.script->steps.size(), 3u);
  EXPECT_EQ(parsed.script->steps[0].phase, platform::TouchPhase::Began);
  EXPECT_EQ(parsed.script->steps[1].cellX, 2);
  EXPECT_EQ(parsed.script->steps[1].cellY, 3);
  EXPECT_EQ(parsed.script->steps[2].phase, platform::TouchPhase::Ended);
}

// Each bad line stops the script with its line number; words after a whole step are as bad as a
// missing time.
TEST(TouchScript, RefusesABadLineWithItsNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"0 press 0 1 1\npress 0 1 1\n", "line 2: no time"},
      {"0 press 0 1 1\n1 release 0 4 5\n", "line 2: unexpected 4 after the release step"},
      {"0 press 0 1 1 extra\n", "line 1: unexpected extra after the press step"},
      {"\n\n0 move 0 1 1 2\n", "line 3: unexpected 2 after the move step"},
      {"0 release 0 // lifted\n", "line 1: unexpected // after the release step"},
      {"0 press 0 1\n", "line 1: press needs a cell x y"},
      {"0 tap 0\n", "line 1: unknown action tap"},
      {"0 press\n", "line 1: expected <seconds> <action> <finger>"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseTouchScript(c.text);
    EXPECT_FALSE(parsed.script) << c.text;
    EXPECT_EQ(parsed.message, c.message) << c.text;
  }
}

}  // namespace
