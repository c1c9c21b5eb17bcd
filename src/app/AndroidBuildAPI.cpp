/*
 * Wraps one bridge read of a build field so that a failure becomes a recorded exception and a
 * placeholder text instead of reaching the caller.
 */
#include "app/AndroidBuildAPI.h"

#include <exception>

#include "core/ErrorReporting.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

std::string AndroidBuildAPI::GetValue(std::string_view fieldName) {
  try {
    return platform::AndroidBridge::GetBuildField(fieldName);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(platform::ExceptionTypeName(error), error.what());
  } catch (...) {
    // Such an exception carries no readable message, so the field name is recorded.
    ErrorReporting::RecordException("UnknownException",
                                    "reading android.os.Build." + std::string(fieldName) + " failed");
  }
  return "error";
}

}  // namespace ashvale
