#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class VictoryChestVO;

// What the gem-purchase confirmation of a chest shows: the slot, the daily-limit text appended to
// the open-now label, and whether the purchase counter may be asked for one more.
class PurchaseConfirmationDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalDialog_VictoryChestRoom_PurchaseConfirmation-China";
  PurchaseConfirmationDefinition() : ModalDialogDefinition(kTemplateName) {}

  std::int32_t ChestId = 0;
  std::string Details;
  bool CanBuy = false;
};

// The confirmation that opens a locked or unlocking chest for its gem price (counted against the
// daily purchase limit "VictoryChests"), or collects it once it turned ready while shown.
class Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem final : public UGUI_ModalDialog {
 public:
  // The older room template, which this dialog takes out of the queue after a purchase.
  static constexpr const char* k_olderRoomTemplate = "ModalDialog_VictoryChestRoom-China";

  enum class ShownState : std::int32_t { NONE = 0, Locked = 1, Unlocking = 2, Ready = 3 };

  struct Widgets {
    platform::Handle<platform::TextLabel> labelName, labelReadyIn, labelProgress, labelOpenNow, labelGemCost,
        labelOtherUnlockInProgress, labelCollectButton;
    platform::Handle<platform::GameObject> gem, buttonBuy, buttonCollect, progressBarBGDark, progressBarBGLight,
        progressBarUnlocking, progressBarReady, drawnObjectIcon;
    platform::Handle<platform::ProgressBar> slider;
  };

  explicit Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem(Widgets widgets);

  static void RegisterTemplate(platform::Engine& engine);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void SetChest();
  void SetLockedState();
  void SetUnlockingState();
  void SetReadyState();
  void ButtonPressed();
  void PreConfirmPurchase();
  // Pays the slot's chest in gems and delivers it; the not-enough-gems flow when the wallet cannot.
  static void ConfirmPurchase(std::int32_t slotIndex);
  // Delivers the chest of the slot (paid or not), empties it and tidies the dialogs up.
  static void CollectChest(std::int32_t slotIndex, bool isSkipped);
  void HideOnNextFrame();

  const Widgets& widgets() const { return m_widgets; }
  ShownState State() const { return m_state; }
  std::int32_t ChestIndex() const { return _chestIndex; }
  const std::string& ShownChest() const { return m_shownChest; }

 protected:
  void Update() override;

 private:
  void SetShownState(ShownState state, bool gem, bool openNow, bool dark, bool light, bool unlocking, bool ready,
                     bool readyIn, bool otherUnlock, bool buy, bool collect);
  static platform::Routine HideAfterAFrame(
      platform::Handle<Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem> self);

  Widgets m_widgets;
  std::int32_t _chestIndex = 0;
  std::shared_ptr<PurchaseConfirmationDefinition> _definition;
  ShownState m_state = ShownState::NONE;
  std::string m_shownChest;
};

}  // namespace ashvale
