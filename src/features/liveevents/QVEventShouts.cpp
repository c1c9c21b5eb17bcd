/*
 * Accepts a plain category number only if it lies from EnemyAppear to Hi, both included, and only
 * then casts it and passes the shout on.
 */
#include "features/liveevents/QVEventShouts.h"

#include "game/creatures/Shouts.h"

namespace ashvale {

bool AddEventShout(int category, const std::string& locKey, const std::string& owner) {
  if (category < static_cast<int>(ShoutCategoryID::EnemyAppear) || category > static_cast<int>(ShoutCategoryID::Hi))
    return false;
  Shouts::AddShout(static_cast<ShoutCategoryID>(category), locKey, owner);
  return true;
}

}  // namespace ashvale
