#pragma once

// Host plays that reach the season's button meet the season's intro: it comes up once a season, at
// the button's first showing with no other dialog up (a new player's world map or camp when no live
// event's dialog greets them first, else the second camp entry, or a level's or the realm's HUD),
// over whatever the play was doing. The plays close it as a player does: they wait for its close
// button and tap it, and go on a little later.
//  - A touch script gets the wait and the tap as two steps of its own (ClosingSeasonIntro): at a
//    given second of the script, the later steps moved on so that they come after the close.
//  - A play that touches from its frame callback asks SeasonIntroCloser every frame, which taps the
//    close button once a finger can and holds the play while the intro is up and shortly after.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "ContentCopy.h"
#include "DialogCloser.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"

namespace host_test {

inline constexpr const char* kSeasonIntroClose =
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton";
// The continue button of the season's tip, which a completed quest's first reward to claim brings
// up once (a play whose camp merge completes the sample season's first quest reads it).
inline constexpr const char* kSeasonTipContinue = "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";

// The script with an await of the UI object at `path` inserted at second `at`, its tap `tapAfter`
// seconds after the object shows, and every step from `at` on moved `after` seconds later, so the
// script's own touches come that long after the object showed (they count from the await).
// Comments and blank lines stay as they are.
inline std::string AwaitingAndTapping(std::string_view script, const std::string& path, double at, double tapAfter,
                                      double after) {
  auto seconds = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return std::string(text);
  };
  std::ostringstream out;
  const std::string closing =
      seconds(at) + " await " + path + "\n" + seconds(at + tapAfter) + " tap 0 " + path + "\n";
  bool inserted = false;
  std::istringstream lines{std::string(script)};
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') {
      out << line << '\n';
      continue;
    }
    std::size_t used = 0;
    const double time = std::stod(line.substr(first), &used);
    if (time < at) {
      out << line << '\n';
      continue;
    }
    if (!inserted) out << closing;
    inserted = true;
    out << seconds(time + after) << line.substr(first + used) << '\n';
  }
  if (!inserted) out << closing;
  return out.str();
}

// The script with the intro's close inserted at second `at`: an await of the close button there,
// its tap 0.2 s after the button shows, and every step from `at` on moved `after` seconds later.
inline std::string ClosingSeasonIntro(std::string_view script, double at = 0.0, double after = 1.5) {
  return AwaitingAndTapping(script, kSeasonIntroClose, at, 0.2, after);
}

// A copy of the touch script `from` in `dir`, closing the intro at second `at` (as above); its path.
inline std::filesystem::path ScriptClosingSeasonIntro(const std::filesystem::path& from,
                                                      const std::filesystem::path& dir, double at = 0.0) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path to = dir / ("intro_closed_" + from.filename().string());
  WriteText(to, ClosingSeasonIntro(testing_support::ReadFileText(from), at));
  return to;
}

// A touch script written as a file stream is (SeasonIntroClosingScript(file) << "0.00 await " << ...;),
// with the intro's close at second `at`: the file is written at the end of the statement.
class SeasonIntroClosingScript {
 public:
  explicit SeasonIntroClosingScript(std::filesystem::path file, double at = 0.0) : m_file(std::move(file)), m_at(at) {}
  SeasonIntroClosingScript(const SeasonIntroClosingScript&) = delete;
  SeasonIntroClosingScript& operator=(const SeasonIntroClosingScript&) = delete;
  ~SeasonIntroClosingScript() { WriteText(m_file, ClosingSeasonIntro(m_text.str(), m_at)); }
  template <class T>
  SeasonIntroClosingScript& operator<<(const T& value) {
    m_text << value;
    return *this;
  }

 private:
  std::filesystem::path m_file;
  double m_at;
  std::ostringstream m_text;
};

// The shipped script that only waits for the intro and closes it, for a start of its own (a play
// whose later starts are killed part-way, and may not keep the intro's seen mark, closes it there).
inline std::filesystem::path SeasonIntroCloseScript() {
  return std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "season_intro_close.touch";
}
// The log line of its closing.
inline constexpr const char* kSeasonIntroClosed = "UI: dialog closed ModalSeasonIntro";

// The shipped script of that name (content/Scripts) copied to `dir`, closing the intro at `at`.
inline std::filesystem::path ShippedScriptClosingSeasonIntro(const std::string& name, const std::filesystem::path& dir,
                                                             double at = 0.0) {
  return ScriptClosingSeasonIntro(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / name, dir, at);
}

// For plays that touch from their frame callback: the closer of the intro's close button (finger 7,
// apart from the other closers' finger).
class SeasonIntroCloser : public DialogCloser {
 public:
  explicit SeasonIntroCloser(int settleFrames = 15) : DialogCloser(kSeasonIntroClose, settleFrames, 7) {}
};

}  // namespace host_test
