#pragma once

#include <string>

namespace ashvale {

// The publishing partner's remote services.
class ChinaRemoteService {
 public:
  // What the partner services are created with.
  struct Config {
    std::string AppId;
    std::string UserId;
    std::string Platform;
    std::string AppVersion;
  };
};

}  // namespace ashvale
