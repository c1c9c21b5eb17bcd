#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/beacons/BeaconUpgradeDialog.h"
#include "features/cloud_isle/CloudIsleDialogDefinitions.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class CloudIsleManager;
class StateSwitch;

// The cloud isle dialogs' one picture: the sprite of the renderer on the asset
// "CloudIsle_DialogueImage" of the bundle "cloud_isle"; none when the asset or its sprite is missing
// (the widget then keeps its template picture).
std::optional<std::string> CloudIsleDialogPicture();
// Gives the image the shared picture when there is one.
void ApplyCloudIsleDialogPicture(const platform::Handle<platform::Image>& image);

// The information and reset dialog of the beacon. In Reset mode the countdown to the next day and
// the reset's gem price are redrawn every frame; pay starts the paid reset and leaves it to the
// manager (availability, gems, the not-enough-gems flow).
class Component_UGUI_ModalCloudIsle final : public UGUI_ModalDialog {
 public:
  using CloudIsleModalMode = ashvale::CloudIsleModalMode;
  using ModalDefinition = CloudIsleModalDefinition;

  static const char* ModeName(CloudIsleModalMode mode) { return mode == CloudIsleModalMode::Reset ? "Reset" : "Info"; }

  Component_UGUI_ModalCloudIsle() : UGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<StateSwitch> ModeStateSwitch;
  platform::Handle<platform::TextLabel> NextIsleTimeLeftText;
  platform::Handle<platform::TextLabel> GemCostLabel;
  platform::Handle<platform::Image> BackgroundImage;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Render();
  void BT_OnOkayButtonClicked();
  void BT_OnTapPayToReset();
  const std::shared_ptr<ModalDefinition>& CurrentDefinition() const { return _definition; }

 protected:
  void Update() override;

 private:
  std::shared_ptr<ModalDefinition> _definition;
};

// The reminder raised by the manager when the player owns the first lock's item on a reminder day;
// its OK glides the camera to the beacon.
class Component_UGUI_ModalCloudIsle_Surfacing final : public UGUI_ModalDialog {
 public:
  class ModalDefinition final : public ModalDialogDefinition {
   public:
    static constexpr const char* kTemplate = "ModalCloudIsle_Surfacing";
    ModalDefinition() : ModalDialogDefinition(kTemplate) {}
  };

  platform::Handle<platform::Image> ImageContainer;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void BT_OnOkayButtonClicked();
};

// The beacon's dragon-power unlock dialog with the cloud isle's picture.
class Modal_UnlockCloudIsle final : public Modal_UnlockDPFeature {
 public:
  platform::Handle<platform::Image> BackgroundImage;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
};

// The older-toolkit information about mystic cloud locks: two pictures of board objects, made with
// the played board's definitions. Nothing in the game opens it.
class Modal_MysticCloudLock final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalDialog_MysticCloudLock";
  platform::Handle<platform::GameObject> m_drawnIcon_lock;
  platform::Handle<platform::GameObject> m_drawnIcon_howTo;
  PlayedBoard m_board;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
};

// "ModalCloudIsle", "ModalCloudIsle_Surfacing", "Canvas-CloudIsle_Beacon_Unlock" and
// "ModalDialog_MysticCloudLock" (its pictures made on that board).
void RegisterCloudIsleDialogTemplates(platform::Engine& engine, PlayedBoard board);

}  // namespace ashvale
