#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save/QVSyncObject.h"

namespace ashvale {

// What the player was granted through the CRM service, kept in the player record so that it is
// written in the same save set as the grant: the codes redeemed (by code and product), the gifts
// granted, and the granted gifts the server has not confirmed yet. A code or gift found here is
// never granted again; a gift to confirm stays until the server has answered its confirmation.
class CRMRedeemLedger {
 public:
  enum Keys : int { RedeemedCodesKey = 0, GrantedGiftsKey = 1, GiftsToConfirmKey = 2 };

  bool IsCodeRedeemed(const std::string& code, const std::string& product) const;
  void MarkCodeRedeemed(const std::string& code, const std::string& product);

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
};

}  // namespace ashvale
