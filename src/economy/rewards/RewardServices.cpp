/*
 * Supplies the fallbacks behind the installable service functions. A call goes to the installed
 * function if there is one, and otherwise to the game's own clock, ads service, not-enough-gems
 * flow, popup queue or analytics. The choice is made at call time, so a function installed later
 * takes effect at the next call.
 */
#include "economy/rewards/RewardServices.h"

#include <utility>

#include "app/IAdsService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/QVDate.h"
#include "economy/Currencies.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

const RewardServices& RewardServices::None() {
  static const RewardServices none;
  return none;
}

std::int64_t RewardServices::Now() const {
  return now ? now() : QVDate::CurrentUnixTimeInS_Synced();
}

IAdsService* RewardServices::Ads() const {
  // An installed function has the last word: if it returns null, the service locator is not asked.
  if (ads) return ads();
  // An unregistered service gives null, so callers have to check the result.
  return ServiceLocator::Instance().HasService<IAdsService>() ? &QVServices::GetAdsService() : nullptr;
}

void RewardServices::ShowNotEnoughPremiumCurrency(bool openShopAfterComplete) const {
  if (showNotEnoughPremiumCurrency) {
    showNotEnoughPremiumCurrency(openShopAfterComplete);
    return;
  }
  Currencies::ShowNotEnoughPremiumCurrency(openShopAfterComplete);
}

void RewardServices::ShowPopup(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) const {
  if (showPopup) {
    showPopup(std::move(definition), mode);
    return;
  }
  PopupManager::Show(std::move(definition), mode);
}

void RewardServices::SendRewardedFunnelEvent(const std::string& type, const std::string& step,
                                             std::int32_t gemAmount) const {
  if (sendRewardedFunnelEvent) {
    sendRewardedFunnelEvent(type, step, gemAmount);
    return;
  }
  QVAnalyticsHelper::SendRewardedFunnelEvent(type, step, gemAmount, true, false, false);
}

}  // namespace ashvale
