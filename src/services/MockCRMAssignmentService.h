#pragma once

#include <string>

#include "app/ICRMAssignmentService.h"
#include "core/AbstractService.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The local stand-in of the CRM assignment service: requests are accepted and never answered.
class MockCRMAssignmentService final : public AbstractService, public ICRMAssignmentService {
 public:
  MockCRMAssignmentService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RequestAssignment(const std::string&, const CRMAttributeMap&, const CRMAssignmentList&) override {
    platform::EngineLog::Log("[MockCRMAssignmentService] RequestAssignment");
  }
};

}  // namespace ashvale
