/*
 * Runs payments through the partner SDK's Java classes. SetPayCallback registers a proxy,
 * DoBilling sends a PayInfo in its Java form, and the outcome comes back through the proxy as a
 * BillingResult. ConfirmGoodsGiven then works on the Java object that result was read from, so it
 * needs a result made by FromJava.
 */
#include "services/store/YuvaKitBilling.h"

#include <utility>

namespace ashvale::Yuvalo::YuvaKit::Api {

using platform::JavaBridge;
using platform::JavaClass;
using platform::JavaObjectPtr;
using platform::JavaValue;

void Billing::SetPayCallback(std::shared_ptr<IPayCallback> callback) {
  JavaClass billing(JavaNames::kBilling);
  auto proxy = JavaBridge::NewProxy(JavaNames::kPayCallback);
  proxy->OnVoid("onBillingResult", [callback = std::move(callback)](const platform::JavaArgs& args) {
    const BillingResult result = BillingResult::FromJava(args.at(0).AsObject());
    if (callback) callback->OnBillingResult(result);
  });
  try {
    billing.CallStatic("setPayCallback", {JavaObjectPtr(proxy)});
  } catch (...) {
    billing.Dispose();
    throw;
  }
}

// The return values of the "with" calls are dropped, so this relies on the builder changing in
// place. A price of 6 yuan goes out as AmountFen 600.
JavaObjectPtr Billing::ToJava(const PayInfo& info) {
  const JavaObjectPtr iap = JavaBridge::New(
      JavaNames::kIAPInfo, {JavaValue(info.IapInfo.AmountFen), JavaValue(info.IapInfo.Name), JavaValue(info.IapInfo.Desc)});
  const JavaObjectPtr builder = JavaBridge::New(JavaNames::kPayInfoBuilder, {JavaValue(iap)});
  JavaBridge::Call(builder, "withCustomID", {JavaValue(info.CustomID)});
  JavaBridge::Call(builder, "withExtraInfo", {JavaValue(info.ExtraInfo)});
  return JavaBridge::Call(builder, "build").AsObject();
}

void Billing::DoBilling(const PayInfo& info) {
  JavaClass billing(JavaNames::kBilling);
  try {
    billing.CallStatic("doBilling", {JavaValue(ToJava(info))});
  } catch (...) {
    billing.Dispose();
    throw;
  }
}

// The names are listed in enum order, such as CANCELED at index 1 with value 1; keep the two in
// step when adding a code.
Billing::ResultCode Billing::ResultCodeFromJava(const JavaValue& constant) {
  return platform::JavaEnumToEnum(constant, kResultCodeNames, ResultCode::UNKNOWN);
}

BillingResult BillingResult::FromJava(const JavaObjectPtr& result) {
  BillingResult read;
  // Stored before the early return below, so a result without pay info can still be confirmed.
  read.m_javaObject = result;
  read.ResultCode = Billing::ResultCodeFromJava(JavaBridge::Call(result, "getResultCode"));
  const JavaObjectPtr pay = JavaBridge::Call(result, "getPayInfo").AsObject();
  if (!pay) return read;
  // Without item details the amount stays 0, while the order fields further down are still read.
  if (const JavaObjectPtr iap = JavaBridge::Call(pay, "getIAPInfo").AsObject()) {
    read.PayInfo.IapInfo.AmountFen = JavaBridge::Call(iap, "getAmountFen").AsInt();
    read.PayInfo.IapInfo.Name = JavaBridge::Call(iap, "getName").AsString();
    read.PayInfo.IapInfo.Desc = JavaBridge::Call(iap, "getDesc").AsString();
  }
  read.PayInfo.OrderID = JavaBridge::Call(pay, "getOrderID").AsString();
  read.PayInfo.CustomID = JavaBridge::Call(pay, "getCustomID").AsString();
  read.PayInfo.ExtraInfo = JavaBridge::Call(pay, "getExtraInfo").AsString();
  read.PayInfo.CreateTime = JavaBridge::Call(pay, "getCreateTime").AsLong();
  return read;
}

void BillingResult::ConfirmGoodsGiven() const { JavaBridge::Call(m_javaObject, "confirmGoodsGiven"); }

}  // namespace ashvale::Yuvalo::YuvaKit::Api
