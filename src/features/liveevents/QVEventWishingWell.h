#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/competition/LeaderboardRecord.h"
#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/IQVEventWishingWell.h"
#include "game/GameActionTypeID.h"
#include "game/QVGameActionParams.h"

namespace ashvale {

class QVEventDefinition;

// The wishing well of a competition event: a wish (coins thrown in, or gems) starts a boon, one goal
// of the event's list that lasts its duration; merges that match the goal score the goal columns
// of the points table. The goal state is never held here: it is read afresh from the player's
// competition record each time. Its seams and the parsed settings are per well, a member of the
// game context (its calls reach the context in use); main thread only.
class QVEventWishingWell {
 public:
  // The well the calls reach: the game context's in use, else the process one.
  static QVEventWishingWell& Current() { return ContextSlot<QVEventWishingWell>::Current(); }
  QVEventWishingWell();
  ~QVEventWishingWell();
  QVEventWishingWell(const QVEventWishingWell&) = delete;
  QVEventWishingWell& operator=(const QVEventWishingWell&) = delete;

  struct WindLootConfig {
    std::string WindLootId;
    std::string LootTable;
    float SpeedRangeMin = 0.0f;
    float SpeedRangeMax = 0.0f;
    std::int32_t SpawnDelayMin = 0;
    std::int32_t SpawnDelayMax = 0;
    std::int32_t WaveCountMin = 0;
    std::int32_t WaveCountMax = 0;
    std::int32_t WaveDelayMin = 0;
    std::int32_t WaveDelayMax = 0;
  };

  struct GoalConfig {
    std::string GoalId;
    std::int32_t Weight = 0;
    std::int32_t MinHealedLand = 0;
    std::int32_t MaxHealedLand = 0;
    std::int32_t MinEventPoints = 0;
    std::int32_t MaxEventPoints = 0;
    std::int32_t Duration = 0;
    GameActionTypeID ActionType = GameActionTypeID::None;
    GameActionTypeID BonusActionType = GameActionTypeID::None;
    QVGameActionParams ActionParams;
    std::string ActionIcon;
    std::string ActionSmallIcon;
    std::string WindLootId;
    std::string LocId;
    std::string ShoppableItem;
  };

  struct Config {
    enum class ScoreType : std::int32_t { Merge3Base = 0, Merge5Base = 1, Merge3Goal = 2, Merge5Goal = 3, UiMultiplier = 4 };

    std::int32_t WishCostGems = 0;
    std::string WishCostItemId;
    std::string WishChooseItemId;
    std::int32_t WishCostItemCount = 0;
    std::vector<std::vector<std::int32_t>> PointsLookupTable;
    std::vector<GoalConfig> Goals;
    std::vector<WindLootConfig> WindLoot;

    // Reads the event's "wishingWell" settings; throws LiveEventRecordError naming the field.
    static Config FromJson(const nlohmann::json& value);

    bool HasData() const { return !Goals.empty() && !PointsLookupTable.empty(); }
    const GoalConfig* TryGetGoalConfig(std::string_view goalId) const;
    const WindLootConfig* GetWindLoot(std::string_view windLootId) const;
    // The table entry of the item level, rows clamped to the table (level 1 the first row, levels
    // at or past the row count the last row); 0 below level 1 or without the entry.
    std::int32_t TryGetPoints(std::int32_t itemLevel, ScoreType scoreType) const;
    // A chosen id wins whatever its windows; otherwise a weighted draw over the goals inside one of
    // their windows and not excluded. None when nothing can be chosen.
    const GoalConfig* TryChooseNewWishingWellGoal(std::int32_t healedLandCount, std::int32_t eventPoints,
                                                  const std::vector<std::string>& excludeGoalIds,
                                                  const std::optional<std::string>& chooseGoalId) const;
    // Up to three distinct goals, none the current one.
    std::vector<const GoalConfig*> GetRandomGoalChoices(std::int32_t healedLandCount, std::int32_t eventPoints,
                                                        const std::optional<std::string>& currentGoalId) const;
    const std::string& GetWishCostIcon() const { return WishCostItemId; }
  };

  // The wishing-well data sent with the competition registration, keys in this order.
  struct GoalConfigMetadata {
    std::string GoalId;
    std::int32_t ActionType = 0;
    std::int32_t Duration = 0;
    std::int32_t MinHealedLand = 0;
    std::int32_t MaxHealedLand = 0;
    std::int64_t MinEventPoints = 0;
    std::int64_t MaxEventPoints = 0;
    std::int32_t Weight = 0;
    static GoalConfigMetadata FromVireq(const GoalConfig& goal);
  };
  struct CompetitionMetadata {
    std::vector<GoalConfigMetadata> Goals;
    std::int32_t WishCostGems = 0;
    std::string WishCostItemId;
    std::int32_t WishCostItemCount = 0;
    static CompetitionMetadata FromVireq(const Config& config);
    std::string ToJsonText() const;
  };

  // The player's record in the event competition: its score and metadata.
  using Record = std::shared_ptr<LeaderboardRecord>;

  // What the competitions give the well, filled by the well's install; each unset member has the
  // answer said beside it.
  struct CompetitionSeam {
    // The tournament id of the event's competition for a category and type. Unset: the id by the
    // competitions' rules with the den taken as given.
    std::function<std::optional<std::string>(const QVEventDefinition&, std::int32_t category, std::int32_t type)>
        tryGetTournamentId;
    // The player's record in the cached leaderboard of the tournament. Unset: none.
    std::function<Record(const std::string& tournamentId)> cachedRecord;
  };
  static void InstallCompetition(CompetitionSeam seam);

  // The current event's configuration (parsed once per event definition); none without a current
  // event with a wishing well, or with settings that do not read (logged once).
  static std::shared_ptr<const Config> GetConfig();

  // The competition's category of events.
  static constexpr std::int32_t kCategoryEvent = 1;
  static std::optional<std::string> TryGetTournamentId(const QVEventDefinition& event);
  // Only when signed in: below the leaderboard threshold the record built from the event's save
  // record, at or past it the cached leaderboard's.
  static Record TryGetMyScore(const std::string& tournamentId);

  // The active goal of an unexpired boon; the record read is given out either way.
  static bool TryGetActiveGoalConfig(const GoalConfig*& goal, std::optional<LeaderboardRecordMetadata>& currentRecord);
  // A missing record or an end of 0 is expired; an end equal to now is not.
  static bool IsWishingWellGoalExpired(const std::optional<LeaderboardRecordMetadata>& record);
  static bool IsWishingWellGoalExpired(const std::optional<LeaderboardRecordMetadata>& record, UtcDateTime now);

  using ResponseCallback = std::function<void(const QVEventManager::EventCurrencyRequest&)>;
  // Sends a wish of the coins (gems: a wish bought whole, charged when it is answered).
  static void ActivateWishingWell(std::int32_t coinsThrown, const std::optional<std::string>& chooseGoalId,
                                  bool isRetry, ResponseCallback callback, std::int32_t gemsPaid = 0);
  // The device's side of a wish below the leaderboard threshold: coins paid, the goal and its end
  // on the event's save record (with the gems charged, in one save). Answers the request.
  static void HandleClientWish(QVEventManager::EventCurrencyRequest& request);

  static void InitLevelLoaded();
  static void TryInitWindLoot();
  static void EventPointsScored(const EventScoreResult& result);
  static void ResetPointsThisBoon();
  static void SceneExitCleanup();

  // This well's draw of a weighted choice: a whole number in [0, total). Unset: the engine's
  // generator.
  void SetDrawForTests(std::function<std::int32_t(std::int32_t total)> draw);
  // Registers the points table and goal with the event points rules and the client wish handler.
  static void Install();

  // What the game gives the well for wind loot, the funnel and the system event queue.
  struct GameSeam {
    std::function<void(const WindLootConfig*)> startWindLoot;  // none: stop only
    std::function<void(std::function<void(const EventScoreResult&)>)> subscribePointsScored;
    std::function<void()> unsubscribePointsScored;
  };
  static void InstallGame(GameSeam seam);

 private:
  struct State;
  static State& S();
  static std::int32_t Draw(std::int32_t total);

  std::unique_ptr<State> m_state;
};

}  // namespace ashvale
