#pragma once

#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The dragon missions' world map scene "Scene_DragonMissions_WorldMap": its camera and bounds, the
// canvas of the island strip with the map's manager, the map's HUD, and the island templates
// ("DragonMissions/DragonMissionsWorldMap/" + a world's island name, and the default island).
class DragonMissionsWorldMapScene {
 public:
  static constexpr const char* kSceneName = "Scene_DragonMissions_WorldMap";
  static constexpr const char* kCanvasName = "DragonMissionsCanvas";
  static constexpr const char* kHudName = "DragonMissionsWorldMapHUD";
  // The content's own island of its first world (the default island looks plainer).
  static constexpr const char* kWorld01IslandPrefab = "DragonMissions/DragonMissionsWorldMap/DragonMissions_World_01";

  // Every screen of the scene is made with the feature's services.
  static void Install(platform::Engine& engine, const DragonMissionsUI& ui);
  static void RegisterTemplates(platform::Engine& engine, const DragonMissionsUI& ui);
  static void Build(platform::Engine& engine, const DragonMissionsUI& ui);
};

}  // namespace ashvale
