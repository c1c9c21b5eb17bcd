#pragma once

namespace ashvale {

// Ready-made dialogs of the game, built from the generic dialog definitions and shown through the
// popup queue.
class PopupFactory {
 public:
  // The one-button notice that the game could not reach the network; it waits behind every queued
  // dialog.
  static void ShowGenericNetworkError();

  static constexpr const char* kNetworkErrorTitleTerm = "Script/Dialog_Purchase_Fail_Title";
  static constexpr const char* kNetworkErrorBodyTerm = "Dialogs/Online_Connection_Warning";
};

}  // namespace ashvale
