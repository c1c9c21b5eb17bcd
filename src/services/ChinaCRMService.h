#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "services/CRMService.h"
#include "services/store/YuvaKitFeatures.h"

namespace ashvale {

// The CRM service whose promo codes the partner checks: a code goes to the partner's promo-code
// handler and a valid result is granted by the code handlers of "ctx/crmservice" on the main
// thread; gifts, their confirmation and the attributes go to the CRM web service as in CRMService.
// A result for a code this service did not ask for grants nothing.
class ChinaCRMService final : public CRMServiceBase,
                              public Yuvalo::YuvaKit::Api::Features::PromoCode::IPromoCodeCallback,
                              public std::enable_shared_from_this<ChinaCRMService> {
 public:
  using PromoCode = Yuvalo::YuvaKit::Api::Features::PromoCode;
  using HandlerSource = std::function<std::shared_ptr<PromoCode::IPromoCodeHandler>()>;

  explicit ChinaCRMService(const CRMServiceSettings& settings);
  // With the adapter and the partner's handler source given (tests).
  ChinaCRMService(const CRMServiceSettings& settings, std::unique_ptr<ICRMServiceApiAdapter> adapter,
                  HandlerSource handlerSource);

  // Takes the partner's promo-code handler.
  void Start() override;

  void RedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) override;
  // The partner's answer, from any thread: a valid one is granted on the main thread; any other
  // leaves the code pending.
  void OnResultReceived(const PromoCode::PromoCodeResult& result) override;

  // The grant of a valid result (main thread). Throws QVException for a result without a pending
  // redemption or without code handlers; nothing is granted then.
  void GrantValidResult(const PromoCode::PromoCodeResult& result);

  bool IsPending(const std::string& code) const { return m_callbackMap.count(code) > 0; }

 private:
  HandlerSource m_handlerSource;
  std::shared_ptr<PromoCode::IPromoCodeHandler> m_promoCodeHandler;
  std::map<std::string, std::pair<SuccessAction, ErrorAction>> m_callbackMap;
};

}  // namespace ashvale
