#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "core/ContextSlot.h"

namespace ashvale {

// Raised when a currency of the store is read or adjusted before it was set: "Currency {0} not set".
class QVCurrencyNotSetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A keyed store of event currencies with load, save and adjust operations. The player record carries
// the event currency's value (its field eventCurrencyValue) through its import and export; nothing
// else reads or writes the store yet. The store is per instance: the static calls reach the instance
// of the game context in use, else the process one (ContextSlot). Main thread only.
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
  // The value; a currency never set raises QVCurrencyNotSetError.
  static std::int32_t GetCurrencyValue(QVCurrencyId currencyId);
  // Adds the delta (saturating); a currency never set raises the same error and changes nothing.
  static void AdjustCurrency(QVCurrencyId currencyId, std::int32_t valueDelta);
  // Adds the delta unless the result would be negative or above a maximum (false, nothing changed);
  // a currency never set raises the same error.
  static bool TryAdjustCurrency(QVCurrencyId currencyId, std::int32_t valueDelta);

  // The player record's event currency value in and out. A save of a currency never set leaves the
  // record's value as it was (logged): a save is never cut short by it.
  static void OnLoad(std::int32_t eventCurrencyValue);
  static void OnSave(std::int32_t& eventCurrencyValue);
  static void SetNewGameData();

  static bool Has(QVCurrencyId currencyId) { return Store().contains(currencyId); }
  static const QVCurrency* Find(QVCurrencyId currencyId);
  // Sets the maximum of a currency that is set (the feature that owns it decides it); raises the
  // same error for one never set.
  static void SetMaxValue(QVCurrencyId currencyId, std::int32_t maxValue);

 private:
  // The currency's entry; raises QVCurrencyNotSetError when it was never set.
  static QVCurrency& Entry(QVCurrencyId currencyId);

  static std::map<QVCurrencyId, QVCurrency>& Store() { return ContextSlot<QVCurrencyManager>::Current().m_currencies; }

  std::map<QVCurrencyId, QVCurrency> m_currencies;
};

}  // namespace ashvale
