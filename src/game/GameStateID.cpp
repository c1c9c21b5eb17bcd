/*
 * Converts game states and scenes to their enumerator names, and a scene name back to its value.
 * Each macro list yields one case per listed enumerator, so the text is spelled exactly as in the
 * code. SceneFromName searches the same name table that ToString uses for scenes.
 */
#include "game/GameStateID.h"

#include "game/SceneID.h"

namespace ashvale {

std::string ToString(GameStateID state) {
  switch (state) {
#define ASHVALE_STATE(name) \
  case GameStateID::name:   \
    return #name;
    ASHVALE_STATE(GameLoad)
    ASHVALE_STATE(LoadingLevel)
    ASHVALE_STATE(LoadingWorldMap)
    ASHVALE_STATE(LoadingFriendCamp)
    ASHVALE_STATE(LoadingDragonMissionsWorldMap)
    ASHVALE_STATE(WorldMap)
    ASHVALE_STATE(InLevel)
    ASHVALE_STATE(InFriendCamp)
    ASHVALE_STATE(InDragonMissionsWorldMap)
    ASHVALE_STATE(LoadingTreasureTowerScene)
    ASHVALE_STATE(InTreasureTowerScene)
    ASHVALE_STATE(Error)
    ASHVALE_STATE(Terminated)
#undef ASHVALE_STATE
  }
  // Reached when no case matched: InLevel returns "InLevel" above, while a value of 13 arrives
  // here and returns "13".
  return std::to_string(static_cast<int>(state));
}

namespace {

// The member's name; empty for a value outside the enum.
std::string_view SceneName(SceneID scene) {
  // The names are string literals, so the returned view stays valid after the call.
  switch (scene) {
#define ASHVALE_SCENE(name) \
  case SceneID::name:       \
    return #name;
    ASHVALE_SCENE(APP_LOADER)
    ASHVALE_SCENE(GAME_LOADER)
    ASHVALE_SCENE(SCENE_SWITCH)
    ASHVALE_SCENE(Scene_Level)
    ASHVALE_SCENE(Scene_WorldMap)
    ASHVALE_SCENE(Scene_Camp)
    ASHVALE_SCENE(Scene_DragonMissions_WorldMap)
    ASHVALE_SCENE(Scene_TreasureTower)
    ASHVALE_SCENE(Scene__Error)
    ASHVALE_SCENE(Scene__Terminate)
#undef ASHVALE_SCENE
  }
  return {};
}

}  // namespace

std::string ToString(SceneID scene) {
  const std::string_view name = SceneName(scene);
  return name.empty() ? std::to_string(static_cast<int>(scene)) : std::string(name);
}

std::optional<SceneID> SceneFromName(std::string_view name) {
  // These two spellings differ from their enumerators, so the loop below would miss them;
  // "APP_LOADER" itself is still found there.
  if (name == "Scene__AppLoader") return SceneID::APP_LOADER;
  if (name == "Scene__GameLoader") return SceneID::GAME_LOADER;
  // Scene__Terminate is the upper bound, so a scene numbered above it would not be found by name.
  for (int value = 0; value <= static_cast<int>(SceneID::Scene__Terminate); ++value) {
    const auto scene = static_cast<SceneID>(value);
    if (SceneName(scene) == name) return scene;
  }
  return std::nullopt;
}

}  // namespace ashvale
