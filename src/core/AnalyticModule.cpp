/*
 * Guards the OnInit hook so that repeated Init calls do not run it again, and passes every Dispose
 * to OnDispose without clearing the flag.
 */
#include "core/AnalyticModule.h"

#include <string>
#include <typeinfo>

#include "core/ReflectionUtils.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

void AnalyticModule::Init(QuorHandler* handler) {
  _handler = handler;
  if (_isInitialized) {
    platform::EngineLog::LogError("module Already Initialized : " + ReflectionUtils::ShortName(typeid(*this)));
    return;
  }
  _isInitialized = true;
  OnInit();
}

void AnalyticModule::Dispose() {
  OnDispose();
}

}  // namespace ashvale
