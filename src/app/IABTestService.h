#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/IService.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

// One A/B-test instance of the player: the test, the assigned variant with its configuration, and
// the key of the client-side test implementation.
struct ABTestInstanceData {
  std::string testKey;
  std::string variantKey;
  nlohmann::json variantData;  // a JSON object
  std::string testSlug;
};

struct ABTestEventArgs {
  ABTestInstanceData InstanceData;
};

struct ABTestErrorArgs {
  int ErrorCode = 0;
  std::string ErrorMessage;
};

class IABTestService;

using ABTestEventHandler = platform::Delegate<void(IABTestService* sender, const ABTestEventArgs& args)>;
using ABTestErrorEventHandler = platform::Delegate<void(IABTestService* sender, const ABTestErrorArgs& args)>;
using ABTestBootFlowHandler = platform::Delegate<void(IABTestService* sender)>;

// The in-house A/B-test service of the fourth boot tier.
class IABTestService : public IService {
 public:
  virtual void AddOnRegisterTestSuccess(const ABTestEventHandler& handler) = 0;
  virtual void RemoveOnRegisterTestSuccess(const ABTestEventHandler& handler) = 0;
  virtual void AddOnRegisterTestFail(const ABTestErrorEventHandler& handler) = 0;
  virtual void RemoveOnRegisterTestFail(const ABTestErrorEventHandler& handler) = 0;
  virtual void AddOnExitTest(const ABTestEventHandler& handler) = 0;
  virtual void RemoveOnExitTest(const ABTestEventHandler& handler) = 0;
  virtual void AddOnBootFlowCompleted(const ABTestBootFlowHandler& handler) = 0;
  virtual void RemoveOnBootFlowCompleted(const ABTestBootFlowHandler& handler) = 0;
  // The current test instance; none when the player is in no test.
  virtual std::optional<ABTestInstanceData> GetRegisteredTest() const = 0;
};

}  // namespace ashvale
