#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The install-attribution core of the third boot tier.
class INMBRAttributionService : public IService {
 public:
  virtual bool IsFirstInstallSession() const = 0;
  // Unix time of the first install; -1 when it is not known.
  virtual std::int64_t GetFirstInstallTimestamp() const = 0;
  using AttributionParameters = std::map<std::string, std::string>;
  // Hands the event key to each attribution provider.
  virtual void SendAttributionEvent(const std::string& eventKey, const AttributionParameters& parameters) = 0;
};

}  // namespace ashvale
