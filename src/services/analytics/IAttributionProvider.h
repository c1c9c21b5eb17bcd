/*
 * States what the attribution service needs from a provider. The service subscribes to the
 * provider's signal and reads its id when adding it, calls Awake and directly after it Start, then
 * routes events to it, and at shutdown calls Destroy before releasing it.
 */
#pragma once

#include <any>
#include <map>
#include <string>

#include "platform/engine/Delegate.h"
#include "services/analytics/NMBRAttributionRecords.h"

namespace ashvale {

using AttributionProviderSignalHandler = platform::Delegate<void(const NMBRAppAttributionProviderData&)>;

// One attribution provider of the attribution core.
class IAttributionProvider {
 public:
  using Parameters = std::map<std::string, std::string>;

  // Virtual because the service holds providers as unique_ptr to this base and deletes them
  // through it.
  virtual ~IAttributionProvider() = default;
  virtual void AddOnAttributionProviderSignalSent(const AttributionProviderSignalHandler& handler) = 0;
  virtual void RemoveOnAttributionProviderSignalSent(const AttributionProviderSignalHandler& handler) = 0;
  virtual void Awake() = 0;
  virtual void Start() = 0;
  virtual void Destroy() = 0;
  virtual std::string GetProviderId() const = 0;
  virtual void RegisterAttributionProviderEvent(const std::string& eventKey, const std::any& defaultValue) = 0;
  virtual bool SendAttributionProviderEvent(const std::string& eventKey, const Parameters& parameters) = 0;
  virtual void SendRevenueEvent(int amount, const std::string& isoCurrencyCode, const Parameters& parameters) = 0;
};

}  // namespace ashvale
