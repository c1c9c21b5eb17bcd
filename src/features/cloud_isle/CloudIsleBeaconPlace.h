#pragma once

#include <optional>

#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObject;

// Where the beacon standing in the camp is, as the manager reads it: its lock-item slot and its
// board object.
class CloudIsleBeaconPlace {
 public:
  // The lock slot's world position; none without a slot.
  virtual std::optional<platform::Vector3> LockPosition() const = 0;
  virtual DrawnObject* BoardObject() const = 0;

 protected:
  ~CloudIsleBeaconPlace() = default;
};

}  // namespace ashvale
