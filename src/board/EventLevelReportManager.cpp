/*
 * Collects facts about a level map and hands them to the registered listeners as text pairs.
 * ReportLevelData counts the empty cells and passes the total to Report, which calls the listeners
 * in registration order.
 */
#include "board/EventLevelReportManager.h"

#include "board/MapData.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

std::vector<EventLevelReportManager::Listener>& EventLevelReportManager::ReportRegisteredEvent() {
  static std::vector<Listener> listeners;
  return listeners;
}

void EventLevelReportManager::Report(const std::string& levelId, const std::string& key, const std::string& value) {
  const std::pair<std::string, std::string> entry{key, value};
  // Works on a copy, so a listener may register another during the call without upsetting the
  // loop; the new one hears the next report.
  const auto listeners = ReportRegisteredEvent();
  for (const auto& listener : listeners)
    if (listener) listener(levelId, entry);
}

void EventLevelReportManager::ReportLevelData(const std::string& levelId, const MapData& map) {
  int count = 0;
  for (std::int32_t x = 0; x < map.m_widthInCells; ++x) {
    for (std::int32_t y = 0; y < map.m_heightInCells; ++y) {
      if (!map.Ground.At(x, y) || !map.Death.At(x, y) || map.Entities.At(x, y)) continue;
      platform::EngineLog::Log(TextFormat::Format("Found Empty cell at {0}x{1}", {std::to_string(x), std::to_string(y)}));
      ++count;
    }
  }
  Report(levelId, "Empty Cell Count", std::to_string(count));
}

}  // namespace ashvale
