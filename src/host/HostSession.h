#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/GameActionTypeID.h"
#include "host/HostUILog.h"
#include "platform/engine/Object.h"

namespace ashvale {
class DrawnObject;
class Level;
class WorldMapManager;
}  // namespace ashvale

namespace ashvale::host {

// What one run of the host plays and tells. With auto-play on, the session plays as a player does:
// it enters a level from the world map (a double tap on the highest unlocked location: its panel,
// then play, which goes through level entry) once the map has revealed what a first win unlocked
// and no dialog is open (it closes open dialogs as a player taps them away), starts the auto-play in
// every level it plays (once a run, after the first level has been won, its first choice on the map
// is the live event, when it is Live and open), and taps the win screen when the win sequence waits for that tap, so a won
// level goes back to the map. Whatever drives the game, the session writes a few readable log lines:
// each level played (fresh or from its save, its objects, goals and the wallet), the wallet whenever
// play changes it, goals completed, levels won, auto-saves, the save on quitting, what the player
// sees (the "UI: ..." lines of HostUILog), and a summary at the end of the run (with the live
// event's points and tier). Main thread only.
class HostSession {
 public:
  // The amounts of the currencies the log shows, in the order it shows them.
  using Wallet = std::array<std::int64_t, 5>;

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
  // "Session: ..." lines summing up the run; after a save failure they say so first. The wallet is
  // shown only once a save (or a new game) filled it.
  void LogSummary(bool saveFailed = false) const;

  int Merges() const { return m_merges; }
  const HostUILog& UILog() const { return m_uiLog; }
  const std::vector<std::string>& LevelsPlayed() const { return m_levelsPlayed; }
  const std::vector<std::string>& LevelsWon() const { return m_levelsWon; }

 private:
  void OnGameAction(GameActionTypeID action, DrawnObject* target, std::int32_t count);
  void OnLevelPlaying(Level& level);
  void TrackGoals(const Level& level);
  void TryEnterLevelFromTheMap(WorldMapManager& map);
  // The live event, when it is Live and open to the player and its level is its own, entered as
  // its dialog's play button does; once a run, after the first level has been won. True when
  // entered.
  bool TryEnterTheLiveEvent();
  void PressTheEventDialogsPlayButton();
  // The live event's fetch is under way: the choice on the map waits for its answer (a few hundred
  // frames at most), as the event may be the choice.
  bool WaitingForTheEventFetch();
  // The win sequence waits for the player's tap on the win screen: one tap.
  void TapTheWinScreen(const Level& level);
  // The bring-home menu on screen: the free offers chosen, then Done.
  static void TakeTheFreeRewardsHome();
  // Open dialogs on the world map are closed one a frame as a player taps them away; true while
  // one was open.
  static bool CloseADialog();
  // No location of the map is sliding to its place (a revealed level slides out of the won one).
  static bool AtRest(const WorldMapManager& map);

  bool m_autoPlay = false;
  HostUILog m_uiLog;
  const Level* m_level = nullptr;
  // The level last seen playing before it is reported, and its play time then: a level restored
  // from its save starts with the saved play time, so the report waits for the time to move.
  const Level* m_seenLevel = nullptr;
  double m_seenPlayerTime = 0.0;
  std::string m_levelId;
  const Level* m_autoPlayStartedIn = nullptr;
  float m_lastAutoSaveElapsed = 0.0f;
  platform::Handle<WorldMapManager> m_mapEnteredFrom;
  bool m_enteredEvent = false;
  // The map's event button was pressed: its dialog's play button is pressed once it shows.
  bool m_awaitingEventDialog = false;
  int m_eventDialogWaitFrames = 0;
  static constexpr int kEventDialogWaitFrames = 300;
  static constexpr int kEventFetchWaitFrames = 600;
  int m_eventFetchWaitFrames = 0;
  std::set<std::string> m_goalsDone;
  std::vector<std::string> m_levelsPlayed;
  std::vector<std::string> m_levelsWon;
  const Level* m_wonLevel = nullptr;
  Wallet m_wallet{};
  int m_merges = 0;
  int m_goalsCompleted = 0;
  int m_autoSaves = 0;
  int m_quitSaves = 0;
};

// The wallet as one line: "Emblems 95, Stone 0, ...".
std::string WalletText();
// What was heard, as one line: "sounds: 12 played (match_1 x3, ...); music: Music_WorldMap, ...",
// from the audio record (each clip with its plays, in the order first played).
std::string SoundsText();

}  // namespace ashvale::host
