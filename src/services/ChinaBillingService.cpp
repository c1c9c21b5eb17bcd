/*
 * Starts payments through the SDK and translates its answers for the game. MakePurchase packs the
 * pack id and the nonce into the extra info, which OnBillingResult reads back from the result to
 * fill the PurchaseResult. Successful orders wait in a map until ConfirmGoodsGiven takes them out;
 * the mutex guards that map and the callback, and is released before the SDK or the callback is
 * called. The callback must be set before a result arrives, or OnBillingResult throws.
 */
#include "services/ChinaBillingService.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace Api = Yuvalo::YuvaKit::Api;

namespace {

// FAILED and UNKNOWN leave the switch, so they and any value outside the enumeration end as Error.
PurchaseResult::PurchaseStatus StatusOf(Api::Billing::ResultCode code) {
  switch (code) {
    case Api::Billing::ResultCode::SUCCESS:
      return PurchaseResult::PurchaseStatus::Success;
    case Api::Billing::ResultCode::CANCELED:
      return PurchaseResult::PurchaseStatus::UserCancelled;
    case Api::Billing::ResultCode::FAILED:
    case Api::Billing::ResultCode::UNKNOWN:
      break;
  }
  return PurchaseResult::PurchaseStatus::Error;
}

}  // namespace

std::pair<std::string, std::string> ChinaBillingService::SplitExtraInfo(const std::string& extraInfo) {
  // The split is at the last separator: "a|b|n1" gives "a|b" and "n1". Text without a separator is
  // all pack id, with an empty nonce.
  const std::size_t separator = extraInfo.rfind(kExtraInfoSeparator);
  if (separator == std::string::npos) return {extraInfo, {}};
  return {extraInfo.substr(0, separator), extraInfo.substr(separator + 1)};
}

void ChinaBillingService::SetBillingCallback(BillingCallback callback) {
  {
    std::lock_guard lock(m_mutex);
    // The first callback stays and a later one is dropped, though the SDK registration below is
    // repeated.
    if (!m_callback) m_callback = std::move(callback);
  }
  platform::EngineLog::Log("[China][BillingService] SetPayCallback call..");
  Api::Billing::SetPayCallback(shared_from_this());
}

void ChinaBillingService::MakePurchase(std::int32_t cost, const std::string& id, const std::string& bundle,
                                       const std::string& name, const std::string& nonce) {
  Api::PayInfo info;
  info.IapInfo.AmountFen = cost;
  info.IapInfo.Name = name;
  info.IapInfo.Desc = name;
  info.CustomID = bundle;
  info.ExtraInfo = nonce.empty() ? id : id + kExtraInfoSeparator + nonce;
  Api::Billing::DoBilling(info);
}

bool ChinaBillingService::ConfirmGoodsGiven(const std::string& orderId) {
  Api::BillingResult result;
  {
    std::lock_guard lock(m_mutex);
    const auto found = m_unconfirmed.find(orderId);
    if (found == m_unconfirmed.end()) return false;
    // The result is copied and its entry erased under the lock, so of two calls for one kept order
    // only the first confirms it and the other returns false.
    result = found->second;
    m_unconfirmed.erase(found);
  }
  result.ConfirmGoodsGiven();
  return true;
}

void ChinaBillingService::Start() { platform::EngineLog::Log("[China][BillingService] Start"); }

void ChinaBillingService::OnBillingResult(const Api::BillingResult& result) {
  platform::EngineLog::Log("OnBillingResult");
  BillingCallback callback;
  {
    std::lock_guard lock(m_mutex);
    callback = m_callback;
  }
  if (!callback) throw std::runtime_error("The billing service callback is not set");
  PurchaseResult purchase;
  purchase.Cost = result.PayInfo.IapInfo.AmountFen;
  auto [packId, nonce] = SplitExtraInfo(result.PayInfo.ExtraInfo.value_or(""));
  purchase.ProductID = std::move(packId);
  purchase.Nonce = std::move(nonce);
  purchase.OrderID = result.PayInfo.OrderID.value_or("");
  purchase.CustomID = result.PayInfo.CustomID.value_or("");
  platform::EngineLog::Log("[China][BillingService] result code " +
                           std::string(Api::Billing::kResultCodeNames[static_cast<std::size_t>(result.ResultCode)]));
  purchase.Status = StatusOf(result.ResultCode);
  // Kept before the callback runs: the game may confirm from the main thread at any time after.
  if (purchase.Status == PurchaseResult::PurchaseStatus::Success && !purchase.OrderID.empty()) {
    std::lock_guard lock(m_mutex);
    m_unconfirmed[purchase.OrderID] = result;
  }
  // A callback that returns true confirms at once; for an order that is not in the map the lookup
  // fails and the SDK is not called.
  if (callback(purchase)) (void)ConfirmGoodsGiven(purchase.OrderID);
}

}  // namespace ashvale
