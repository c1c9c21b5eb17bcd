/*
 * Turns a redeemed code into a credit, a charge or a store pack, and builds the maps that pair a
 * product with its handler. The three CompleteRedeem methods share one course: refuse a code that
 * does not fit or was granted before, apply the change through the callbacks of CRMRedeemServices,
 * and leave the code marked in the ledger. The order carries the guarantee: the credit path marks
 * the code before it saves, so the wallet and the mark go into the same write. A false result
 * means the handler stopped before marking the code, or took the mark back.
 */
#include "features/redeem/CRMRedeemCodeImpls.h"

#include <algorithm>
#include <utility>

#include "core/TestKillPoint.h"
#include "features/redeem/CRMRedeemLedger.h"

namespace ashvale {

namespace {

// The credit made and the code marked in the ledger, not saved yet.
constexpr const char* kCreditedKillPoint = "crm_code.granted";

// Asks for the ledger again at each use instead of keeping a pointer. Null is a valid answer, for
// an empty callback or an absent ledger, and the callers then go on without the duplicate check
// and the mark.
CRMRedeemLedger* LedgerOf(const CRMRedeemServices& services) {
  return services.ledger ? services.ledger() : nullptr;
}

void LogError(const CRMRedeemServices& services, const std::string& line) {
  if (services.logError) services.logError(line);
}

// A code the ledger holds for this product was granted before: it grants nothing again.
bool GrantedBefore(const CRMRedeemServices& services, const RedeemedCodeData& data) {
  // The check needs both a code and a ledger: with an empty code or no ledger the answer is false
  // and the grant goes on. The lookup uses the pair of code and product, so the mark must be made
  // with the same two values.
  const CRMRedeemLedger* ledger = LedgerOf(services);
  if (data.code.empty() || !ledger || !ledger->IsCodeRedeemed(data.code, data.product)) return false;
  LogError(services, "[Redeem] A code already redeemed for " + data.product + " grants nothing again");
  return true;
}

}  // namespace

CRMServiceCurrencyRedeemCodeImpl::CRMServiceCurrencyRedeemCodeImpl(std::string productType, CurrencyID currency,
                                                                   Remainder remainder, AnalyticsAmount analyticsAmount,
                                                                   std::shared_ptr<const CRMRedeemServices> services)
    : m_productType(std::move(productType)),
      m_currency(currency),
      m_remainder(remainder),
      m_analyticsAmount(analyticsAmount),
      m_services(std::move(services)) {}

bool CRMServiceCurrencyRedeemCodeImpl::CompleteRedeem(const RedeemedCodeData& data) {
  // The handler serves one product, so a record of another product is refused before anything
  // changes.
  if (!m_services || data.product != m_productType) return false;
  const CRMRedeemServices& s = *m_services;
  if (data.amount < 0) {
    LogError(s, "[Redeem] A code of " + data.product + " with a negative amount grants nothing");
    return false;
  }
  if (GrantedBefore(s, data)) return false;
  // The credit callback returns the part the wallet did not take: for an amount of 100 and a
  // result of 30, the remainder is 30. A negative result counts as 0. With no credit callback the
  // whole amount is the remainder.
  const std::int64_t remainder = s.credit ? std::max<std::int64_t>(0, s.credit(m_currency, data.amount)) : data.amount;
  if (m_remainder == Remainder::DroppedInCamp && remainder > 0 && s.dropInCamp) s.dropInCamp(m_currency, remainder);
  // The credit, the code redeemed and no longer pending: one save set.
  if (CRMRedeemLedger* ledger = LedgerOf(s); ledger && !data.code.empty())
    ledger->MarkCodeRedeemed(data.code, data.product);
  TestKillPoint::Reach(kCreditedKillPoint);
  if (s.savePlayerData) s.savePlayerData();
  // With an amount of 100 and a remainder of 30, AmountLessRemainder reports 70 and Amount reports
  // 100. The dialog below shows the full 100 in both cases.
  const std::int64_t reported =
      m_analyticsAmount == AnalyticsAmount::AmountLessRemainder ? data.amount - remainder : data.amount;
  if (s.sendRedeemEarn) s.sendRedeemEarn(m_currency, static_cast<std::int32_t>(reported), data.code);
  if (s.showCurrencyRedeemed) s.showCurrencyRedeemed(data.product, data.amount);
  return true;
}

CRMServiceCurrencyReturnCodeImpl::CRMServiceCurrencyReturnCodeImpl(std::string productType, CurrencyID currency,
                                                                   std::shared_ptr<const CRMRedeemServices> services)
    : m_productType(std::move(productType)), m_currency(currency), m_services(std::move(services)) {}

// The checks run from cheap to binding: the affordability test changes nothing, and the result of
// the charge itself decides. The code is marked only after a successful charge, so a refused
// return can be tried again.
bool CRMServiceCurrencyReturnCodeImpl::CompleteRedeem(const RedeemedCodeData& data) {
  if (!m_services || data.product != m_productType || data.amount < 0) return false;
  const CRMRedeemServices& s = *m_services;
  if (GrantedBefore(s, data)) return false;
  if (!s.canAfford || !s.canAfford(m_currency, data.amount)) return false;
  if (!s.charge || !s.charge(m_currency, data.amount)) return false;
  if (CRMRedeemLedger* ledger = LedgerOf(s); ledger && !data.code.empty())
    ledger->MarkCodeRedeemed(data.code, data.product);
  if (s.sendReturnSpend) s.sendReturnSpend(m_currency, data.amount, data.code);
  return true;
}

// No product comparison here: data.product is the id of the pack to grant, not the handler's own
// product type.
bool CRMServiceIAPRedeemCodeImpl::CompleteRedeem(const RedeemedCodeData& data) {
  if (!m_services) return false;
  const CRMRedeemServices& s = *m_services;
  if (GrantedBefore(s, data)) return false;
  // The grant saves its own set with the player record: the code is marked first so that it is in
  // that set, and forgotten again when nothing was granted.
  CRMRedeemLedger* ledger = data.code.empty() ? nullptr : LedgerOf(s);
  if (ledger) ledger->MarkCodeRedeemed(data.code, data.product);
  if (!s.grantStorePack || !s.grantStorePack(data.product, data.code)) {
    if (ledger) ledger->ForgetCodeRedeemed(data.code, data.product);
    return false;
  }
  if (s.savePlayerData) s.savePlayerData();
  return true;
}

namespace {

using Credit = CRMServiceCurrencyRedeemCodeImpl;

// The product goes in twice, as the map key and as the handler's own type. They must be equal, as
// CompleteRedeem refuses a record whose product differs from that type.
void AddCredit(RedeemCodeImplMap& map, const std::string& product, CurrencyID currency, Credit::Remainder remainder,
               Credit::AnalyticsAmount amount, const std::shared_ptr<const CRMRedeemServices>& services) {
  map.Add(product, std::make_shared<Credit>(product, currency, remainder, amount, services));
}

void AddReturn(RedeemCodeImplMap& map, const std::string& product, CurrencyID currency,
               const std::shared_ptr<const CRMRedeemServices>& services) {
  map.Add(product, std::make_shared<CRMServiceCurrencyReturnCodeImpl>(product, currency, services));
}

}  // namespace

RedeemCodeImplMap CRMRedeemCodeImpls::CreateRegistered(const std::shared_ptr<const CRMRedeemServices>& services) {
  RedeemCodeImplMap map("redeemcodeimpl", "CRMRedeemCodeImpls");
  // For 100 gems of which 30 are not stored, 70 are reported and nothing is dropped.
  AddCredit(map, "ashvale_gem", CurrencyID::Premium, Credit::Remainder::Ignored,
            Credit::AnalyticsAmount::AmountLessRemainder, services);
  // For 100 stones of which 30 are not stored, the 30 are dropped in the camp and the full 100 are
  // reported. Coins below follow the same rule.
  AddCredit(map, "ashvale_stone", CurrencyID::Stone, Credit::Remainder::DroppedInCamp, Credit::AnalyticsAmount::Amount,
            services);
  AddCredit(map, "ashvale_coin", CurrencyID::Emblems, Credit::Remainder::DroppedInCamp, Credit::AnalyticsAmount::Amount,
            services);
  AddReturn(map, "ashvale_gem_return", CurrencyID::Premium, services);
  AddReturn(map, "ashvale_stone_return", CurrencyID::Stone, services);
  AddReturn(map, "ashvale_coin_return", CurrencyID::Emblems, services);
  map.Add(CRMServiceIAPRedeemCodeImpl::ProductType, std::make_shared<CRMServiceIAPRedeemCodeImpl>(services));
  return map;
}

RedeemCodeImplMap CRMRedeemCodeImpls::CreateDustHandlers(const std::shared_ptr<const CRMRedeemServices>& services) {
  RedeemCodeImplMap map("dust", "CRMRedeemCodeImpls");
  // Dust mixes the two rules: an unstored part is not dropped, yet the full amount is reported.
  AddCredit(map, "ashvale_dust", CurrencyID::Dust, Credit::Remainder::Ignored, Credit::AnalyticsAmount::Amount,
            services);
  AddReturn(map, "ashvale_dust_return", CurrencyID::Dust, services);
  return map;
}

}  // namespace ashvale
