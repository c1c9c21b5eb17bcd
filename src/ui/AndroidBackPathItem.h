#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

enum class AndroidBackPathItemTypeID : int { LoadWorldMap = 0, LoadLevel = 1 };

// What the back path asks of the game and the world map. The world map installs them; without
// them no level is loaded, the game is not on the world map, and quitting, entering a level
// (refused) and loading the world map do nothing.
struct AndroidBackPathHooks {
  // The id of the loaded level, empty without one.
  std::function<std::string()> loadedLevelId;
  // A level is loaded and its state is not Playing.
  std::function<bool()> levelLoadedAndNotPlaying;
  std::function<bool()> inWorld;
  std::function<void()> quit;
  // Enters the level through the world map's entry routine, charging its energy cost and pushing
  // no world-map entry; false when the entry is refused.
  std::function<bool(const std::string& levelId)> tryEnterLevel;
  std::function<void()> loadWorldMap;
  std::function<bool(const std::string& levelId)> isHomeArea;
  // The level's banner text.
  std::function<std::string(const std::string& levelId)> levelBanner;
};

// One step of the player's path between the world map and the levels: where "back" leads.
class AndroidBackPathItem {
 public:
  AndroidBackPathItem(AndroidBackPathItemTypeID type, std::string levelId)
      : Type(type), TargetLevelID(std::move(levelId)) {}

  AndroidBackPathItemTypeID Type;
  std::string TargetLevelID;  // empty for world-map entries

  // The path, bottom first: pushed when the player leaves a place in a way that can be undone,
  // trimmed when a level ends, emptied when the app comes back from the background. Pushes never
  // add the same target twice in a row. Main thread only.
  static std::vector<AndroidBackPathItem>& BackButtonStack();

  static void ResetAndInitStack();
  static void AddWorldMap();
  static void AddLevel(const std::string& levelId);
  static bool IsLastItemWorldMap();
  static bool IsLastItemLevelId(const std::string& levelId);
  // A level that ended: a world-map entry on top goes, then every entry of that level.
  static void LevelJustWonOrLost(const std::string& levelId);
  // Drops the top entries that point to where the player already is.
  static void CleanLastItemsIfDupesOfCurrentLocation();
  // The walk back along the path; nothing calls it in this game (the back key is the game flow's).
  static void AndroidBackButtonPressed();
  // "BACK BUTTON STACK:\n" and the stack, to the game log while the debug switch is on.
  static void TryPrintDebugBackButtonStack();
  static std::string GetAsString();

  static void InstallHooks(AndroidBackPathHooks hooks);
  static const AndroidBackPathHooks& Hooks();
};

// One game's back path: the stack and the hooks the world map installed. The static calls of
// AndroidBackPathItem reach the one in use (ContextSlot), else the process one; a fresh one is
// empty and has no hooks.
struct AndroidBackPath {
  AndroidBackPath() = default;
  explicit AndroidBackPath(AndroidBackPathHooks given) : hooks(std::move(given)) {}
  AndroidBackPath(const AndroidBackPath&) = delete;
  AndroidBackPath& operator=(const AndroidBackPath&) = delete;

  std::vector<AndroidBackPathItem> stack;
  AndroidBackPathHooks hooks;
};

}  // namespace ashvale
