#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/ErrorDescription.h"
#include "app/IChinaBillingService.h"
#include "core/AbstractService.h"
#include "services/store/YuvaKitBilling.h"

namespace ashvale {

// Payment through the publishing partner's SDK. The SDK answers on its own thread; the service turns
// its result into a PurchaseResult for the billing callback and keeps the SDK's result object of an
// order until the game confirms the goods given (at once when the callback says so). Errors to show
// go to uiCallback, which this service never calls itself.
class ChinaBillingService final : public AbstractService,
                                  public IChinaBillingService,
                                  public Yuvalo::YuvaKit::Api::Billing::IPayCallback,
                                  public std::enable_shared_from_this<ChinaBillingService> {
 public:
  // Separates the pack id from the purchase token in the payment's extra info.
  static constexpr char kExtraInfoSeparator = '|';

  ChinaBillingService() = default;

  void SetBillingCallback(BillingCallback callback) override;
  void MakePurchase(std::int32_t cost, const std::string& id, const std::string& bundle, const std::string& name,
                    const std::string& nonce) override;
  bool ConfirmGoodsGiven(const std::string& orderId) override;

  void Awake() override {}
  void Start() override;
  void Destroy() override {}

  void SetUICallback(ErrorDescriptionCallback callback) { uiCallback = std::move(callback); }
  // The SDK's pay callback (any thread).
  void OnBillingResult(const Yuvalo::YuvaKit::Api::BillingResult& result) override;

  // The pack id and the purchase token of an extra info.
  static std::pair<std::string, std::string> SplitExtraInfo(const std::string& extraInfo);

  ErrorDescriptionCallback uiCallback;

 private:
  std::mutex m_mutex;
  BillingCallback m_callback;
  // The SDK's results by order id, until confirmed.
  std::map<std::string, Yuvalo::YuvaKit::Api::BillingResult> m_unconfirmed;
};

}  // namespace ashvale
