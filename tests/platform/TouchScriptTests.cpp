#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TouchScript.h"
#include "support/LogCapture.h"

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
      {"0 press 0 1.5 2\n", "line 1: press needs a cell x y"},
      {"0 press 0 screen 540\n", "line 1: press screen needs a point x y"},
      {"0 move 0 screen x 2\n", "line 1: move screen needs a point x y"},
      {"0 press 0 screen 540 nan\n", "line 1: press screen needs a point x y"},
      {"0 press 0 screen 1 2 3\n", "line 1: unexpected 3 after the press step"},
      {"0 tap 0 screen 1\n", "line 1: tap screen needs a point x y"},
      {"0 tap 0 screen 1 2 3\n", "line 1: tap screen needs a point x y"},
      {"0 tap 0\n", "line 1: unknown action tap"},
      {"0 press\n", "line 1: expected <seconds> <action> <finger>"},
      {"0 type Dialog/Input\n", "line 1: expected <seconds> type <path> <text>"},
      {"0 type Dialog/Input   \r\n", "line 1: expected <seconds> type <path> <text>"},
      {"0 type\n", "line 1: expected <seconds> type <path> <text>"},
      {"0 type \"UI Root/Dialog/Input\"\n", "line 1: expected <seconds> type <path> <text>"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseTouchScript(c.text);
    EXPECT_FALSE(parsed.script) << c.text;
    EXPECT_EQ(parsed.message, c.message) << c.text;
  }
}

// A press, move or tap may name a screen point, in pixels, in place of a cell or a UI path; a path
// that merely starts with the word is still a path.
TEST(TouchScript, ReadsPressesMovesAndTapsAtScreenPoints) {
  const auto parsed =
      ParseTouchScript("0 press 1 screen 540 960.5\n0.1 move 1 screen -20 3\n0.2 tap 0 screen 12 7\n0.3 tap 0 screens/OK\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  ASSERT_EQ(parsed.script->steps.size(), 4u);
  using Action = platform::TouchScript::Step::Action;
  const auto& steps = parsed.script->steps;
  ASSERT_TRUE(steps[0].screenPoint);
  EXPECT_EQ(steps[0].action, Action::Touch);
  EXPECT_EQ(steps[0].phase, platform::TouchPhase::Began);
  EXPECT_EQ(steps[0].fingerId, 1);
  EXPECT_EQ(steps[0].screenPoint->x, 540.0f);
  EXPECT_EQ(steps[0].screenPoint->y, 960.5f);
  ASSERT_TRUE(steps[1].screenPoint);
  EXPECT_EQ(steps[1].phase, platform::TouchPhase::Moved);
  EXPECT_EQ(steps[1].screenPoint->x, -20.0f) << "off the screen, refused in play rather than read";
  ASSERT_TRUE(steps[2].screenPoint);
  EXPECT_EQ(steps[2].action, Action::Tap);
  EXPECT_EQ(steps[2].screenPoint->x, 12.0f);
  EXPECT_TRUE(steps[2].path.empty());
  EXPECT_FALSE(steps[3].screenPoint);
  EXPECT_EQ(steps[3].path, "screens/OK");
}

// A tap names a UI object by the rest of its line; back takes nothing more.
TEST(TouchScript, ReadsTapsOnUIPathsAndTheBackButton) {
  const auto parsed = ParseTouchScript("1 back\n0.5 tap 2 Main HUD/Settings Button  \r\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  ASSERT_EQ(parsed.script->steps.size(), 2u);
  EXPECT_EQ(parsed.script->steps[0].action, platform::TouchScript::Step::Action::Tap);
  EXPECT_EQ(parsed.script->steps[0].fingerId, 2);
  EXPECT_EQ(parsed.script->steps[0].path, "Main HUD/Settings Button");
  EXPECT_EQ(parsed.script->steps[1].action, platform::TouchScript::Step::Action::Back);
  const auto extra = ParseTouchScript("0 back 1\n");
  EXPECT_FALSE(extra.script);
  EXPECT_EQ(extra.message, "line 1: unexpected 1 after the back step");
}

// A tap presses in one frame and lifts in the next; a path the UI does not know skips its tap and
// the steps after it still play; back is read as the Escape key released for one frame.
TEST(TouchScript, ThePlayerTapsWhereTheUIPutsThePathAndGoesOnPastAMissingOne) {
  const auto parsed = ParseTouchScript("0 tap 0 Missing\n0 tap 1 Dialog/OK\n0.1 back\n0.2 press 0 3 4\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  platform::Engine engine;
  std::vector<std::string> asked;
  platform::TouchScriptPlayer player(
      *parsed.script, [](int x, int y) { return std::optional<platform::Vector2>{{x * 10.0f, y * 10.0f}}; },
      [] { return true; });
  player.SetUIPathToScreen([&asked](std::string_view path) -> std::optional<platform::Vector2> {
    asked.emplace_back(path);
    if (path == "Dialog/OK") return platform::Vector2{500, 600};
    return std::nullopt;
  });
  platform::Input& input = engine.input();
  const auto frame = [&] {
    player.Feed(input, 0.1);
    engine.Advance(0.1);
  };
  frame();  // second 0: both taps are due
  EXPECT_EQ(asked, (std::vector<std::string>{"Missing", "Dialog/OK"}));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(0).position, (platform::Vector2{500, 600}));
  EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Began);
  EXPECT_FALSE(input.GetKeyUp(platform::Input::Key::Escape));
  frame();  // second 0.1: lifted, and back
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, platform::TouchPhase::Ended);
  EXPECT_TRUE(input.GetKeyUp(platform::Input::Key::Escape));
  frame();  // second 0.2: the press on a cell after them
  EXPECT_FALSE(input.GetKeyUp(platform::Input::Key::Escape));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, (platform::Vector2{30, 40}));
  EXPECT_TRUE(player.Done());
}

// A type step names its input by one word and types the rest of the line as it stands (inner
// spaces kept, the line's end trimmed); the player hands it to the input and goes on past an input
// that is not there.
TEST(TouchScript, TypesTheRestOfTheLineIntoTheNamedInput) {
  const auto parsed = ParseTouchScript("0 type Missing 12\n0 type Dialog/CodeInput 1 2  3 4  \r\n0.1 back\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  ASSERT_EQ(parsed.script->steps.size(), 3u);
  EXPECT_EQ(parsed.script->steps[1].action, platform::TouchScript::Step::Action::Type);
  EXPECT_EQ(parsed.script->steps[1].path, "Dialog/CodeInput");
  EXPECT_EQ(parsed.script->steps[1].text, "1 2  3 4");
  platform::Engine engine;
  std::vector<std::pair<std::string, std::string>> typed;
  platform::TouchScriptPlayer player(
      *parsed.script, [](int, int) { return std::optional<platform::Vector2>{}; }, [] { return true; });
  player.SetTypeText([&typed](std::string_view path, const std::string& text) {
    if (path == "Missing") return false;
    typed.emplace_back(std::string(path), text);
    return true;
  });
  player.Feed(engine.input(), 0.1);
  player.Feed(engine.input(), 0.1);
  EXPECT_EQ(typed, (std::vector<std::pair<std::string, std::string>>{{"Dialog/CodeInput", "1 2  3 4"}}));
  EXPECT_TRUE(player.Done());
}

// A path with blanks is given in double quotes; the text follows it as for a one-word path.
TEST(TouchScript, AQuotedPathMayHoldBlanks) {
  const auto parsed = ParseTouchScript("0 type \"UI Root/Dialog/Code Input\" A-1  B \n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  ASSERT_EQ(parsed.script->steps.size(), 1u);
  EXPECT_EQ(parsed.script->steps[0].path, "UI Root/Dialog/Code Input");
  EXPECT_EQ(parsed.script->steps[0].text, "A-1  B");
}

// An await holds the script at its step until the UI shows the object; the steps after it count
// their seconds from then.
TEST(TouchScript, AnAwaitHoldsTheScriptUntilTheObjectIsThere) {
  const auto parsed = ParseTouchScript("0 await Dialog/OK\n0.2 tap 0 Dialog/OK\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  EXPECT_EQ(parsed.script->steps[0].action, platform::TouchScript::Step::Action::Await);
  EXPECT_EQ(parsed.script->steps[0].path, "Dialog/OK");
  EXPECT_FALSE(ParseTouchScript("0 await\n").script);
  platform::Engine engine;
  bool shown = false;
  int taps = 0;
  platform::TouchScriptPlayer player(*parsed.script, [](int, int) { return std::nullopt; }, [] { return true; });
  player.SetUIPathShown([&shown](std::string_view) { return shown; });
  player.SetUIPathToScreen([&taps](std::string_view) -> std::optional<platform::Vector2> {
    ++taps;
    return platform::Vector2{1, 1};
  });
  EXPECT_EQ(player.Awaiting(), "") << "not started";
  for (int frame = 0; frame < 20; ++frame) player.Feed(engine.input(), 0.1);
  EXPECT_EQ(taps, 0) << "two seconds without the dialog";
  EXPECT_EQ(player.Awaiting(), "Dialog/OK") << "the path the script holds at, for whoever gives up on it";
  shown = true;
  player.Feed(engine.input(), 0.1);  // the await passes
  EXPECT_EQ(player.Awaiting(), "") << "past the await, before the tap";
  EXPECT_EQ(taps, 0) << "the tap comes 0.2 s after the await's second";
  player.Feed(engine.input(), 0.1);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(player.Done());
}

// A wait step does nothing but keep the script going until its second.
TEST(TouchScript, AWaitKeepsTheScriptGoingUntilItsSecond) {
  const auto parsed = ParseTouchScript("0.5 wait\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  EXPECT_EQ(parsed.script->steps[0].action, platform::TouchScript::Step::Action::Wait);
  EXPECT_FALSE(ParseTouchScript("0.5 wait 3\n").script) << "a wait takes nothing after it";
  platform::Engine engine;
  platform::TouchScriptPlayer player(*parsed.script, [](int, int) { return std::nullopt; }, [] { return true; });
  player.Feed(engine.input(), 0.1);  // starts the clock
  for (int frame = 0; frame < 4; ++frame) player.Feed(engine.input(), 0.1);
  EXPECT_FALSE(player.Done()) << "0.4 s in";
  player.Feed(engine.input(), 0.1);
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(engine.input().PendingSteps(), 0u) << "no touch";
}

// The app's pause and focus steps reach the signals they are given, in time order.
TEST(TouchScript, PlaysThePauseAndFocusStepsAsTheApplicationsSignals) {
  const auto parsed = ParseTouchScript("0.2 resume\n0 unfocus\n0.1 pause\n0.3 focus\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  EXPECT_EQ(ParseTouchScript("0 pause now\n").message, "line 1: unexpected now after the pause step");
  std::vector<std::string> signals;
  platform::TouchScriptPlayer player(
      *parsed.script, [](int, int) { return std::optional<platform::Vector2>(); }, [] { return true; });
  player.SetApplicationSignals([&](bool paused) { signals.push_back(paused ? "paused" : "resumed"); },
                               [&](bool focused) { signals.push_back(focused ? "focused" : "unfocused"); });
  platform::Engine engine;
  for (int i = 0; i < 5; ++i) player.Feed(engine.input(), 0.1);
  EXPECT_EQ(signals, (std::vector<std::string>{"unfocused", "paused", "resumed", "focused"}));
}

// A script that has not played to its end names the step it stopped at, by its line and text, and
// why; one that has knows how long it played.
TEST(TouchScript, AnUnfinishedScriptNamesTheStepItStoppedAtByItsLine) {
  const auto parsed = ParseTouchScript(
      "# close the dialog\n0.5 tap 0 Dialog/OK\n\n1 await Shop/Buy  # the shop\n1.5 tap 0 Shop/Buy\n4 wait\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  EXPECT_EQ(parsed.script->steps[1].line, 4);
  EXPECT_EQ(parsed.script->steps[1].source, "1 await Shop/Buy");
  platform::Engine engine;
  bool ready = false;
  bool shown = false;
  platform::TouchScriptPlayer player(*parsed.script, [](int, int) { return std::nullopt; }, [&ready] { return ready; });
  player.SetUIPathShown([&shown](std::string_view) { return shown; });
  player.SetUIPathToScreen([](std::string_view) { return std::optional<platform::Vector2>{{1, 1}}; });
  player.Feed(engine.input(), 0.5);
  EXPECT_EQ(player.StopReport(), "its first step: play never started");
  ready = true;
  for (int frame = 0; frame < 7; ++frame) player.Feed(engine.input(), 0.5);
  EXPECT_EQ(player.StopReport(), "line 4 (1 await Shop/Buy): Shop/Buy was not there to tap from 1.0 s to 3.0 s of play");
  shown = true;
  player.Feed(engine.input(), 0.5);
  EXPECT_EQ(player.StopReport(), "line 6 (4 wait): due at 4.0 s of the script, which reached 1.5 s");
  for (int frame = 0; frame < 4; ++frame) player.Feed(engine.input(), 0.5);
  EXPECT_FALSE(player.Done());
  player.Feed(engine.input(), 0.5);
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(player.StopReport(), "");
  EXPECT_DOUBLE_EQ(player.PlaySeconds(), 6.0) << "2 s held at the await, then 4 s of the script";
}

}  // namespace

namespace {

// The check is asked of every press and move at a cell (a move as a move) and its note goes to the
// log; the step is played either way. A press on a cell that is not on the board takes its
// finger's moves and release with it, and the next press of that finger is played anew.
TEST(TouchScript, EveryPressAndMoveIsCheckedAndPlayedAndAPressOffTheBoardTakesItsFingerWithIt) {
  const auto parsed = ParseTouchScript(
      "0.0 press 0 1 1\n0.1 move 0 2 2\n0.2 release 0\n"  // noted: under a dialog, still played
      "0.3 press 1 9 9\n0.4 move 1 2 2\n0.5 release 1\n"  // no such cell: finger 1 skipped
      "0.6 press 1 3 3\n0.7 release 1\n");                // a new press of finger 1, played
  ASSERT_TRUE(parsed.script) << parsed.message;
  platform::Engine engine;
  platform::TouchScriptPlayer player(
      *parsed.script,
      [](int x, int y) {
        return x == 9 ? std::nullopt : std::optional<platform::Vector2>{{x * 10.0f, y * 10.0f}};
      },
      [] { return true; });
  std::vector<std::pair<float, bool>> asked;
  player.SetPointCheck([&asked](platform::Vector2 point, bool press) {
    asked.emplace_back(point.x, press);
    using Reach = platform::TouchScriptPlayer::PointReach;
    return point.x == 10.0f ? Reach{Reach::Status::Covered, "is under Dialog at 10,10"} : Reach{};
  });
  std::vector<std::pair<int, platform::TouchPhase>> played;
  for (int frame = 0; frame < 10; ++frame) {
    player.Feed(engine.input(), 0.1);
    engine.Advance(0.1);
    for (int i = 0; i < engine.input().touchCount(); ++i)
      played.emplace_back(engine.input().GetTouch(i).fingerId, engine.input().GetTouch(i).phase);
  }
  using platform::TouchPhase;
  EXPECT_EQ(played, (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began},
                                                             {0, TouchPhase::Moved},
                                                             {0, TouchPhase::Ended},
                                                             {1, TouchPhase::Began},
                                                             {1, TouchPhase::Ended}}));
  EXPECT_EQ(asked, (std::vector<std::pair<float, bool>>{{10.0f, true}, {20.0f, false}, {30.0f, true}}));
  EXPECT_TRUE(player.Done());
}

// Every press, move and tap at a cell or a screen point goes through the check. A press off the
// screen is refused, as no finger can touch there: logged with its line, and the finger's moves and
// release go with it. A press or tap at a screen point under the interface is refused too (such a
// step is for what lies beneath); a press at a cell there is played (the interface takes it, as a
// finger's), as is a move off the screen of a finger already down. Cells map to x*10, y*10; the
// check reports x 20 under a dialog (for a press) and x 30 off the screen.
TEST(TouchScript, APressOffTheScreenOrAtAScreenPointUnderTheInterfaceIsRefusedWithItsFinger) {
  using platform::TouchPhase;
  using Played = std::vector<std::pair<int, TouchPhase>>;
  struct Case {
    const char* what;
    const char* script;
    Played played;
    std::vector<std::string> logged;  // fragments the log holds
    bool refused;                     // whether the log holds a refusal
  };
  const Played pressAndRelease = {{0, TouchPhase::Began}, {0, TouchPhase::Ended}};
  const Case cases[] = {
      {"a press off the screen, with its move and release",
       "0.0 press 0 3 1\n0.1 move 0 1 1\n0.2 release 0\n",
       {},
       {"Touch script: line 1 (0.0 press 0 3 1): the press at 3,1 is off the screen at 30,10, where no finger can "
        "touch; refused, with the finger's moves and release"},
       true},
      {"a press at a cell under a dialog", "0.0 press 0 2 1\n0.1 release 0\n",
       pressAndRelease,
       {"Touch script: line 1 (0.0 press 0 2 1): the press at 2,1 is under Dialog at 20,10: the interface there "
        "takes the press, not the board"},
       false},
      {"a move off the screen of a finger down", "0.0 press 0 1 1\n0.1 move 0 3 1\n0.2 release 0\n",
       {{0, TouchPhase::Began}, {0, TouchPhase::Moved}, {0, TouchPhase::Ended}},
       {"Touch script: line 2 (0.1 move 0 3 1): the move at 3,1 is off the screen at 30,10"},
       false},
      {"the refused finger pressed again on the screen",
       "0.0 press 0 3 1\n0.1 release 0\n0.2 press 0 1 1\n0.3 release 0\n",
       pressAndRelease,
       {"line 1 (0.0 press 0 3 1)"},
       true},
      {"another finger beside the refused one",
       "0.0 press 0 3 1\n0.0 press 1 1 1\n0.1 move 0 1 2\n0.1 move 1 1 2\n0.2 release 0\n0.2 release 1\n",
       {{1, TouchPhase::Began}, {1, TouchPhase::Moved}, {1, TouchPhase::Ended}},
       {"line 1 (0.0 press 0 3 1)"},
       true},
      {"a press at a screen point on the screen", "0.0 press 0 screen 10 15\n0.1 release 0\n", pressAndRelease, {},
       false},
      {"a press at a screen point off the screen, with its move and release",
       "0.0 press 0 screen 30 15\n0.1 move 0 screen 10 15\n0.2 release 0\n",
       {},
       {"Touch script: line 1 (0.0 press 0 screen 30 15): the press at screen 30,15 is off the screen at 30,10, "
        "where no finger can touch; refused, with the finger's moves and release"},
       true},
      {"a press at a screen point under a dialog", "0.0 press 0 screen 20 15\n0.1 release 0\n",
       {},
       {"Touch script: line 1 (0.0 press 0 screen 20 15): the press at screen 20,15 is under Dialog at 20,10; "
        "refused, with the finger's moves and release"},
       true},
      {"a drag from a screen point to another, across a dialog",
       "0.0 press 0 screen 10 15\n0.1 move 0 screen 20 15\n0.2 release 0\n",
       {{0, TouchPhase::Began}, {0, TouchPhase::Moved}, {0, TouchPhase::Ended}},
       {},
       false},
      {"a tap at a screen point on the screen", "0.0 tap 0 screen 10 15\n", pressAndRelease, {}, false},
      {"a tap at a screen point off the screen", "0.0 tap 0 screen 30 15\n",
       {},
       {"Touch script: line 1 (0.0 tap 0 screen 30 15): the tap at screen 30,15 is off the screen at 30,10, where "
        "no finger can touch; refused"},
       true},
      {"a tap at a screen point under a dialog, and the script goes on", "0.0 tap 0 screen 20 15\n0.3 tap 1 screen 10 15\n",
       {{1, TouchPhase::Began}, {1, TouchPhase::Ended}},
       {"Touch script: line 1 (0.0 tap 0 screen 20 15): the tap at screen 20,15 is under Dialog at 20,10; refused"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = ParseTouchScript(c.script);
    ASSERT_TRUE(parsed.script) << parsed.message;
    platform::Engine engine;
    testing_support::LogCapture log;
    platform::TouchScriptPlayer player(
        *parsed.script, [](int x, int y) { return std::optional<platform::Vector2>{{x * 10.0f, y * 10.0f}}; },
        [] { return true; });
    using Reach = platform::TouchScriptPlayer::PointReach;
    player.SetPointCheck([](platform::Vector2 point, bool press) {
      if (point.x == 30.0f) return Reach{Reach::Status::OffScreen, "is off the screen at 30,10"};
      if (point.x == 20.0f && press) return Reach{Reach::Status::Covered, "is under Dialog at 20,10"};
      return Reach{};
    });
    Played played;
    std::vector<platform::Vector2> points;  // where the presses went down
    for (int frame = 0; frame < 10; ++frame) {
      player.Feed(engine.input(), 0.1);
      engine.Advance(0.1);
      for (int i = 0; i < engine.input().touchCount(); ++i) {
        const platform::Touch& touch = engine.input().GetTouch(i);
        played.emplace_back(touch.fingerId, touch.phase);
        if (touch.phase == TouchPhase::Began) points.push_back(touch.position);
      }
    }
    EXPECT_EQ(played, c.played);
    for (const std::string& fragment : c.logged) EXPECT_TRUE(log.Contains(fragment)) << fragment;
    EXPECT_EQ(log.Contains("; refused"), c.refused);
    // A screen point is pressed where it names, not mapped as a cell.
    if (!c.played.empty() && std::string_view(c.script).find("screen 10 15") != std::string_view::npos) {
      ASSERT_FALSE(points.empty());
      EXPECT_EQ(points.back().x, 10.0f);
      EXPECT_EQ(points.back().y, 15.0f);
    }
    EXPECT_TRUE(player.Done());
  }
}

// How long the script has held at an await, for the host's report and time-out.
TEST(TouchScript, TheSecondsHeldAtAnAwaitCountFromWhenItHeld) {
  const auto parsed = ParseTouchScript("1.0 await Dialog/OK\n1.5 tap 0 Dialog/OK\n");
  ASSERT_TRUE(parsed.script) << parsed.message;
  platform::Engine engine;
  bool shown = false;
  platform::TouchScriptPlayer player(*parsed.script, [](int, int) { return std::nullopt; }, [] { return true; });
  player.SetUIPathShown([&shown](std::string_view) { return shown; });
  for (int frame = 0; frame < 10; ++frame) player.Feed(engine.input(), 0.1);
  EXPECT_NEAR(player.AwaitHeldSeconds(), 0.0, 1e-9) << "not yet due";
  for (int frame = 0; frame < 41; ++frame) player.Feed(engine.input(), 0.1);
  EXPECT_NEAR(player.AwaitHeldSeconds(), 4.0, 0.15);
  EXPECT_EQ(player.NextStepText(), "line 1 (1.0 await Dialog/OK)");
  shown = true;
  player.Feed(engine.input(), 0.1);
  EXPECT_EQ(player.AwaitHeldSeconds(), 0.0);
}

}  // namespace
