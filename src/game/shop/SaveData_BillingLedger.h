#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

class SyncData_BillingLedger : public QVSyncObject {
 public:
  enum Keys : int { Orders = 0, Outstanding = 1 };
  enum OrderKeys : int { Pack = 0, State = 1, Cost = 2, CustomID = 3 };
  enum OutstandingKeys : int { OutstandingPack = 0, Fen = 1 };
};

// The real-money purchases as the store knows them, saved in the file "BillingLedger" with the grant
// of each purchase: the purchases started and not answered yet, by the token sent with the payment,
// and the partner's orders by order id, received (paid, not granted yet) or granted. A partner result
// is only granted when it answers an outstanding purchase, and an order only once.
class SaveData_BillingLedger : public ISyncObject {
 public:
  static constexpr const char* ID = "BillingLedger";

  enum class OrderState : std::int32_t { Received = 0, Granted = 1 };
  struct Order {
    std::string packId;
    OrderState state = OrderState::Received;
    std::int32_t cost = 0;  // fen
    std::string customId;
  };
  struct Purchase {
    std::string packId;
    std::int32_t fen = 0;
  };

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // An entry that does not read is left out with an error line naming it.
  void Import(const QVSyncObject& syncData) override;

  std::map<std::string, Order> orders;
  std::map<std::string, Purchase> outstanding;
};

}  // namespace ashvale
