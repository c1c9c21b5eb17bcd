/*
 * Defines what is sent to the CRM service and read back from it, each record pairing its members
 * with a list of JSON fields. The requests share one envelope through Request and append their own
 * fields to the base list. The responses build, from the shared secret, the text their signature
 * covers; comparing it is left to whoever calls CreateValidationString. Optional members keep a
 * missing value apart from an empty one, and some of the signed texts depend on that difference.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/CRMRedeemData.h"
#include "net/RestBaseRequest.h"
#include "net/RestBaseResponse.h"

// The request and answer records of the CRM service's five calls.
namespace ashvale::CRM {

// Every request carries the player's id, the app fields and SDK version "4.2.2", no segments.
template <class Derived>
class Request : public QVRecord<Derived, RestBaseRequest> {
 public:
  Request() = default;
  Request(std::string appId, std::string appVersion, std::string userId, std::string platform, std::string sdkVersion)
      : QVRecord<Derived, RestBaseRequest>(std::move(appId), std::move(appVersion), std::move(userId),
                                           std::move(platform), std::move(sdkVersion), std::string()) {
    // The base constructor takes a string as its last argument, so an empty one is passed and then
    // cleared here, which leaves segments without a value instead of with an empty text. The
    // this-> is required because the base class depends on the template parameter.
    this->segments.reset();
  }
};

class RedeemCodeRequest : public Request<RedeemCodeRequest> {
 public:
  using Request::Request;
  std::string code;
  // An empty code is refused on top of the base checks, so a default-constructed request does not
  // validate.
  bool Validate() const override { return RestBaseRequest::Validate() && !code.empty(); }
  static constexpr auto JsonFields() {
    // The base fields come first and the code last; a member added to the class is not in the list
    // until it is named here.
    return std::tuple_cat(RestBaseRequest::JsonFields(), std::tuple{JsonField{"code", &RedeemCodeRequest::code}});
  }
};

class RedeemGiftRequest : public Request<RedeemGiftRequest> {
 public:
  using Request::Request;
  static constexpr auto JsonFields() { return RestBaseRequest::JsonFields(); }
};

class RedeemGiftValidationRequest : public Request<RedeemGiftValidationRequest> {
 public:
  using Request::Request;
  std::vector<std::string> ids;
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"ids", &RedeemGiftValidationRequest::ids}});
  }
};

class GetUserAttributesRequest : public Request<GetUserAttributesRequest> {
 public:
  using Request::Request;
  // Starts as an empty JSON object, because a default-constructed value would be null.
  OrderedJson payload = OrderedJson::object();
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"payload", &GetUserAttributesRequest::payload}});
  }
};

class FetchUserSegmentsRequest : public Request<FetchUserSegmentsRequest> {
 public:
  using Request::Request;
  static constexpr auto JsonFields() { return RestBaseRequest::JsonFields(); }
};

// Signed over responseTimestamp-amount-appId-platform-product-code-secret.
class RedeemCodeResponse : public QVRecord<RedeemCodeResponse, RestBaseResponse> {
 public:
  std::optional<RedeemedCodeData> redeemedCode;

  // Besides the base checks, a code must be present and valid itself; the presence test comes
  // first because the last operand dereferences the optional.
  bool Validate() const override { return RestBaseResponse::Validate() && redeemedCode && redeemedCode->IsValid(); }
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    if (!redeemedCode) return std::nullopt;
    // The order of the Add calls is the order of the signed text: timestamp 1700, 50 of "gems" for
    // app "a" on "p" with code "X" and secret "s" read 1700-50-a-p-gems-X-s.
    return ValidationText()
        .Add(responseTimestamp)
        .Add(redeemedCode->amount)
        .Add(redeemedCode->appId)
        .Add(redeemedCode->platform)
        .Add(redeemedCode->product)
        .Add(redeemedCode->code)
        .WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"redeemedCode", &RedeemCodeResponse::redeemedCode}});
  }
};

// Signed over responseTimestamp-(number of gifts)-secret; without gifts the check fails.
class RedeemGiftResponse : public QVRecord<RedeemGiftResponse, RestBaseResponse> {
 public:
  std::optional<std::vector<RedeemGiftData>> gifts;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // An absent list gives no text at all, while an empty list is signed as 0: timestamp 1700 and
    // secret "s" then read 1700-0-s.
    if (!gifts) return std::nullopt;
    return ValidationText()
        .Add(responseTimestamp)
        .Add(static_cast<std::int64_t>(gifts->size()))
        .WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(), std::tuple{JsonField{"gifts", &RedeemGiftResponse::gifts}});
  }
};

// The confirmation's answer: signed over the response timestamp alone.
class RedeemGiftValidationResponse : public QVRecord<RedeemGiftValidationResponse, RestBaseResponse> {
 public:
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(responseTimestamp).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() { return RestBaseResponse::JsonFields(); }
};

// Signed over responseTimestamp-(number of entries, 0 when absent)-secret.
class GetUserAttributesResponse : public QVRecord<GetUserAttributesResponse, RestBaseResponse> {
 public:
  std::optional<OrderedJson> data;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // Only a JSON object is counted: two entries give 2, while an absent value, a null or an array
    // of three gives 0.
    const std::int64_t count = data && data->is_object() ? static_cast<std::int64_t>(data->size()) : 0;
    return ValidationText().Add(responseTimestamp).Add(count).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"data", &GetUserAttributesResponse::data}});
  }
};

// Signed over responseTimestamp-(number of segments, 0 when absent)-secret.
class FetchUserSegmentsResponse : public QVRecord<FetchUserSegmentsResponse, RestBaseResponse> {
 public:
  std::optional<std::vector<std::string>> userSegments;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // Unlike the gifts, an absent list still yields a text and counts the same as an empty one.
    const std::int64_t count = userSegments ? static_cast<std::int64_t>(userSegments->size()) : 0;
    return ValidationText().Add(responseTimestamp).Add(count).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"userSegments", &FetchUserSegmentsResponse::userSegments}});
  }
};

}  // namespace ashvale::CRM
