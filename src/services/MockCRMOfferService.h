#pragma once

#include <string>

#include "app/ICRMOfferService.h"
#include "core/AbstractService.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The local stand-in of the CRM offer service: requests are accepted and never answered.
class MockCRMOfferService final : public AbstractService, public ICRMOfferService {
 public:
  MockCRMOfferService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RequestOffer(const std::string&, const CRMAttributeMap&, const CRMAssignmentList&) override {
    platform::EngineLog::Log("[MockCRMOfferService] RequestOffer");
  }
  void RequestGameWideOffer(const std::string&, const std::string&, const CRMAttributeMap&,
                            const CRMAssignmentList&) override {
    platform::EngineLog::Log("[MockCRMOfferService] RequestGameWideOffer");
  }
};

}  // namespace ashvale
