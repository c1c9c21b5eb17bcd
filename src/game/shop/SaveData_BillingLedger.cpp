/*
 * Turns the billing ledger into nested sync objects and back. Export writes the orders by order id
 * and the outstanding purchases by nonce, each map under its own top-level key, and Import
 * replaces both maps with what it can read. An entry that fails a check is skipped while the rest
 * still load, so the next export no longer holds it.
 */
#include "game/shop/SaveData_BillingLedger.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

using K = SyncData_BillingLedger;

QVSyncObject SaveData_BillingLedger::Export() const {
  QVSyncObject data;
  QVSyncObject orderList;
  for (const auto& [id, order] : orders) {
    // Key numbers repeat between the enums (Orders, Pack and OutstandingPack are all 0), which
    // works because each enum is used on a separate kind of object.
    QVSyncObject entry;
    entry.SetValue(K::Pack, QVSyncValue(order.packId));
    entry.SetValue(K::State, QVSyncValue(static_cast<std::int32_t>(order.state)));
    entry.SetValue(K::Cost, QVSyncValue(order.cost));
    entry.SetValue(K::CustomID, QVSyncValue(order.customId));
    orderList.SetValue(id, entry);
  }
  data.SetValue(K::Orders, orderList);
  QVSyncObject purchaseList;
  for (const auto& [nonce, purchase] : outstanding) {
    QVSyncObject entry;
    entry.SetValue(K::OutstandingPack, QVSyncValue(purchase.packId));
    entry.SetValue(K::Fen, QVSyncValue(purchase.fen));
    purchaseList.SetValue(nonce, entry);
  }
  data.SetValue(K::Outstanding, purchaseList);
  return data;
}

void SaveData_BillingLedger::Import(const QVSyncObject& syncData) {
  orders.clear();
  outstanding.clear();
  const QVSyncObject orderList = syncData.GetSyncObject(K::Orders);
  for (const std::string& id : orderList.GetKeys()) {
    const QVSyncObject entry = orderList.GetSyncObject(id);
    const std::optional<std::string> pack = entry.GetString(K::Pack);
    const std::int32_t state = entry.GetInt(K::State);
    // The state is checked before the cast below, as only 0 and 1 have an enumerator; a stored 2
    // drops the order.
    if (id.empty() || !pack || pack->empty() || state < 0 || state > 1) {
      platform::EngineLog::LogError(std::string("BillingLedger: the order ") + id + " does not read and is left out");
      continue;
    }
    // A missing custom id becomes an empty string and does not drop the order.
    orders[id] = Order{*pack, static_cast<OrderState>(state), entry.GetInt(K::Cost),
                       entry.GetString(K::CustomID).value_or("")};
  }
  const QVSyncObject purchaseList = syncData.GetSyncObject(K::Outstanding);
  for (const std::string& nonce : purchaseList.GetKeys()) {
    const QVSyncObject entry = purchaseList.GetSyncObject(nonce);
    const std::optional<std::string> pack = entry.GetString(K::OutstandingPack);
    if (nonce.empty() || !pack || pack->empty()) {
      platform::EngineLog::LogError("BillingLedger: the purchase " + nonce + " does not read and is left out");
      continue;
    }
    outstanding[nonce] = Purchase{*pack, entry.GetInt(K::Fen)};
  }
}

}  // namespace ashvale
