/*
 * Snaps an object to the board's skewed grid: SnapToGameGrid maps the world position to grid
 * coordinates, snaps each axis by its footprint and maps the result back.
 */
#include "core/StagingTool_CenterOnGridScript.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

float StagingTool_CenterOnGridScript::X() const {
  return transform().position().x;
}
float StagingTool_CenterOnGridScript::Y() const {
  return transform().position().y;
}
float StagingTool_CenterOnGridScript::Z() const {
  return transform().position().z;
}

void StagingTool_CenterOnGridScript::Start() {
  // The headless engine has no edit mode: a running frame loop is always play mode.
  constexpr bool kPlaying = true;
  const bool editorOutsidePlayMode = engine().application().isEditor && !kPlaying;
  // kPlaying is fixed at true, so the component is destroyed on start even when isEditor is true.
  if (!editorOutsidePlayMode) engine().Destroy(this);
}

platform::Vector2 StagingTool_CenterOnGridScript::MapWorldToGrid(float x, float y) {
  // Inverse of the matrix in MapGridToWorld; the two must change together, and the determinant
  // (about 0.86) must stay nonzero.
  return {(D * x - B * y) / AD_minus_BC, (A * y - C * x) / AD_minus_BC};
}

platform::Vector2 StagingTool_CenterOnGridScript::MapGridToWorld(float gx, float gy) {
  return {A * gx + B * gy, C * gx + D * gy};
}

// A positive odd n gives the centre of the cell holding g: 2.3 becomes 2.5, -0.2 becomes -0.5. Any
// other n, zero and negatives included, rounds to the nearest whole number with halves going
// toward zero: 2.6 becomes 3, 2.5 becomes 2.
float StagingTool_CenterOnGridScript::SnapAxis(float g, std::int32_t n) {
  const float whole = std::trunc(g);  // toward zero
  const float fraction = g - whole;
  if (n > 0 && n % 2 == 1) return fraction >= 0.0f ? whole + 0.5f : whole - 0.5f;
  if (fraction < -0.5f) return whole - 1.0f;
  if (fraction > 0.5f) return whole + 1.0f;
  return whole;
}

void StagingTool_CenterOnGridScript::SnapToGameGrid() {
  const platform::Vector3 position = transform().position();
  const platform::Vector2 grid = MapWorldToGrid(position.x, position.y);
  const platform::Vector2 world = MapGridToWorld(SnapAxis(grid.x, m_tilesWide), SnapAxis(grid.y, m_tilesDeep));
  transform().SetPosition({world.x, world.y, position.z});
}

std::unique_ptr<platform::Component> StagingTool_CenterOnGridScript::CloneComponent() const {
  auto copy = std::make_unique<StagingTool_CenterOnGridScript>();
  copy->m_tilesWide = m_tilesWide;
  copy->m_tilesDeep = m_tilesDeep;
  return copy;
}

}  // namespace ashvale
