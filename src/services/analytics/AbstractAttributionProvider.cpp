/*
 * Keeps the first value registered for each milestone key and turns such values into text.
 * Registration fills the map that the lookup reads, and the text conversion is also used for the
 * registration log line.
 */
#include "services/analytics/AbstractAttributionProvider.h"

#include <cstdint>

#include "net/Logger.h"

namespace ashvale {

AbstractAttributionProvider::AbstractAttributionProvider(Logger& logger, NMBRAttributionService& service,
                                                         IPersistencyService* persistencyService,
                                                         IAnalyticsService* analyticsService)
    : _nmbrAttributionService(service),
      _persistencyService(persistencyService),
      _analyticsService(analyticsService),
      m_logger(logger) {}

void AbstractAttributionProvider::RegisterAttributionProviderEvent(const std::string& eventKey,
                                                                   const std::any& defaultValue) {
  // The first registration wins: a key registered with 5 and then with 7 keeps 5.
  if (!defaultValue.has_value() || eventKey.empty() || _attributionProviderEventMap.contains(eventKey)) return;
  _attributionProviderEventMap.emplace(eventKey, defaultValue);
  Log().Debug("Attribution event registered [key:{0}, defaultEventValue:{1}]", eventKey,
              ValueText(defaultValue).value_or("?"));
}

const std::any* AbstractAttributionProvider::RegisteredValue(const std::string& eventKey) const {
  // The pointer leads into the map entry, and later registrations do not move it.
  const auto found = _attributionProviderEventMap.find(eventKey);
  return found == _attributionProviderEventMap.end() ? nullptr : &found->second;
}

std::optional<std::string> AbstractAttributionProvider::ValueText(const std::any& value) {
  // any_cast matches the exact stored type, so each integer type needs its own test; long long
  // differs from int64_t where that is long.
  if (const auto* number = std::any_cast<std::int32_t>(&value)) return std::to_string(*number);
  if (const auto* number = std::any_cast<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* number = std::any_cast<long long>(&value)) return std::to_string(*number);
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  // A string literal is stored as const char*, and a null pointer gives no text.
  if (const auto* text = std::any_cast<const char*>(&value)) return *text ? std::optional<std::string>(*text) : std::nullopt;
  return std::nullopt;
}

}  // namespace ashvale
