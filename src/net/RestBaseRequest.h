#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/QVObj.h"

namespace ashvale {

// The envelope every REST request record extends. A record of a service derives from
// QVRecord<TheRequest, RestBaseRequest> and lists RestBaseRequest::JsonFields() first in its own
// table. Fields without a value are written as null.
class RestBaseRequest : public QVRecord<RestBaseRequest, QVObj> {
 public:
  std::int64_t requestTimestamp = 0;  // Unix seconds, UTC
  std::optional<std::string> header;  // the request signature, where the service uses one
  std::optional<std::string> appId;
  std::optional<std::string> appVersion;
  std::optional<std::string> userId;
  std::optional<std::string> platform;
  std::optional<std::string> segments;
  std::optional<std::string> sdkVersion;

  // requestTimestamp is the current Unix time (the engine's device clock when an engine runs).
  RestBaseRequest();
  RestBaseRequest(std::string appIdValue, std::string appVersionValue, std::string userIdValue,
                  std::string platformValue, std::string sdkVersionValue, std::string segmentsValue);

  // appId, appVersion, userId, platform and sdkVersion are all non-empty; segments may be empty.
  bool Validate() const override;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"requestTimestamp", &RestBaseRequest::requestTimestamp},
                      JsonField{"header", &RestBaseRequest::header},
                      JsonField{"appId", &RestBaseRequest::appId},
                      JsonField{"appVersion", &RestBaseRequest::appVersion},
                      JsonField{"userId", &RestBaseRequest::userId},
                      JsonField{"platform", &RestBaseRequest::platform},
                      JsonField{"segments", &RestBaseRequest::segments},
                      JsonField{"sdkVersion", &RestBaseRequest::sdkVersion}};
  }

  static std::int64_t CurrentUnixSeconds();
};

}  // namespace ashvale
