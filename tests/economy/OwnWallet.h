#pragma once

// A wallet of the test's own: while it lives the wallet's calls reach it (as they reach a game
// context's), made with the services given and gone with the test; the wallet reached before comes
// back after it.

#include <utility>

#include "core/ContextSlot.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"

namespace ashvale::wallet_test {

class OwnWallet {
 public:
  explicit OwnWallet(WalletServices services = {})
      : m_wallet(std::move(services)), m_before(ContextSlot<Currencies>::Use(&m_wallet)) {}
  ~OwnWallet() { ContextSlot<Currencies>::Use(m_before); }
  OwnWallet(const OwnWallet&) = delete;
  OwnWallet& operator=(const OwnWallet&) = delete;

  Currencies& Wallet() { return m_wallet; }

 private:
  Currencies m_wallet;
  Currencies* m_before;
};

}  // namespace ashvale::wallet_test
