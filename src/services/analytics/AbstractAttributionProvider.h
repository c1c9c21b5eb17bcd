#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "services/analytics/IAttributionProvider.h"

namespace ashvale {

class IAnalyticsService;
class IPersistencyService;
class Logger;
class NMBRAttributionService;

// The common base of the attribution providers: the core, the preference store, the analytics
// service, the enabled flag and the milestone keys registered with their values.
class AbstractAttributionProvider : public IAttributionProvider {
 public:
  void AddOnAttributionProviderSignalSent(const AttributionProviderSignalHandler& handler) override {
    m_onSignalSent.Add(handler);
  }
  void RemoveOnAttributionProviderSignalSent(const AttributionProviderSignalHandler& handler) override {
    m_onSignalSent.Remove(handler);
  }
  // Ignored for a null value, an empty key or a key registered already.
  void RegisterAttributionProviderEvent(const std::string& eventKey, const std::any& defaultValue) override;

  // The value registered for the key; none when the key is not registered.
  const std::any* RegisteredValue(const std::string& eventKey) const;
  bool IsRegistered(const std::string& eventKey) const { return RegisteredValue(eventKey) != nullptr; }

  // The decimal text of a registered value (a whole number or a text); none for any other kind.
  static std::optional<std::string> ValueText(const std::any& value);

 protected:
  AbstractAttributionProvider(Logger& logger, NMBRAttributionService& service, IPersistencyService* persistencyService,
                              IAnalyticsService* analyticsService);

  Logger& Log() const { return m_logger; }

  NMBRAttributionService& _nmbrAttributionService;
  IPersistencyService* _persistencyService;
  IAnalyticsService* _analyticsService;
  bool _attributionProviderEnabled = true;
  std::map<std::string, std::any> _attributionProviderEventMap;
  EventHandlerList<const NMBRAppAttributionProviderData&> m_onSignalSent;

 private:
  Logger& m_logger;
};

}  // namespace ashvale
