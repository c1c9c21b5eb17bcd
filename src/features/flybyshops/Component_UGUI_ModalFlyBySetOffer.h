/*
 * Declares the dialog for an offer that completes a group of matching objects. Its definition
 * carries a plain pointer to the offer, which it does not own. The dialog keeps the owned count
 * and the display mode it derives from it, and rendering works from those two values.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class FlyByShopSetOffer;
class StateSwitch;

// The set offer's dialog: the object that completes the player's group, pictured as the group it
// makes, and its gem price or "free"; the buy button buys through the offer.
class Component_UGUI_ModalFlyBySetOffer final : public UGUI_ModalDialog {
 public:
  // The size of the group pictured: three images or all five.
  enum class DisplayMode { Match_3 = 0, Match_5 = 1 };

  static constexpr const char* kTemplateName = "ModalFlyBySetOffer";
  // Both prefixes are completed with the owned count to form a localisation key.
  static constexpr const char* kHeaderPrefix = "Dialogs/FlyByCompleteOffer_Header_";
  static constexpr const char* kDescPrefix = "Dialogs/FlyByCompleteOffer_Description_";

  class ModalDefinition final : public ModalDialogDefinition {
   public:
    explicit ModalDefinition(FlyByShopSetOffer& offer) : ModalDialogDefinition(kTemplateName), Offer(&offer) {}
    FlyByShopSetOffer* Offer = nullptr;
  };

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void OnPurchaseClicked();
  void Render();

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::TextLabel> HeaderLabel;
  platform::Handle<platform::TextLabel> DescriptionLabel;
  std::array<platform::Handle<platform::Image>, 5> Images;
  platform::Handle<platform::TextLabel> CostLabel;
  platform::Handle<StateSwitch> CostStateSwitch;

  std::int32_t Owned() const { return _owned; }
  DisplayMode Mode() const { return _displayMode; }

 private:
  FlyByShopSetOffer* Offer() const;
  // Expects a prefab name, from which the sprite is looked up.
  void SetSprite(const std::string& sprite);

  // A snapshot taken when the dialog is initialised; Render does not count again.
  std::int32_t _owned = 0;
  DisplayMode _displayMode = DisplayMode::Match_3;
};

}  // namespace ashvale
