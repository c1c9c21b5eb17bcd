#pragma once

#include "features/treasure_tower/ui/TreasureTowerUIServices.h"

namespace platform {
class Engine;
class GameObject;
}

namespace ashvale {

class TreasureTowerSceneManager;

// Registers every template of the tower's screens, made with the game's services: the scene's HUD
// with its jars, the reward tiles and lists, the six dialogs, the beacon, the HUD button, the report
// panel and the themes' entry art.
class TreasureTowerScreens {
 public:
  // The art of the themes' entry dialogs the shipped sheet names.
  static constexpr const char* kThemeArt[] = {"ModalDialog_TreasureTowerEntry", "ModalDialog_TreasureTowerEntry_Frost"};
  // The floors, transition floors, top floors, backgrounds and effects the shipped sheets and the
  // scene name, with the clips of their zooms.
  static constexpr const char* kFloorArt[] = {
      "TT_Floor_Classic",       "TT_TransitionFloor_Classic", "TT_IntroTopFloor_Classic", "TT_TopFloor_Classic",
      "TT_Floor_Frost",         "TT_TransitionFloor_Frost",   "TT_IntroTopFloor_Frost",   "BaseTreasureTowerJackpotFloor",
      "BaseTreasureTowerSuperJackpotFloor"};
  static constexpr const char* kBackgroundAndEffectArt[] = {
      "TT_Background_Classic",     "TT_Background_Frost",          "VFX_TT_Transition_Classic",
      "VFX_TT_IntroTopFloor_Classic", "VFX_TT_Transition_Frost",   "VFX_TT_IntroTopFloor_Frost",
      "TreasureTowerFloorToFloorTransitionVFX", "TreasureTowerIntroFloorTransitionVFX"};
  // The lengths of the floors' zoom clips and of the scene's zoom clips.
  static constexpr float kFloorScaleClipLength = 0.5f;
  static constexpr float kJackpotTransitionClipLength = 1.0f;
  static constexpr float kTopFloorIntroTransitionClipLength = 1.0f;
  static void RegisterTemplates(platform::Engine& engine, const TreasureTowerUI& ui);
  // The scene's frame of floors: the anchors, the effect's and background's places and the zoom
  // clips, under the scene's object.
  static void BuildSceneLayout(platform::GameObject& sceneObject, TreasureTowerSceneManager& scene);
};

}  // namespace ashvale
