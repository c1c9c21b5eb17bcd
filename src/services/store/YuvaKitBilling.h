#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "services/store/YuvaKitJava.h"

namespace ashvale::Yuvalo::YuvaKit::Api {

// The item being paid for; the amount is in fen (1/100 yuan).
struct IAPInfo {
  std::int32_t AmountFen = 0;
  JavaString Name;
  JavaString Desc;
};

// One payment: the program sets the first three fields, the SDK fills the order id and time.
struct PayInfo {
  IAPInfo IapInfo;
  JavaString CustomID;
  JavaString ExtraInfo;
  JavaString OrderID;
  std::int64_t CreateTime = 0;
};

class BillingResult;

// Payment through the partner SDK.
class Billing {
 public:
  enum class ResultCode { SUCCESS = 0, CANCELED = 1, FAILED = 2, UNKNOWN = 3 };
  static constexpr std::array<std::string_view, 4> kResultCodeNames = {"SUCCESS", "CANCELED", "FAILED", "UNKNOWN"};

  class IPayCallback {
   public:
    virtual ~IPayCallback() = default;
    virtual void OnBillingResult(const BillingResult& result) = 0;
  };

  // The callback of every later payment; each call hands the SDK a new proxy.
  static void SetPayCallback(std::shared_ptr<IPayCallback> callback);
  // Starts a payment; the outcome arrives at the pay callback. The order id and creation time are
  // the SDK's to fill and never sent.
  static void DoBilling(const PayInfo& info);

  // The Java pay info "doBilling" receives (built through the SDK's builder).
  static platform::JavaObjectPtr ToJava(const PayInfo& info);
  static ResultCode ResultCodeFromJava(const platform::JavaValue& constant);
};

// The outcome of one payment. Keeps the SDK's own result object, on which delivery is confirmed.
class BillingResult {
 public:
  BillingResult() = default;
  // Reads the SDK's result object.
  static BillingResult FromJava(const platform::JavaObjectPtr& result);

  Billing::ResultCode ResultCode = Billing::ResultCode::UNKNOWN;
  Api::PayInfo PayInfo;

  // Tells the SDK the goods were given ("confirmGoodsGiven" on its result object).
  void ConfirmGoodsGiven() const;
  const platform::JavaObjectPtr& JavaObject() const { return m_javaObject; }

 private:
  platform::JavaObjectPtr m_javaObject;
};

}  // namespace ashvale::Yuvalo::YuvaKit::Api
