#pragma once

namespace ashvale {

// The framework's life-cycle operations of a service, called by the service locator.
class IService {
 public:
  virtual ~IService() = default;
  virtual void Awake() = 0;
  virtual void Start() = 0;
  virtual void Destroy() = 0;
};

// Life-cycle status of a service, set as the locator wakes, starts and destroys it.
enum class ServiceStatus {
  NotStarted = 0,
  Awaking = 1,
  Awake = 2,
  Starting = 3,
  Started = 4,
  Destroying = 5,
  Destroyed = 6
};

}  // namespace ashvale
