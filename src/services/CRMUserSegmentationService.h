#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/IAnalyticsService.h"
#include "app/ICRMUserSegmentationService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "services/CRMServiceConsts.h"
#include "services/QuorCRMServiceApiAdapter.h"

namespace ashvale {

// The player's user segments from the CRM web service, cached after each successful fetch; a
// fetch with segments sends the analytics event "segment". Built for builds that ask the server;
// this edition binds the local stand-in.
class CRMUserSegmentationService final : public AbstractService, public ICRMUserSegmentationService {
 public:
  explicit CRMUserSegmentationService(const CRMServiceSettings& settings);
  CRMUserSegmentationService(const CRMServiceSettings& settings,
                             std::unique_ptr<ICRMUserSegmentationServiceApiAdapter> adapter);

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IUserService>(m_userService), ServiceDependency::Of<IAnalyticsService>(m_analytics)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // The error action is mandatory (60400001 without it); without a success action the error action
  // runs at once and nothing is sent.
  void FetchUserSegments(SegmentsCallback onSuccess, ErrorCallback onError) override;
  // A copy of the cache (empty before the first successful fetch).
  std::vector<std::string> GetUserSegments() const override { return m_segments; }

 private:
  CRMServiceSettings m_settings;
  std::unique_ptr<ICRMUserSegmentationServiceApiAdapter> m_adapter;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analytics = nullptr;
  std::vector<std::string> m_segments;
};

}  // namespace ashvale
