#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The seasonal decorations' board objects: the snow globe, whose flakes drift inside it and are
// stirred up when it is shaken or dragged, wearing a festive hat that is never shown.
class SeasonalDecorationTemplates {
 public:
  static constexpr const char* k_snowGlobePrefab = "Decoration_SnowGlobe";
  static constexpr const char* k_globeName = "Globe";
  static constexpr const char* k_hatName = "Hat";
  static constexpr int k_flakeCount = 6;
  // Half the distance between the globe's inner edges, in its local units.
  static constexpr float k_globeRadius = 0.35f;

  static void RegisterFor(platform::Engine& engine);
};

}  // namespace ashvale
