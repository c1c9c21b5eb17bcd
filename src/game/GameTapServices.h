#pragma once

#include "game/creatures/MonsterTapServices.h"

namespace ashvale {

// The board's taps as the game answers them: the dragons' orders of MonsterTapServices, and the
// purchase confirmation and plain dialogs of the taps, stacked on the popup queue, the red info
// text over a tapped object and its white flash, and the purchase-limit event.
class GameTapServices final : public MonsterTapServices {
 public:
  // The gem price of a locked object, with the object and its spinning rays.
  void ShowPurchaseConfirmation(const TapPurchaseConfirmation& confirmation) override;
  // The level HUD's info bar refreshes its action button.
  void UpdateInfoBarActionButtonState() override;
  void ShowOneButtonDialog(const TapDialog& dialog) override;
  // The green button runs the action; the red "Button_Cancel" closes; an outside tap closes too.
  void ShowTwoButtonDialog(const TapDialog& dialog) override;
  void CreateRedInfoText(DrawnObject& object, std::string_view text) override;
  void FlashWhite(DrawnObject& object) override;
  // The purchase-limit check's answer for a paid chest: "gacha_limit" keyed by the category.
  void SendPurchaseLimitEvent(std::string_view key, std::int32_t remaining, std::string_view status) override;
};

}  // namespace ashvale
