#pragma once

#include <functional>

namespace ashvale {

// Ready-made dialogs of the game, built from the generic dialog definitions and shown through the
// popup queue.
class PopupFactory {
 public:
  // The one-button notice that the game could not reach the network; it waits behind every queued
  // dialog.
  static void ShowGenericNetworkError();
  // The buy-time dialog of a challenge level, stacked and not closed by an outside tap: confirm buys
  // time, closing cancels. Without both actions (no challenge is running) it only logs.
  static void ShowBuyTimePopup(std::function<void()> onPurchase, std::function<void()> onCancel);

  static constexpr const char* kNetworkErrorTitleTerm = "Script/Dialog_Purchase_Fail_Title";
  static constexpr const char* kNetworkErrorBodyTerm = "Dialogs/Online_Connection_Warning";
  static constexpr const char* kBuyTimeDialogId = "ModalBuyTime";
};

}  // namespace ashvale
