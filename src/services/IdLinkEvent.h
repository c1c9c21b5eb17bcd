#pragma once

#include <string>

namespace ashvale {

// Ties another identity of the player to the analytics user through the event "link_id".
class IdLinkEvent {
 public:
  // The device's unique identifier, sent at every start; an empty id sends nothing.
  static void LinkDeviceId(const std::string& deviceId);
};

}  // namespace ashvale
