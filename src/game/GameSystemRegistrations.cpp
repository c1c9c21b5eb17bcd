/*
 * Registers ThreadQueueSystem under its GameSystem base; a further system needs its own Register
 * line here.
 */
#include "game/GameSystemRegistrations.h"

#include "core/GameSystem.h"
#include "core/ReflectionUtils.h"
#include "core/ThreadQueueSystem.h"

namespace ashvale {

void GameSystemRegistrations::RegisterAll() {
  ReflectionUtils::Register<ThreadQueueSystem, GameSystem>();
}

}  // namespace ashvale
