#pragma once

#include <memory>
#include <utility>

#include "features/daily/DailyPassManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class PremiumCurrencyPackDefinition;

// The daily pass confirmation's definition: the subscription pack to buy and the daily pass it is
// bought for (none: no pass runs).
class Component_UGUI_ModalDailyPassConfimationDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalConfirmDailyPass_UGUI";

  Component_UGUI_ModalDailyPassConfimationDefinition(std::shared_ptr<const PremiumCurrencyPackDefinition> pack,
                                                     DailyPassManager::Handle pass)
      : ModalDialogDefinition(kTemplateName), PackDefinition(std::move(pack)), Pass(std::move(pass)) {}

  std::shared_ptr<const PremiumCurrencyPackDefinition> PackDefinition;
  DailyPassManager::Handle Pass;
};

// Stands before the purchase of a daily gem pass: the gems a day and the days, then the store. It
// refuses while a pass runs, and a second tap on OK while the store request runs does nothing.
class Component_UGUI_ModalDailyPassConfirm final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = Component_UGUI_ModalDailyPassConfimationDefinition::kTemplateName;
  static constexpr const char* kAlreadyExists = "DailyPassAlreadyExists";

  platform::Handle<platform::TextLabel> BodyText;
  platform::Handle<Component_UGUI_DrawnObjectIcon> GemIcon;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void SetInfo(std::shared_ptr<const PremiumCurrencyPackDefinition> pack);
  void Event_OkayClicked();
  void Event_CancelClicked();

  bool RequestPending() const { return _requestPending; }

  static void RegisterTemplate(platform::Engine& engine);

 protected:
  void Start() override;

 private:
  std::shared_ptr<const PremiumCurrencyPackDefinition> m_premiumPackDef;
  DailyPassManager::Handle m_pass;
  bool _requestPending = false;
};

}  // namespace ashvale
