/*
 * Turns the strength of a board object into currency or level points. Each event finds the
 * DrawnObject beside its component and does nothing without one. The currency events share
 * CreditPickup, while the points event takes the amount from PickupAmount and passes it to the
 * board's services.
 */
#include "board/PickupComponents.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectPlacement.h"
#include "core/ErrorReporting.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

DrawnObject* OwnerOf(platform::Component& component) {
  return component.gameObject().GetComponent<DrawnObject>();
}

}  // namespace

namespace pickups {

int PickupAmount(const DrawnObject& object) {
  const float strength = object.Strength();
  // The finite test is needed because NaN passes the comparison with zero, and casting it to int
  // is undefined.
  if (!std::isfinite(strength) || strength <= 0.0f) return 0;
  // Strength 2.9 gives 2 and 0.6 gives 0. Capping at half the int range before the cast keeps the
  // float within int.
  return static_cast<int>(std::min(strength, static_cast<float>(std::numeric_limits<int>::max() / 2)));
}

long long CreditPickup(DrawnObject& object, CurrencyID currency) {
  const int amount = PickupAmount(object);
  if (amount <= 0) return 0;
  const CurrencySource source{object.PrefabName(), static_cast<std::int64_t>(object.GUID()), std::nullopt};
  try {
    const Currencies::Amount remainder = Currencies::Credit(currency, amount, EnumEconEarnType::COLLECT, &source);
    // If 20 of 50 coins do not fit, an object for 20 is created and 20 is also returned. For other
    // currencies the remainder is only returned.
    if (remainder > 0 && (currency == CurrencyID::Emblems || currency == CurrencyID::Stone)) {
      // The minimum is taken in the wider type, before narrowing.
      const int dropped = static_cast<int>(std::min<Currencies::Amount>(remainder, std::numeric_limits<int>::max()));
      ObjectPlacement::HandleCurrencyRemainderCreation(object.Site(), currency, dropped);
    }
    return remainder;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    // 0 therefore means a full credit, nothing to credit or a recorded failure.
    return 0;
  }
}

}  // namespace pickups

void Component_MagicEmblem::Event_EmblemHitUI() {
  if (DrawnObject* owner = OwnerOf(*this)) pickups::CreditPickup(*owner, CurrencyID::Emblems);
}

void Component_Stone::Event_StoneHitUI() {
  if (DrawnObject* owner = OwnerOf(*this)) pickups::CreditPickup(*owner, CurrencyID::Stone);
}

void Component_Energy::Event_EnergyHitUI() {
  if (DrawnObject* owner = OwnerOf(*this)) pickups::CreditPickup(*owner, CurrencyID::Energy);
}

void Component_PremiumCurrency::Event_PremiumCurrencyHitUI() {
  if (DrawnObject* owner = OwnerOf(*this)) pickups::CreditPickup(*owner, CurrencyID::Premium);
}

void Component_PointsObject::Event_PointsHitUI() {
  DrawnObject* owner = OwnerOf(*this);
  if (owner == nullptr) return;
  const int amount = pickups::PickupAmount(*owner);
  if (amount > 0) owner->Context().Services().UpdatePointsCount(amount, true);
}

}  // namespace ashvale
