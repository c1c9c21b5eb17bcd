#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {

class MapData;

// Facts about a level map for whoever listens (level-design tools): each report is a level id and a
// key-value pair of texts. Nothing in the game listens or reports by itself.
class EventLevelReportManager {
 public:
  using Listener = std::function<void(const std::string& levelId, const std::pair<std::string, std::string>& entry)>;

  static std::vector<Listener>& ReportRegisteredEvent();
  // Tells every listener.
  static void Report(const std::string& levelId, const std::string& key, const std::string& value);
  // The map's empty cells (a Ground and a Death tile, no Entities tile), each logged, then their
  // count reported as "Empty Cell Count".
  static void ReportLevelData(const std::string& levelId, const MapData& map);
};

}  // namespace ashvale
