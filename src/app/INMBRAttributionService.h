#pragma once

#include <cstdint>

#include "core/IService.h"

namespace ashvale {

// The install-attribution core of the third boot tier.
class INMBRAttributionService : public IService {
 public:
  virtual bool IsFirstInstallSession() const = 0;
  // Unix time of the first install; -1 when it is not known.
  virtual std::int64_t GetFirstInstallTimestamp() const = 0;
};

}  // namespace ashvale
