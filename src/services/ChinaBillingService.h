#pragma once

#include "app/ErrorDescription.h"
#include "app/IChinaBillingService.h"
#include "core/AbstractService.h"

namespace ashvale {

// Payment through the publishing partner's SDK. Errors to show go to uiCallback.
class ChinaBillingService final : public AbstractService, public IChinaBillingService {
 public:
  ChinaBillingService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  ErrorDescriptionCallback uiCallback;
};

}  // namespace ashvale
