#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameActionTypeID.h"
#include "host/AutoPlayRoute.h"
#include "host/CampErrandRunner.h"
#include "host/HostUILog.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace ashvale {
class DrawnObject;
class IModalDialog;
class Level;
class WorldMapManager;
}  // namespace ashvale

namespace ashvale::host {

// What one run of the host plays and tells. With auto-play on, the session plays as a player does,
// through touches a finger could make (on the screen, on what lies on top there): it enters a level
// from the world map (a double tap at its place, the map dragged first when the place is off the
// screen or under the interface; its panel's play button when the panel shows it already) once the
// map has revealed what a first win unlocked and no dialog is open (it answers open dialogs as a
// player does, by a tap on the dialog's own button: see AnswerTheDialog), starts the auto-play in
// every level it plays, and taps the win screen when the win sequence waits for that tap, so a won level goes back
// to the map. Its choice on the map (AutoPlayRoute): the live event once the first level has been
// won, while it is Live, open and its top tier not reached (once its goals are done it takes its
// turn with the others); else the highest open level it can pay for that is
// neither won nor left; else the camp; else the levels, the camp and the event take turns, the
// place played longest ago of the kind whose turn is the oldest. A level in which no
// merge and no goal step has happened for kNoProgressSeconds, the camp after kCampVisitSeconds,
// and the event level once its goals are done in the visit or its top tier is paid, are left by the HUD's exit
// button (and the level options' world button); so is a level whose goals have not moved for
// kNoGoalStepSeconds however much it merges as a player leaves them; the level's save is kept,
// and the places left are remembered across runs in the data folder (kRouteFileName).
// Whatever drives the game, the session writes a few readable log lines:
// each level played (fresh or from its save, its objects, goals and the wallet), the wallet whenever
// play changes it, goals completed, levels won, auto-saves, the save on quitting, what the player
// sees (the "UI: ..." lines of HostUILog), and a summary at the end of the run (each level played:
// won, left unfinished and why, or still played at the end; the live event's points and tier; each
// feature of the camp looked at or used in an earlier run: what its errands and dialogs did, or why
// it was not used).
// Main thread only.
class HostSession {
 public:
  // The amounts of the currencies the log shows, in the order it shows them.
  using Wallet = std::array<std::int64_t, 6>;

  // The file in the data folder that keeps the auto-play's places left across runs.
  static constexpr const char* kRouteFileName = "autoplay.json";
  // Seconds of play without a merge or a goal step after which the auto-play leaves a level.
  static constexpr double kNoProgressSeconds = 60.0;
  // Seconds of play without a goal step (merges or not) after which it leaves a level.
  static constexpr double kNoGoalStepSeconds = 240.0;
  // Seconds of a visit to the camp, after which the auto-play goes back to the map.
  static constexpr double kCampVisitSeconds = 120.0;
  // Seconds of a visit to the event level begun with its goals done (played for the event's points),
  // after which the auto-play goes back to the map and the other places have their turns.
  static constexpr double kEventPointsVisitSeconds = 120.0;
  // Seconds a dialog that holds the level stays on screen before the auto-play taps it away.
  static constexpr double kDialogReadSeconds = 5.0;
  // Seconds of a camp visit before its first errand (the camp's entry dialogs are read first), and
  // between the looks at what the camp's features offer.
  static constexpr double kCampSettleSeconds = 12.0;
  // Errands start within this many seconds of a visit (one under way then is played to its end); the
  // visit ends once kCampVisitSeconds are over and no errand is under way or offered.
  static constexpr double kCampErrandsWithinSeconds = 240.0;
  static constexpr double kCampLookSeconds = 3.0;

  // One level played in the run, and how its visit ended.
  struct Visit {
    // Finished: an event level left once its goals are done or its top tier is paid.
    enum class Outcome { Playing, Won, Left, Finished };
    std::string levelId;
    bool fromSave = false;
    Outcome outcome = Outcome::Playing;
    std::string reason;  // why it was left
  };

  // Who answers the dialogs of a level and leaves it: the session, or a touch script that plays the
  // screens itself (the auto-play then only merges).
  enum class Screens { Session, Script };

  // routeFile: where the auto-play's memory of the places it left is kept; none: this run only.
  explicit HostSession(bool autoPlay, std::optional<std::filesystem::path> routeFile = std::nullopt,
                       Screens screens = Screens::Session);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Whether the session answers the terms dialog at start (as a player who accepts them), or leaves
  // it to the touch script (--terms ask).
  void SetAnswersTheTerms(bool answers) { m_answersTheTerms = answers; }

  // Called before every frame, with the frame's step in game seconds.
  void BeforeFrame(double dt = 0.1);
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
  const std::vector<Visit>& Visits() const { return m_visits; }

 private:
  void OnGameAction(GameActionTypeID action, DrawnObject* target, std::int32_t count);
  void OnLevelPlaying(Level& level);
  void TrackGoals(const Level& level);
  void TryEnterLevelFromTheMap(WorldMapManager& map);
  // The places of the map the route chooses from, highest first.
  static std::vector<AutoPlayRoute::Place> PlacesOnTheMap(const WorldMapManager& map);
  // While the auto-play plays the level: whether it has stopped making progress, is done with the
  // camp, or has finished the event level; if so the leaving starts.
  void WatchProgress(const Level& level);
  // Why the event level's visit is over (its top tier reached, or its goals done in this visit:
  // one that began with them done plays on for the event's points); empty while it is not.
  static std::string EventLevelFinished(const Level& level, bool goalsDoneAtStart);
  // The goal steps so far (each goal's count and its completion): a change is a goal step.
  static std::int64_t GoalMark(const Level& level);
  void StartLeaving(const Level& level, const std::string& reason);
  // A dialog that holds the level is read for kDialogReadSeconds and tapped away, as a player does.
  void ReadAndCloseAHoldingDialog(const Level& level, double now);
  // In the camp, at rest: what its features offer; the one used longest ago has its errand run,
  // the merging paused meanwhile. Each feature is used once a visit.
  void TryACampErrand(const Level& level, double now);
  // One frame of the errand under way; at its end the merging resumes and the outcome is logged.
  void StepTheCampErrand(double dt);
  // One step of leaving, a frame at a time: a dialog in the way is tapped away, then the HUD's exit
  // button, then the level options' world button (a challenge's exit choice first).
  void StepLeaving();
  // The visit of the level that has just gone from the screen ended.
  void VisitEnded();
  // A tap at the centre of the object's screen rectangle through the touch input, when a finger
  // reaches it there (on the screen, the object or a part of it on top); false when it has no
  // rectangle, is out of reach (logged once per reason) or a touch is still down.
  static bool TapUIObject(platform::GameObject& object);
  static bool TapUIPath(std::string_view path);
  // Whether a finger reaches the object at the centre of its rectangle; why not when it does not
  // ("is off the screen at x,y", "is under <path> at x,y", "has no place on the screen").
  static std::string OutOfReach(platform::GameObject& object);
  // Of the active objects of the name below the parent, the first a finger reaches (a question laid
  // over a dialog has buttons of the same names as the dialog under it); none when none does.
  static platform::GameObject* ReachableChild(platform::Transform& parent, std::string_view name);
  // The answer a player gives the dialog on screen, by a tap on its own button: an ended event's
  // reward doubler is spun once when the wallet pays the spin and then collected (else closed), its
  // upsell closed, the question either offer's close asks confirmed; a dialog with a free answer
  // (kFreeAnswers) gets it; any other its close, okay, continue or done button (its cancel before
  // its confirm). A dialog no finger can answer is hidden, as is one that stays after kAnswerTaps
  // taps on its buttons; both are logged. `where` ends the log lines ("on the world map",
  // "in Level_Home").
  void AnswerTheDialog(IModalDialog& dialog, const std::string& where);
  // The terms dialog of the first scene on screen: one tap on its OK button, as a player who
  // accepts the terms (every run, whatever drives the game: the touch scripts start with play).
  static void AcceptTheTerms();
  // The level of the live event when the auto-play may choose it: once the first level has been
  // won, while the event is Live and open to the player, its level is its own and the auto-play
  // has not played it to its end.
  std::optional<std::string> LiveEventToPlay() const;
  // Entered as a player does: the map's event button, then its dialog's play button.
  void EnterTheLiveEvent(const std::string& level);
  void PressTheEventDialogsPlayButton();
  // The live event's fetch is under way: the choice on the map waits for its answer (a few hundred
  // frames at most), as the event may be the choice.
  bool WaitingForTheEventFetch();
  // The win sequence waits for the player's tap on the win screen: one tap.
  void TapTheWinScreen(const Level& level);
  // A challenge's victory dialog on screen: read, then its OK button tapped (the reward collected;
  // its doubling costs gems and is left).
  void TapTheChallengeVictory();
  // The bring-home menu on screen: the free offers chosen, then Done.
  static void TakeTheFreeRewardsHome();
  // Open dialogs on the world map are answered one at a time as a player taps them away; true while
  // one is open.
  bool CloseADialog();
  // The place chosen on a map, entered a touch at a time (StepTheMapEntry).
  struct MapEntry {
    std::string levelId;
    platform::Handle<WorldMapManager> map;
    int taps = 0;         // taps on the place so far
    double tappedAt = 0;  // when the last one was made (the engine's clock)
    int drags = 0;
    int waitFrames = 0;
    int steps = 0;
  };
  // A tap at the place (twice within the map's double-tap time: its panel, then play), or on the
  // play button of its panel once it shows; a place off the screen or under the interface is first
  // brought to the screen's centre by a drag of the map. Logged and given up after kMapEntryMaxSteps
  // steps or kMapEntryMaxDrags drags.
  void StepTheMapEntry(WorldMapManager& map);
  // Where a finger taps the place: the screen point of its tap target, and why it cannot be tapped
  // there (empty when it can).
  static std::string PlaceOutOfReach(const WorldMapManager& map, const std::string& levelId, platform::Vector2& point);
  // A drag of the map that moves the point toward the screen's centre, or the point nearest it with
  // no interface on top (at most part of a screen; a far one flung toward); the frames the map takes
  // to settle after it, 0 when no drag can start or end clear.
  static int DragTheMapToward(platform::Vector2 point);
  // No location of the map is sliding to its place (a revealed level slides out of the won one).
  static bool AtRest(const WorldMapManager& map);

  bool m_autoPlay = false;
  Screens m_screens = Screens::Session;
  CampErrandRunner m_errand;
  double m_nextCampLookAt = 0.0;
  // The last look found a feature with an errand not run this visit.
  bool m_campOffersMore = false;
  // When the last camp errand ended: a camp played again right after it (an errand that went into
  // a realm and came back) goes on with the same visit.
  double m_campErrandEndedAt = -1.0e9;
  std::set<std::string> m_featuresUsedThisVisit;
  // Per feature of the camp, in the order first seen: what its errands did this run, and why it
  // was last skipped.
  struct FeatureRecord {
    std::string feature;
    std::vector<std::string> done;
    std::string skipped;
  };
  std::vector<FeatureRecord> m_featureRecords;
  FeatureRecord& RecordOf(const std::string& feature);
  AutoPlayRoute m_route;
  HostUILog m_uiLog;
  std::vector<Visit> m_visits;
  // The progress watch of the level played: the mark last seen and when it last changed (the
  // engine's unscaled clock), and when the visit started.
  std::int64_t m_progressMark = -1;
  double m_progressAt = 0.0;
  std::int64_t m_goalMark = -1;
  double m_goalAt = 0.0;
  double m_visitStartedAt = 0.0;
  // The dialog on screen in the level and since when (the engine's unscaled clock).
  const void* m_heldBy = nullptr;
  double m_heldSince = 0.0;
  // Leaving the level: why, and the frames to wait before the next tap (a tap takes two frames and
  // a dialog a few to open).
  bool m_leaving = false;
  std::string m_leaveReason;
  int m_leaveWaitFrames = 0;
  int m_leaveSteps = 0;
  static constexpr int kLeaveStepFrames = 10;
  static constexpr int kLeaveMaxSteps = 60;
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
  // The event level's goals were all done when the visit began.
  bool m_eventGoalsDoneAtStart = false;
  // The live event whose dialog does not let the player in (a den competition, no den): not chosen
  // again in the run.
  std::string m_eventClosedToThePlayer;
  // The map's event button was pressed: its dialog's play button is pressed once it shows.
  bool m_awaitingEventDialog = false;
  // The map's event button has been tapped (until then the session waits to tap it).
  bool m_eventButtonTapped = false;
  // The map whose event dialog never came: its visit chooses among the levels only.
  platform::Handle<WorldMapManager> m_eventDialogMissedOn;
  int m_eventDialogWaitFrames = 0;
  static constexpr int kEventDialogWaitFrames = 300;
  static constexpr int kEventFetchWaitFrames = 600;
  int m_eventFetchWaitFrames = 0;
  std::set<std::string> m_goalsDone;
  std::vector<std::string> m_levelsPlayed;
  std::vector<std::string> m_levelsWon;
  const Level* m_wonLevel = nullptr;
  const void* m_victorySeen = nullptr;
  double m_victorySince = 0.0;
  Wallet m_wallet{};
  int m_merges = 0;
  int m_goalsCompleted = 0;
  int m_autoSaves = 0;
  int m_quitSaves = 0;
  bool m_answersTheTerms = true;
  // The dialog whose button the session tapped last, that button, when, and the taps on the dialog.
  const void* m_answeredDialog = nullptr;
  std::string m_answeredButton;
  double m_answeredAt = -1.0e9;
  int m_answerTaps = 0;
  // When an ended event's offer had its close tapped: the question it stacks is confirmed.
  double m_offerClosedAt = -1.0e9;
  static constexpr double kAnswerWaitSeconds = 1.0;
  static constexpr double kOfferQuestionSeconds = 10.0;
  static constexpr int kAnswerTaps = 6;
  std::optional<MapEntry> m_mapEntry;
  // The places of the map m_outOfReachOn that no finger reached: the route chooses among the others.
  std::set<std::string> m_placesOutOfReach;
  platform::Handle<WorldMapManager> m_outOfReachOn;
  static constexpr int kMapEntryMaxSteps = 40;
  static constexpr int kMapEntryMaxDrags = 20;
  // Frames the map is given to settle after a drag before the place is looked at again.
  static constexpr int kMapDragFrames = 6;
  // Frames the map glides on after a fling (its glide after a drag lasts about 2 s).
  static constexpr int kMapGlideFrames = 25;
};

// The wallet as one line: "Emblems 95, Stone 0, ...".
std::string WalletText();
// What was heard, as one line: "sounds: 12 played (match_1 x3, ...); music: Music_WorldMap, ...",
// from the audio record (each clip with its plays, in the order first played).
std::string SoundsText();

}  // namespace ashvale::host
