#pragma once

#include "platform/engine/ApplicationInfo.h"

namespace platform {

// The reachability's name as the engine spells it ("NotReachable" for a value outside the enum).
inline const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

}  // namespace platform
