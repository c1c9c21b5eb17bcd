#pragma once

// A player's first tap on a camp object that stays put (a beacon, a plinth, a ship, the den castle)
// shows the tip about such objects (Tip_ImmovableObjects) in place of what the tap does; the tip
// comes once. A touch script reads it as a player does: it waits for the tip's continue button and
// taps it, then taps the object twice (the first tap lets go of it, the second uses it).

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "ContentCopy.h"
#include "support/FileText.h"

namespace host_test {

inline constexpr const char* kImmovableTipContinue =
    "UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton";

// The script with the tip read after its first press and release of the board cell x,y: an await of
// the tip's continue button 0.1 s after the release, its tap 0.6 s after it shows, two taps of the
// cell 1.2 s and 2.2 s after that, and every later step moved 3 s later. A script without such a tap
// is returned as it is. Comments and blank lines stay as they are.
inline std::string ReadingImmovableTip(std::string_view script, int x, int y) {
  auto seconds = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return std::string(text);
  };
  constexpr double kShift = 3.0;
  const std::string cell = " " + std::to_string(x) + " " + std::to_string(y);
  std::ostringstream out;
  std::istringstream lines{std::string(script)};
  std::string line;
  std::string finger;      // the finger of the press on the cell, until its release
  bool inserted = false;
  while (std::getline(lines, line)) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') {
      out << line << '\n';
      continue;
    }
    std::size_t used = 0;
    const double time = std::stod(line.substr(first), &used);
    std::istringstream words(line.substr(first + used));
    std::string action, who;
    words >> action >> who;
    std::string rest;
    std::getline(words, rest);
    if (inserted) {
      out << seconds(time + kShift) << line.substr(first + used) << '\n';
      continue;
    }
    out << line << '\n';
    if (action == "press" && rest == cell) {
      finger = who;
    } else if (!finger.empty() && action == "release" && who == finger) {
      out << seconds(time + 0.1) << " await " << kImmovableTipContinue << '\n'
          << seconds(time + 0.7) << " tap 0 " << kImmovableTipContinue << '\n';
      for (const double at : {time + 1.9, time + 2.9})
        out << seconds(at) << " press " << finger << cell << '\n'
            << seconds(at + 0.1) << " release " << finger << '\n';
      inserted = true;
    } else if (!finger.empty()) {
      finger.clear();  // a drag, not a tap
    }
  }
  return out.str();
}

// The touch script in `file` rewritten so (as above).
inline void ReadImmovableTipIn(const std::filesystem::path& file, int x, int y) {
  WriteText(file, ReadingImmovableTip(testing_support::ReadFileText(file), x, y));
}

// A copy of the shipped script of that name (content/Scripts) in `dir` that reads the tip so; its
// path.
inline std::filesystem::path ShippedScriptReadingImmovableTip(const std::string& name, const std::filesystem::path& dir,
                                                              int x, int y) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path to = dir / ("immovable_tip_read_" + name);
  WriteText(to, ReadingImmovableTip(
                    testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / name), x, y));
  return to;
}

}  // namespace host_test
