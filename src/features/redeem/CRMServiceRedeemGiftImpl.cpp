/*
 * Sends the gifts of an answer, one by one, to the method for their product and tells whether the
 * whole answer succeeded. A gift passes the status check, then the ledger check, and only then the
 * choice by product. Board items are merely checked and handed to a dialog here, while the other
 * products are marked in the ledger by their own methods. The game is reached through the
 * functions of m_services, any of which may be empty. CompleteRedeem checks the pointer itself;
 * the four Redeem methods use it unchecked, so a direct call needs services that are set.
 */
#include "features/redeem/CRMServiceRedeemGiftImpl.h"

#include <utility>

#include "features/redeem/CRMRedeemLedger.h"

namespace ashvale {

namespace {

// The position is the land's number less one: land 1 is kLands[0]. Changing the order would grant
// the wrong land.
constexpr const char* kLands[] = {"ashvale_premiumland_1", "ashvale_premiumland_2", "ashvale_premiumland_3"};

}  // namespace

void CRMServiceRedeemGiftImpl::RecordException(const std::string& reason) const {
  if (m_services && m_services->recordException)
    m_services->recordException("RedeemGiftError", "Failed to redeem CRM gift item", "redeem_error", reason);
}

void CRMServiceRedeemGiftImpl::RoyalPassReport(const std::string& text) const {
  if (m_services && m_services->recordException) m_services->recordException("RoyalPassException", text, "", "");
}

void CRMServiceRedeemGiftImpl::MarkGranted(const RedeemGiftData& gift) const {
  // The condition covers both the services and the ledger function, so without either the call
  // does nothing. Only memory changes here; the record is saved by a later step.
  if (CRMRedeemLedger* ledger = m_services && m_services->ledger ? m_services->ledger() : nullptr)
    ledger->MarkGiftGranted(gift.id);
}

bool CRMServiceRedeemGiftImpl::CompleteRedeem(const std::vector<RedeemGiftData>& gifts) {
  // An answer without gifts counts as not redeemed, not as a success.
  if (gifts.empty() || !m_services) return false;
  const CRMRedeemLedger* ledger = m_services->ledger ? m_services->ledger() : nullptr;
  bool total = true;
  for (const RedeemGiftData& gift : gifts) {
    bool result = false;
    if (gift.product.empty() || gift.status.empty()) {
      RecordException("Missing product or status");
    } else if (gift.status != kWaiting) {
      RecordException("Tried to redeem an item multiple times: " + gift.product);
    } else if (ledger && !gift.id.empty() && ledger->IsGiftGranted(gift.id)) {
      // Granted in an earlier run whose confirmation did not reach the server: it stays granted
      // once, and its confirmation is sent again.
      if (m_services->logInfo) m_services->logInfo("[Redeem] The gift " + gift.id + " was granted before");
      // Counts as a success, so a gift that was granted before does not make the whole answer
      // false.
      result = true;
    } else if (gift.product == kGemPack30Day) {
      result = RedeemGemPack30Day(gift);
    } else if (gift.product == kItem) {
      result = RedeemItem(gift);
    } else if (gift.product == kGoldPassItem) {
      result = RedeemGoldPass(gift);
    } else if (gift.product == kPremiumLandItem) {
      result = RedeemPremiumLand(gift);
    } else {
      RecordException("Invalid gift: " + gift.product + ":" + gift.id + ":" + std::to_string(gift.amount));
    }
    // The gift has been handled by the time the results are joined, so a failure does not stop the
    // ones after it. Results of false, true, true give false, yet the second and third gifts went
    // through.
    total = total && result;
  }
  return total;
}

bool CRMServiceRedeemGiftImpl::RedeemGemPack30Day(const RedeemGiftData& gift) {
  // The credit itself happens inside this condition, as its last part. When it is missing or
  // answers false, the gift stays unmarked and the error is reported.
  if (gift.product == kGemPack30Day && m_services->creditDailyGemPack && m_services->creditDailyGemPack()) {
    // Marked before the save, so that the credit and the ledger entry are written together; saved
    // the other way round, a restart could find the credit without its entry and grant it again.
    MarkGranted(gift);
    if (m_services->savePlayerData) m_services->savePlayerData();
    if (m_services->showDailyPassCollect) m_services->showDailyPassCollect();
    return true;
  }
  RecordException("Failed to credit daily gempack: " + gift.product);
  return false;
}

// True means that the gift passed the checks and has its dialog, not that its items were granted.
bool CRMServiceRedeemGiftImpl::RedeemItem(const RedeemGiftData& gift) {
  const CRMRedeemServices& s = *m_services;
  if (!gift.payloads || gift.payloads->empty()) {
    RecordException("Tried to redeem an item with no payload");
    return false;
  }
  // All payloads are checked before the dialog is queued, so one bad payload refuses the whole
  // gift and no part of it is offered.
  for (const CRMRedeemPayloadData& payload : *gift.payloads) {
    if (!s.isObjectDefinition || !s.isObjectDefinition(payload.id)) {
      RecordException("Tried to redeem undefined item: " + payload.id);
      return false;
    }
    // The level check applies to objects with mood points. An empty hasMoodPoints skips it, while
    // an empty isKnownLevel or isDragonHouseLevel refuses such an object.
    if (s.hasMoodPoints && s.hasMoodPoints(payload.id) &&
        (payload.target.empty() || !s.isKnownLevel || !s.isKnownLevel(payload.target) || !s.isDragonHouseLevel ||
         !s.isDragonHouseLevel(payload.target))) {
      RecordException("Tried to redeem DH item to a non DH level: " + payload.id + " -> " + payload.target);
      return false;
    }
    if (payload.target == kArcadiaLevel && !(s.arcadiaEnabled && s.arcadiaEnabled())) {
      RecordException("Tried to redeem Arcadia item in a client can't play Arcadia: " + payload.id + " -> " +
                      payload.target);
      return false;
    }
    if (payload.target == kArcadiaLevel && !(s.arcadiaLevelExists && s.arcadiaLevelExists())) {
      RecordException("Tried to redeem Arcadia item in a client doesn't have Arcadia: " + payload.id + " -> " +
                      payload.target);
      return false;
    }
  }
  // One dialog per gift while it is queued or showing.
  if (!m_itemDialogsQueued.insert(gift.id).second) return true;
  // The gift's id stays in m_itemDialogsQueued until ItemDialogClosed is called. Without that
  // call, a later answer with the same gift would return true and queue nothing.
  if (s.queueItemDialog) s.queueItemDialog(gift);
  return true;
}

// Gives true for a gold-pass gift in all four cases, also when a pass is already owned or waiting;
// in those two the ledger is left as it was.
bool CRMServiceRedeemGiftImpl::RedeemGoldPass(const RedeemGiftData& gift) {
  if (gift.product != kGoldPassItem) return false;
  const CRMRedeemServices& s = *m_services;
  // Ownership is asked about only while a season runs; outside one, a pass already waiting is what
  // stops a second.
  const bool started = s.seasonStarted && s.seasonStarted();
  if (started && s.hasGoldPass && s.hasGoldPass()) {
    RoyalPassReport("[Redeem] Gold Pass redeem aborted, user already has Gold Pass");
  } else if (s.goldPassRedeemWaiting && s.goldPassRedeemWaiting()) {
    RoyalPassReport("[Redeem] Gold Pass redeem aborted, user already has Gold Pass redeem waiting");
  } else if (started) {
    RoyalPassReport("[Redeem] Successfully redeemed gold pass");
    // Marked before the grant, so the ledger already holds the gift when the grant runs.
    MarkGranted(gift);
    if (s.grantGoldPass) s.grantGoldPass();
    if (s.showGoldPassRedeemed) s.showGoldPassRedeemed();
  } else {
    RoyalPassReport("[Redeem] Season is not active, set gold pass redeem waiting");
    // The waiting pass carries the gift's id, which the ledger holds as its stored redemption.
    MarkGranted(gift);
    if (s.setGoldPassRedeemWaiting) s.setGoldPassRedeemWaiting(gift.id);
    // Saved last, so that the ledger entry and the waiting pass are both set by then.
    if (s.savePlayerData) s.savePlayerData();
  }
  return true;
}

bool CRMServiceRedeemGiftImpl::RedeemPremiumLand(const RedeemGiftData& gift) {
  if (gift.product != kPremiumLandItem) return false;
  const CRMRedeemServices& s = *m_services;
  // Checked before anything is granted. The gift stays unmarked, so a later answer in the camp can
  // still grant it.
  if (!s.inHomeCamp || !s.inHomeCamp()) {
    RecordException("Tried to redeem premium land somewhere other than in Level_Home");
    return false;
  }
  std::vector<std::pair<int, std::string>> granted;
  // A gift without a payload list is treated as one with an empty list.
  for (const CRMRedeemPayloadData& payload : gift.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    if (s.logInfo) s.logInfo("[Redeem] Processing Premium Land item with Id " + payload.id);
    for (int land = 1; land <= 3; ++land) {
      if (payload.id != kLands[land - 1]) continue;
      // Leaves the land loop and goes on with the next payload. A land already owned is neither
      // granted again nor given a dialog.
      if (s.ownsPremiumLand && s.ownsPremiumLand(land)) break;
      if (s.grantPremiumLand) s.grantPremiumLand(land);
      granted.emplace_back(land, payload.id);
    }
  }
  MarkGranted(gift);
  // Saved before the dialogs are queued, so the lands do not depend on a dialog being closed.
  if (s.saveEssentialsAndCamp) s.saveEssentialsAndCamp();
  // The last granted land's dialog comes first.
  for (auto it = granted.rbegin(); it != granted.rend(); ++it)
    if (s.queuePremiumLandDialog) s.queuePremiumLandDialog(it->first, it->second);
  return true;
}

}  // namespace ashvale
