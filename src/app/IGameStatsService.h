#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// Called with a statistic's key and its new value.
using GameStatListener = std::function<void(const std::string& key, std::int32_t value)>;

// Named game statistics kept in memory, with listeners called when one changes.
class IGameStatsService : public IService {
 public:
  // Registers a listener of the key; an empty key or listener is ignored. Listeners stay for good.
  virtual void TrackStat(const std::string& key, GameStatListener listener) = 0;
  // Stores the value and calls the key's listeners in registration order; an empty key is ignored.
  virtual void Update(const std::string& key, std::int32_t value) = 0;
  // Adds to the stored value (0 for a new key), then notifies as Update does.
  virtual void Increment(const std::string& key, std::int32_t increment) = 0;
};

}  // namespace ashvale
