#include "platform/engine/HideFlags.h"

#include <map>

#include "platform/engine/Object.h"

namespace platform {
namespace {

// Keyed by instance id, which is never reused; objects without flags have no entry.
std::map<std::int64_t, HideFlags>& Table() {
  static std::map<std::int64_t, HideFlags> table;
  return table;
}

}  // namespace

void SetHideFlags(const Object& object, HideFlags flags) {
  if (flags == HideFlags::None) {
    Table().erase(object.InstanceId());
  } else {
    Table()[object.InstanceId()] = flags;
  }
}

HideFlags GetHideFlags(const Object& object) {
  const auto it = Table().find(object.InstanceId());
  return it == Table().end() ? HideFlags::None : it->second;
}

}  // namespace platform
