#pragma once

#include "app/ICRMAssignmentService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The local stand-in of the CRM assignment service: requests are accepted and never answered.
class MockCRMAssignmentService final : public AbstractService, public ICRMAssignmentService {
 public:
  MockCRMAssignmentService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale
