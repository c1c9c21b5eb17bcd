#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/GameRoot.h"

namespace ashvale {

// What the loader's level-or-world decision reads from the features it depends on: the level table
// and the level save files (game and level flow), the live event (live events), the dragon-house
// configuration (dragon house) and the attribution deep link (game analytics). The game sets the
// sources; until those features exist, DefaultLevelOrWorldSources answers as a game without them.
class ILevelOrWorldSources {
 public:
  // The fields of a level-table entry the decision reads.
  struct LevelFacts {
    std::string LevelID;
    bool IsEventLevel = false;
    bool IsDragonHouseLevel = false;
    bool IsAHomeArea = false;
    int MapVersion = 0;
  };

  // The live-event fetch status and event state, numbered as the live-event manager numbers them.
  enum class EventFetchStatus : int {
    NotInitialized = 0,
    Initialized = 1,
    InProgress = 2,
    Success = 3,
    ClientNeedsUpdate = 4,
    Error = 5,
    BundleFailed = 6,
    Holdout = 7,
    Expired = 8,
    NakamaError = 9,
  };
  enum class EventState : int { Pending = 0, Countdown = 1, Live = 2, Finished = 3 };

  // The current live event: its level and its state.
  struct CurrentEvent {
    std::string LevelId;
    EventState State = EventState::Pending;
  };

  virtual ~ILevelOrWorldSources() = default;

  // The attribution deep link: whether one has arrived, and the level it leads to from the given
  // one ("Level_Home" when the camp is available, else the given id).
  virtual bool IsDeeplinkReceived() = 0;
  virtual std::string LoadDeeplink(const std::string& currentLevelId) = 0;

  // The level-table entry of the id; none when the id is not a key of the table.
  virtual std::optional<LevelFacts> FindLevel(const std::string& levelId) = 0;

  virtual EventFetchStatus LiveEventFetchStatus() = 0;
  // None when there is no current event definition.
  virtual std::optional<CurrentEvent> CurrentLiveEvent() = 0;
  // The end-level analytics event of an event level whose event is over; may throw.
  virtual void SendEndLevelEventForLiveEventOver(const LevelFacts& level) = 0;

  virtual bool HasDragonHouseConfig() = 0;
  virtual void ReportDragonHouseDataProblem() = 0;

  // True when the level has no save file or its stored map version equals the level's MapVersion.
  virtual bool IsSaveFileMapVersionCurrent(const std::string& levelId) = 0;
  virtual void DeleteSaveFileAndBackup(const LevelFacts& level) = 0;
};

// The game's sources: the level table (LevelDataManager), the level save files (Level), the live
// event through the root's live-event hooks (without a root: no event, not fetched) and the dragon
// house's configuration answer, and the attribution deep link through the root's deep-link hooks
// (without a root or hooks: none arrives).
class DefaultLevelOrWorldSources final : public ILevelOrWorldSources {
 public:
  explicit DefaultLevelOrWorldSources(GameRootLink root) : m_root(std::move(root)) {}
  bool IsDeeplinkReceived() override;
  std::string LoadDeeplink(const std::string& currentLevelId) override;
  std::optional<LevelFacts> FindLevel(const std::string& levelId) override;
  EventFetchStatus LiveEventFetchStatus() override;
  std::optional<CurrentEvent> CurrentLiveEvent() override;
  void SendEndLevelEventForLiveEventOver(const LevelFacts& level) override;
  bool HasDragonHouseConfig() override;
  void ReportDragonHouseDataProblem() override;
  bool IsSaveFileMapVersionCurrent(const std::string& levelId) override;
  void DeleteSaveFileAndBackup(const LevelFacts& level) override;

 private:
  GameRootLink m_root;
};

}  // namespace ashvale
