#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

// Editor staging aid: snaps a placed object to the centre of its footprint on the board's grid.
// Outside the editor's edit mode it removes itself when it starts.
class StagingTool_CenterOnGridScript : public platform::Component {
 public:
  // The board's grid-to-world matrix [A B; C D].
  static constexpr float A = 1.202107f;
  static constexpr float B = -0.49975f;
  static constexpr float C = 0.261094f;
  static constexpr float D = 0.60745f;
  static constexpr float AD_minus_BC = A * D - B * C;

  StagingTool_CenterOnGridScript() : Component(platform::Ticks::None) {}

  // The footprint in tiles along the grid's two axes; set in the scene.
  std::int32_t m_tilesWide = 1;
  std::int32_t m_tilesDeep = 1;

  float X() const;
  float Y() const;
  float Z() const;

  // Moves the object (keeping its z) to the cell centre for an odd footprint, or to the nearest
  // cell corner for an even one, axis by axis.
  void SnapToGameGrid();

  static platform::Vector2 MapWorldToGrid(float x, float y);
  static platform::Vector2 MapGridToWorld(float gx, float gy);
  // One axis of the snap: g on the grid with n tiles along that axis.
  static float SnapAxis(float g, std::int32_t n);

  std::unique_ptr<platform::Component> CloneComponent() const override;

 protected:
  void Start() override;
};

}  // namespace ashvale
