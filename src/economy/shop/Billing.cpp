/*
 * Answers shop purchase requests while no store is attached: a purchase attempt is refused, and
 * the not-ready path records the failure in analytics before it queues a one-button dialog.
 */
#include "economy/shop/Billing.h"

#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

bool Billing::TryMakePurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) {
  // A null pack returns false without the warning, so the log line appears only for a real pack.
  if (!pack) return false;
  platform::EngineLog::LogWarning("Billing: no store is attached; the purchase was not started");
  return false;
}

void Billing::HandleFailBillingNotReady(PopupAdditionMode mode, const std::string& screen) {
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "fail", screen, k_notReadyDetails);
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"),
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Body")),
                     mode);
}

}  // namespace ashvale
