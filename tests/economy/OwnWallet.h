#pragma once

// A wallet of the test's own: the one guard for any manager of a context slot, made with the
// services given (none: the defaults); the wallet reached before comes back after it.

#include "economy/Currencies.h"
#include "support/OwnSlot.h"

namespace ashvale::wallet_test {

using OwnWallet = testing_support::OwnSlot<Currencies>;

}  // namespace ashvale::wallet_test
