#include "core/TweenWaitExtensions.h"

#include <memory>

namespace ashvale {
namespace {

platform::Routine WaitForFlag(std::shared_ptr<bool> done) {
  while (!*done) co_await platform::NextFrame{};
}

}  // namespace

platform::Routine TweenWaitExtensions::Wait(platform::Tween& tween) {
  // Shared, so a tween that completes after the routine was stopped writes to live memory.
  auto done = std::make_shared<bool>(false);
  tween.SetOnComplete([done] { *done = true; });
  return WaitForFlag(std::move(done));
}

}  // namespace ashvale
