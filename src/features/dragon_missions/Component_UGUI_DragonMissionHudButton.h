#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The HUD button into the dragon missions: shown in the camp once the missions are unlocked and
// their first-time flow is over, hidden under a full-screen view; it shows the mission energy
// against its soft maximum, refreshed at most once a second, and its tap opens the missions map.
class Component_UGUI_DragonMissionHudButton final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "DragonMissionHudButton";

  Component_UGUI_DragonMissionHudButton() : Component(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> Content;
  platform::Handle<platform::TextLabel> EnergyLabel;

  // The button the HUD shows now, or none.
  static Component_UGUI_DragonMissionHudButton* Instance() { return _instance.Get(); }
  // Renders the current button again (the HUD calls it when a level is ready).
  static void RenderHUD();

  void Render();
  bool ShouldShow() const;
  void RenderEnergy();
  void BT_OnDragonMissionsButtonClicked();

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnFullscreenEnabled();
  void OnFullscreenDisabled();

  static inline platform::Handle<Component_UGUI_DragonMissionHudButton> _instance;
  double _lastUpdate = 0.0;
};

}  // namespace ashvale
