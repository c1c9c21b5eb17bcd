/*
 * Keeps the granted and pending codes and gifts as sets of strings in memory, and turns them into
 * one QVSyncObject and back, a serialized list under its own key for each set. Marking changes
 * memory alone, so the caller has to save the record afterwards. Import replaces what was held and
 * never merges.
 */
#include "features/redeem/CRMRedeemLedger.h"

#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

// Product "ashvale_gem" and code "AB12" give "ashvale_gem|AB12", so one code under two products
// makes two entries.
std::string CodeKey(const std::string& code, const std::string& product) {
  return product + "|" + code;
}

std::set<std::string> ReadSet(const QVSyncObject& data, int key) {
  const std::vector<std::string> list = QVSyncUtils::TryDeserializeList<std::string>(&data, key);
  return {list.begin(), list.end()};
}

}  // namespace

bool CRMRedeemLedger::IsCodeRedeemed(const std::string& code, const std::string& product) const {
  return m_redeemedCodes.count(CodeKey(code, product)) > 0;
}

void CRMRedeemLedger::MarkCodeRedeemed(const std::string& code, const std::string& product) {
  m_redeemedCodes.insert(CodeKey(code, product));
  // Pending codes are held without a product, so the bare code is erased; one that was not pending
  // changes nothing.
  m_pendingCodes.erase(code);
}

void CRMRedeemLedger::ForgetCodeRedeemed(const std::string& code, const std::string& product) {
  m_redeemedCodes.erase(CodeKey(code, product));
}

void CRMRedeemLedger::MarkGiftGranted(const std::string& giftId) {
  m_grantedGifts.insert(giftId);
  m_giftsToConfirm.insert(giftId);
}

void CRMRedeemLedger::ConfirmationAnswered(const std::vector<std::string>& giftIds) {
  for (const std::string& id : giftIds) m_giftsToConfirm.erase(id);
}

QVSyncObject CRMRedeemLedger::Export() const {
  QVSyncObject data;
  // The key numbers are part of the saved form: renumbering them would load old lists into the
  // wrong sets.
  data.SetValue(RedeemedCodesKey, QVSyncUtils::SerializeList(m_redeemedCodes));
  data.SetValue(GrantedGiftsKey, QVSyncUtils::SerializeList(m_grantedGifts));
  data.SetValue(GiftsToConfirmKey, QVSyncUtils::SerializeList(m_giftsToConfirm));
  data.SetValue(PendingCodesKey, QVSyncUtils::SerializeList(m_pendingCodes));
  return data;
}

void CRMRedeemLedger::Import(const std::optional<QVSyncObject>& data) {
  // Cleared before the check, so a missing record leaves nothing of an earlier one.
  Clear();
  if (!data) return;
  m_redeemedCodes = ReadSet(*data, RedeemedCodesKey);
  m_grantedGifts = ReadSet(*data, GrantedGiftsKey);
  m_giftsToConfirm = ReadSet(*data, GiftsToConfirmKey);
  m_pendingCodes = ReadSet(*data, PendingCodesKey);
}

void CRMRedeemLedger::Clear() {
  m_redeemedCodes.clear();
  m_grantedGifts.clear();
  m_giftsToConfirm.clear();
  m_pendingCodes.clear();
}

}  // namespace ashvale
