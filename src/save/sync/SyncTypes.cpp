/*
 * Turns both sync enums into text by handing the value to EnumUtils.
 */
#include "save/sync/SyncTypes.h"

#include "core/EnumUtils.h"

namespace ashvale {

std::string ToString(SyncType type) {
  return *EnumUtils::ToString<SyncType>(type);
}

std::string ToString(SyncCommandType type) {
  return *EnumUtils::ToString<SyncCommandType>(type);
}

}  // namespace ashvale
