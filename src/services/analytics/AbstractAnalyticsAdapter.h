#pragma once

#include <optional>
#include <string>

#include "app/AnalyticsEventData.h"
#include "app/Context.h"
#include "app/EventHandlerList.h"
#include "app/IAnalyticsAdapter.h"
#include "net/Logger.h"

namespace ashvale {

// The common base of the analytics adapters: the bound service, the readiness flag, a logger named
// after the concrete adapter and the three session events (kept; an adapter whose implementation
// has sessions raises them). Awake, Start, Destroy and OnServiceReady do nothing by default. The
// typed readers take the adapter's settings from the "AnalyticsService" context.
class AbstractAnalyticsAdapter : public IAnalyticsAdapter {
 public:
  void AddOnSessionEnding(const AnalyticsSessionHandler& handler) override { m_onSessionEnding.Add(handler); }
  void RemoveOnSessionEnding(const AnalyticsSessionHandler& handler) override { m_onSessionEnding.Remove(handler); }
  void AddOnSessionEnded(const AnalyticsSessionHandler& handler) override { m_onSessionEnded.Add(handler); }
  void RemoveOnSessionEnded(const AnalyticsSessionHandler& handler) override { m_onSessionEnded.Remove(handler); }
  void AddOnSessionCreated(const AnalyticsSessionHandler& handler) override { m_onSessionCreated.Add(handler); }
  void RemoveOnSessionCreated(const AnalyticsSessionHandler& handler) override { m_onSessionCreated.Remove(handler); }

  void SetService(IAnalyticsService* service) override { m_service = service; }
  IAnalyticsService* GetService() const override { return m_service; }
  void Start() override {}
  void Awake() override {}
  void Destroy() override {}
  bool IsReady() const override { return m_isReady; }
  bool IsFullyiOS14Compliant() const override { return false; }
  void OnServiceReady() override {}

 protected:
  static constexpr const char* ContextName = "AnalyticsService";
  static constexpr const char* IsoCurrencyCodeKey = "isoCurrencyCode";
  // Option bits of the typed readers.
  static constexpr int Mandatory = 1;      // a missing key stops the adapter
  static constexpr int NullAccepted = 2;   // a null or mistyped value is stored as empty
  static bool IsOptionEnabled(int options, int option) { return (options & option) == option; }

  explicit AbstractAnalyticsAdapter(Logger& logger) : m_logger(logger) {}

  // Reads the key into the target (a value of type T); false, with the error logged, when the adapter
  // may not go on: a mandatory key is missing, or a value is not a T and no null is accepted. An
  // absent optional key leaves the target as it was. `typeName` names T in the error line.
  template <class T>
  bool SetConfigFromContext(T& target, const char* key, int options, const char* typeName) const {
    const Context& context = Context::GetInstance();
    if (!context.ContainsData(ContextName, key)) {
      if (!IsOptionEnabled(options, Mandatory)) return true;
      m_logger.Error("The context does not contain mandatory property '{0}'. Analytics Service will not be initialized.",
                     key);
      return false;
    }
    if (const T* value = context.GetDataAs<T>(ContextName, key)) {
      target = *value;
      return true;
    }
    if (IsOptionEnabled(options, NullAccepted)) {
      target = T{};
      return true;
    }
    m_logger.Error("The context does not contain a valid {0}. It should be type of {1}.", key, typeName);
    return false;
  }
  template <class T>
  bool SetConfigEnumFromContext(T& target, const char* key, int options, const char* typeName) const {
    return SetConfigFromContext(target, key, options, typeName);
  }
  bool SetConfigBoolFromContext(std::optional<bool>& target, const char* key, int options) const {
    const Context& context = Context::GetInstance();
    if (context.ContainsData(ContextName, key) && !context.GetDataAs<bool>(ContextName, key)) {
      if (!IsOptionEnabled(options, NullAccepted)) {
        m_logger.Error("The context does not contain a valid {0}. It should be type of {1}.", key, "Boolean");
        return false;
      }
      target.reset();
      return true;
    }
    bool value = false;
    const bool present = context.ContainsData(ContextName, key);
    if (!SetConfigFromContext(value, key, options, "Boolean")) return false;
    if (present) target = value;
    return true;
  }
  // The parameters' "isoCurrencyCode", else "USD".
  static std::string GetIsoCurrencyCode(const AnalyticsEventData* parameters) {
    if (parameters)
      if (const AnalyticsEventData::Value* code = parameters->Find(IsoCurrencyCodeKey); code && *code) return **code;
    return "USD";
  }

  Logger& Log() const { return m_logger; }

  IAnalyticsService* m_service = nullptr;
  bool m_isReady = false;
  EventHandlerList<> m_onSessionEnding;
  EventHandlerList<> m_onSessionEnded;
  EventHandlerList<> m_onSessionCreated;

 private:
  Logger& m_logger;
};

}  // namespace ashvale
