/*
 * Starts a load module as a promise chain, setting the loader status before the module's own work
 * begins.
 */
#include "app/APromiseGameLoadModule.h"

#include <stdexcept>
#include <typeinfo>

#include "app/PromiseUtility.h"
#include "core/ReflectionUtils.h"

namespace ashvale {

platform::Promise APromiseGameLoadModule::Run() {
  return PromiseUtility::PromiseStarter()
      .Then([this] { RequireLoaderScreen().SetGameLoaderState(GameLoaderState()); })
      .Then([this] { return ProtectedRun(); });
}

platform::PromiseTimer& APromiseGameLoadModule::GetTimerAndAddToList() {
  // Each timer is its own heap object, so a returned reference stays good when the vector grows.
  m_promiseTimers.push_back(std::make_unique<platform::PromiseTimer>());
  return *m_promiseTimers.back();
}

std::string APromiseGameLoadModule::ModuleName() const {
  // Dereferencing this makes typeid give the derived class, not this base.
  return ReflectionUtils::ShortName(typeid(*this));
}

IGameLoaderScreen& APromiseGameLoadModule::RequireLoaderScreen() {
  IGameLoaderScreen* screen = IGameLoaderScreen::Instance();
  if (screen == nullptr) throw std::runtime_error("There is no loader screen (GameLoader) to show the load status");
  return *screen;
}

}  // namespace ashvale
