#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CurrencyID.h"

namespace ashvale {

// Why currency is spent or earned; reported with every change of the wallet.
enum class CurrencySpendType : std::int32_t { UNLOCK = 0 };
enum class CurrencyEarnType : std::int32_t { SELL = 0, COLLECT = 1, TIME_PASS = 2 };

// The earn and spend operations of the wallet over the amounts of Currencies. Every change goes
// through here so that a charge can never take more than the wallet holds. Caps come with the
// renewable currencies; until then every credit fits. Main thread only.
class CurrencyWallet {
 public:
  // One change of the wallet, as the analytics and the level statistics hear of it.
  struct Change {
    CurrencyID currency{};
    // Positive for a credit, negative for a charge.
    std::int32_t delta = 0;
    bool isCharge = false;
    CurrencySpendType spendType = CurrencySpendType::UNLOCK;
    CurrencyEarnType earnType = CurrencyEarnType::SELL;
    // The item bought or the object that paid out (template name), and its GUID (0: none).
    std::string item;
    std::uint64_t guid = 0;
  };
  using ChangeListener = std::function<void(const Change&)>;

  // While set, gems can be neither afforded nor spent (purchases are barred for the player).
  static inline bool PurchasesBarred = false;
  // Gems spent since start-up.
  static inline std::int64_t GemsSpent = 0;

  // The wallet holds at least the cost (a negative cost is never affordable); for Premium, false
  // while purchases are barred.
  static bool CanAfford(CurrencyID currency, std::int32_t cost);
  // Deducts the amount when it can be afforded and tells the listeners; false (nothing deducted)
  // otherwise.
  [[nodiscard]] static bool Charge(CurrencyID currency, std::int32_t amount, CurrencySpendType spendType,
                                   std::string_view item, std::uint64_t guid);
  // Adds the amount and answers the part that did not fit (0: all of it fitted). A negative amount
  // adds nothing and answers 0.
  static std::int32_t Credit(CurrencyID currency, std::int32_t amount, CurrencyEarnType earnType,
                             std::string_view source, std::uint64_t sourceGuid);

  // Listeners of every change; the id removes one.
  static int AddChangeListener(ChangeListener listener);
  static void RemoveChangeListener(int id);
  // Forgets the listeners and the counters (tests).
  static void Reset();

 private:
  static void Notify(const Change& change);
  static std::vector<std::pair<int, ChangeListener>>& Listeners();
};

}  // namespace ashvale
