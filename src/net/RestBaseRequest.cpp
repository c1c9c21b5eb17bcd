#include "net/RestBaseRequest.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"

namespace ashvale {

namespace {
bool NonEmpty(const std::optional<std::string>& text) {
  return text && !text->empty();
}
}  // namespace

std::int64_t RestBaseRequest::CurrentUnixSeconds() {
  if (const platform::Engine* engine = platform::Engine::Current()) {
    return static_cast<std::int64_t>(std::floor(engine->clock().UtcNowSeconds()));
  }
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

RestBaseRequest::RestBaseRequest() : requestTimestamp(CurrentUnixSeconds()) {}

RestBaseRequest::RestBaseRequest(std::string appIdValue, std::string appVersionValue, std::string userIdValue,
                                 std::string platformValue, std::string sdkVersionValue, std::string segmentsValue)
    : RestBaseRequest() {
  appId = std::move(appIdValue);
  appVersion = std::move(appVersionValue);
  userId = std::move(userIdValue);
  platform = std::move(platformValue);
  sdkVersion = std::move(sdkVersionValue);
  segments = std::move(segmentsValue);
}

bool RestBaseRequest::Validate() const {
  return NonEmpty(appId) && NonEmpty(appVersion) && NonEmpty(userId) && NonEmpty(platform) && NonEmpty(sdkVersion);
}

}  // namespace ashvale
