#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace ashvale {

// What the dragon missions' world map and its HUD ask of the game besides the manager (from the
// entry services) and the screens' own services. Held by the set the missions' screens are made with.
struct DragonMissionsMapServices {
  // Whether a template of that name exists, and a new object of it under the parent (none when it
  // cannot be made). Defaults: the named templates of the asset lookup.
  std::function<bool(const std::string& name)> templateExists;
  std::function<platform::GameObject*(const std::string& name, platform::Transform* parent)> instantiate;
  // Whether the template is a dragon the player has not discovered yet (default: its definition).
  std::function<bool(const std::string& name)> isUndiscoveredDragon;
  // Loads the templates in the background, in one request (default: the asset lookup's).
  std::function<void(const std::vector<std::string>& names)> preloadTemplates;
  // "dm_beacon_funnel" of the type (default: the analytics helper).
  std::function<void(const std::string& type)> sendBeaconFunnel;
  // "dm_world_funnel" (default: the analytics helper).
  std::function<void(const std::string& step, const std::string& worldId, int required, int progress)> sendWorldFunnel;
  // The start and end of the map's visit as a level, "dragon_missions_hub" (defaults: the analytics
  // helper with the wallet's amounts and the level statistics).
  std::function<void()> sendStartLevel;
  std::function<void(float secondsOnMap, int activeMissions, int idleSeconds)> sendEndLevel;
  std::function<void()> loadHome;     // default Game::Request_LoadHome
  std::function<void()> showInfo;     // default: the missions' information dialog, stacked
  std::function<void()> openGemShop;  // default: the gem shop of the place
  // Hides or shows the dens overlay (default: there is none in this build; nothing).
  std::function<void(bool shown)> setDensOverlayShown;

  // Each member the one given or, left empty, the game's default.
  static DragonMissionsMapServices WithDefaults(DragonMissionsMapServices given);
};

}  // namespace ashvale
