#pragma once

#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;

// The developer's panel of the tower HUD with the manager's run-generation report. The HUD hides it
// and its button at start; nothing in the game opens it.
class TreasureTowerDebugView final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "TreasureTower_DebugView";
  static constexpr float kTweenSeconds = 0.5f;
  static constexpr float kHiddenY = -825.0f;

  TreasureTowerDebugView() : platform::Component(platform::Ticks::None) {}

  TreasureTowerUI UI;
  // The container that slides in and out (its transform is tweened).
  platform::Handle<platform::GameObject> TweenContainer;
  platform::Handle<platform::TextLabel> BodyText;
  platform::Handle<StateSwitch> ToggleViewButtonStateSwitch;

  void Init() { Render(); }
  void Render();
  void ShowDebugView();
  void HideDebugView();
  void BT_CopyGeneratorReportText();
  bool IsVisible() const { return _isVisible; }

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  bool _isVisible = false;
};

}  // namespace ashvale
