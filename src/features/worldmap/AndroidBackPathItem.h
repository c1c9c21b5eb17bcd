#pragma once

#include <cstddef>
#include <string>
#include <algorithm>
#include <vector>

namespace ashvale {

// The back button's path: the places the back button returns through, last first. The world map
// puts itself on the path before a level is entered from it.
class AndroidBackPathItem {
 public:
  enum class Kind { WorldMap, Level };
  struct Item {
    Kind kind = Kind::WorldMap;
    std::string levelId;  // for a level
  };

  // Pushes a load-world-map item unless the last item already is one.
  static void AddWorldMap() {
    if (!s_path.empty() && s_path.back().kind == Kind::WorldMap) return;
    s_path.push_back({Kind::WorldMap, {}});
  }
  // Pushes a load-level item for the level.
  static void AddLevel(const std::string& levelId) { s_path.push_back({Kind::Level, levelId}); }
  // A level that ended (won or lost): a load-world-map item on top goes, then every item of that
  // level.
  static void LevelJustWonOrLost(const std::string& levelId) {
    if (s_path.empty()) return;
    if (s_path.back().kind == Kind::WorldMap) s_path.pop_back();
    std::erase_if(s_path, [&levelId](const Item& item) { return item.kind == Kind::Level && item.levelId == levelId; });
  }
  static const std::vector<Item>& Path() { return s_path; }
  static void Clear() { s_path.clear(); }

 private:
  static inline std::vector<Item> s_path;
};

}  // namespace ashvale
