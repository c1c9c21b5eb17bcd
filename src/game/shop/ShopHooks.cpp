/*
 * Keeps one process-wide set of hooks, replaced whole on install and put back to unset hooks on
 * reset.
 */
#include "game/shop/ShopHooks.h"

#include <utility>

namespace ashvale {
namespace {

ShopHooks& Installed() {
  static ShopHooks hooks;
  return hooks;
}

}  // namespace

void ShopHooks::Install(ShopHooks hooks) {
  Installed() = std::move(hooks);
}
const ShopHooks& ShopHooks::Current() {
  return Installed();
}
void ShopHooks::Reset() {
  Installed() = ShopHooks{};
}

}  // namespace ashvale
