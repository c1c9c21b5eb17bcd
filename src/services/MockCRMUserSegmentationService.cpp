#include "services/MockCRMUserSegmentationService.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

void MockCRMUserSegmentationService::FetchUserSegments(SegmentsCallback, ErrorCallback) {
  platform::EngineLog::Log("[MockCRMUserSegmentationService] MockCRMUserSegmentationService");
}

std::vector<std::string> MockCRMUserSegmentationService::GetUserSegments() const {
  platform::EngineLog::Log("[MockCRMUserSegmentationService] GetUserSegments");
  return {};
}

}  // namespace ashvale
