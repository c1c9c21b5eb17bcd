#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIButton.h"
#include "game/offers/QVProgressionDupeController.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class DrawnObject;
class MatchObjectDefinition;

// The older toolkit's offer of a duplicate: the object, its name and level, the countdown with its
// slider, and the gem price; the video button takes the copy for a watched video instead.
class Modal_ProgressionDupeOffer final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPurchaseButton = "PurchaseButton";
  static constexpr const char* kVideoButton = "VideoButton";

  platform::Handle<Component_NGUI_DrawnObjectIcon> drawnObjectIcon;
  platform::Handle<platform::UILabel> itemName;
  platform::Handle<platform::UILabel> description;
  platform::Handle<platform::UILabel> timer;
  platform::Handle<platform::UILabel> purchaseButtonLabel;
  platform::Handle<platform::UILabel> purchaseButtonLabel2;
  platform::Handle<platform::UISlider> slider;

  Modal_ProgressionDupeOffer() : NGUI_ModalDialog(platform::Ticks::Update) {}

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The item's duplicate cost for the current area; 0 without a definition.
  int GetGemCost() const;
  void OnPurchase();
  void OnW2E();
  void OnW2ESuccess(const void* callbackData);
  void CompletePurchase();
  void FireW2EStat(const std::string& step);
  // As the timed bundle's: hours, minutes and seconds while an hour remains, else minutes and seconds.
  static std::string FormatTimeSpanWithUnits(double seconds);

  const std::string& TimerId() const { return timerId; }
  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Update() override;

 private:
  std::string timerId;
  std::shared_ptr<const MatchObjectDefinition> matchObjectDefinition;
  std::shared_ptr<ModalProgressionDupeOffreDefinition> _definition;
};

}  // namespace ashvale
