/*
 * Answers segment requests with log lines and keeps no segments, so the two debug entries cannot
 * change the empty list that GetUserSegments returns.
 */
#include "services/MockCRMUserSegmentationService.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

// Both callbacks are dropped, so a caller must not wait for one of them before going on.
void MockCRMUserSegmentationService::FetchUserSegments(SegmentsCallback, ErrorCallback) {
  platform::EngineLog::Log("[MockCRMUserSegmentationService] MockCRMUserSegmentationService");
}

std::vector<std::string> MockCRMUserSegmentationService::GetUserSegments() const {
  platform::EngineLog::Log("[MockCRMUserSegmentationService] GetUserSegments");
  return {};
}

void MockCRMUserSegmentationService::DBG_AddSegmentsToLocalCache(const std::vector<std::string>&) {
  platform::EngineLog::Log("[MockCRMUserSegmentationService] DBG_AddSegmentsToLocalCache");
}

void MockCRMUserSegmentationService::DBG_ClearLocalUserSegmentsCache() {
  platform::EngineLog::Log("[MockCRMUserSegmentationService] DBG_ClearLocalUserSegmentsCache");
}

}  // namespace ashvale
