#pragma once

#include "core/CurrencyID.h"
#include "platform/engine/Component.h"

namespace ashvale {

class DrawnObject;

// The pickups that turn a tapped board object into currency or level points. Each credits the
// object's strength, as a whole number cut towards zero; their tap calls call them. A template
// carries the component; an object without one gets it on its first collection.

// Coins: what does not fit under the cap comes back as a coin-overflow object of that amount,
// dropped from the coin bar.
class Component_MagicEmblem : public platform::Component {
 public:
  Component_MagicEmblem() : Component(platform::Ticks::None) {}
  void Event_EmblemHitUI();
};

// Stone: the same with a stone-overflow object dropped from the stone bar.
class Component_Stone : public platform::Component {
 public:
  Component_Stone() : Component(platform::Ticks::None) {}
  void Event_StoneHitUI();
};

// Chalices: what does not fit is lost.
class Component_Energy : public platform::Component {
 public:
  Component_Energy() : Component(platform::Ticks::None) {}
  void Event_EnergyHitUI();
};

// Level points: added to the current level's points as bonus points.
class Component_PointsObject : public platform::Component {
 public:
  Component_PointsObject() : Component(platform::Ticks::None) {}
  void Event_PointsHitUI();
};

// Gems: credited whole (gems have no cap that turns them away).
class Component_PremiumCurrency : public platform::Component {
 public:
  Component_PremiumCurrency() : Component(platform::Ticks::None) {}
  void Event_PremiumCurrencyHitUI();
};

namespace pickups {
// The pickup amount of an object: its strength cut towards zero, 0 when not finite or negative.
int PickupAmount(const DrawnObject& object);
// Credits the amount with the earn type COLLECT and the object as the source; coins and stone that
// do not fit come back as overflow objects from their bar. Answers the remainder.
long long CreditPickup(DrawnObject& object, CurrencyID currency);
}  // namespace pickups

}  // namespace ashvale
