#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/data/LootOrbSourceID.h"
#include "core/CurrencyID.h"
#include "core/RangeF.h"
#include "core/Timer.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "game/LevelStatus.h"
#include "game/PlayedBoard.h"
#include "game/SaveData_Level.h"
#include "save/records/SaveData_HomeStats.h"
#include "game/WindLoot.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

class Board;
class DrawnObject;
class EnemyDirector;
class LevelDefeatSequence;
class LevelWinSequence;
class GameRoot;
class SaveData_DrawnObject;
class BoardLevel;
struct BoardContext;
class LevelData;
class MapData;
class OwnedMonsterManager;

enum class LevelStateID : std::int32_t { NONE = 0, Playing = 1, Complete = 2, Defeat = 3, Resetting = 4 };
enum class LevelCompleteStateID : std::int32_t {
  NONE = 0,
  PauseBeforeHealDeadLand = 1,
  HealDeadLand = 2,
  BringDeadThingsToLife = 3,
  CreateLifeOnEmptyTiles = 4,
  UnSummon = 5,
  LevelWinBanner = 6,
  PauseBeforeLevelStatsScreen = 7,
  StarTally = 8,
  TimeTally = 9,
  PointsTally = 10,
  BringHomeMenu = 11,
  ReturnToWorldMap = 12,
};
enum class LevelDefeatedStateID : std::int32_t {
  NONE = 0,
  SummonOnslaught = 1,
  ShowDefeatHeadline = 2,
  CameraFade = 3,
  ReturnToWorldMap = 4,
};
enum class ResettingStateID : std::int32_t { NONE = 0, StartReset = 1, PauseBeforeExit = 2, ResetAndExit = 3 };
enum class SpecialStateID : std::int32_t { NONE = 0, ResetIsASuccess = 1 };

const char* ToString(LevelStateID state);

// The rewards chosen in the bring-home menu: their saved forms and what the wallet pays for them
// when they are saved (in the same transaction).
struct BringHomeSelection {
  std::vector<SaveData_DrawnObject> objects;
  std::vector<std::pair<CurrencyID, std::int64_t>> charges;
};

// What a level asks of the features around it that live outside the level flow: the dragon house,
// the daily chests and quests, the music and the pause sources. Each hook does nothing (or answers
// "no") until its feature installs it.
struct LevelHooks {
  // Dragon house: per-frame updates while playing in the camp and in a dragon-house area.
  std::function<void()> dragonHouseUpdateCamp;
  std::function<void()> dragonHouseUpdateDragonHouse;
  // Daily chests and quests: the camp (any level) loaded, with the total dragon power.
  std::function<void(std::int32_t totalDragonPower)> dailyOnCampLoaded;
  // Daily chests: the map the camp merges for the daily-reward plinth, or none.
  std::function<std::optional<std::string>()> dailyRewardLevelFile;
  // Music: start the level's track; fade it out (seconds).
  std::function<void(std::int32_t trackIndex)> startMusic;
  std::function<void(float seconds)> fadeOutMusic;
  // The back-button path: the level (by id) was just won or lost.
  std::function<void(const std::string& levelId)> levelJustWonOrLost;
  // Pause sources of the simulation: an advert or a dialog is showing.
  std::function<bool()> advertPlaying;
  std::function<bool()> anyDialogShowing;
  // The bring-home menu: the rewards the player chose and their charges; none when nothing was
  // chosen (or without the menu).
  std::function<std::optional<BringHomeSelection>()> bringHomeSelection;
  // The daily quest: whether its open quest asks for the object definition of that name (the
  // bring-home menu's badge).
  std::function<bool(const std::string& definitionName)> dailyQuestRequests;

  // The table as installed (read by the game root, which hands it to its levels; changed by the
  // features that install a hook): the one of the game context in use, else the process one (which
  // the root adopts).
  static LevelHooks& Installed();
  static void Install(LevelHooks hooks);
};

// Why building a level failed.
enum class LevelLoadFailure {
  None,
  UnknownLevel,  // the id is no valid level id or has no row in the level table
  Map,           // the map resource is missing or does not parse
  SaveFormat,    // the level's save file does not read as a level record
  SaveVersion,   // the save was made for another map version of the level
  Build,         // building the board threw
};

// The one loaded level or camp: built from its map and, when there is one, the level's save file;
// owns the board's level-side state (state machine, points, play timers) and turns itself into the
// level's save record. Created by Load when the level scene is there and registered as the game
// root's current level; lives until the next scene change. Main thread only.
class Level : public LevelStatus {
 public:
  static inline std::optional<RangeF> s_speedBonusPointsMutliplierRange;
  static inline float s_winDeadTileRestorePointsMult = 0.0f;
  // True once any home-area level finished loading.
  static inline bool UnlockedAnyCamps = false;
  // The replay wait of the items-discovered menu's reveal jingle: none until the first reveal, then
  // counted down by every frame of a level.
  static inline std::optional<Timer> TimeUntilCanReplayDiscoverySound;

  static constexpr float k_win_pauseBeforeHealDeadLand = 2.0f;
  static constexpr float k_win_unsummonDelay = 1.0f;
  static constexpr float k_resetDelayAfterUnsummon = 2.0f;
  static constexpr float k_defeat_pauseBeforeDefeatBanner = 6.0f;

  struct LoadResult {
    Level* level = nullptr;  // owned by the game root once built
    LevelLoadFailure failure = LevelLoadFailure::None;
    std::string message;
    // SaveFormat: the stored row that does not read (and the key that failed).
    std::optional<QVUnreadableRow> unreadableSave;
  };

  ~Level() override;

  // Builds the level, registers it as the root's current level and answers it; on failure the
  // exception is recorded and the root keeps no level. Without a root (tools, tests) the caller owns
  // the level. The board is given the game's context unless another one is passed (a test's
  // recorded services).
  static LoadResult Load(GameRoot* root, const std::string& name,
                         std::shared_ptr<const BoardContext> boardContext = nullptr);
  static bool IsHomeLevel(const std::string& name) { return name == k_homeLevelId; }
  static std::string GetLevelResourceName(const std::string& name) { return "Levels/" + name; }
  // Map names merged into the main map of the level (the camp's daily-reward plinth map last).
  static std::vector<std::string> GetAdditiveMapResourceNames(const std::string& name);
  // The daily-reward plinth map the camp merges while the daily chests may show, or none.
  static std::optional<std::string> GetDailyRewardLevelFile();
  static std::string BackupID(const std::string& levelId) { return levelId + "_BACKUP"; }

  // The save file (through the save engine's sync manager).
  static bool LevelSaveFileExists(const std::string& levelId);
  // The saved map version, -1 without a save.
  static std::int32_t GetSaveFileMapVersion_IfSaveExists(const std::string& levelId);
  static bool IsSaveFileMapVersionCurrent(const std::string& levelId);
  // Clears the level's save file after copying it to its backup id; refuses protected levels (home
  // areas, event and dragon-house levels).
  // A save that does not read is never deleted: it stops the game through the root when one is given.
  static void DeleteSaveFileAndBackup(const LevelData* data, GameRoot* root = nullptr);
  // The camp save with 25 rows of fog needs the premium-land rows added in front.
  static bool NeedsMigrationForPremiumLand(const std::string& levelId, const SaveData_Level* save);
  static void MigrateCampForPremiumLand(const MapData& map, SaveData_Level& save);

  const std::string& ID() const override { return m_id; }
  LevelData* Data() const override { return m_data; }
  // The wind loot of the level's data, replaced (and started when it is one) or dropped.
  void StartWindLoot(std::optional<WindLoot> windLoot);
  void StopWindLoot();
  bool IsHomeLevel() const { return IsHomeLevel(m_id); }
  bool IsAHomeArea() const;
  bool LoadComplete() const { return m_loadComplete; }
  bool HasSaveFile() const { return LevelSaveFileExists(m_id); }

  LevelStateID State() const { return m_state; }
  LevelCompleteStateID CompletedState() const { return m_completedState; }
  LevelDefeatedStateID DefeatedState() const { return m_defeatedState; }
  ResettingStateID ResettingState() const { return m_resettingState; }
  // Seconds of play, summed in double precision: a float sum of frame times drifts over long play.
  double PlayerTime() const { return m_playerSeconds; }
  float SessionDuration() const { return m_sessionDuration.Time(); }
  std::int32_t Points = 0;
  bool RewardsSavedToFile = false;
  bool LevelComplete = false;
  // Seconds since the last auto-save.
  float autoSaveElapsed = 0.0f;
  bool ReloadIntoLevelAllowed() const { return !RewardsSavedToFile && !LevelComplete; }
  bool RewardsSaved() const override { return RewardsSavedToFile; }

  // The per-frame step, run by the game root in the InLevel state only.
  virtual void Update();
  void SetState(LevelStateID state);
  void SetSpecialState(SpecialStateID state) { m_specialStateID = state; }
  // Ends the win's bring-home step (the bring-home menu, the in-level interface, the challenge
  // victory dialogs): the next frame locks the win in and returns to the world map.
  void BringHomeMenuDone();
  // The bring-home menu's Done: the chosen rewards join the camp's bring-home file, saved with the
  // win, and the level's rewards count as saved. The number of objects the file then holds; none
  // when nothing was chosen.
  std::optional<int> SaveBringHomeSelection();
  const LevelWinSequence& WinSequence() const { return *m_win; }
  const LevelDefeatSequence& DefeatSequence() const { return *m_defeat; }
  // The level's enemy director (it removes itself in a level without an enemy scenario).
  EnemyDirector& Director() { return *m_director; }
  const EnemyDirector& Director() const { return *m_director; }
  void LoadComplete_StartPlaying();
  bool ShouldSimulateLevel() const override;
  bool AllowGoalProgress() const;
  void UpdatePointsCount(std::int32_t delta, bool isBonusPoints = false);
  bool ShowLevelStartTipAndStartMusic();
  // A tome tip was read: the level's music starts (once).
  void TomeTipFinishedShowing();
  void StartMusic();

  // The level's save record.
  SaveData_Level GetSaveDataObject() const;
  // The records a level save writes (the level's own; its statistics join with the statistics).
  QVSaveLoad::LevelRecords GetSaveRecords() const;
  // The camp statistics refreshed from the running camp (kept on the level data, made when there
  // are none yet); none for a level that is not a home area.
  std::shared_ptr<SaveData_HomeStats> GetHomeStatsSaveDataObject() const;

  // Level loot orbs: the shared way features put a reward orb of saved objects onto the board.
  // An orb holding the records (1.5 times its resting size, labelled with the term, a level
  // reward), not yet dropped; none when no orb can be made.
  static DrawnObject* CreateLevelLootOrb(const BoardSite& site, const std::vector<SaveData_DrawnObject>& loadedObjs,
                                         std::string_view label, LootOrbSourceID lootOrbSource);
  // The same on the game's board in play.
  static DrawnObject* CreateLevelLootOrb(const std::vector<SaveData_DrawnObject>& loadedObjs, std::string_view label,
                                         LootOrbSourceID lootOrbSource);
  // The same with each record marked as a new item from a loot orb.
  static DrawnObject* CreateLevelLootOrbNewItems(std::vector<SaveData_DrawnObject> loadedObjs, std::string_view label,
                                                 LootOrbSourceID lootOrbSource);
  // The orb with its reward effect swoops to the meta cell nearest the screen centre, else to a
  // free one.
  static void DropLevelLootOrb(DrawnObject& orb);
  static void AttachRewardOrbParticles(DrawnObject& orb);
  // Labelled orbs come back as they were saved; every other record goes, in order, into one new
  // orb of level rewards. Each is dropped.
  static void BringHomeItems_Drop(const BoardSite& site, std::vector<SaveData_DrawnObject> loadedObjs);
  // Drops the rewards waiting in this level's bring-home file (not cleared here: the level's saves
  // clear it). Whether there were any.
  bool BringHomeItems_CheckForAndDrop();
  // Saves the level record through the save engine now (the auto-save).
  void AutoSaveLevel();
  // Sends every dragon with a home level home at once (the reset and the defeat); true when one went.
  bool Update_Instant_UnSummonAll();

  Board* GetBoard() const { return m_board; }
  // The board the game plays, as the level was handed it by its root (the game's own without one).
  const PlayedBoard& Played() const { return m_played; }
  // The game root the level was built for; none for a level built without one.
  GameRoot* Root() const { return m_root; }
  // What the level asks of the features around it: the root's hook table (none without a root).
  const LevelHooks& Hooks() const;
  // The screen point of a cell's centre of this level's board through the main camera; none unless
  // the game is in a level, or for a cell that is not on the board.
  std::optional<platform::Vector2> ScreenPointOfCell(std::int32_t x, std::int32_t y) const;
  std::shared_ptr<BoardLevel> BoardView() const { return m_boardView; }

 protected:
  // A level without a board, for the game root's own tests.
  Level();

 private:
  friend class LevelWinSequence;
  friend class LevelDefeatSequence;

  Level(GameRoot* root, std::string name, LevelData* data);
  void Build(const std::shared_ptr<MapData>& map, std::optional<SaveData_Level> save,
             std::shared_ptr<const BoardContext> boardContext);
  void InitWithSaveFileData(const SaveData_Level& save);
  void Update_Playing(float dt);
  // The level's HUD is there: it is set up for the level, the star quests are shown and a challenge
  // level starts its countdown (any other level turns the countdown off).
  void OnLevelUIReady();
  void Update_Resetting(float dt);
  void SetToUnsummonDelayState();
  // The game root's owned-dragon register once it has loaded; none before (and without a root).
  OwnedMonsterManager* LoadedOwnedMonsters() const;
  // Every dragon of the registry with a home level, in registry order (the win sends them home).
  static std::vector<platform::Handle<DrawnObject>> SetUnSummonMonsterList();
  void LogState(const char* what) const;

  GameRoot* m_root = nullptr;
  std::string m_id;
  LevelData* m_data = nullptr;
  LevelStateID m_state = LevelStateID::NONE;
  LevelCompleteStateID m_completedState = LevelCompleteStateID::NONE;
  LevelDefeatedStateID m_defeatedState = LevelDefeatedStateID::NONE;
  ResettingStateID m_resettingState = ResettingStateID::NONE;
  SpecialStateID m_specialStateID = SpecialStateID::NONE;
  Timer m_stateDelay{1.0f};
  // The play timer's saved form (its length and range travel unchanged); the time itself is
  // m_playerSeconds.
  Timer m_playerTime{0.0f};
  double m_playerSeconds = 0.0;
  Timer m_sessionDuration{0.0f};
  bool m_loadComplete = false;
  bool m_startedMusic = false;
  bool m_levelUIReady = false;
  // The saved records of features outside this build, written back unchanged.
  SaveData_Level m_carried;
  Board* m_board = nullptr;
  PlayedBoard m_played;
  // The bring-home rewards were dropped when the level opened; its timed saves clear their file.
  bool m_droppedBringHome = false;
  std::shared_ptr<BoardLevel> m_boardView;
  std::unique_ptr<LevelWinSequence> m_win;
  std::unique_ptr<LevelDefeatSequence> m_defeat;
  std::unique_ptr<EnemyDirector> m_director;
};

}  // namespace ashvale
