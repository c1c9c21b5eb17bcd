#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_BeaconMission.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DrawnObject;

// The "+{0}" that rises from a board object when it advances a season mission task: up one unit,
// then folded away, 2 s in all, then gone.
class Component_SeasonBeaconFeedback final : public platform::Component {
 public:
  static constexpr const char* kTemplate = "FloatingTextPro_SeasonRequest";
  Component_SeasonBeaconFeedback() : platform::Component(platform::Ticks::None) {}
  platform::Handle<platform::TextLabel> amountTextReference;
  platform::Handle<platform::GameObject> iconSpriteReference;
  void Play(std::int32_t amount);

 private:
  platform::Routine Rise();
};

// Shows the feedback for each counted step of a season mission's action task (give tasks have none).
class SeasonBeaconFeedbackManager {
 public:
  // Subscribes once to the beacon missions' season progress; the positions are kept for nothing.
  static void Initialize(const platform::Vector3& beaconPosition, const platform::Vector3& hudPosition);
  static void OnGameAction(BeaconTaskType type, DrawnObject* target, std::int32_t amount);
  static void RegisterTemplate(platform::Engine& engine);
};

}  // namespace ashvale
