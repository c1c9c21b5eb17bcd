#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/IABTestService.h"
#include "net/RestBaseRequest.h"
#include "net/RestBaseResponse.h"

namespace ashvale {

struct ABTestServiceConsts {
  static constexpr const char* ServiceModuleName = "AB-API";
  static constexpr const char* SdkVersion = "4.2.2";
  static constexpr std::int64_t DefaultCallRegisterTimeRateLimitSeconds = 43200;
  static constexpr const char* AnalyticsTestKey = "test_key";
  static constexpr const char* AnalyticsVariantKey = "variant_key";
  static constexpr float DefaultHttpTimeoutSeconds = 15.0f;
  // Answers and stored records above this size are refused as not the record.
  static constexpr std::size_t MaxRecordBytes = 64 * 1024;

  static constexpr const char* ContextName = "ctx/abservice";
  static constexpr const char* KeyForceDisable = "forcedisable";
  static constexpr const char* KeyRegisterTimeLimit = "registertestcalltimelimit";
  static constexpr const char* KeyPolicy = "testimplementationpolicy";
  static constexpr const char* KeyImplementations = "testimplementations";
  static constexpr const char* KeyTimeout = "abservicetimeoutvalue";

  static constexpr const char* PrefConfig = "sttg/abservice/config";
  static constexpr const char* PrefInstance = "sttg/abservice/abconfig";
  static constexpr const char* PrefHistory = "sttg/abservice/abtest_history";

  static constexpr const char* PathRegister = "/register";
  static constexpr const char* PathNotifyStatus = "/test/{0}/notify-status";
  static constexpr const char* PathTestStatus = "/test/{0}";
};

// Client error codes of a failed register flow.
enum class ABTestRejectReason { UNKNOWN, TIMEOUT, ALREADY_IN_TEST, HTTP_ERROR, INVALID_JSON, INVALID_VARIANT,
                                NO_CLIENT_TEST_INSTANCE_IMPL, CLIENT_FORCED_TO_REJECT };
const char* RejectReasonName(ABTestRejectReason reason);
int RejectReasonCode(ABTestRejectReason reason);

// The service's own persisted settings.
struct ABTestConfigData {
  std::int64_t lastRegisterCalledTimestamp = -1;
  std::optional<std::vector<std::string>> forcedExitButNotNotifiedTestKeyList;
};

// One left test.
struct ABTestInstanceHistoryData {
  std::string testKey, variantKey, registerTimestamp, registerAppVersion, registerBuildNumber, leaveTimestamp,
      leaveAppVersion, leaveBuildNumber, testSlug;
};

// JSON forms of the persisted records. The readers give none for text that is not the record (not
// JSON, the wrong shape, over the size cap); "null" reads as no instance.
std::string ConfigToJson(const ABTestConfigData& config);
std::optional<ABTestConfigData> ConfigFromJson(std::string_view text);
std::string InstanceToJson(const std::optional<ABTestInstanceData>& instance);
// Outer none: not the record; inner none: the JSON literal null.
std::optional<std::optional<ABTestInstanceData>> InstanceFromJson(std::string_view text);
std::string HistoryToJson(const std::vector<ABTestInstanceHistoryData>& history);
std::optional<std::vector<ABTestInstanceHistoryData>> HistoryFromJson(std::string_view text);

// The request bodies.
class ABTestRegisterRequest : public QVRecord<ABTestRegisterRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::string type;  // "NEW_USER" or "EXISTING_USER"
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(), std::tuple{JsonField{"type", &ABTestRegisterRequest::type}});
  }
};

class ABTestNotifyStatusRequest : public QVRecord<ABTestNotifyStatusRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::string testKey;  // only in the path
  std::string testInstanceStatus;
  std::optional<std::string> reason;  // null when accepting
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"testInstanceStatus", &ABTestNotifyStatusRequest::testInstanceStatus},
                                     JsonField{"reason", &ABTestNotifyStatusRequest::reason}});
  }
};

// Sent as a GET: the test key goes in the path and the app version in the query.
class ABTestGetStatusRequest : public RestBaseRequest {
 public:
  using RestBaseRequest::RestBaseRequest;
  std::string testKey;
};

// The answers. Each presets its time stamp to now; their validation text is empty.
class ABTestRegisterResponse : public QVRecord<ABTestRegisterResponse, RestBaseResponse> {
 public:
  ABTestRegisterResponse() { responseTimestamp = RestBaseRequest::CurrentUnixSeconds(); }
  std::string testKey, variantKey;
  OrderedJson variantData;
  std::string testStatus, registerTimestamp, leaveTimestamp, startDate, endDate, testInstanceStatus,
      registerAppVersion, registerBuildNumber, testSlug;

  ABTestInstanceData GetData() const;
  std::optional<std::string> CreateValidationString(const std::string&) const override { return std::string(); }
  static constexpr auto JsonFields() {
    using R = ABTestRegisterResponse;
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"testKey", &R::testKey}, JsonField{"variantKey", &R::variantKey},
                                     JsonField{"variantData", &R::variantData},
                                     JsonField{"testStatus", &R::testStatus},
                                     JsonField{"registerTimestamp", &R::registerTimestamp},
                                     JsonField{"leaveTimestamp", &R::leaveTimestamp},
                                     JsonField{"startDate", &R::startDate}, JsonField{"endDate", &R::endDate},
                                     JsonField{"testInstanceStatus", &R::testInstanceStatus},
                                     JsonField{"registerAppVersion", &R::registerAppVersion},
                                     JsonField{"registerBuildNumber", &R::registerBuildNumber},
                                     JsonField{"testSlug", &R::testSlug}});
  }
};

class ABTestNotifyStatusResponse : public QVRecord<ABTestNotifyStatusResponse, RestBaseResponse> {
 public:
  ABTestNotifyStatusResponse() { responseTimestamp = RestBaseRequest::CurrentUnixSeconds(); }
  std::string testKey, testInstanceStatus;
  std::optional<std::string> CreateValidationString(const std::string&) const override { return std::string(); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"testKey", &ABTestNotifyStatusResponse::testKey},
                                     JsonField{"testInstanceStatus", &ABTestNotifyStatusResponse::testInstanceStatus}});
  }
};

class ABTestGetStatusResponse : public QVRecord<ABTestGetStatusResponse, RestBaseResponse> {
 public:
  ABTestGetStatusResponse() { responseTimestamp = RestBaseRequest::CurrentUnixSeconds(); }
  std::string testStatus;
  std::optional<std::string> CreateValidationString(const std::string&) const override { return std::string(); }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"testStatus", &ABTestGetStatusResponse::testStatus}});
  }
};

}  // namespace ashvale
