#pragma once

#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/HUD_ContainerItem.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;

// The camp HUD's way into the tower: shown in the camp once the tower is on and unlocked (looked at
// again at each level load and when a full-screen dialog opens or closes); its look says whether a
// free play or enough tokens wait (checked once a second), and its tap opens the entry dialog unless
// another dialog is showing.
class Component_UGUI_TreasureTowerHudButton final : public HUD_ContainerItem {
 public:
  static constexpr const char* kTemplateName = "TreasureTowerHudButton";

  Component_UGUI_TreasureTowerHudButton() : HUD_ContainerItem(platform::Ticks::Update) {}

  TreasureTowerUI UI;
  platform::Handle<platform::GameObject> content;
  platform::Handle<platform::TextLabel> tokenLabel;
  platform::Handle<StateSwitch> stateSwitch;

  static Component_UGUI_TreasureTowerHudButton* Instance() { return _instance.Get(); }

  void PostOnEnable() override { OnLevelLoaded(); }
  void Subscribe() override;
  void Unsubscribe() override;
  void OnLevelLoaded() override { Render(); }

  bool ShouldShow() const;
  void Render();
  void RenderCurrencies();
  void OnFullScreenEnabled() { Render(); }
  void OnFullScreenDisabled() { Render(); }
  void BT_OnButtonClicked();

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<Component_UGUI_TreasureTowerHudButton> _instance;
  double _lastUpdate = 0.0;
};

}  // namespace ashvale
