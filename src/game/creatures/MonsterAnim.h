#pragma once

#include <string_view>

namespace ashvale {

class DrawnObject;
class Monster;

// The named tween animations a dragon plays: a rocking turn while it harvests, a bob of its
// animation anchor while it builds (every second leg plays the build effect on its target), and a
// squash into a home.
class MonsterAnim {
 public:
  static constexpr float k_PlayGoInside_AnimTime = 0.5f;
  static constexpr std::string_view k_HarvestMonsterAnimName = "Harvest_MonsterAnim";
  static constexpr std::string_view k_BuildMonsterAnimName = "Build_MonsterAnim";
  static constexpr std::string_view k_GoInsideScaleName = "Go Inside Home - Scale";
  static constexpr std::string_view k_GoInsideHomePunchName = "Go Inside Home - Home Punch";
  static constexpr float k_legSeconds = 0.35f;

  static void PlayHarvest(Monster& monster);
  static void StopHarvest(Monster& monster);
  static void PlayBuild(Monster& monster);
  static void StopBuild(Monster& monster);
  static void PlayGoInside(Monster& monster, DrawnObject* home);
};

}  // namespace ashvale
