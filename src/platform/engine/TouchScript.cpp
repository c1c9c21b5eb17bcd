/*
 * Turns a text of timed touch steps into a script and plays it into the input, frame by frame.
 * ParseTouchScript checks the whole text first and orders the steps by time. Feed then starts once
 * the game is ready, advances the script clock by the frame time and runs the steps that have come
 * due. An await step stops that clock until its object is shown, while play time runs on. The
 * report methods read the same position and clocks to say where the script stands.
 */
#include "platform/engine/TouchScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace platform {

namespace {

// The word after "screen": a screen coordinate, a finite number that is the whole word.
bool ReadCoordinate(std::istream& words, float& value) {
  std::string word;
  if (!(words >> word)) return false;
  char* end = nullptr;
  // strtod also takes inf and nan, which the finite test refuses; the end pointer refuses a word
  // with a tail, such as 12px.
  const double read = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || *end != '\0' || !std::isfinite(read)) return false;
  value = static_cast<float>(read);
  return true;
}

// The x and y of a screen point, after the word "screen".
std::optional<Vector2> ReadScreenPoint(std::istream& words) {
  Vector2 point;
  if (!ReadCoordinate(words, point.x) || !ReadCoordinate(words, point.y)) return std::nullopt;
  return point;
}

// A cell coordinate: an integer that is the whole word.
bool ReadCell(const std::string& word, int& value) {
  const char* end = word.data() + word.size();
  // A minus sign is accepted, a plus sign is not, and overflow comes back as an error. For 3x the
  // reading stops at the x, so at differs from end and the word is refused.
  const auto [at, error] = std::from_chars(word.data(), end, value);
  return error == std::errc() && at == end;
}

}  // namespace

// Gives up at the first bad line, with its number and the reason in the message. Steps gather in a
// local script that is moved into the result after the last line, so a refused text hands over
// none of them.
TouchScriptParseResult ParseTouchScript(std::string_view text) {
  TouchScriptParseResult result;
  TouchScript script;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The cut is made wherever the # stands, so neither a path nor a typed text can hold one.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    TouchScript::Step step;
    step.line = number;
    if (const auto first = line.find_first_not_of(" \t\r"); first != std::string::npos)
      step.source = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    std::string action;
    // A blank or comment-only line also fails to give a time, and is skipped; other text here is
    // an error. Skipped lines were already counted, so the numbers in messages match the text.
    if (!(words >> step.time)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      result.message = "line " + std::to_string(number) + ": no time";
      return result;
    }
    if (!(words >> action)) {
      result.message = "line " + std::to_string(number) + ": expected <seconds> <action> <finger>";
      return result;
    }
    using Action = TouchScript::Step::Action;
    // These steps, like await and type below, name no finger, so they are handled before the
    // finger number is read.
    static const std::pair<const char*, Action> kSignals[] = {{"back", Action::Back},
                                                              {"pause", Action::Pause},
                                                              {"resume", Action::Resume},
                                                              {"unfocus", Action::Unfocus},
                                                              {"focus", Action::Focus},
                                                              {"wait", Action::Wait}};
    const auto signal = std::find_if(std::begin(kSignals), std::end(kSignals),
                                     [&](const auto& entry) { return action == entry.first; });
    if (signal != std::end(kSignals)) {
      step.action = signal->second;
      if (std::string extra; words >> extra) {
        result.message =
            "line " + std::to_string(number) + ": unexpected " + extra + " after the " + action + " step";
        return result;
      }
      if (step.time < 0.0) {
        result.message = "line " + std::to_string(number) + ": expected <seconds> " + action;
        return result;
      }
      script.steps.push_back(step);
      continue;
    }
    if (action == "await") {
      // The rest of the line is the path, as for a tap.
      std::string rest;
      std::getline(words, rest);
      const auto first = rest.find_first_not_of(" \t\r");
      const auto last = rest.find_last_not_of(" \t\r");
      if (first == std::string::npos || step.time < 0.0) {
        result.message = "line " + std::to_string(number) + ": expected <seconds> await <path>";
        return result;
      }
      step.action = TouchScript::Step::Action::Await;
      step.path = rest.substr(first, last - first + 1);
      script.steps.push_back(step);
      continue;
    }
    if (action == "type") {
      // One word of path (or a path in double quotes, for one with blanks), then the text as it
      // stands after the separating blanks.
      std::string rest;
      std::getline(words, rest);
      const auto start = rest.find_first_not_of(" \t");
      if (start != std::string::npos && rest[start] == '"') {
        const auto close = rest.find('"', start + 1);
        if (close != std::string::npos) {
          step.path = rest.substr(start + 1, close - start - 1);
          rest = rest.substr(close + 1);
        }
      } else if (start != std::string::npos) {
        const auto end = rest.find_first_of(" \t", start);
        step.path = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        rest = end == std::string::npos ? std::string() : rest.substr(end);
      }
      const auto first = rest.find_first_not_of(" \t");
      const auto last = rest.find_last_not_of(" \t\r");
      if (step.path.empty() || first == std::string::npos || last == std::string::npos || last < first ||
          step.time < 0.0) {
        result.message = "line " + std::to_string(number) + ": expected <seconds> type <path> <text>";
        return result;
      }
      step.action = TouchScript::Step::Action::Type;
      step.text = rest.substr(first, last - first + 1);
      script.steps.push_back(step);
      continue;
    }
    if (!(words >> step.fingerId) || step.time < 0.0 || step.fingerId < 0) {
      result.message = "line " + std::to_string(number) + ": expected <seconds> <action> <finger>";
      return result;
    }
    if (action == "tap") {
      // The rest of the line is the path (names may hold spaces); a tap without one is no step.
      std::string rest;
      std::getline(words, rest);
      const auto first = rest.find_first_not_of(" \t\r");
      const auto last = rest.find_last_not_of(" \t\r");
      if (first == std::string::npos) {
        result.message = "line " + std::to_string(number) + ": unknown action tap";
        return result;
      }
      step.action = TouchScript::Step::Action::Tap;
      step.path = rest.substr(first, last - first + 1);
      // "screen <x> <y>" names a point on the screen, not a UI object.
      std::istringstream point(step.path);
      // With screen 100 200 the point is set and the path cleared; Feed tells the two kinds of tap
      // apart by whether the point is set. Because of this word, a path cannot begin with screen
      // followed by a blank.
      if (std::string word; point >> word && word == "screen") {
        step.screenPoint = ReadScreenPoint(point);
        if (std::string extra; !step.screenPoint || point >> extra) {
          result.message = "line " + std::to_string(number) + ": tap screen needs a point x y";
          return result;
        }
        step.path.clear();
      }
      script.steps.push_back(step);
      continue;
    }
    if (action == "press" || action == "move") {
      step.phase = action == "press" ? TouchPhase::Began : TouchPhase::Moved;
      // With no word left this stays empty, and ReadCell refuses it. The y is read as a number
      // from the stream, so 5x gives 5 and leaves the x for the check on extra words below.
      std::string first;
      words >> first;
      if (first == "screen") {
        step.screenPoint = ReadScreenPoint(words);
        if (!step.screenPoint) {
          result.message = "line " + std::to_string(number) + ": " + action + " screen needs a point x y";
          return result;
        }
      } else if (!ReadCell(first, step.cellX) || !(words >> step.cellY)) {
        result.message = "line " + std::to_string(number) + ": " + action + " needs a cell x y";
        return result;
      }
    } else if (action == "release") {
      step.phase = TouchPhase::Ended;
    } else {
      result.message = "line " + std::to_string(number) + ": unknown action " + action;
      return result;
    }
    // A step says all it has to: more words (a cell given to a release, a misspelt comment) are
    // refused rather than read as something else.
    if (std::string extra; words >> extra) {
      result.message = "line " + std::to_string(number) + ": unexpected " + extra + " after the " + action + " step";
      return result;
    }
    script.steps.push_back(step);
  }
  // The sort must be stable: steps with equal times keep the order they were written in, so a
  // press and a release at the same second do not swap.
  std::stable_sort(script.steps.begin(), script.steps.end(),
                   [](const TouchScript::Step& a, const TouchScript::Step& b) { return a.time < b.time; });
  result.script = std::move(script);
  return result;
}

// Answers the path of the await step that holds the script, or an empty view when none does. The
// view points into the script's own step and does not outlive it.
std::string_view TouchScriptPlayer::Awaiting() const {
  if (!m_started || Done()) return {};
  const TouchScript::Step& next = m_script.steps[m_next];
  if (next.action != TouchScript::Step::Action::Await || next.time > m_clock) return {};
  return next.path;
}

namespace {

std::string Seconds(double seconds) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(1);
  text << seconds;
  return text.str();
}

}  // namespace

double TouchScriptPlayer::AwaitHeldSeconds() const {
  // m_heldSince belongs to the step in m_heldAt; if that is not the current step, the stored time
  // is left from an earlier hold. Held since 4.0 s with play at 9.5 s gives 5.5.
  if (Awaiting().empty() || m_heldAt != m_next) return 0.0;
  return m_playSeconds - m_heldSince;
}

std::string TouchScriptPlayer::NextStepText() const {
  if (Done()) return {};
  const TouchScript::Step& next = m_script.steps[m_next];
  return "line " + std::to_string(next.line) + " (" + next.source + ")";
}

// Tells why the script has not finished: play never started, an await is still holding, or the
// next step is not due yet. The await case gives play time, since the script clock stands still
// during a hold. Empty once the script is done.
std::string TouchScriptPlayer::StopReport() const {
  if (Done()) return {};
  if (!m_started) return "its first step: play never started";
  const TouchScript::Step& next = m_script.steps[m_next];
  const std::string where = NextStepText();
  if (next.action == TouchScript::Step::Action::Await && next.time <= m_clock)
    return where + ": " + next.path + " was not there to tap from " + Seconds(m_heldSince) + " s to " +
           Seconds(m_playSeconds) + " s of play";
  return where + ": due at " + Seconds(next.time) + " s of the script, which reached " + Seconds(m_clock) + " s";
}

// Decides whether a touch goes to the input, and logs a warning if the point is not clear. Without
// a check function, or for a move, the answer is true. A press off the screen is refused; a
// covered one is refused only if it was given as a screen point.
bool TouchScriptPlayer::CheckPoint(const TouchScript::Step& step, Vector2 point, bool press) const {
  if (!m_pointCheck) return true;
  const PointReach reach = m_pointCheck(point, press);
  if (reach.status == PointReach::Status::Clear) return true;
  const bool tap = step.action == TouchScript::Step::Action::Tap;
  const std::string at = step.screenPoint ? "screen " + std::to_string(std::lround(step.screenPoint->x)) + "," +
                                                std::to_string(std::lround(step.screenPoint->y))
                                          : std::to_string(step.cellX) + "," + std::to_string(step.cellY);
  std::string what = "Touch script: line " + std::to_string(step.line) + " (" + step.source + "): the " +
                     (tap ? "tap" : press ? "press" : "move") + " at " + at + " " + reach.where;
  if (reach.status == PointReach::Status::OffScreen) what += ", where no finger can touch";
  // A finger already down may move anywhere: it keeps what it pressed.
  if (!press) {
    EngineLog::LogWarning(what);
    return true;
  }
  // A press at a cell under the interface goes to the interface, as a finger's there would (a tap on
  // a dialog's darkened screen closes it).
  if (reach.status == PointReach::Status::Covered && !step.screenPoint) {
    EngineLog::LogWarning(what + ": the interface there takes the press, not the board");
    return true;
  }
  EngineLog::LogWarning(what + (tap ? "; refused" : "; refused, with the finger's moves and release"));
  return false;
}

void TouchScriptPlayer::Feed(Input& input, double dt) {
  if (Done()) return;
  if (!m_started) {
    // Nothing starts without a cell converter, which is why the press and move code below calls it
    // untested. The frame that starts the script adds no time, so steps at 0 run in it.
    if (!m_cellToScreen || !m_ready || !m_ready()) return;
    m_started = true;
    m_clock = 0.0;
    EngineLog::Log("Touch script: started (" + std::to_string(m_script.steps.size()) + " steps)");
  } else {
    m_clock += dt;
    m_playSeconds += dt;
  }
  // One long frame can run several steps: going from 1.0 to 1.5 runs those at 1.1 and 1.3, in
  // order.
  while (!Done() && m_script.steps[m_next].time <= m_clock) {
    if (const TouchScript::Step& next = m_script.steps[m_next]; next.action == TouchScript::Step::Action::Await) {
      // The clock holds at the step until the object is there, so later steps count from then.
      if (!m_uiPathShown || !m_uiPathShown(next.path)) {
        // The time past the step is taken back: for an await at 3.0, a clock at 3.02 returns to
        // 3.0, and the next frame tries again. m_next is not advanced, and the start of the hold
        // is recorded once, in its first frame.
        m_clock = next.time;
        if (m_heldAt != m_next) {
          m_heldAt = m_next;
          m_heldSince = m_playSeconds;
        }
        return;
      }
      ++m_next;
      continue;
    }
    // The position moves on before the step runs, so a step that is skipped or refused below is
    // not tried again.
    const TouchScript::Step& step = m_script.steps[m_next++];
    if (step.action == TouchScript::Step::Action::Back) {
      input.ReleaseKey(Input::Key::Escape);
      continue;
    }
    // A wait does nothing itself, but as a last step it keeps the script from being done before
    // its time.
    if (step.action == TouchScript::Step::Action::Wait) continue;
    if (step.action == TouchScript::Step::Action::Pause || step.action == TouchScript::Step::Action::Resume) {
      if (m_pause) m_pause(step.action == TouchScript::Step::Action::Pause);
      continue;
    }
    if (step.action == TouchScript::Step::Action::Unfocus || step.action == TouchScript::Step::Action::Focus) {
      if (m_focus) m_focus(step.action == TouchScript::Step::Action::Focus);
      continue;
    }
    if (step.action == TouchScript::Step::Action::Type) {
      if (!m_typeText || !m_typeText(step.path, step.text))
        EngineLog::LogWarning("Touch script: no text input " + step.path + "; the type step is skipped");
      continue;
    }
    if (step.action == TouchScript::Step::Action::Tap) {
      // Pressed now, lifted in the next frame: the input takes one step per finger a frame.
      if (step.screenPoint) {
        if (CheckPoint(step, *step.screenPoint, true)) {
          input.PressAt(step.fingerId, *step.screenPoint);
          input.Release(step.fingerId);
        }
        continue;
      }
      // A path that gives no point presses nothing and the script goes on; it is an await step
      // before the tap that makes it wait for the object.
      if (const std::optional<Vector2> point = m_uiPathToScreen ? m_uiPathToScreen(step.path) : std::nullopt) {
        input.PressAt(step.fingerId, *point);
        input.Release(step.fingerId);
      }
      continue;
    }
    // Fingers whose press was refused are remembered here, so that their moves and release are
    // dropped too and the input gets no release without a press.
    const auto refused = std::find(m_refusedFingers.begin(), m_refusedFingers.end(), step.fingerId);
    if (step.phase == TouchPhase::Ended) {
      // A finger whose press found no cell never went down.
      if (refused != m_refusedFingers.end()) {
        m_refusedFingers.erase(refused);
      } else {
        input.Release(step.fingerId);
      }
      continue;
    }
    const bool press = step.phase == TouchPhase::Began;
    // A new press gives the finger a fresh start. The erase makes the iterator invalid, so the
    // next line must test press before it looks at refused.
    if (press && refused != m_refusedFingers.end()) m_refusedFingers.erase(refused);
    if (!press && refused != m_refusedFingers.end()) continue;
    const std::optional<Vector2> point = step.screenPoint ? step.screenPoint : m_cellToScreen(step.cellX, step.cellY);
    if (!point) {
      EngineLog::LogWarning("Touch script: the cell " + std::to_string(step.cellX) + "," +
                            std::to_string(step.cellY) + " is not on the board; the step is skipped");
      // Only a failed press marks the finger. After a move to a missing cell the finger is still
      // down, and its later release must reach the input.
      if (press) m_refusedFingers.push_back(step.fingerId);
      continue;
    }
    if (!CheckPoint(step, *point, press)) {
      // CheckPoint answers false for presses alone, so a finger already down is never added here.
      m_refusedFingers.push_back(step.fingerId);
      continue;
    }
    if (step.phase == TouchPhase::Began) {
      input.PressAt(step.fingerId, *point);
    } else {
      input.MoveTo(step.fingerId, *point);
    }
  }
}

}  // namespace platform
