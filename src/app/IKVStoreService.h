#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The value of one key-value experiment: its "data" object in the answer's key order (none when the
// store holds none).
struct KVStoreData {
  std::optional<nlohmann::ordered_json> data;
};

// The key-value experiment store: one experiment's values by namespace, key and variant key.
class IKVStoreService : public IService {
 public:
  using SuccessCallback = std::function<void(const KVStoreData&)>;
  // The REST error's integer code (the store's own codes, or a transport failure's).
  using ErrorCallback = std::function<void(std::int32_t)>;

  // Sends one request; exactly one of the callbacks runs (either may be absent), on the main thread.
  virtual void GetValueForNamespaceKeyPair(const std::string& contextNamespace, const std::string& variantKey,
                                           const std::string& key, SuccessCallback successCallback,
                                           ErrorCallback errorCallback) = 0;
};

}  // namespace ashvale
