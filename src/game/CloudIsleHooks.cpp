/*
 * Keeps one process-wide set of cloud isle hooks, which Install replaces whole, Reset empties and
 * Current hands out by reference.
 */
#include "game/CloudIsleHooks.h"

#include <utility>

namespace ashvale {
namespace {

CloudIsleHooks& Slot() {
  static CloudIsleHooks hooks;
  return hooks;
}

}  // namespace

const CloudIsleHooks& CloudIsleHooks::Current() {
  return Slot();
}
void CloudIsleHooks::Install(CloudIsleHooks hooks) {
  Slot() = std::move(hooks);
}
void CloudIsleHooks::Reset() {
  Slot() = CloudIsleHooks{};
}

}  // namespace ashvale
