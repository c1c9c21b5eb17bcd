#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ashvale {

// How often each object was bought in any shop, by its name, kept in the save file "PurchaseHistory"
// (whose record reads and fills it through the purchase history store this manager installs). The
// decision eggs read the counts by the same names. Static; main thread only.
class PurchaseHistoryManager {
 public:
  PurchaseHistoryManager() = delete;

  static int Count();
  static std::vector<std::string> GetPurchasedItemsNames();
  // 0 for a name never bought.
  static std::int32_t GetPurchaseCount(const std::string& name);
  static void SetPurchaseCount(const std::string& name, std::int32_t count);
  // 1 for a new name, else one more (held at int32 max).
  static void IncPurchaseCount(const std::string& name);

  // Makes the manager the store the "PurchaseHistory" record reads and fills.
  static void InstallStore();
  // No counts (a new process, a save replaced whole).
  static void Reset();
};

}  // namespace ashvale
