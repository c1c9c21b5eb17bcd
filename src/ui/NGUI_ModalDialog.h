#pragma once

#include "ui/UGUI_ModalDialog.h"

namespace ashvale {

// The base of the dialogs of the older UI generation. They open and close through the same popup
// queue as the engine-UI dialogs; Hide fades the dialog out, which headless is closing it.
class NGUI_ModalDialog : public UGUI_ModalDialog {
 public:
  // Closes the dialog unless it is closing already.
  void Hide() {
    if (!IsClosing()) Close();
  }

 protected:
  NGUI_ModalDialog() = default;
};

}  // namespace ashvale
