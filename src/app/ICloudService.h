#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/IService.h"
#include "platform/async/Task.h"

namespace ashvale {

// The game-server store of the camp copy that visitors see: packed file texts by save-file id.
class ICloudService : public IService {
 public:
  using Files = std::map<std::string, std::string>;

  // True when the server took every file.
  virtual platform::Task<bool> Upload(Files data) = 0;
  // The stored texts of those ids; none on any failure.
  virtual platform::Task<std::optional<Files>> Download(std::vector<std::string> keys) = 0;
};

}  // namespace ashvale
