/*
 * Maps an event type to its feature flag key: a type with a case yields its own name, any other
 * value falls through to its decimal number, so 99 without a case gives "99" instead of failing.
 */
#include "features/liveevents/EventDataHandler.h"

#include <string>

namespace ashvale {

EventTypeFeatureFlagKey EventTypeFlag(QVEventType type) {
  switch (type) {
    case QVEventType::Grinding: return EventTypeFeatureFlagKey("Grinding");
    case QVEventType::Merge5: return EventTypeFeatureFlagKey("Merge5");
    case QVEventType::MergeCombo: return EventTypeFeatureFlagKey("MergeCombo");
    case QVEventType::CampAndChill: return EventTypeFeatureFlagKey("CampAndChill");
    case QVEventType::WishingWell: return EventTypeFeatureFlagKey("WishingWell");
    case QVEventType::DenChest: return EventTypeFeatureFlagKey("DenChest");
  }
  return EventTypeFeatureFlagKey(std::to_string(static_cast<std::int32_t>(type)));
}

}  // namespace ashvale
