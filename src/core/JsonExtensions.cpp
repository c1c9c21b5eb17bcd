#include "core/JsonExtensions.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// An error line followed by the exception itself, as the framework logger writes a message that
// carries an exception.
void LogWithException(const std::string& message, const std::exception& error) {
  platform::EngineLog::LogError(message);
  platform::EngineLog::LogException(platform::ExceptionTypeName(error), JsonFailureText(error));
}

}  // namespace

void JsonExtensions::LogSerializeFailure(const std::string& typeName, const std::exception& error) {
  LogWithException("Unable to serialize object type " + typeName, error);
}

void JsonExtensions::LogDeserializeFailure(std::string_view data, const std::exception& error) {
  LogWithException("Unable to deserialize json string (" + std::to_string(data.size()) + " characters, not shown)",
                   error);
}

}  // namespace ashvale
