#pragma once

#include <string>
#include <vector>

#include "app/ICRMUserSegmentationService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The local stand-in of the CRM user-segmentation service: its calls only log.
class MockCRMUserSegmentationService final : public AbstractService, public ICRMUserSegmentationService {
 public:
  MockCRMUserSegmentationService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // Logs the request and calls neither callback.
  void FetchUserSegments(SegmentsCallback onSuccess, ErrorCallback onError) override;
  // Logs the request; no segments.
  std::vector<std::string> GetUserSegments() const override;
  // Debug entries: they only log.
  void DBG_AddSegmentsToLocalCache(const std::vector<std::string>& segments);
  void DBG_ClearLocalUserSegmentsCache();
};

}  // namespace ashvale
