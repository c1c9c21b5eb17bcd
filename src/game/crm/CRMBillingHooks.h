#pragma once

namespace ashvale {

// The real-money store's CRM joins: a bought CRM, baby-dragon or premium-land pack is granted
// through the offer manager, a failed one is reported with its pending offer, and the pending offer
// is cleared with its reason. Installed by the host beside the game's own billing hooks, so the
// offer manager (which reads the game) and the game's hooks do not include each other.
class CRMBillingHooks {
 public:
  static void Install();
};

}  // namespace ashvale
