#pragma once

#include <memory>
#include <string>

namespace ashvale {

// The device's model and operating-system description, as the event SDK reports them.
class ISystemInfo {
 public:
  virtual ~ISystemInfo() = default;
  virtual std::string DeviceModel() const = 0;
  virtual std::string OperatingSystem() const = 0;
};

// The system information in use: the engine's device values unless replaced (a test, a platform
// with better values). Main thread only.
class AppSystemInfo {
 public:
  AppSystemInfo() = delete;

  static const ISystemInfo& Current();
  // A none replacement puts the engine-backed information back.
  static void SetCurrent(std::shared_ptr<const ISystemInfo> info);
};

}  // namespace ashvale
