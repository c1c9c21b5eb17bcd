/*
 * Holds one process-wide set of wallet callbacks; Install replaces the whole set, so callbacks
 * left empty in the new one become unset.
 */
#include "economy/WalletServices.h"

#include <utility>

namespace ashvale {
namespace {

WalletServices& Installed() {
  static WalletServices s_services;
  return s_services;
}

}  // namespace

const WalletServices& WalletServices::Current() {
  return Installed();
}

void WalletServices::Install(WalletServices services) {
  Installed() = std::move(services);
}

void WalletServices::Reset() {
  Installed() = WalletServices{};
}

}  // namespace ashvale
