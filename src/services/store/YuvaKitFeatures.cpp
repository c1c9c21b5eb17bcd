/*
 * Forwards calls for customer support, pause events, the privacy dialog, promo codes, sharing and
 * text checks to the SDK's Java classes. Promo-code and text-check results arrive through Java
 * proxies, which turn them into C++ structs before calling the game's callback. The
 * customer-support flag and text are fetched together and kept in the current ContextSlot, guarded
 * by a mutex stored beside them.
 */
#include "services/store/YuvaKitFeatures.h"

#include <utility>

#include "core/ContextSlot.h"

namespace ashvale::Yuvalo::YuvaKit::Api {

using platform::JavaArgs;
using platform::JavaBridge;
using platform::JavaObjectPtr;
using platform::JavaValue;

namespace {

// Serves both CheckPromoCode and ShowDefaultPromoCodeDialog, so the two deliver results in the
// same form. The handler shares ownership of the callback and keeps it alive; a null callback is
// skipped.
std::shared_ptr<platform::JavaProxy> PromoCodeProxy(std::shared_ptr<Features::PromoCode::IPromoCodeCallback> callback) {
  auto proxy = JavaBridge::NewProxy(JavaNames::kPromoCodeCallback);
  proxy->OnVoid("onResultReceived", [callback = std::move(callback)](const JavaArgs& args) {
    const Features::PromoCode::PromoCodeResult result =
        Features::PromoCode::PromoCodeResult::FromJava(args.at(0).AsObject());
    if (callback) callback->OnResultReceived(result);
  });
  return proxy;
}

}  // namespace

Features::CustomerSupport::CachedValues& Features::CustomerSupport::Cached() {
  return ContextSlot<CachedValues>::Current();
}

// Callers hold cached.mutex while this runs, so a second thread waits for the first check and then
// finds it done.
void Features::CustomerSupport::Check(CachedValues& cached) {
  if (cached.isJavaChecked) return;
  cached.isAllowed = JavaBridge::CallStatic(JavaNames::kCustomerSupport, "isCustomerSupportAllowed").AsBool();
  // A null text from Java is kept as an empty string.
  cached.customerSupportText =
      JavaBridge::CallStatic(JavaNames::kCustomerSupport, "getCustomerSupportText").AsString().value_or("");
  // Set last, so that if either Java call throws, the next caller asks for both values again.
  cached.isJavaChecked = true;
}

bool Features::CustomerSupport::IsCustomerSupportAllowed() {
  CachedValues& cached = Cached();
  std::lock_guard lock(cached.mutex);
  Check(cached);
  return cached.isAllowed;
}

std::string Features::CustomerSupport::GetCustomerSupportText() {
  CachedValues& cached = Cached();
  std::lock_guard lock(cached.mutex);
  Check(cached);
  // The copy for the caller is made before the lock is released.
  return cached.customerSupportText;
}

void Features::CustomerSupport::ShowCustomerSupporDialog() {
  {
    // The lock ends with this block, so the dialog call below runs without it and does not hold up
    // threads asking for the flag or the text.
    CachedValues& cached = Cached();
    std::lock_guard lock(cached.mutex);
    Check(cached);
    if (!cached.isAllowed) return;
  }
  JavaBridge::CallStatic(JavaNames::kCustomerSupport, "showCustomerSupporDialog");
}

void Features::GameEvents::OnGamePaused() { JavaBridge::CallStatic(JavaNames::kGameEvents, "onGamePaused"); }

void Features::PrivacyPolicy::ShowPrivacyPolicyDialog() {
  JavaBridge::CallStatic(JavaNames::kPrivacyPolicy, "showPrivacyPolicyDialog");
}

Features::PromoCode::PromoCodeResult Features::PromoCode::PromoCodeResult::FromJava(const JavaObjectPtr& result) {
  PromoCodeResult read;
  read.PromoCode = JavaBridge::Call(result, "getPromoCode").AsString();
  read.Rewards = Advertising::RewardsFromJava(JavaBridge::Call(result, "getRewards").AsObject());
  read.ResultCode = platform::JavaEnumToEnum(JavaBridge::Call(result, "getResultCode"), kResultCodeNames,
                                             PromoCode::ResultCode::UNKNOWN);
  return read;
}

void Features::PromoCode::PromoCodeHandler::CheckPromoCode(const std::string& code,
                                                          std::shared_ptr<IPromoCodeCallback> callback) {
  JavaBridge::Call(m_handler, "checkPromoCode", {JavaValue(code), JavaValue(JavaObjectPtr(PromoCodeProxy(std::move(callback))))});
}

// Marking a code as used is a call of its own; CheckPromoCode does not make it.
void Features::PromoCode::PromoCodeHandler::SetPromoCodeUsed(const std::string& code) {
  JavaBridge::Call(m_handler, "setPromoCodeUsed", {JavaValue(code)});
}

void Features::PromoCode::ShowDefaultPromoCodeDialog(std::shared_ptr<IPromoCodeCallback> callback) {
  // The dialog receives its callback here, when it is fetched, and appears only with the separate
  // "show" call.
  const JavaObjectPtr dialog =
      JavaBridge::CallStatic(JavaNames::kPromoCode, "getDefaultPromoCodeDialog",
                             {JavaValue(JavaObjectPtr(PromoCodeProxy(std::move(callback))))})
          .AsObject();
  JavaBridge::Call(dialog, "show");
}

std::shared_ptr<Features::PromoCode::IPromoCodeHandler> Features::PromoCode::GetPromoCodeHandler() {
  return std::make_shared<PromoCodeHandler>(JavaBridge::CallStatic(JavaNames::kPromoCode, "getPromoCodeHandler").AsObject());
}

void Features::Social::SharePictureAndText(const std::string& desc, const std::string& imageAbsolutePath) {
  // The Java method takes the text first and the picture path second, which matches the parameter
  // order here but not the order in this method's name.
  JavaBridge::CallStatic(JavaNames::kSocial, "shareTextAndPicture", {JavaValue(desc), JavaValue(imageAbsolutePath)});
}

void Features::TextValidation::ValidateText(const std::string& text, std::shared_ptr<ITextValidationCallback> callback) {
  auto proxy = JavaBridge::NewProxy(JavaNames::kTextValidationCallback);
  proxy->OnVoid("onTextValidation", [callback = std::move(callback)](const JavaArgs& args) {
    const JavaObjectPtr result = args.at(0).AsObject();
    TextValidationResult read;
    read.Text = JavaBridge::Call(result, "getText").AsString();
    // CHECK_FAILED is the fallback, so a result code that matches no known name is reported as a
    // failed check and not as accepted text.
    read.ResultCode = platform::JavaEnumToEnum(JavaBridge::Call(result, "getResultCode"), kResultCodeNames,
                                               TextValidation::ResultCode::CHECK_FAILED);
    if (callback) callback->OnTextValidation(read);
  });
  JavaBridge::CallStatic(JavaNames::kTextValidation, "validateText", {JavaValue(text), JavaValue(JavaObjectPtr(proxy))});
}

}  // namespace ashvale::Yuvalo::YuvaKit::Api
