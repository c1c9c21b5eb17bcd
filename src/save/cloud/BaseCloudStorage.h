#pragma once

#include "platform/async/Task.h"

namespace ashvale {

// A storage back end of cloud save: what the manager's own steps ask of the back end a link
// selected (readiness, its start-up check, the activation flag's changes and remote deletion).
class BaseCloudStorage {
 public:
  virtual ~BaseCloudStorage() = default;

  virtual bool _IsReady() const = 0;
  virtual bool _Initialize() = 0;
  virtual void _OnActivated() = 0;
  virtual void _OnDeactivated() = 0;
  // Clears every remote record; true when they were cleared.
  virtual platform::Task<bool> _ClearAllDataAsync() = 0;
  // Deletes the whole remote collection.
  virtual void HardDelete() = 0;
};

}  // namespace ashvale
