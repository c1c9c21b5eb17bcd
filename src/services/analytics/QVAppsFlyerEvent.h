#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// One event for the attribution SDK: its name and its values in order.
struct QVAppsFlyerEvent {
  std::vector<std::pair<std::string, std::string>> EventValues;
  std::string EventName;

  friend bool operator==(const QVAppsFlyerEvent&, const QVAppsFlyerEvent&) = default;
};

}  // namespace ashvale
