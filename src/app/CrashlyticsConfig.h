#pragma once

#include <tuple>

#include "core/JsonRecord.h"

namespace ashvale {

// The switches of crash and error reporting, part of the application settings. A switch the
// settings do not give is on.
struct CrashlyticsConfig {
  bool EnableLogs = true;             // gates ErrorReporting::RecordLog
  bool EnableCollection = true;       // read by nothing
  bool EnableCustomKeys = true;       // gates ErrorReporting::RecordKey
  bool EnableCustomReporting = true;  // gates every crash-reporter notification of RecordException

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"EnableLogs", &CrashlyticsConfig::EnableLogs},
                      JsonField{"EnableCollection", &CrashlyticsConfig::EnableCollection},
                      JsonField{"EnableCustomKeys", &CrashlyticsConfig::EnableCustomKeys},
                      JsonField{"EnableCustomReporting", &CrashlyticsConfig::EnableCustomReporting}};
  }
};

}  // namespace ashvale
