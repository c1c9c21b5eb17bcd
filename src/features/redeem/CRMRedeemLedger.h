#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save/QVSyncObject.h"

namespace ashvale {

// What the player was granted through the CRM service, kept in the player record so that it is
// written in the same save set as the grant: the codes redeemed (by code and product), the codes
// sent to the service whose grant is not saved yet, the gifts granted, and the granted gifts the
// server has not confirmed yet. A code or gift found here is never granted again; a pending code
// is sent again at a later start; a gift to confirm stays until the server has answered its
// confirmation.
class CRMRedeemLedger {
 public:
  enum Keys : int { RedeemedCodesKey = 0, GrantedGiftsKey = 1, GiftsToConfirmKey = 2, PendingCodesKey = 3 };

  bool IsCodeRedeemed(const std::string& code, const std::string& product) const;
  // Redeemed, and no longer pending.
  void MarkCodeRedeemed(const std::string& code, const std::string& product);
  void ForgetCodeRedeemed(const std::string& code, const std::string& product);

  void AddPendingCode(const std::string& code) { m_pendingCodes.insert(code); }
  // True when the code was pending.
  bool DropPendingCode(const std::string& code) { return m_pendingCodes.erase(code) > 0; }
  std::vector<std::string> PendingCodes() const { return {m_pendingCodes.begin(), m_pendingCodes.end()}; }

  bool IsGiftGranted(const std::string& giftId) const { return m_grantedGifts.count(giftId) > 0; }
  // Granted, and to confirm until ConfirmationAnswered.
  void MarkGiftGranted(const std::string& giftId);
  std::vector<std::string> GiftsToConfirm() const { return {m_giftsToConfirm.begin(), m_giftsToConfirm.end()}; }
  void ConfirmationAnswered(const std::vector<std::string>& giftIds);

  QVSyncObject Export() const;
  // A missing record is an empty ledger.
  void Import(const std::optional<QVSyncObject>& data);
  void Clear();

 private:
  std::set<std::string> m_redeemedCodes;  // "<product>|<code>"
  std::set<std::string> m_grantedGifts;
  std::set<std::string> m_giftsToConfirm;
  std::set<std::string> m_pendingCodes;
};

}  // namespace ashvale
