#pragma once

#include <string>

#include "app/IBXIDService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The local stand-in of the parent company's player-id service, for a run without the parent
// company's services: each install has a player id of its own, "local-" and 32 random hex digits,
// made at its first ask and kept under the preference "local_bxid" (apart from the BXID of the
// parent company's service), so that analytics and the services told of it never take two installs
// for one player. Without the preference store the id lasts the process. Main thread only.
class MockBxidService final : public AbstractService, public IBXIDService {
 public:
  static constexpr const char* kPreference = "local_bxid";
  static constexpr const char* kPrefix = "local-";

  MockBxidService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // Calls the success callback at once with the install's id when one is given; never fails.
  void GetBXID(SuccessCallback onSuccess, FailCallback) override;

 private:
  std::string m_bxid;
};

}  // namespace ashvale
