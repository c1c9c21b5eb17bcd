/*
 * Restores or records a waiting gift and settles it when a season's config arrives. The check
 * reads the wait from preferences and the setter writes one; both keep a copy in the per-season
 * state and subscribe to config status notices. Each notice runs the handler, which either leaves
 * the wait in place or ends it before deciding on the grant.
 */
#include "features/royal_pass/RoyalPassRedeemHelper.h"

#include "features/royal_pass/RoyalPassEvents.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

// The two preferences as last read or written, plus the handle of the config listener once one was
// added.
struct RedeemState {
  bool waiting = false;
  std::string redemptionId;
  std::optional<int> listener;
};

// The season's state of this part, per season (RoyalPassEvents).
RedeemState& S() { return RoyalPassEvents::Get().Locals().Get<RedeemState>(); }

RoyalPassServices& Services() { return RoyalPassEvents::Get().services; }

void Listen() {
  RoyalPassListeners<RoyalPassConfigStatus>& list = RoyalPassEvents::Get().OnConfigStatusChanged;
  // A kept handle counts only while the list still holds it, so repeated calls add one listener
  // and a handle the list no longer knows is replaced.
  if (S().listener && list.Contains(*S().listener)) return;
  S().listener = list.Add([](RoyalPassConfigStatus status) { RoyalPassRedeemHelper::HandleConfigSeasonChanged(status); });
}

}  // namespace

bool RoyalPassRedeemHelper::GoldPassRedeemWaiting() { return S().waiting; }

void RoyalPassRedeemHelper::CheckGoldPassRedeemWaiting() {
  S().waiting = Services().getBool && Services().getBool(GOLD_PASS_REDEEM_WAITING_KEY, false);
  S().redemptionId = Services().getString ? Services().getString(GOLD_PASS_REDEEM_ID_KEY) : std::string();
  if (!S().waiting) return;
  RoyalPassManager::_log().Info("[Redeem] Found Gold Pass redeem waiting, going to try gift when season is fetched");
  Listen();
}

void RoyalPassRedeemHelper::SetGoldPassRedeemWaiting(const std::string& redemptionId) {
  S().waiting = true;
  S().redemptionId = redemptionId;
  if (Services().setString) Services().setString(GOLD_PASS_REDEEM_ID_KEY, redemptionId, false);
  if (Services().setBool) Services().setBool(GOLD_PASS_REDEEM_WAITING_KEY, true, false);
  RoyalPassManager::_log().Info("[Redeem] Gold Pass redeem saved, will gift when season is fetched");
  Listen();
}

void RoyalPassRedeemHelper::ResetGoldPassRedeemWaiting() {
  S().waiting = false;
  S().redemptionId.clear();
  if (Services().setString) Services().setString(GOLD_PASS_REDEEM_ID_KEY, std::string(), false);
  if (Services().setBool) Services().setBool(GOLD_PASS_REDEEM_WAITING_KEY, false, true);
  RoyalPassManager::_log().Info("[Redeem] Gold Pass redeem is reset");
  if (S().listener) RoyalPassEvents::Get().OnConfigStatusChanged.Remove(*S().listener);
  S().listener.reset();
}

void RoyalPassRedeemHelper::HandleConfigSeasonChanged(RoyalPassConfigStatus status) {
  if (status != RoyalPassConfigStatus::ConfigLoaded || !S().waiting) return;
  // An ended season reports a failed purchase but keeps the wait, so a later config can still
  // grant it.
  if (RoyalPassManager::IsSeasonEnded()) {
    RoyalPassManager::GoldPassPurchaseFailed("Season is over, cannot purchase gold pass");
    return;
  }
  // The config is heard twice per accepted result; the grant waits until the progress has been
  // matched to the season (the second notice for a new player), so the pass has a record to go to.
  if (!RoyalPassManager::IsConfigLoaded() || RoyalPassProgressManager::GetSavedSeasonId() != RoyalPassManager::GetSeasonId()) return;
  // The id is copied first because the reset clears it. Resetting before the grant means a further
  // notice finds nothing waiting; it also means a rejected id is not tried again.
  const std::string id = S().redemptionId;
  ResetGoldPassRedeemWaiting();
  if (id.empty() || !Services().isStoredRedemption || !Services().isStoredRedemption(id)) {
    RoyalPassManager::_log().Error("[Redeem] A waiting Gold Pass redeem without a stored redemption grants nothing");
    return;
  }
  // For a player who already has the pass the wait is used up by now, with no second grant and no
  // popup.
  if (RoyalPassManager::HasGoldPass()) return;
  RoyalPassManager::_log().Info("[Redeem] Waiting Gold Pass redeem is given");
  RoyalPassManager::GoldPassPurchaseSuccess();
  if (Services().showGiftRedeemPopup) Services().showGiftRedeemPopup();
}

}  // namespace ashvale
