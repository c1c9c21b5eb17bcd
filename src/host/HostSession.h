#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/GameActionTypeID.h"
#include "platform/engine/Object.h"

namespace ashvale {
class DrawnObject;
class Level;
class WorldMapManager;
}  // namespace ashvale

namespace ashvale::host {

// What one run of the host plays and tells. With auto-play on, the session enters a level from the
// world map the way a player does (a double tap on the highest unlocked location: its panel, then
// play, which goes through level entry) and starts the auto-play in every level it plays. Whatever
// drives the game, the session writes a few readable log lines: each level played (fresh or from
// its save, its objects, goals and the wallet), goals completed, auto-saves, the save on quitting,
// and a summary at the end of the run. Main thread only.
class HostSession {
 public:
  explicit HostSession(bool autoPlay);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Called before every frame.
  void BeforeFrame();
  // The run is ending: the auto-play stops.
  void StopPlaying();
  // How the save before quitting went.
  void QuitSaveDone(bool saved);
  // "Session: ..." lines summing up the run.
  void LogSummary() const;

  int Merges() const { return m_merges; }
  const std::vector<std::string>& LevelsPlayed() const { return m_levelsPlayed; }

 private:
  void OnGameAction(GameActionTypeID action, DrawnObject* target, std::int32_t count);
  void OnLevelPlaying(Level& level);
  void TrackGoals(const Level& level);
  void TryEnterLevelFromTheMap(WorldMapManager& map);

  bool m_autoPlay = false;
  const Level* m_level = nullptr;
  // The level last seen playing before it is reported, and its play time then: a level restored
  // from its save starts with the saved play time, so the report waits for the time to move.
  const Level* m_seenLevel = nullptr;
  double m_seenPlayerTime = 0.0;
  std::string m_levelId;
  const Level* m_autoPlayStartedIn = nullptr;
  float m_lastAutoSaveElapsed = 0.0f;
  platform::Handle<WorldMapManager> m_mapEnteredFrom;
  std::set<std::string> m_goalsDone;
  std::vector<std::string> m_levelsPlayed;
  int m_merges = 0;
  int m_goalsCompleted = 0;
  int m_autoSaves = 0;
  int m_quitSaves = 0;
};

// The wallet as one line: "Emblems 95, Stone 0, ...".
std::string WalletText();

}  // namespace ashvale::host
