/*
 * Guards the one-time start of a system: Init marks it initialised before OnInit runs, so a nested
 * Init call logs an error instead of recursing.
 */
#include "core/GameSystem.h"

#include <string>
#include <typeinfo>

#include "core/ReflectionUtils.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

void GameSystem::Init(QuorHandler* handler) {
  _handler = handler;
  if (_isInitialized) {
    platform::EngineLog::LogError("System Already Initialized : " + ReflectionUtils::ShortName(typeid(*this)));
    return;
  }
  _isInitialized = true;
  OnInit();
}

void GameSystem::Dispose() {
  OnDispose();
}

}  // namespace ashvale
