#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ashvale {

// One level of dead land: the healing it needs, its tint and what its revival pays. The table of
// levels is process-wide and filled once while the land tiles load. The shared tint materials come
// with the dead-land looks.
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

  // The table. AddDeadLevel registers a level in both lists; a level registered twice is refused
  // with an error line and changes nothing.
  static const DeadLevel* AddDeadLevel(std::int32_t level, std::int32_t hp, float deadSaturation, float deadBrightness,
                                       std::int32_t revivalScore);
  // The level of that number, or none.
  static const DeadLevel* GetDeadLevel(std::int32_t level);
  // The levels in the order they were registered (the sheet's order, lowest first).
  static const std::vector<const DeadLevel*>& LowToHighDeadLevels();
  // Empties the table and puts s_MaxDeadLevel back to 0 (tests, reloads).
  static void ClearDeadLevels();

 private:
  std::int32_t m_level;
  std::int32_t m_hp;
  float m_deadSaturation;
  float m_deadBrightness;
  std::int32_t m_revivalScore;
};

}  // namespace ashvale
