/*
 * Keeps currency values with optional maximums and moves the event currency's value to and from a
 * save. Reads and adjustments go through one lookup that raises for a currency never set, so
 * loading or starting a new game has to come first. Saving uses the lookup that answers null
 * instead. The maximum is not part of what is loaded or saved.
 */
#include "economy/QVCurrencyManager.h"

#include <limits>

#include "platform/engine/EngineLog.h"

namespace ashvale {

std::string QVCurrencyManager::ToString(QVCurrencyId id) {
  switch (id) {
    case QVCurrencyId::EventCurrency:
      return "EventCurrency";
  }
  // An id outside the enum's names is written as its number: 7 gives "7".
  return std::to_string(static_cast<std::int32_t>(id));
}

QVCurrencyManager::QVCurrency& QVCurrencyManager::Entry(QVCurrencyId currencyId) {
  const auto it = Store().find(currencyId);
  if (it == Store().end()) throw QVCurrencyNotSetError("Currency " + ToString(currencyId) + " not set");
  return it->second;
}

const QVCurrencyManager::QVCurrency* QVCurrencyManager::Find(QVCurrencyId currencyId) {
  const auto it = Store().find(currencyId);
  return it == Store().end() ? nullptr : &it->second;
}

void QVCurrencyManager::SetCurrency(QVCurrencyId currencyId, std::int32_t value) {
  const auto it = Store().find(currencyId);
  if (it == Store().end()) {
    Store().emplace(currencyId, QVCurrency{value, -1});
  } else {
    // Only the value changes: a maximum set earlier stays in force, and the new value is not
    // checked against it.
    it->second.Value = value;
  }
}

void QVCurrencyManager::SetMaxValue(QVCurrencyId currencyId, std::int32_t maxValue) {
  Entry(currencyId).MaxValue = maxValue;
}

std::int32_t QVCurrencyManager::GetCurrencyValue(QVCurrencyId currencyId) {
  return Entry(currencyId).Value;
}

// Ignores the maximum and lets the value go below zero, unlike TryAdjustCurrency.
void QVCurrencyManager::AdjustCurrency(QVCurrencyId currencyId, std::int32_t valueDelta) {
  QVCurrency& currency = Entry(currencyId);
  std::int32_t sum = 0;
  // An overflow can only go in the delta's direction, so its sign picks the limit: 2147483600 +
  // 100 becomes 2147483647.
  if (__builtin_add_overflow(currency.Value, valueDelta, &sum))
    sum = valueDelta < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  currency.Value = sum;
}

bool QVCurrencyManager::TryAdjustCurrency(QVCurrencyId currencyId, std::int32_t valueDelta) {
  QVCurrency& currency = Entry(currencyId);
  std::int32_t sum = 0;
  // A sum past the 32-bit range is refused like one past a maximum.
  if (__builtin_add_overflow(currency.Value, valueDelta, &sum)) return false;
  // The maximum itself is allowed: with value 8 and maximum 10, +2 succeeds, +3 is refused, and -9
  // is refused for falling below zero.
  if (sum < 0 || (currency.MaxValue > 0 && sum > currency.MaxValue)) return false;
  currency.Value = sum;
  return true;
}

void QVCurrencyManager::OnLoad(std::int32_t eventCurrencyValue) {
  SetCurrency(QVCurrencyId::EventCurrency, eventCurrencyValue);
}

void QVCurrencyManager::OnSave(std::int32_t& eventCurrencyValue) {
  const QVCurrency* currency = Find(QVCurrencyId::EventCurrency);
  if (currency == nullptr) {
    platform::EngineLog::LogError("Currency " + ToString(QVCurrencyId::EventCurrency) +
                                  " not set; the saved value is kept");
    return;
  }
  eventCurrencyValue = currency->Value;
}

void QVCurrencyManager::SetNewGameData() {
  SetCurrency(QVCurrencyId::EventCurrency, 0);
}

}  // namespace ashvale
