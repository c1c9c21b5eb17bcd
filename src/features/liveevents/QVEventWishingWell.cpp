/*
 * Runs the wishing well of the current event: it parses the well's settings, draws goals by
 * weight, and keeps coins, goal and goal end in the player's event record. Install connects it to
 * QVEventManager, as the table for the points rules and as the handler for client wishes.
 * ActivateWishingWell sends a wish through the manager, HandleClientWish settles it on the record,
 * and the answer restarts the wind loot. The seams and the parsed settings live in one shared
 * State. InitLevelLoaded subscribes to scored points and SceneExitCleanup undoes that.
 */
#include "features/liveevents/QVEventWishingWell.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/DateTimeUtils.h"
#include "core/JsonInteger.h"
#include "core/JsonRecord.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVLiveEventResponse.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Random.h"
#include "save/records/SaveData_Event.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using json = nlohmann::json;
using Config = QVEventWishingWell::Config;
using GoalConfig = QVEventWishingWell::GoalConfig;
using Request = QVEventManager::EventCurrencyRequest;

// Throws the one exception type that GetConfig catches, with the path of the faulty member in the
// text. Being noreturn, it lets ReadWhole end without a return value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw LiveEventRecordError("\"" + path + "\": " + what);
}

// Members are read by their key without regard to case, as the rest of the event record is.
const json* Find(const json& object, std::string_view key) {
  const json* value = FindMemberIgnoringCase(object, key);
  // An explicit null counts as a missing member, so the readers below give it the same default.
  return value && !value->is_null() ? value : nullptr;
}

// A missing member gives an empty text, while one of the wrong type throws, for example with the
// path "wishingWell.WishCostItemId".
std::string ReadText(const json& object, const std::string& path, std::string_view key) {
  const json* v = Find(object, key);
  if (!v) return {};
  if (!v->is_string()) Fail(path + "." + std::string(key), std::string("expected text, found ") + v->type_name());
  return v->get<std::string>();
}

// Only numbers written as integers pass: 3.0 is a floating-point value to the parser and is
// refused, not rounded.
std::int64_t ReadWhole(const json& v, const std::string& path) {
  if (v.is_number_integer()) {
    if (const std::optional<std::int64_t> number = JsonIntegerOf<std::int64_t>(v)) return *number;
    Fail(path, "number out of range");
  }
  Fail(path, std::string("expected a whole number, found ") + v.type_name());
}

// A missing member reads as 0, so a caller that must tell missing from 0 has to ask Find first.
// The value is read as 64 bits and checked before it is narrowed, so a large number throws instead
// of wrapping.
std::int32_t ReadInt(const json& object, const std::string& path, std::string_view key) {
  const json* v = Find(object, key);
  if (!v) return 0;
  const std::string at = path + "." + std::string(key);
  const std::int64_t n = ReadWhole(*v, at);
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    Fail(at, "number out of range");
  return static_cast<std::int32_t>(n);
}

// Whole numbers are accepted here as well, so a speed may be written as 2 or 2.0.
float ReadFloat(const json& object, const std::string& path, std::string_view key) {
  const json* v = Find(object, key);
  if (!v) return 0.0f;
  if (!v->is_number()) Fail(path + "." + std::string(key), std::string("expected a number, found ") + v->type_name());
  return v->get<float>();
}

// A missing list means no calls at all. Each item gets its own path, such as
// "wishingWell.Goals[2]", so that an error names the exact entry.
template <class ReadOne>
void ReadList(const json& object, const std::string& path, std::string_view key, ReadOne readOne) {
  const json* v = Find(object, key);
  if (!v) return;
  const std::string at = path + "." + std::string(key);
  if (!v->is_array()) Fail(at, std::string("expected an array, found ") + v->type_name());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const std::string item = at + "[" + std::to_string(i) + "]";
    readOne((*v)[i], item);
  }
}

void RequireObject(const json& v, const std::string& path) {
  if (!v.is_object()) Fail(path, std::string("expected an object, found ") + v.type_name());
}

QVGameActionParams ReadActionParams(const json& object, const std::string& path) {
  QVGameActionParams params;
  const json* v = Find(object, "ActionParams");
  if (!v) return params;
  const std::string at = path + ".ActionParams";
  RequireObject(*v, at);
  // Optional fields are set only if the member is present; otherwise they would hold an empty text
  // or the number 0 and look as if they had been given. Level and ActionStep have no such
  // distinction and default to 0.
  if (Find(*v, "PrefabName")) params.PrefabName = ReadText(*v, at, "PrefabName");
  if (Find(*v, "Category")) params.Category = static_cast<CategoryID>(ReadInt(*v, at, "Category"));
  if (Find(*v, "BreedRarity")) params.BreedRarity = static_cast<RarityID>(ReadInt(*v, at, "BreedRarity"));
  params.Level = ReadInt(*v, at, "Level");
  params.ActionStep = ReadInt(*v, at, "ActionStep");
  if (Find(*v, "Chain")) params.Chain = ReadText(*v, at, "Chain");
  return params;
}


// The points rules' view of the well.
class PointsTable final : public IQVEventWishingWell {
 public:
  std::optional<ActiveGoal> TryGetActiveGoalConfig() const override {
    const GoalConfig* goal = nullptr;
    std::optional<LeaderboardRecordMetadata> record;
    if (!QVEventWishingWell::TryGetActiveGoalConfig(goal, record) || !goal) return std::nullopt;
    // Returns a copy of the parameters, because the goal itself points into the cached settings,
    // which a change of event drops.
    return ActiveGoal{goal->ActionParams, false};
  }
  std::int32_t TryGetPoints(std::int32_t itemLevel, Column column) const override {
    const auto config = QVEventWishingWell::GetConfig();
    if (!config) return 0;
    Config::ScoreType type = Config::ScoreType::Merge3Base;
    // Translates the interface's columns into the settings' own score types, so neither enum
    // depends on the numbers of the other.
    switch (column) {
      case Column::Merge3Base: type = Config::ScoreType::Merge3Base; break;
      case Column::Merge5Base: type = Config::ScoreType::Merge5Base; break;
      case Column::Merge3Goal: type = Config::ScoreType::Merge3Goal; break;
      case Column::Merge5Goal: type = Config::ScoreType::Merge5Goal; break;
    }
    return config->TryGetPoints(itemLevel, type);
  }
};

std::int64_t NowSeconds(UtcDateTime now) { return DateTimeExtensions::ToEpochSeconds(now); }

// Null without a current event or without a saved record for it; callers must check before they
// write.
SaveData_Event* CurrentRecord() {
  return QVEventManager::GetCurrentEvent() ? QVEventManager::GetEventSaveDataForCurrentEvent() : nullptr;
}

std::int32_t HealedCells() {
  const auto& services = QVEventManager::GetServices();
  return services.healedCellCount ? services.healedCellCount() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Configuration

Config Config::FromJson(const json& value) {
  const std::string root = "wishingWell";
  RequireObject(value, root);
  Config config;
  config.WishCostGems = ReadInt(value, root, "WishCostGems");
  config.WishCostItemId = ReadText(value, root, "WishCostItemId");
  config.WishChooseItemId = ReadText(value, root, "WishChooseItemId");
  config.WishCostItemCount = ReadInt(value, root, "WishCostItemCount");
  // Each row stands for an item level and each entry in it for a score type. Rows may differ in
  // length; TryGetPoints handles a short one.
  ReadList(value, root, "PointsLookupTable", [&](const json& row, const std::string& at) {
    if (!row.is_array()) Fail(at, std::string("expected an array, found ") + row.type_name());
    std::vector<std::int32_t> entries;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string cell = at + "[" + std::to_string(i) + "]";
      const std::int64_t n = ReadWhole(row[i], cell);
      if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        Fail(cell, "number out of range");
      entries.push_back(static_cast<std::int32_t>(n));
    }
    config.PointsLookupTable.push_back(std::move(entries));
  });
  ReadList(value, root, "Goals", [&](const json& item, const std::string& at) {
    RequireObject(item, at);
    GoalConfig goal;
    goal.GoalId = ReadText(item, at, "GoalId");
    goal.Weight = ReadInt(item, at, "Weight");
    goal.MinHealedLand = ReadInt(item, at, "MinHealedLand");
    goal.MaxHealedLand = ReadInt(item, at, "MaxHealedLand");
    goal.MinEventPoints = ReadInt(item, at, "MinEventPoints");
    goal.MaxEventPoints = ReadInt(item, at, "MaxEventPoints");
    goal.Duration = ReadInt(item, at, "Duration");
    goal.ActionType = static_cast<GameActionTypeID>(ReadInt(item, at, "ActionType"));
    goal.BonusActionType = static_cast<GameActionTypeID>(ReadInt(item, at, "BonusActionType"));
    goal.ActionParams = ReadActionParams(item, at);
    goal.ActionIcon = ReadText(item, at, "ActionIcon");
    goal.ActionSmallIcon = ReadText(item, at, "ActionSmallIcon");
    goal.WindLootId = ReadText(item, at, "WindLootId");
    goal.LocId = ReadText(item, at, "LocId");
    goal.ShoppableItem = ReadText(item, at, "ShoppableItem");
    // The draw adds the weights up in a running sum, which a negative weight would send backwards.
    // A weight of 0 is allowed and means that the goal is never drawn at random.
    if (goal.Weight < 0) Fail(at + ".Weight", "a weight cannot be negative");
    config.Goals.push_back(std::move(goal));
  });
  ReadList(value, root, "WindLoot", [&](const json& item, const std::string& at) {
    RequireObject(item, at);
    WindLootConfig wind;
    wind.WindLootId = ReadText(item, at, "WindLootId");
    wind.LootTable = ReadText(item, at, "LootTable");
    wind.SpeedRangeMin = ReadFloat(item, at, "SpeedRangeMin");
    wind.SpeedRangeMax = ReadFloat(item, at, "SpeedRangeMax");
    wind.SpawnDelayMin = ReadInt(item, at, "SpawnDelayMin");
    wind.SpawnDelayMax = ReadInt(item, at, "SpawnDelayMax");
    wind.WaveCountMin = ReadInt(item, at, "WaveCountMin");
    wind.WaveCountMax = ReadInt(item, at, "WaveCountMax");
    wind.WaveDelayMin = ReadInt(item, at, "WaveDelayMin");
    wind.WaveDelayMax = ReadInt(item, at, "WaveDelayMax");
    config.WindLoot.push_back(std::move(wind));
  });
  return config;
}

// The pointer leads into this Config's own list and lives only as long as the Config does.
const GoalConfig* Config::TryGetGoalConfig(std::string_view goalId) const {
  if (!HasData()) return nullptr;
  for (const GoalConfig& goal : Goals)
    if (goal.GoalId == goalId) return &goal;
  return nullptr;
}

const QVEventWishingWell::WindLootConfig* Config::GetWindLoot(std::string_view windLootId) const {
  for (const WindLootConfig& wind : WindLoot)
    if (wind.WindLootId == windLootId) return &wind;
  return nullptr;
}

std::int32_t Config::TryGetPoints(std::int32_t itemLevel, ScoreType scoreType) const {
  // The level check guards the row index: level 0 would otherwise lead to row -1.
  if (Goals.empty() || PointsLookupTable.empty() || itemLevel < 1) return 0;
  // Level 1 reads the first row; every level at or past the row count reads the last one.
  const auto rows = static_cast<std::int32_t>(PointsLookupTable.size());
  const std::int32_t row = std::min(itemLevel, rows) - 1;
  const auto& entries = PointsLookupTable[static_cast<std::size_t>(row)];
  const auto column = static_cast<std::size_t>(scoreType);
  // A row too short for the asked score type gives 0 points.
  return column < entries.size() ? entries[column] : 0;
}

const GoalConfig* Config::TryChooseNewWishingWellGoal(std::int32_t healedLandCount, std::int32_t eventPoints,
                                                      const std::vector<std::string>& excludeGoalIds,
                                                      const std::optional<std::string>& chooseGoalId) const {
  // A goal asked for by id skips the ranges, the weights and the exclusions. An unknown id gives
  // null, not a random goal.
  if (chooseGoalId && !chooseGoalId->empty()) {
    for (const GoalConfig& goal : Goals)
      if (goal.GoalId == *chooseGoalId) return &goal;
    return nullptr;
  }
  std::vector<const GoalConfig*> candidates;
  std::int64_t total = 0;
  for (const GoalConfig& goal : Goals) {
    // A range counts only if its maximum is above 0, and both ends belong to it. One matching
    // range is enough: with land 10 to 50 and 30 cells healed, the goal qualifies whatever the
    // event points are.
    const bool byLand = goal.MaxHealedLand > 0 && goal.MinHealedLand <= healedLandCount &&
                        healedLandCount <= goal.MaxHealedLand;
    const bool byPoints = goal.MaxEventPoints > 0 && goal.MinEventPoints <= eventPoints &&
                          eventPoints <= goal.MaxEventPoints;
    if (!byLand && !byPoints) continue;
    if (std::find(excludeGoalIds.begin(), excludeGoalIds.end(), goal.GoalId) != excludeGoalIds.end()) continue;
    candidates.push_back(&goal);
    total += goal.Weight;
  }
  // Also covers candidates whose weights are all 0, where there would be nothing to draw from.
  if (candidates.empty() || total <= 0) return nullptr;
  // The sum is kept in 64 bits and capped, because Draw takes a 32-bit total. The walk below needs
  // a number from 0 to total - 1.
  const std::int32_t x =
      Draw(static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
  std::int64_t sum = 0;
  for (const GoalConfig* goal : candidates) {
    // Each goal owns a stretch as long as its weight. With weights 5, 0 and 3 the total is 8:
    // draws 0 to 4 give the first goal, 5 to 7 the third, and the second has no stretch.
    if (sum <= x && x < sum + goal->Weight) return goal;
    sum += goal->Weight;
  }
  return nullptr;
}

// Offers up to three different goals, none of them the current one. Each pick joins the exclusions
// before the next draw, and the list ends early when no eligible goal is left.
std::vector<const GoalConfig*> Config::GetRandomGoalChoices(std::int32_t healedLandCount, std::int32_t eventPoints,
                                                            const std::optional<std::string>& currentGoalId) const {
  std::vector<std::string> excluded;
  if (currentGoalId) excluded.push_back(*currentGoalId);
  std::vector<const GoalConfig*> choices;
  while (choices.size() < 3) {
    const GoalConfig* goal = TryChooseNewWishingWellGoal(healedLandCount, eventPoints, excluded, std::nullopt);
    if (!goal) break;
    choices.push_back(goal);
    excluded.push_back(goal->GoalId);
  }
  return choices;
}

QVEventWishingWell::GoalConfigMetadata QVEventWishingWell::GoalConfigMetadata::FromVireq(const GoalConfig& goal) {
  return {goal.GoalId,        static_cast<std::int32_t>(goal.ActionType), goal.Duration, goal.MinHealedLand,
          goal.MaxHealedLand, goal.MinEventPoints,                        goal.MaxEventPoints, goal.Weight};
}

QVEventWishingWell::CompetitionMetadata QVEventWishingWell::CompetitionMetadata::FromVireq(const Config& config) {
  CompetitionMetadata metadata;
  for (const GoalConfig& goal : config.Goals) metadata.Goals.push_back(GoalConfigMetadata::FromVireq(goal));
  metadata.WishCostGems = config.WishCostGems;
  metadata.WishCostItemId = config.WishCostItemId;
  metadata.WishCostItemCount = config.WishCostItemCount;
  return metadata;
}

std::string QVEventWishingWell::CompetitionMetadata::ToJsonText() const {
  // The ordered type writes the members in the order they are added here; the library's plain json
  // type would sort them by key.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["Goals"] = nlohmann::ordered_json::array();
  for (const GoalConfigMetadata& goal : Goals) {
    nlohmann::ordered_json item;
    item["GoalId"] = goal.GoalId;
    item["ActionType"] = goal.ActionType;
    item["Duration"] = goal.Duration;
    item["MinHealedLand"] = goal.MinHealedLand;
    item["MaxHealedLand"] = goal.MaxHealedLand;
    item["MinEventPoints"] = goal.MinEventPoints;
    item["MaxEventPoints"] = goal.MaxEventPoints;
    item["Weight"] = goal.Weight;
    out["Goals"].push_back(std::move(item));
  }
  out["WishCostGems"] = WishCostGems;
  out["WishCostItemId"] = WishCostItemId;
  out["WishCostItemCount"] = WishCostItemCount;
  return out.dump();
}

// ---------------------------------------------------------------------------------------------
// The current event's well and the player's record

struct QVEventWishingWell::State {
  // Functions in the seams may be unset, so the code tests each one before calling it.
  CompetitionSeam competition;
  GameSeam game;
  std::function<std::int32_t(std::int32_t)> draw;
  // The parsed settings and the definition they were read from.
  std::weak_ptr<const QVEventDefinition> parsedFor;
  // Null also records an answer: the event has no usable settings. GetConfig then returns that
  // null without parsing again.
  std::shared_ptr<const Config> config;
  bool subscribed = false;
};

QVEventWishingWell::QVEventWishingWell() : m_state(std::make_unique<State>()) {}
// Defined here and not in the header, because destroying the unique_ptr needs the complete State
// type.
QVEventWishingWell::~QVEventWishingWell() = default;

QVEventWishingWell::State& QVEventWishingWell::S() { return *Current().m_state; }

void QVEventWishingWell::InstallCompetition(CompetitionSeam seam) { S().competition = std::move(seam); }
void QVEventWishingWell::InstallGame(GameSeam seam) { S().game = std::move(seam); }
// Sets the draw on this instance, whereas Draw looks it up through Current(), so it takes effect
// only while this instance is the current one.
void QVEventWishingWell::SetDrawForTests(std::function<std::int32_t(std::int32_t)> draw) {
  m_state->draw = std::move(draw);
}

std::int32_t QVEventWishingWell::Draw(std::int32_t total) {
  if (S().draw) return S().draw(total);
  return platform::Random::Range(0, total);
}

std::shared_ptr<const Config> QVEventWishingWell::GetConfig() {
  const auto& event = QVEventManager::GetCurrentEvent();
  State& state = S();
  if (!event) return nullptr;
  // The cache belongs to one definition object, not to an event id. Since the weak pointer expires
  // with its object, a new definition at the same address is not taken for the old one.
  if (!state.parsedFor.expired() && state.parsedFor.lock() == event) return state.config;
  // Noted before parsing, so settings that fail to read are logged once per definition and not on
  // every call.
  state.parsedFor = event;
  state.config.reset();
  const auto& settings = event->GetWishingWellConfig();
  if (!settings || !event->HasCompetition()) return nullptr;
  try {
    auto config = std::make_shared<Config>(Config::FromJson(*settings));
    // Settings that parse but hold no data leave the cached value null, so callers need only the
    // one null check.
    if (config->HasData()) state.config = std::move(config);
  } catch (const LiveEventRecordError& error) {
    QVEventManager::LogError(std::string("The wishing well's settings cannot be read: ") + error.what());
  }
  return state.config;
}

std::optional<std::string> QVEventWishingWell::TryGetTournamentId(const QVEventDefinition& event) {
  const auto& competition = event.GetCompetitionConfig();
  if (!competition) return std::nullopt;
  // When the competitions are connected their answer is final, even if it is no id; the rules
  // below are only for when they are not.
  if (S().competition.tryGetTournamentId)
    return S().competition.tryGetTournamentId(event, kCategoryEvent, competition->PrimaryType);
  // Without the competitions: the id by their rules, keyed by the event's id, the den taken as given.
  QVNakamaCompetitionApi::TournamentConfig config{*competition, competition->PrimaryType, kCategoryEvent};
  // An event id given in the competition settings takes precedence over the one from the event
  // manager.
  if (!config.Competition.EventId || config.Competition.EventId->empty())
    config.Competition.EventId = QVEventManager::GetEventID(&event);
  std::string id;
  if (!QVNakamaCompetitionApi::TryGetTournamentId(config, id, /*inDen=*/true)) return std::nullopt;
  return id;
}

QVEventWishingWell::Record QVEventWishingWell::TryGetMyScore(const std::string& tournamentId) {
  const auto& event = QVEventManager::GetCurrentEvent();
  const auto& services = QVEventManager::GetServices();
  const std::optional<std::string> user = services.userId ? services.userId() : std::nullopt;
  if (!event || !user || user->empty() || !event->GetCompetitionConfig()) return nullptr;
  const SaveData_Event* record = CurrentRecord();
  const std::int64_t progress = record ? record->m_eventProgress : 0;
  // Below the threshold the score is built from the saved record; from the threshold on only the
  // cached leaderboard record counts. With a threshold of 100, progress 99 uses the save and 100
  // the leaderboard. If no leaderboard record is cached, the result is null and not the saved
  // score.
  if (progress >= event->GetCompetitionConfig()->UnlockLeaderboardsThreshold) {
    if (!S().competition.cachedRecord) return nullptr;
    return S().competition.cachedRecord(tournamentId);
  }
  if (!record) return nullptr;
  auto mine = std::make_shared<LeaderboardRecord>();
  mine->OwnerId = *user;
  mine->Score = record->m_eventProgress;
  mine->Subscore = record->m_denEventSubscore;
  LeaderboardRecordMetadata metadata;
  metadata.GroupId = record->m_denEventGroupId;
  metadata.HealedLandCount = HealedCells();
  // The record's general-purpose fields carry the well's state: the text is the goal id, the int
  // the coins paid toward the next wish and the long the goal's end in epoch seconds.
  // HandleClientWish writes the same three, so both must agree.
  metadata.WishingWellGoalId = record->m_denEventCustomString;
  metadata.WishingWellItemsPaid = record->m_denEventCustomInt;
  metadata.WishingWellGoalEndTimestamp = record->m_denEventCustomLong;
  mine->SetEventScoreMetadata(metadata);
  return mine;
}

// True only with a goal that is still running and known to the settings. On false the goal is
// null, but currentRecord may still be filled, because it is set before the expiry check.
bool QVEventWishingWell::TryGetActiveGoalConfig(const GoalConfig*& goal,
                                                std::optional<LeaderboardRecordMetadata>& currentRecord) {
  goal = nullptr;
  currentRecord.reset();
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event) return false;
  const std::optional<std::string> tournament = TryGetTournamentId(*event);
  if (!tournament) return false;
  const Record mine = TryGetMyScore(*tournament);
  if (!mine) return false;
  currentRecord = mine->GetEventScoreMetadata();
  if (!currentRecord || IsWishingWellGoalExpired(currentRecord)) return false;
  const auto config = GetConfig();
  if (!config || !currentRecord->WishingWellGoalId) return false;
  goal = config->TryGetGoalConfig(*currentRecord->WishingWellGoalId);
  return goal != nullptr;
}

bool QVEventWishingWell::IsWishingWellGoalExpired(const std::optional<LeaderboardRecordMetadata>& record) {
  return IsWishingWellGoalExpired(record, QVEventDefinition::SyncedNow());
}

bool QVEventWishingWell::IsWishingWellGoalExpired(const std::optional<LeaderboardRecordMetadata>& record,
                                                  UtcDateTime now) {
  // An end of 0 means that no goal was ever set, which counts as expired.
  if (!record || record->WishingWellGoalEndTimestamp == 0) return true;
  // The end second still belongs to the goal: with an end of 1000 it is active at 1000 and expired
  // at 1001.
  return record->WishingWellGoalEndTimestamp < NowSeconds(now);
}

// ---------------------------------------------------------------------------------------------
// Wishes

void QVEventWishingWell::ActivateWishingWell(std::int32_t coinsThrown, const std::optional<std::string>& chooseGoalId,
                                             bool isRetry, ResponseCallback callback, std::int32_t gemsPaid) {
  QVEventManager::EventCurrencyPayload payload;
  payload.scoreType = static_cast<std::int32_t>(isRetry ? QVEventManager::ScoreRequestType::Retry
                                                        : QVEventManager::ScoreRequestType::Score);
  // The total is the event currency before this wish, while scoreValue holds the coins thrown now.
  payload.scoreTotal = QVEventManager::GetCurrentEventCurrency();
  payload.scoreValue = coinsThrown;
  payload.actionId = GameActionTypeID::ActivateWishingWell;
  payload.healedLandCount = HealedCells();
  payload.chooseGoalId = chooseGoalId;
  payload.wishGems = gemsPaid;
  QVEventManager::TryReceiveEventCurrency(payload, [callback](const Request& answer) {
    // The answer may arrive when no event is current any more, so the event is checked again
    // before its data is used.
    if (answer.response == Request::Response::Success && QVEventManager::GetCurrentEvent()) {
      const SaveData_Event* record = CurrentRecord();
      QVAnalyticsHelper::SendEventWishingWell(
          QVEventManager::GetCurrentEventName(), "start", QVEventManager::GetCurrentEventCurrency(),
          QVEventManager::GetCurrentLevelPlayedDuration(record ? record->m_eventLevelId.value_or("") : std::string()));
      // The points counted for the previous goal are cleared first; the wind loot is then chosen
      // from the goal that the wish has just set.
      ResetPointsThisBoon();
      TryInitWindLoot();
    }
    // Called for failures too, and on success only after the points and the wind loot are up to
    // date.
    if (callback) callback(answer);
  });
}

// Settles a wish on the player's record and sets the response on every path. The checks and the
// charge come before any change to the record, so an error leaves coins and goal as they were.
void QVEventWishingWell::HandleClientWish(Request& request) {
  SaveData_Event* record = CurrentRecord();
  const auto config = GetConfig();
  if (!record || !config) {
    request.response = Request::Response::Error;
    return;
  }
  // Gems buy a whole wish; they are charged here, with the goal they buy, so a failed or dropped
  // request never takes them.
  if (request.wishGems > 0) {
    // Checked before charging so that a wallet that has run short gets its own log message and no
    // charge is tried.
    if (Currencies::GetCurrencyAmount(CurrencyID::Premium) < request.wishGems) {
      QVEventManager::LogError("The wish's " + std::to_string(request.wishGems) + " gems are no longer in the wallet");
      request.response = Request::Response::Error;
      return;
    }
    const auto charged =
        Currencies::Charge(CurrencyID::Premium, request.wishGems, EnumEconSpendType::BUY_WISHINGWELL, nullptr);
    if (!charged.charged) {
      QVEventManager::LogError("The wish's " + std::to_string(request.wishGems) + " gems could not be charged");
      request.response = Request::Response::Error;
      return;
    }
  }
  const bool chosen = request.chooseGoalId && !request.chooseGoalId->empty();
  const bool retry = request.scoreType == static_cast<std::int32_t>(QVEventManager::ScoreRequestType::Retry);
  std::int32_t coins = record->m_denEventCustomInt;
  if (request.wishGems > 0) {
    // Gems raise the count to the full price whatever was thrown before: with a price of 10 and 3
    // coins saved, coins becomes 10 and the wish is paid.
    coins = std::max(coins, config->WishCostItemCount);
  } else if (!retry) {
    // Thrown coins add up over several wishes: with a price of 10, 6 saved and 3 thrown give 9 and
    // no new goal, and one more coin then pays. A retry adds nothing and works with the saved
    // count.
    coins += request.scoreValue;
    record->m_denEventCustomInt = coins;
  }
  const bool paid = coins >= config->WishCostItemCount;
  // A goal chosen by id is set even if the coins fall short of the price; the coins already paid
  // then stay on the record.
  if (paid || chosen) {
    // The subscore counts paid wishes; a retry is left out so that the same wish is not counted
    // twice.
    if (paid && !retry) ++record->m_denEventSubscore;
    std::vector<std::string> exclude;
    // The previous goal is excluded so that a random wish brings a different one.
    if (record->m_denEventCustomString) exclude.push_back(*record->m_denEventCustomString);
    const GoalConfig* goal = config->TryChooseNewWishingWellGoal(request.healedLandCount, record->m_eventProgress,
                                                                exclude, request.chooseGoalId);
    // Used when no goal fits the player's land and points, or when the chosen id is unknown. It
    // can repeat the previous goal, and front() needs at least one goal in the settings.
    if (!goal) goal = &config->Goals.front();
    record->m_denEventCustomString = goal->GoalId;
    // The duration is added to epoch seconds, so it is counted in seconds.
    record->m_denEventCustomLong = NowSeconds(QVEventDefinition::SyncedNow()) + goal->Duration;
    // Coins above the price are not carried over: 12 paid at a price of 10 leave 0.
    if (paid) record->m_denEventCustomInt = 0;
  }
  platform::EngineLog::Log("[EventManager] Wish: " + std::to_string(record->m_denEventCustomInt) + " of " +
                           std::to_string(config->WishCostItemCount) + " coins paid, goal " +
                           record->m_denEventCustomString.value_or("none") + " until " +
                           std::to_string(record->m_denEventCustomLong));
  // The coins, the goal and the gems that paid for it go out in one save of the player file.
  if (QVEventManager::GetServices().savePlayerFile) QVEventManager::GetServices().savePlayerFile();
  request.response = Request::Response::Success;
}

// ---------------------------------------------------------------------------------------------
// Level life

void QVEventWishingWell::InitLevelLoaded() {
  TryInitWindLoot();
  State& state = S();
  // May run for several level loads; the flag prevents a second subscription, which would count
  // the same points twice.
  if (!state.subscribed && state.game.subscribePointsScored) {
    state.game.subscribePointsScored(&QVEventWishingWell::EventPointsScored);
    state.subscribed = true;
  }
}

void QVEventWishingWell::TryInitWindLoot() {
  if (!QVEventManager::IsPlayerInEventLevelAndEventIsPlayable()) return;
  const WindLootConfig* wind = nullptr;
  const GoalConfig* goal = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  if (TryGetActiveGoalConfig(goal, record) && goal && !goal->WindLootId.empty())
    if (const auto config = GetConfig()) wind = config->GetWindLoot(goal->WindLootId);
  // Also called with null, when no active goal names a known wind loot. Otherwise the pointer
  // leads into the settings cached in State, not into a copy made for the game.
  if (S().game.startWindLoot) S().game.startWindLoot(wind);
}

void QVEventWishingWell::EventPointsScored(const EventScoreResult& result) {
  const GoalConfig* goal = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  if (!TryGetActiveGoalConfig(goal, record)) return;
  // Only the two goal score types count toward the goal's points; base points for ordinary merges
  // are left out.
  if (result.scoreType != EventScoreType::Merge3Goal && result.scoreType != EventScoreType::Merge5Goal) return;
  if (SaveData_Event* saved = CurrentRecord()) saved->m_pointsThisBoon += result.score;
}

void QVEventWishingWell::ResetPointsThisBoon() {
  if (SaveData_Event* saved = CurrentRecord()) saved->m_pointsThisBoon = 0;
}

void QVEventWishingWell::SceneExitCleanup() {
  State& state = S();
  if (state.subscribed && state.game.unsubscribePointsScored) state.game.unsubscribePointsScored();
  // Cleared so that the next InitLevelLoaded subscribes again.
  state.subscribed = false;
}

// Hands the manager both connections: the table answers the points rules, and the handler settles
// wishes on the client.
void QVEventWishingWell::Install() {
  QVEventManager::SetWishingWell(std::make_shared<PointsTable>());
  QVEventManager::SetClientWishHandler(&QVEventWishingWell::HandleClientWish);
}

}  // namespace ashvale
