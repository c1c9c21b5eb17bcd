/*
 * Answers the level-or-world questions by passing them on to the level table, the level save
 * files, the live-event hooks, the deep-link hooks and the dragon house. The only state held is
 * the link to the root, which is looked up afresh in each call that needs it, so no answer is
 * cached. Where the root, a deep-link hook or a table entry is missing, the lookups give a neutral
 * answer: no deep link, no event, or the id unchanged.
 */
#include "game/LevelOrWorldSources.h"

#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelUtils.h"
#include "game/LiveEventHooks.h"
#include "game/creatures/DragonHouseManager.h"

namespace ashvale {

namespace {

// Null when the link has no root. The pointer leads into the root's own features, so callers use
// it at once and do not store it.
const DeepLinkHooks* DeepLinks(const GameRootLink& link) {
  GameRoot* root = link.Get();
  return root ? &root->Context().Features().deepLink : nullptr;
}

}  // namespace

bool DefaultLevelOrWorldSources::IsDeeplinkReceived() {
  const DeepLinkHooks* hooks = DeepLinks(m_root);
  return hooks && hooks->isReceived && hooks->isReceived();
}

std::string DefaultLevelOrWorldSources::LoadDeeplink(const std::string& currentLevelId) {
  const DeepLinkHooks* hooks = DeepLinks(m_root);
  // The condition covers both the root and the hook, so if either is missing the caller gets its
  // own id back.
  return hooks && hooks->load ? hooks->load(currentLevelId) : currentLevelId;
}

std::optional<ILevelOrWorldSources::LevelFacts> DefaultLevelOrWorldSources::FindLevel(const std::string& levelId) {
  if (!LevelData::IsValidLevelId(levelId)) return std::nullopt;
  const LevelData* data = LevelDataManager::Item(levelId);
  if (!data) return std::nullopt;
  LevelFacts facts;
  facts.LevelID = data->LevelID;
  facts.IsEventLevel = data->IsEventLevel();
  facts.IsDragonHouseLevel = data->IsDragonHouseLevel();
  facts.IsAHomeArea = data->IsAHomeArea;
  facts.MapVersion = data->MapVersion;
  return facts;
}

bool DefaultLevelOrWorldSources::IsSaveFileMapVersionCurrent(const std::string& levelId) {
  return Level::IsSaveFileMapVersionCurrent(levelId);
}

void DefaultLevelOrWorldSources::DeleteSaveFileAndBackup(const LevelFacts& level) {
  Level::DeleteSaveFileAndBackup(LevelDataManager::Item(level.LevelID));
}

ILevelOrWorldSources::EventFetchStatus DefaultLevelOrWorldSources::LiveEventFetchStatus() {
  const GameRoot* root = m_root.Get();
  if (!root) return EventFetchStatus::NotInitialized;
  const int status = root->LiveEvents().fetchStatus();
  // The hook reports a plain int. Values outside 0 to 9, such as -1 or 10, become NotInitialized,
  // so the cast below yields only named statuses.
  if (status < 0 || status > static_cast<int>(EventFetchStatus::NakamaError)) return EventFetchStatus::NotInitialized;
  return static_cast<EventFetchStatus>(status);
}

std::optional<ILevelOrWorldSources::CurrentEvent> DefaultLevelOrWorldSources::CurrentLiveEvent() {
  const GameRoot* root = m_root.Get();
  if (!root) return std::nullopt;
  const std::optional<LiveEventInfo> event = root->LiveEvents().currentEvent();
  if (!event) return std::nullopt;
  // The two state enums are matched by number, so their numbering must stay the same.
  return CurrentEvent{event->LevelId, static_cast<EventState>(static_cast<int>(event->State))};
}

void DefaultLevelOrWorldSources::SendEndLevelEventForLiveEventOver(const LevelFacts& level) {
  LevelUtils::SendEndLevelEventForLiveEventOver(LevelDataManager::Item(level.LevelID));
}

bool DefaultLevelOrWorldSources::HasDragonHouseConfig() { return DragonHouseManager::Config() != nullptr; }

void DefaultLevelOrWorldSources::ReportDragonHouseDataProblem() { DragonHouseManager::ReportDataProblem(); }

}  // namespace ashvale
