#pragma once

#include <string_view>

#include "app/AshvaleAppConfig.h"
#include "core/IService.h"

namespace ashvale {

// The typed preference store of the first boot tier (reached through QVServices::GetDB).
class IPersistencyService : public IService, public AshvaleAppConfig::PreferenceStore {
 public:
  virtual bool HasKey(std::string_view key) const = 0;
  // Removes every key of the store.
  virtual void DeleteAll() = 0;
};

}  // namespace ashvale
