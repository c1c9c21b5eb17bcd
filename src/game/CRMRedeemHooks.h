#pragma once

#include <any>
#include <functional>
#include <string>

namespace ashvale {

// What the game asks of the CRM redeems, which live in a feature library above the game: the code
// handlers, the gift handler and the attribute providers it puts into "ctx/crmservice" when the
// services start, and the gift check once a level has loaded. Left empty, the context holds no
// handlers (every redeem then fails) and a level load asks for no gifts. Set before the services
// start; main thread only.
struct CRMRedeemHooks {
  std::function<std::any()> redeemCodeImpl;
  std::function<std::any()> redeemGiftImpl;
  std::function<std::any()> payload;
  // A level finished loading (the camp among them).
  std::function<void(const std::string& levelId)> levelLoaded;

  static void Set(CRMRedeemHooks hooks);
  static const CRMRedeemHooks& Get();
};

}  // namespace ashvale
