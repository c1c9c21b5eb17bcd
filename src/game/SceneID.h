#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// The scenes of the game; a scene's name is the member's name. SCENE_SWITCH is the transient value
// while a scene change is under way.
enum class SceneID : int {
  APP_LOADER = 0,
  GAME_LOADER = 1,
  SCENE_SWITCH = 2,
  Scene_Level = 3,
  Scene_WorldMap = 4,
  Scene_Camp = 5,
  Scene_DragonMissions_WorldMap = 6,
  Scene_TreasureTower = 7,
  Scene__Error = 8,
  Scene__Terminate = 9,
};

// The scene's name ("Scene_WorldMap"); the number as text for a value outside the enum.
std::string ToString(SceneID scene);
// The scene of an engine scene name: a member's name, or the start-up scenes "Scene__AppLoader" and
// "Scene__GameLoader"; none for another name.
std::optional<SceneID> SceneFromName(std::string_view name);

}  // namespace ashvale
