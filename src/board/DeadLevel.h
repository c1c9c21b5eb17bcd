#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace platform {
class Material;
class Renderer;
}  // namespace platform

namespace ashvale {

// One level of dead land: the healing it needs, its tint and what its revival pays. The table of
// levels is process-wide and filled once while the land tiles load. The tint materials (copies of
// the HSV sprite material at a hue and the level's saturation and brightness) are made on first use
// and shared by every level of the same tint.
class DeadLevel {
 public:
  // The highest level registered so far (0 at start).
  static inline std::int32_t s_MaxDeadLevel = 0;

  DeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation, float deadBrightness, std::int32_t revivalScore);

  std::int32_t Level() const { return m_level; }
  std::int32_t HP() const { return m_hp; }
  float DeadSaturation() const { return m_deadSaturation; }
  float DeadBrightness() const { return m_deadBrightness; }
  std::int32_t RevivalScore() const { return m_revivalScore; }
  // This level's tint material at hue 0.
  const std::shared_ptr<platform::Material>& SharedDefaultMaterial() const { return m_sharedDefaultMaterial; }
  // This level made that material (a level whose tint an earlier level has made none).
  bool UsesMaterial(const platform::Material* material) const;

  // The tint material of the level for the hue, made on first use; none for an unknown level.
  static std::shared_ptr<platform::Material> GetSharedMaterialForHSV(std::int32_t level, float hue);
  // The tint material at the level for a sprite in its normal look: the hue of the renderer's
  // material when that material is an HSV one (it has "_Value"), else hue 0.
  static std::shared_ptr<platform::Material> GetSharedMaterialForSpriteAtDeadLevel(const platform::Renderer& renderer,
                                                                                   std::int32_t level);
  // Every tint material made so far (hue, then saturation, then brightness).
  static std::size_t SharedDeadMaterialCount();

  // The table. AddDeadLevel registers a level in both lists; a level registered twice is refused
  // with an error line and changes nothing.
  static const DeadLevel* AddDeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation, float deadBrightness,
                                       std::int32_t revivalScore);
  // The level of that number, or none.
  static const DeadLevel* GetDeadLevel(std::int32_t level);
  // The levels in the order they were registered (the sheet's order, lowest first).
  static const std::vector<const DeadLevel*>& LowToHighDeadLevels();
  // Empties the table and the tint materials and puts s_MaxDeadLevel back to 0 (tests, reloads).
  static void ClearDeadLevels();

 private:
  std::int32_t m_level;
  std::int32_t m_hp;
  float m_deadSaturation;
  float m_deadBrightness;
  std::int32_t m_revivalScore;
  std::shared_ptr<platform::Material> m_sharedDefaultMaterial;
  mutable std::set<const platform::Material*> m_thisDeadLevelSharedMaterials;

  std::shared_ptr<platform::Material> MaterialForHue(float hue) const;
};

}  // namespace ashvale
