#pragma once

#include <string>

#include "app/ICRMAttributeManagementService.h"
#include "core/AbstractService.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The local stand-in of the CRM attribute-management service: setting an attribute only logs.
class MockCRMAttributeManagementService final : public AbstractService, public ICRMAttributeManagementService {
 public:
  MockCRMAttributeManagementService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void SetAttribute(const std::string&, const std::string&) override {
    platform::EngineLog::Log("[MockCRMAttributeManagementService] SetAttribute");
  }
};

}  // namespace ashvale
