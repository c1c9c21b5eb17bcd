#pragma once

#include <functional>
#include <string_view>

#include "services/LoadEventType.h"

namespace ashvale {

// The load-funnel events of the game-data load. The analytics event builders are not in this
// build: each event goes to the installed listener (tools and tests) and is written to the log at
// Info; nothing is sent.
class LoadFunnelEvents {
 public:
  struct Event {
    int version = 1;  // 1 or 3
    std::string_view step;
    int value = 0;
  };
  using Listener = std::function<void(const Event& event)>;

  static void SendLoadEvent(LoadEventType type);
  static void SendLoadEventV3(LoadEventTypeV3 type);

  // Where events go from now on; an empty listener drops them.
  static void SetListener(Listener listener);

 private:
  static void Dispatch(const Event& event);
};

}  // namespace ashvale
