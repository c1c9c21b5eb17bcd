#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// Hit points of board objects (damage, the health meter, death by damage) and the claims enemies
// make on the objects they attack. DrawnObject's calls of the same names forward here.
class ObjectHitPoints {
 public:
  static bool DoDamage(DrawnObject& self, float amount);
  static bool UpdateHP(DrawnObject& self, float delta);
  static int DynamicMeterWidth(int templateWidth, int startingHP, int maxStartingHP);
  static int WholeHitPointsForLabel(float hp);
  static void TryShowHealthMeter(DrawnObject& self);
  static void UpdateHealthMeter(DrawnObject& self);
  static void UpdateHealthMeterTimeout(DrawnObject& self, float deltaTime);
  static IProgressMeter* AttachProgressBar(DrawnObject& self, std::string_view barTemplate, bool searchForLabelToUpdate,
                                           float verticalOffset, platform::GameObject* overrideRelativePosition);
  static void DieFromNoHP(DrawnObject& self);
  static bool TryClaimForEnemyAction(DrawnObject& self);
  static void UnclaimByEnemy(DrawnObject& self);
};

}  // namespace ashvale
