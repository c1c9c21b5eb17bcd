#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace ashvale {

// A keyed store of event currencies with load, save and adjust operations. The player record carries
// the event currency's value (its field eventCurrencyValue) through its import and export; nothing
// else reads or writes the store yet. Main thread only.
class QVCurrencyManager {
 public:
  enum class QVCurrencyId : std::int32_t { EventCurrency = 0 };

  struct QVCurrency {
    std::int32_t Value = 0;
    // At most this value; 0 or less: no maximum.
    std::int32_t MaxValue = -1;
  };

  static std::string ToString(QVCurrencyId id);

  // Adds the currency (no maximum) or overwrites its value.
  static void SetCurrency(QVCurrencyId currencyId, std::int32_t value);
  // The value; for a currency never set, the error "Currency {0} not set" is logged and 0 answered.
  static std::int32_t GetCurrencyValue(QVCurrencyId currencyId);
  // Adds the delta (saturating); the same error for a currency never set, which changes nothing.
  static void AdjustCurrency(QVCurrencyId currencyId, std::int32_t valueDelta);
  // Adds the delta unless the result would be negative or above a maximum; false (nothing changed)
  // then, and with the same error for a currency never set.
  static bool TryAdjustCurrency(QVCurrencyId currencyId, std::int32_t valueDelta);

  // The player record's event currency value in and out. A save of a currency never set leaves the
  // record's value as it was.
  static void OnLoad(std::int32_t eventCurrencyValue);
  static void OnSave(std::int32_t& eventCurrencyValue);
  static void SetNewGameData();

  static bool Has(QVCurrencyId currencyId) { return currencies.contains(currencyId); }
  static const QVCurrency* Find(QVCurrencyId currencyId);
  // Sets the maximum of a currency that is set (the feature that owns it decides it).
  static void SetMaxValue(QVCurrencyId currencyId, std::int32_t maxValue);
  // Empties the store (tests).
  static void Reset() { currencies.clear(); }

 private:
  static QVCurrency* Entry(QVCurrencyId currencyId);

  static inline std::map<QVCurrencyId, QVCurrency> currencies;
};

}  // namespace ashvale
