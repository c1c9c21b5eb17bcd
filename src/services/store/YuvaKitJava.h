/*
 * Holds what the partner SDK wrappers share: a string type that can tell a Java null from an empty
 * string, and the Java class names that the bridge looks up by text. The compiler cannot check
 * these names, so a misspelt one shows only when the call is made at run time.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/android/JavaBridge.h"

namespace ashvale::Yuvalo::YuvaKit::Api {

// A string as the partner SDK hands it over: none stands for a Java null.
using JavaString = std::optional<std::string>;

// The Java names of the partner SDK, exactly as its classes and interfaces are called.
namespace JavaNames {
// Being inline, each constant is one object for the whole program, however many sources include
// this header.
inline constexpr const char* kAdvertising = "com.yuvalo.yuvakit.api.Advertising";
inline constexpr const char* kAdReadyListener = "com.yuvalo.yuvakit.api.advertising.AdReadyListener";
inline constexpr const char* kRewardedVideoAdListener = "com.yuvalo.yuvakit.api.advertising.RewardedVideoAdListener";
inline constexpr const char* kInterstitialAdListener = "com.yuvalo.yuvakit.api.advertising.InterstitialAdListener";
inline constexpr const char* kReward = "com.yuvalo.yuvakit.api.advertising.Reward";
inline constexpr const char* kApp = "com.yuvalo.yuvakit.api.App";
// An interface name like this one goes to JavaBridge::NewProxy to make a Java object that answers
// in C++, while a class name such as kApp goes to static calls.
inline constexpr const char* kExitCallback = "com.yuvalo.yuvakit.api.app.ExitCallback";
inline constexpr const char* kBilling = "com.yuvalo.yuvakit.api.Billing";
inline constexpr const char* kPayCallback = "com.yuvalo.yuvakit.api.billing.PayCallback";
inline constexpr const char* kIAPInfo = "com.yuvalo.yuvakit.api.billing.IAPInfo";
// The dollar sign is Java's binary name for a nested class: Builder inside PayInfo. With a dot in
// its place the lookup would seek a class Builder in a package called PayInfo.
inline constexpr const char* kPayInfoBuilder = "com.yuvalo.yuvakit.api.billing.PayInfo$Builder";
inline constexpr const char* kCustomerSupport = "com.yuvalo.yuvakit.api.Features$CustomerSupport";
inline constexpr const char* kGameEvents = "com.yuvalo.yuvakit.api.Features$GameEvents";
inline constexpr const char* kPrivacyPolicy = "com.yuvalo.yuvakit.api.Features$PrivacyPolicy";
inline constexpr const char* kPromoCode = "com.yuvalo.yuvakit.api.Features$PromoCode";
inline constexpr const char* kPromoCodeCallback = "com.yuvalo.yuvakit.api.features.promocode.PromoCodeCallback";
inline constexpr const char* kSocial = "com.yuvalo.yuvakit.api.Features$Social";
inline constexpr const char* kTextValidation = "com.yuvalo.yuvakit.api.Features$TextValidation";
inline constexpr const char* kTextValidationCallback =
    "com.yuvalo.yuvakit.api.features.textvalidation.TextValidationCallback";
inline constexpr const char* kLogin = "com.yuvalo.yuvakit.api.Login";
inline constexpr const char* kLoginStateListener = "com.yuvalo.yuvakit.api.login.LoginStateListener";
// Comes from the Java standard library, not from the SDK.
inline constexpr const char* kArrayList = "java.util.ArrayList";
}  // namespace JavaNames

}  // namespace ashvale::Yuvalo::YuvaKit::Api
