#pragma once

#include <string>

#include "app/EventHandlerList.h"
#include "app/IAnalyticsAdapter.h"
#include "net/Logger.h"

namespace ashvale {

// The common base of the analytics adapters: the bound service, the readiness flag, a logger named
// after the concrete adapter and the three session events (kept; an adapter whose implementation
// has sessions raises them). Awake, Start, Destroy and OnServiceReady do nothing by default.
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
  explicit AbstractAnalyticsAdapter(Logger& logger) : m_logger(logger) {}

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
