#pragma once

#include <map>
#include <string>

namespace ashvale {

class Logger;

// The rerun events' levels: a rerun replays an earlier event level under a new level id. Every
// (rerun level id, base level id) pair met is kept in the preference "RERUN_LEVEL_DATA_SAVE_KEY"
// (a JSON object, member names the rerun ids) so that after a restart the rerun levels (and their
// goals) exist again before any saved game refers to them. The pairs are the manager's in use (the
// game context's, else the process one, which the game's root adopts), read from the preference at
// its first use. Static calls; main thread only.
class QVEventRerunManager {
 public:
  static constexpr const char* RERUN_LEVEL_DATA_SAVE_KEY = "RERUN_LEVEL_DATA_SAVE_KEY";

  // Keeps the pair (replacing an older base of the level id) and saves. A level id that names the
  // camp or an existing level that is not an event level is refused and not kept.
  static void AddRerunEventData(const std::string& baseLevelId, const std::string& levelId);
  // Writes the pairs to the preference, flushed at once.
  static void SaveRerunEventData();
  // Reads the preference into the pairs; an unreadable one counts as empty. Runs at first use.
  static void LoadSavedRerunEventData();
  // Registers every kept rerun level (and its goals) from its base level; run right after the goals
  // sheet is read. A kept level id that names an existing non-event level is dropped and reported.
  static void LoadRerunEventData();

  static const std::map<std::string, std::string>& Pairs();

 private:
  static std::map<std::string, std::string>& Map();
  static bool WouldReplaceAGameLevel(const std::string& levelId);
  static Logger& logger();

  bool m_loaded = false;
  std::map<std::string, std::string> m_rerunLevelIdByBaseLevelIdDict;
};

}  // namespace ashvale
