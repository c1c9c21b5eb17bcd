#pragma once

#include <memory>

#include "features/treasure_tower/TreasureTowerActions.h"
#include "features/treasure_tower/ui/TreasureTowerUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class DrawnObject;

// The HUD's panel of a zomblin out of a jar: the gems to go on, the floors that stay free of
// zomblins after that, the watch-an-ad offer while the manager allows it, and leaving the run. Its
// buttons enqueue the manager's actions with the reveal's parameters.
class TreasureTowerZomblinPopup final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "TreasureTowerZomblinPopup";
  static constexpr const char* kDefaultZomblinPrefab = "Zomblin_1_Root";

  TreasureTowerZomblinPopup() : platform::Component(platform::Ticks::None) {}

  TreasureTowerUI UI;
  platform::Handle<Component_UGUI_DrawnObjectIcon> ZomblinIcon;
  platform::Handle<platform::TextLabel> ZomblinPayToContinueCostLabel;
  platform::Handle<platform::TextLabel> NoZomblinsLabel;
  platform::Handle<platform::GameObject> W2EButtonContainer;
  platform::Handle<platform::GameObject> PayToContinueButtonContainer;

  void Show(std::shared_ptr<TreasureTowerActionParams> actionParams);
  void OnW2EStateChange() { RefreshW2EButton(); }
  void RefreshW2EButton();
  void FixZomblin(DrawnObject& drawnObject);
  void OnDisable() override;

  // --- Buttons
  void BT_LeaveAfterZomblinAction();
  void BT_PayToContinueAction();
  void BT_W2EToContinueAction();

  static void RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui);

 private:
  bool CanMakePurchase() const { return UI.canMakePurchase && UI.canMakePurchase(); }

  std::shared_ptr<TreasureTowerActionParams> _actionParams;
};

}  // namespace ashvale
