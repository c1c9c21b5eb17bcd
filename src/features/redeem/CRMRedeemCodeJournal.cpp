#include "features/redeem/CRMRedeemCodeJournal.h"

#include <utility>

#include "core/TestKillPoint.h"
#include "features/redeem/CRMRedeemLedger.h"

namespace ashvale {

namespace {

// The pending code written, its request not sent yet.
constexpr const char* kPendingKillPoint = "crm_code.pending";

}  // namespace

CRMRedeemCodeJournal::CRMRedeemCodeJournal(std::function<CRMRedeemLedger*()> ledger, WritePlayerRecord write)
    : m_ledger(std::move(ledger)), m_write(std::move(write)) {}

void CRMRedeemCodeJournal::Begin(const std::string& code, std::function<void(bool written)> written) {
  CRMRedeemLedger* ledger = m_ledger ? m_ledger() : nullptr;
  if (!ledger || !m_write) {
    if (written) written(false);
    return;
  }
  ledger->AddPendingCode(code);
  m_write([ledgerOf = m_ledger, code, written = std::move(written)](bool saved) {
    if (!saved) {
      // Not sent, so not pending: a later save must not make it look sent.
      if (CRMRedeemLedger* now = ledgerOf ? ledgerOf() : nullptr) now->DropPendingCode(code);
    } else {
      TestKillPoint::Reach(kPendingKillPoint);
    }
    if (written) written(saved);
  });
}

void CRMRedeemCodeJournal::Refused(const std::string& code) {
  CRMRedeemLedger* ledger = m_ledger ? m_ledger() : nullptr;
  if (!ledger || !ledger->DropPendingCode(code) || !m_write) return;
  m_write([](bool) {});
}

}  // namespace ashvale
