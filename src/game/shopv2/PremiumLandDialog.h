#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class UIButton;
class UILabel;
class UISprite;
}  // namespace platform

namespace ashvale {

class PremiumCurrencyPackDefinition;

// The premium land dialog "ModalPremiumLand": the land's price, preview, discount and description,
// its purchase button enabled once the land's goal is met. The purchase goes to the store, which
// grants the land when the payment succeeds.
class Component_NGUI_PremiumLand final : public NGUI_ModalDialog {
 public:
  static constexpr const char* k_unknownLand = "Premium land Id unknown: ";

  platform::Handle<platform::UIButton> PurchaseButton;
  platform::Handle<platform::UILabel> PriceText;
  platform::Handle<platform::GameObject> premiumLandIcon;
  platform::Handle<platform::UISprite> LandPreview;
  platform::Handle<platform::UILabel> PremiumLandDescription;
  platform::Handle<platform::UILabel> DiscountPercentageLabel;
  std::string premiumLandId;

  Component_NGUI_PremiumLand() : NGUI_ModalDialog(platform::Ticks::Update) {}

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Event_PurchaseButtonPressed();
  void Event_HidePressed();

  // The pack of a land's dialog id; none for an id outside the three lands.
  static std::shared_ptr<const PremiumCurrencyPackDefinition> PackOf(const std::string& landId);
  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Update() override;

 private:
  bool m_hideNextFrame = false;
};

}  // namespace ashvale
