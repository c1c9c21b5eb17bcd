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
  nlohmann::json variantData;  // a JSON object; null when the answer had none
  std::string testStatus;
  std::string registerTimestamp;  // epoch seconds as text, when the client accepted
  std::string leaveTimestamp;
  std::string testStartTimestamp;  // JSON "startDate"
  std::string testEndTimestamp;    // JSON "endDate"
  std::string testInstanceStatus;  // "ASSIGNED", "ACCEPTED" or "REJECTED"
  std::string registerAppVersion;
  std::string registerBuildNumber;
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
  // The current test instance; none when the player is in no test. The reference is the service's
  // own and changes with its next answer: a caller keeps a copy of what it needs past its own call.
  virtual const std::optional<ABTestInstanceData>& GetRegisteredTest() const = 0;
  // True when a current instance with a non-empty test key exists.
  virtual bool IsInABTest() const = 0;
  // The boot flow has started and not finished; it has finished.
  virtual bool IsABTestLoading() const = 0;
  virtual bool IsABTestLoaded() const = 0;
  // Leaves the current test at once and tells the server; true in every case.
  virtual bool ForceToExitCurrentTest() = 0;
};

}  // namespace ashvale
