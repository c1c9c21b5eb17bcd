#pragma once

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;

// The victory of a challenge level: the reward, the time taken, and the offer to double the reward
// for gems. Collecting or doubling grants one orb into the camp's bring-home rewards and locks the
// dialog, so a second press grants nothing; the win then returns to the world map.
class Component_NGUI_ChallengeVictory final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalChallengeVictory";
  static constexpr const char* kOkButton = "OKButton";
  static constexpr const char* kDoubleButton = "DoubleButton";
  static constexpr const char* kOrbLabel = "Script/Challenge_OrbLootLabel";
  static constexpr float k_collectDelay = 0.5f;
  static constexpr float k_doubleDelay = 2.5f;
  static constexpr float k_doubleIconShift = 170.0f;
  static constexpr float k_doubleIconSeconds = 0.2f;

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<Component_NGUI_DrawnObjectIcon> DrawnObjectIcon;
  platform::Handle<Component_NGUI_DrawnObjectIcon> DoubledDrawnObjectIcon;
  platform::Handle<platform::UILabel> RewardDescription;
  platform::Handle<platform::UILabel> RewardSubdescription;
  platform::Handle<platform::UILabel> TimeElapsedLabel;
  platform::Handle<platform::UILabel> GemCost;
  platform::Handle<platform::GameObject> DoubleParticleLocator;
  bool uiLocked = false;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnOKClicked();
  void OnDoubleRewardsClicked();
  void ShowDoubleDragonEffect();
  // After the delay the win's bring-home step ends and the level returns to the world map.
  static void ReturnToMapAfterDelay(float seconds);
};

}  // namespace ashvale
