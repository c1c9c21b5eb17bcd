#pragma once

#include "app/ICRMOfferService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The local stand-in of the CRM offer service: requests are accepted and never answered.
class MockCRMOfferService final : public AbstractService, public ICRMOfferService {
 public:
  MockCRMOfferService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale
