#pragma once

#include "app/ICRMAttributeManagementService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The local stand-in of the CRM attribute-management service.
class MockCRMAttributeManagementService final : public AbstractService, public ICRMAttributeManagementService {
 public:
  MockCRMAttributeManagementService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale
