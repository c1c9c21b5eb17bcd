/*
 * Provides the device model and operating system text through one replaceable object, which by
 * default asks the engine at each call.
 */
#include "services/analytics/sdk/AppSystemInfo.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// The model and operating system the engine reports for the device; empty without an engine.
class EngineSystemInfo final : public ISystemInfo {
 public:
  std::string DeviceModel() const override {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->application().deviceModel : std::string();
  }
  std::string OperatingSystem() const override {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->application().operatingSystem : std::string();
  }
};

// Created on first use and returned by reference, so SetCurrent can assign through it.
std::shared_ptr<const ISystemInfo>& Installed() {
  static std::shared_ptr<const ISystemInfo> s_current = std::make_shared<EngineSystemInfo>();
  return s_current;
}

}  // namespace

const ISystemInfo& AppSystemInfo::Current() { return *Installed(); }

void AppSystemInfo::SetCurrent(std::shared_ptr<const ISystemInfo> info) {
  // The old object is freed with its last owner, so a reference from Current must not be kept
  // across this call.
  Installed() = info ? std::move(info) : std::make_shared<EngineSystemInfo>();
}

}  // namespace ashvale
