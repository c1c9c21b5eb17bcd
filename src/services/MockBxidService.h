#pragma once

#include "app/IBXIDService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The local stand-in of the parent company's player-id service: the id is "mock".
class MockBxidService final : public AbstractService, public IBXIDService {
 public:
  MockBxidService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // Calls the success callback at once with "mock" when one is given; never fails.
  void GetBXID(SuccessCallback onSuccess, FailCallback) override {
    if (onSuccess) onSuccess("mock");
  }
};

}  // namespace ashvale
