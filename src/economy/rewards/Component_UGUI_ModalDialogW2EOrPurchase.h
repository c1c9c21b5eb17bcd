#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class W2EManager;

class Logger;

// The dialog that offers the player a rewarded video or a gem purchase for the same thing (the
// renewable-currency refill). Each half shows only when its definition enables it; a button runs its
// call, then the dialog hides.
class Component_UGUI_ModalDialogW2EOrPurchase final : public UGUI_ModalDialog {
 public:
  class ModalDefinition final : public ModalDialogDefinition {
   public:
    static constexpr const char* kTemplateName = "ModalW2EOrPurchase";
    ModalDefinition() : ModalDialogDefinition(kTemplateName) { ObscureScreen = false; }

    bool W2EEnabled = false;
    bool PurchaseEnabled = true;
    std::string HeaderText;
    std::string W2EHeaderText;
    std::string W2EIcon;  // template name
    std::string PurchaseHeaderText;
    std::string PurchaseIcon;  // template name
    std::int32_t PurchaseCost = 0;
    std::function<void()> W2ECallback;
    std::function<void()> PurchaseCallback;
    // The manager whose video the dialog offers; told when the offer shows.
    W2EManager* W2E = nullptr;
  };

  // The widgets of the template.
  struct Widgets {
    platform::Handle<platform::TextLabel> HeaderText;
    platform::Handle<platform::GameObject> W2EContainer;
    platform::Handle<platform::TextLabel> W2EHeaderText;
    platform::Handle<platform::TextLabel> W2EButtonText;
    platform::Handle<platform::GameObject> PurchaseContainer;
    platform::Handle<platform::TextLabel> PurchaseHeaderText;
    platform::Handle<platform::TextLabel> PurchaseButtonText;
  };

  explicit Component_UGUI_ModalDialogW2EOrPurchase(Widgets widgets) : m_widgets(std::move(widgets)) {}

  // Registers the dialog's template (header, the two halves with their labels).
  static void RegisterTemplate(platform::Engine& engine);

  // A definition of another class fails (ModalDialogFailure), and the queue drops it.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void BT_W2ETapped();
  void BT_PurchaseTapped();
  void BT_CloseButtonTapped();

  const Widgets& widgets() const { return m_widgets; }
  // The icon templates the two halves show.
  const std::string& W2ERewardIcon() const { return m_w2eRewardIcon; }
  const std::string& PurchaseRewardIcon() const { return m_purchaseRewardIcon; }

  static Logger& _log();

 private:
  Widgets m_widgets;
  std::string m_w2eRewardIcon;
  std::string m_purchaseRewardIcon;
  std::function<void()> _w2eCallback;
  std::function<void()> _purchaseCallback;
};

}  // namespace ashvale
