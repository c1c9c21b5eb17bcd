/*
 * Stamps a request record from the epoch clock on either construction path, and holds the base
 * check that the derived records' own checks start from.
 */
#include "backend/gbs/AVSocialRequests.h"

#include "core/DateTimeUtils.h"

namespace ashvale {

BaseAVGBSRequest::BaseAVGBSRequest() : RequestTimestamp(DateTimeUtils::GetCurrentEpochSeconds()) {}

BaseAVGBSRequest::BaseAVGBSRequest(ErrorAction errorCallback)
    : RequestTimestamp(DateTimeUtils::GetCurrentEpochSeconds()), ErrorCallback(std::move(errorCallback)) {}

bool BaseAVGBSRequest::Validate() const {
  return NotEmpty(RequesterQVClientID) && RequestTimestamp > 0;
}

}  // namespace ashvale
