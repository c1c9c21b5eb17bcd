#pragma once

#include <cstdint>
#include <string>

#include "net/Environment.h"

namespace ashvale {

// The run mode of the app.
enum class Mode : std::int32_t { Debug = 0, Production = 1, ProductionDebug = 2 };

// The member's name ("ProductionDebug").
std::string FormatText(Mode mode);

// What the platform tells about the running application.
class IApplicationInfo {
 public:
  virtual ~IApplicationInfo() = default;

  virtual std::string Version() const = 0;
  virtual int BuildNumber() const = 0;
  virtual std::string BundleIdentifier() const = 0;
  virtual ashvale::Environment Environment() const = 0;
  virtual Mode RunMode() const = 0;
  virtual std::string ApplicationId() const = 0;
  virtual std::string CurrentLocale() const = 0;
  virtual int ApplicationIconBadgeNumber() const = 0;
  virtual void ApplicationIconBadgeNumber(int value) = 0;
};

}  // namespace ashvale
