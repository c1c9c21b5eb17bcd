#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <string>

#include "app/EventHandlerList.h"
#include "core/IService.h"

namespace ashvale {

// Raised with a provider's signal text.
using AttributionSignalHandler = platform::Delegate<void(const std::string&)>;

// The install-attribution core of the third boot tier: whether this run is the first after
// installation, when the application was first installed, and the game's conversion milestones
// routed to the attribution providers.
class INMBRAttributionService : public IService {
 public:
  virtual void AddOnApplicationAttributionSignalSent(const AttributionSignalHandler& handler) = 0;
  virtual void RemoveOnApplicationAttributionSignalSent(const AttributionSignalHandler& handler) = 0;
  virtual bool IsFirstInstallSession() const = 0;
  // Unix time of the first install; -1 when it is not known.
  virtual std::int64_t GetFirstInstallTimestamp() const = 0;
  // Registers a milestone key with its value at the provider of that id (a null value or an empty
  // key is ignored).
  virtual void RegisterAttributionEvent(const std::string& providerId, const std::string& eventKey,
                                        const std::any& defaultValue) = 0;
  using AttributionParameters = std::map<std::string, std::string>;
  // Hands the event key to each attribution provider.
  virtual void SendAttributionEvent(const std::string& eventKey, const AttributionParameters& parameters) = 0;
};

}  // namespace ashvale
