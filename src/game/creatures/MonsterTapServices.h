#pragma once

#include "board/TapServices.h"

namespace ashvale {

// The board's taps with the dragons' orders: a confirmed tap on a breakable object sends an
// attacker, the second tap of a double tap sends a free dragon to the object, a monument's
// confirmed offer sends every available dragon to work on it.
class MonsterTapServices : public TapServices {
 public:
  void TrySendAttackerToTarget(DrawnObject& object) override;
  void TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& object) override;
  void SendAllDragonsToWorkOn(DrawnObject& object) override;
  // The sleep length of the home on the object, for its info bar.
  std::optional<double> MonsterHomeSleepSeconds(const DrawnObject& object) const override;
  // Dust bunnies: the camp or the dragon house, with the scene's spawner letting them out.
  bool HasToCheckForBunnies() const override;
  bool LevelCanHaveDustBunnies() const override;
  bool DoesReleaseBunnyOnTap(DrawnObject& object) override;
  std::optional<float> DragonHouseBunnyTimeOutSeconds() const override;
  // A tap's sound (the tap behaviour's clip or bundle, or the object's override) through the audio
  // manager.
  void PlaySoundAt(std::string_view clip, const platform::Vector3& position) override;
};

}  // namespace ashvale
