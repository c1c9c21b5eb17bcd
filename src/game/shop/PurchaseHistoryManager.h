#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "core/UberDictionary.h"

namespace ashvale {

class MatchObjectDefinition;

// How often each object was bought in any shop, by its history key (KeyOf), kept in the save file "PurchaseHistory"
// (whose record reads and fills it through the purchase history store this manager installs). The
// decision eggs read the counts by the same names. The counts are per instance: the calls reach the
// instance in use (a game context's, or the process one the game's root adopts), and a new instance
// has none. Main thread only.
class PurchaseHistoryManager {
 public:
  // Which name a purchase is counted under: the shops count the display name, the dragon house's
  // daily deals the template name.
  enum class KeyRule { DisplayName, TemplateName };

  PurchaseHistoryManager();

  // The instance the calls reach.
  static PurchaseHistoryManager& Current() { return ContextSlot<PurchaseHistoryManager>::Current(); }

  // The history key of a definition: its display name, or its template name when it has none (or by
  // the template-name rule). A definition without a display name keeps a key of its own that way,
  // rather than all of them sharing the empty one.
  static std::string KeyOf(const MatchObjectDefinition& definition, KeyRule rule = KeyRule::DisplayName);

  static int Count();
  static std::vector<std::string> GetPurchasedItemsNames();
  // 0 for a name never bought.
  static std::int32_t GetPurchaseCount(const std::string& name);
  static void SetPurchaseCount(const std::string& name, std::int32_t count);
  // 1 for a new name, else one more (held at int32 max).
  static void IncPurchaseCount(const std::string& name);
  // One more purchase of the definition, under KeyOf(definition, rule).
  static void IncPurchaseCount(const MatchObjectDefinition& definition, KeyRule rule = KeyRule::DisplayName);

  // Makes the manager the store the "PurchaseHistory" record reads and fills.
  static void InstallStore();

 private:
  UberDictionary<std::string, std::int32_t> m_history;
};

}  // namespace ashvale
