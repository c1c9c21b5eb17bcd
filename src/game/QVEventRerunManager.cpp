/*
 * Keeps a map from rerun level id to base level id and turns it back into level and goal
 * definitions after a restart. Access goes through Map(), which fills the current manager from the
 * preference the first time it is asked. AddRerunEventData changes the map and saves it as JSON at
 * once, while LoadRerunEventData walks it to register the levels. Both refuse ids that would
 * replace an ordinary level.
 */
#include "game/QVEventRerunManager.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "game/GoalManager.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

constexpr const char* kHomeLevelId = "Level_Home";

// Null while no persistency service is registered; saving and loading then do nothing and the
// pairs live only in memory.
IPersistencyService* Store() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPersistencyService>() ? &locator.GetService<IPersistencyService>() : nullptr;
}

}  // namespace

Logger& QVEventRerunManager::logger() {
  static Logger& log = Logger::Factory::Create<QVEventRerunManager>();
  return log;
}

std::map<std::string, std::string>& QVEventRerunManager::Map() {
  QVEventRerunManager& current = ContextSlot<QVEventRerunManager>::Current();
  if (!current.m_loaded) {
    // Set before loading because LoadSavedRerunEventData calls Map() itself; with the flag still
    // false the two would recurse without end. A load that fails is therefore not retried by later
    // calls.
    current.m_loaded = true;
    LoadSavedRerunEventData();
  }
  return current.m_rerunLevelIdByBaseLevelIdDict;
}

const std::map<std::string, std::string>& QVEventRerunManager::Pairs() { return Map(); }

bool QVEventRerunManager::WouldReplaceAGameLevel(const std::string& levelId) {
  // The home level is refused by its id alone, whether or not a definition exists for it.
  if (levelId == kHomeLevelId) return true;
  const LevelData* existing = LevelData::IsValidLevelId(levelId) ? LevelDataManager::Item(levelId) : nullptr;
  // An unknown id or an existing event level passes, so a rerun that is already registered can be
  // added again.
  return existing != nullptr && !existing->IsEventLevel();
}

void QVEventRerunManager::AddRerunEventData(const std::string& baseLevelId, const std::string& levelId) {
  if (WouldReplaceAGameLevel(levelId)) {
    ErrorReporting::RecordException("QVEventRerunManager", "A rerun level id names a level of the game",
                                     ErrorKeys{{"LevelId", levelId}, {"BaseLevelId", baseLevelId}});
    return;
  }
  Map()[levelId] = baseLevelId;
  logger().Debug("Add level " + levelId + " with " + baseLevelId + " base level ID");
  SaveRerunEventData();
}

void QVEventRerunManager::SaveRerunEventData() {
  IPersistencyService* store = Store();
  if (!store) return;
  store->SetString(RERUN_LEVEL_DATA_SAVE_KEY, nlohmann::json(Map()).dump(), PreferenceFlush::Now);
}

void QVEventRerunManager::LoadSavedRerunEventData() {
  IPersistencyService* store = Store();
  if (!store || !store->HasKey(RERUN_LEVEL_DATA_SAVE_KEY)) return;
  const std::string text = store->GetString(RERUN_LEVEL_DATA_SAVE_KEY, "");
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check handles.
  const nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
  if (saved.is_discarded() || !(saved.is_object() || saved.is_null())) {
    // An unreadable preference counts as empty.
    ErrorReporting::RecordException("QVEventRerunManager", "The saved rerun event data is not a JSON object",
                                     ErrorKeys{{"Key", RERUN_LEVEL_DATA_SAVE_KEY}});
    return;
  }
  if (saved.is_null()) {
    logger().Debug("No saved rerun event data found");
    return;
  }
  logger().Debug("Load {0} rerun event data", static_cast<int>(saved.size()));
  std::map<std::string, std::string>& map = Map();
  // Merges into the map without clearing it and skips members that are not strings:
  // {"E2":"E1","E3":5} adds only E2 with base E1.
  for (const auto& [levelId, baseLevelId] : saved.items())
    if (baseLevelId.is_string()) map[levelId] = baseLevelId.get<std::string>();
}

void QVEventRerunManager::LoadRerunEventData() {
  std::map<std::string, std::string>& map = Map();
  bool dropped = false;
  for (auto it = map.begin(); it != map.end();) {
    const auto& [levelId, baseLevelId] = *it;
    // A kept id naming the camp or an ordinary level would replace that level's definition.
    if (WouldReplaceAGameLevel(levelId)) {
      // Reported before the erase, since levelId and baseLevelId are references into the entry
      // being removed.
      ErrorReporting::RecordException("QVEventRerunManager", "A saved rerun level id names a level of the game",
                                       ErrorKeys{{"LevelId", levelId}, {"BaseLevelId", baseLevelId}});
      it = map.erase(it);
      dropped = true;
      continue;
    }
    logger().Debug("Loading level " + levelId + " with " + baseLevelId + " base level ID from save");
    // Goals are added only if the level definition was accepted; the pair stays in the map either
    // way.
    if (LevelDataManager::AddRerunEventLevelDefinition(baseLevelId, levelId))
      GoalManager::AddEventGoalDefinition(baseLevelId, levelId);
    ++it;
  }
  // One save after the loop is enough to keep dropped ids from returning at the next start.
  if (dropped) SaveRerunEventData();
}

}  // namespace ashvale
