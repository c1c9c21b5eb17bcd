/*
 * Sends a promo code to the partner and turns its answer into rewards. RedeemPromoCode files the
 * caller's two actions under the code and hands the partner a forwarder; OnResultReceived moves a
 * valid result to the main thread, where GrantValidResult matches it to the filed actions, runs
 * the reward handlers and then one of the actions. Start must run before the first redemption,
 * since it fetches the partner's handler.
 */
#include "services/ChinaCRMService.h"

#include <utility>

#include "app/CRMRedeemData.h"
#include "app/Context.h"
#include "core/QVExceptionHelper.h"
#include "core/RunInMainThread.h"
#include "net/Logger.h"

namespace ashvale {

ChinaCRMService::ChinaCRMService(const CRMServiceSettings& settings)
    : ChinaCRMService(settings, std::make_unique<QuorCRMServiceApiAdapter>(settings),
                      [] { return PromoCode::GetPromoCodeHandler(); }) {}

ChinaCRMService::ChinaCRMService(const CRMServiceSettings& settings, std::unique_ptr<ICRMServiceApiAdapter> adapter,
                                 HandlerSource handlerSource)
    : CRMServiceBase(settings, std::move(adapter)), m_handlerSource(std::move(handlerSource)) {}

void ChinaCRMService::Start() {
  if (m_handlerSource) m_promoCodeHandler = m_handlerSource();
}

namespace {

// The partner holds the result callback as long as it likes; it reaches the service only while the
// service lives, and never keeps it alive.
class ResultForwarder final : public ChinaCRMService::PromoCode::IPromoCodeCallback {
 public:
  explicit ResultForwarder(std::weak_ptr<ChinaCRMService> service) : m_service(std::move(service)) {}
  void OnResultReceived(const ChinaCRMService::PromoCode::PromoCodeResult& result) override {
    if (const std::shared_ptr<ChinaCRMService> service = m_service.lock()) service->OnResultReceived(result);
  }

 private:
  std::weak_ptr<ChinaCRMService> m_service;
};

}  // namespace

void ChinaCRMService::RedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) {
  RequireErrorAction(onError, "CRMService.RedeemPromoCode");
  // Filed before the partner is asked, so that an answer arriving at once finds them; a second
  // request for the same code replaces the first one's actions.
  m_callbackMap[code] = {std::move(onSuccess), std::move(onError)};
  if (!m_promoCodeHandler) {
    m_logger.Error("[Redeem] The partner's promo-code handler is missing");
    return;
  }
  m_promoCodeHandler->CheckPromoCode(code, std::make_shared<ResultForwarder>(weak_from_this()));
}

void ChinaCRMService::OnResultReceived(const PromoCode::PromoCodeResult& result) {
  if (result.ResultCode != PromoCode::ResultCode::VALID) return;
  // Another weak pointer crosses to the main thread, so a service destroyed before the next update
  // is neither kept alive nor called.
  std::weak_ptr<ChinaCRMService> self = weak_from_this();
  RunInMainThread::ExecuteOnNextUpdate([self, result] {
    if (const std::shared_ptr<ChinaCRMService> service = self.lock()) service->GrantValidResult(result);
  });
}

void ChinaCRMService::GrantValidResult(const PromoCode::PromoCodeResult& result) {
  const std::string code = result.PromoCode.value_or(std::string());
  // A result nobody asked for grants nothing: the callbacks are looked up before any reward.
  const auto pending = m_callbackMap.find(code);
  if (pending == m_callbackMap.end())
    throw QVExceptionHelper::CreateException(QVCoreErrors::GenericException,
                                             "[Redeem] Missing callbacks for Code Validation");
  const RedeemCodeImplMap* handlers = Context::GetInstance().GetDataAs<RedeemCodeImplMap>(
      CRMServiceConsts::Config::ContextName, CRMServiceConsts::Config::RedeemCodeImpl);
  // A missing map and an empty one are treated alike; the throw comes before the erase, so the
  // code stays pending.
  if (!handlers || handlers->Count() == 0)
    throw QVExceptionHelper::CreateException(QVCoreErrors::GenericException,
                                             "[Redeem] No implementations setup for Code Validation");
  // One granted reward is enough for success: of two rewards with one refused, onSuccess runs and
  // onError does not.
  bool anyGranted = false;
  for (const auto& reward : result.Rewards) {
    RedeemedCodeData data;
    data.product = reward.Type.value_or(std::string());
    data.amount = reward.Amount;
    // The code travels with each reward so that its handler saves it with the grant.
    data.code = code;
    std::shared_ptr<ICRMServiceRedeemCode> handler = FindCodeHandler(data.product);
    // A type without a handler of its own falls to the "IAP" one, which still sees the original
    // type in product.
    if (!handler) handler = FindCodeHandler("IAP");
    if (handler && handler->CompleteRedeem(data)) anyGranted = true;
  }
  if (m_promoCodeHandler) m_promoCodeHandler->SetPromoCodeUsed(code);
  // Taken out and erased before either action runs, so an action that redeems the same code again
  // does not have its new entry removed.
  auto [onSuccess, onError] = std::move(pending->second);
  m_callbackMap.erase(pending);
  if (anyGranted) {
    if (onSuccess) onSuccess();
  } else if (onError) {
    onError();
  }
}

}  // namespace ashvale
