#include "game/widgets/Component_Currency.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "board/DrawnObject.h"
#include "economy/Currencies.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// The object's strength as a whole amount; 0 for a strength that is not a finite positive number.
std::int64_t TruncatedStrength(const DrawnObject& object) {
  const double strength = object.Strength();
  if (!std::isfinite(strength) || strength < 1.0) return 0;
  if (strength >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int64_t>(strength);
}

}  // namespace

void Component_Currency::Event_CurrencyHitUI() {
  const DrawnObject* object = gameObject().GetComponent<DrawnObject>();
  if (!object) return;
  const std::int64_t amount = TruncatedStrength(*object);
  if (amount > 0) Currencies::Credit(currencyID, amount);
}

}  // namespace ashvale
