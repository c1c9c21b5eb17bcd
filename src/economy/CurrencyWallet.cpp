/*
 * Spends and earns currency on the amounts held by Currencies and tells listeners of the result.
 * Charge relies on CanAfford, and Credit limits itself to the free room, so neither can push an
 * amount past its bounds. Both store the new amount before they call Notify, so a listener that
 * reads the wallet sees the new value. The listeners, the bar on purchases and the gem counter are
 * static state shared by the whole program.
 */
#include "economy/CurrencyWallet.h"

#include <exception>
#include <limits>
#include <utility>

#include "economy/Currencies.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

bool CurrencyWallet::CanAfford(CurrencyID currency, std::int32_t cost) {
  if (cost < 0) return false;
  if (currency == CurrencyID::Premium && PurchasesBarred) return false;
  return Currencies::GetCurrencyAmount(currency) >= cost;
}

bool CurrencyWallet::Charge(CurrencyID currency, std::int32_t amount, CurrencySpendType spendType,
                            std::string_view item, std::uint64_t guid) {
  if (!CanAfford(currency, amount)) return false;
  Currencies::CurrencyAmounts.Set(currency, Currencies::GetCurrencyAmount(currency) - amount);
  if (currency == CurrencyID::Premium) GemsSpent += amount;
  Change change;
  change.currency = currency;
  change.delta = -amount;
  change.isCharge = true;
  change.spendType = spendType;
  change.item = std::string(item);
  change.guid = guid;
  Notify(change);
  return true;
}

std::int32_t CurrencyWallet::Credit(CurrencyID currency, std::int32_t amount, CurrencyEarnType earnType,
                                    std::string_view source, std::uint64_t sourceGuid) {
  if (amount <= 0) return 0;
  const std::int64_t held = Currencies::GetCurrencyAmount(currency);
  // The held amount is widened to 64 bits so that the arithmetic cannot overflow: with 2147483640
  // held, a credit of 10 adds 7 and answers 3.
  const std::int64_t room = std::numeric_limits<std::int32_t>::max() - held;
  const std::int32_t added = static_cast<std::int32_t>(amount > room ? room : amount);
  Currencies::CurrencyAmounts.Set(currency, static_cast<std::int32_t>(held + added));
  Change change;
  change.currency = currency;
  change.delta = added;
  change.earnType = earnType;
  change.item = std::string(source);
  change.guid = sourceGuid;
  if (added > 0) Notify(change);
  return amount - added;
}

int CurrencyWallet::AddChangeListener(ChangeListener listener) {
  // Ids start at 1 and Reset does not restart the count, so an old id does not remove a newer
  // listener.
  static int s_nextId = 0;
  Listeners().emplace_back(++s_nextId, std::move(listener));
  return s_nextId;
}

void CurrencyWallet::RemoveChangeListener(int id) {
  auto& listeners = Listeners();
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void CurrencyWallet::Reset() {
  Listeners().clear();
  PurchasesBarred = false;
  GemsSpent = 0;
}

void CurrencyWallet::Notify(const Change& change) {
  // A copy: a listener may add or remove listeners.
  const auto listeners = Listeners();
  // A listener removed during this round still hears the change; one added hears the next.
  for (const auto& [id, listener] : listeners) {
    // One failing listener must not keep the others from hearing the change, nor interrupt a
    // charge that has been made.
    try {
      if (listener) listener(change);
    } catch (const std::exception& e) {
      platform::EngineLog::LogError(std::string("Wallet change listener failed: ") + e.what());
    }
  }
}

std::vector<std::pair<int, CurrencyWallet::ChangeListener>>& CurrencyWallet::Listeners() {
  static std::vector<std::pair<int, ChangeListener>> s_listeners;
  return s_listeners;
}

}  // namespace ashvale
