#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameRoot.h"
#include "platform/engine/Math.h"

namespace platform {
class Engine;
class Resources;
}  // namespace platform

namespace ashvale {

class GameContext;

// The world-map scene's content, read from the built-in resource "WorldMap/Scene_WorldMap" (the file
// content/WorldMap/Scene_WorldMap.json):
//   {"bounds": {"center": [21, 21], "size": [46, 8]},
//    "camera": {"position": [2.56, 21.41, -10], "orthographicSize": 3},
//    "pawn": [2, 21.6],
//    "homeLevel": "Level_Home", "firstLevel": "Level_Start_1",
//    "locations": [{"level": "Level_Home", "challenge": "", "position": [2, 21], "radius": 1}],
//    "cinematicTargets": [{"name": "MapOverview", "position": [21, 21]}],
//    "scenery": [{"name": "Scenery_Clouds", "type": "Background", "factor": 0.5, "wrapX": true, "z": 8,
//                 "pieces": [{"sprite": "MapCloud", "position": [4, 24]}]}]}
// Locations are in scene order; "challenge" and "radius" (default 1) may be left out, and so may
// the named points that cinematics can show ("cinematicTargets") and the scenery layers that move
// by a share ("factor") of the camera's offset from where it starts, against it for "Foreground"
// layers, their pieces wrapping around the view with "wrapX" and held still vertically with "lockY"
// ("type" Background, "wrapX" and "lockY" false unless given, "z" 0).
struct WorldMapSceneData {
  static constexpr std::string_view kResourceKey = "WorldMap/Scene_WorldMap";

  struct Location {
    std::string level;
    std::string challenge;
    platform::Vector2 position;
    float radius = 1.0f;
  };

  platform::Vector2 boundsCenter;
  platform::Vector2 boundsSize;
  platform::Vector3 cameraPosition{0.0f, 0.0f, -10.0f};
  float cameraSize = 3.0f;
  platform::Vector2 pawn;
  std::string homeLevel;
  std::string firstLevel;
  std::vector<Location> locations;
  struct CinematicTarget {
    std::string name;
    platform::Vector2 position;
  };
  std::vector<CinematicTarget> cinematicTargets;
  struct SceneryPiece {
    std::string sprite;
    platform::Vector2 position;
  };
  struct SceneryLayer {
    std::string name;
    bool foreground = false;
    float factor = 0.0f;
    bool wrapX = false;
    bool lockY = false;
    float z = 0.0f;
    std::vector<SceneryPiece> pieces;
  };
  std::vector<SceneryLayer> scenery;

  struct Result {
    enum class Code { Ok, Missing, Malformed };
    Code code = Code::Ok;
    std::string message;
    bool Ok() const { return code == Code::Ok; }
  };
  // Fills the data from the text; on failure the data is left empty and the result says why. A
  // location whose level id is no valid level id fails the whole text.
  [[nodiscard]] Result Parse(std::string_view text);
  [[nodiscard]] Result Load(const platform::Resources& resources);
};

// Builds the world-map scene (camera, bounds, pawn, markers, HUD, level information panel, the
// locations and the manager) and connects the world map to the game root's hooks.
class WorldMapScene {
 public:
  static constexpr const char* kStarPairTemplate = "MapLevel_StarPair";
  static constexpr float kStarWidth = 0.4f;
  // Where the camera starts; the scenery layers sit at their places while the camera is there.
  static constexpr const char* kParallaxOriginName = "ParallaxOrigin";

  // Gives the root's context its world-map hooks (run by the root as it is built).
  static void Install(GameContext& context);
  // Installs the templates the map makes, and registers the
  // record's binary form for the migration of older saves.
  static void Install(platform::Engine& engine);
  // Builds the scene into the running engine; a missing or malformed content file is reported and
  // leaves the scene with its camera, HUD and manager but no locations.
  static void Build(platform::Engine& engine, const GameRootLink& root);
  // The game root's world map has finished loading: the saved record is restored, then the map
  // finishes its start.
  static void OnFinishedLoading();
};

}  // namespace ashvale
