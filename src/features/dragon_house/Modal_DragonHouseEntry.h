#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Animation.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class StateSwitch;

// The dialog before the dragon house: the camp's bunny mayhem (running with its countdown and the
// bunnies caught, or not), whether the house needs cleaning, the stamps towards the next crate and
// the crate's reward; opened right after a stamp or a crate it plays their animations. Its button
// enters the house level.
class Modal_DragonHouseEntry final : public UGUI_ModalDialog {
 public:
  enum class PopupState : std::int32_t {
    Default = 0,
    MayhemInactive = 1,
    MayhemActive = 2,
    StampCollected = 3,
    CrateCollected = 4,
    TimeToClean = 5
  };
  static const char* PopupStateName(PopupState state);
  static std::string StampStateName(std::int32_t stamps);

  Modal_DragonHouseEntry();

  platform::Handle<StateSwitch> _stateSwitch;
  platform::Handle<StateSwitch> _stateStampsFull;
  platform::Handle<StateSwitch> _stateStampsCompact;
  std::vector<platform::Handle<platform::Animation>> _stampAnimation;
  platform::Handle<platform::Animation> _crateAnimation;
  platform::Handle<platform::TextLabel> _textTimeRemaining;
  platform::Handle<platform::TextLabel> _textBunniesRemaining;
  platform::Handle<Component_UGUI_DrawnObjectIcon> _imageReward;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void OnEnterClick();
  void PlayStampCollection(std::int32_t index);
  void PlayCrateCollection();

  PopupState State() const { return m_state; }
  std::int32_t StampsShown() const { return m_stampsShown; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void UpdateCountdown();

  bool _didEnter = false;
  double _lastUpdateTime = -1.0;
  PopupState m_state = PopupState::Default;
  std::int32_t m_stampsShown = 0;
};

// "Canvas-DragonHouse_Beacon_Enter".
void RegisterDragonHouseEntryTemplate(platform::Engine& engine);

}  // namespace ashvale
