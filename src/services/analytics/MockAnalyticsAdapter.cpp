/*
 * Writes the analytics calls it receives to the log and passes nothing on. Start sets the ready
 * flag; Enable and Destroy do not touch it, so the adapter still counts as ready after
 * Enable(false).
 */
#include "services/analytics/MockAnalyticsAdapter.h"

namespace ashvale {

MockAnalyticsAdapter::MockAnalyticsAdapter() : AbstractAnalyticsAdapter(Logger::Factory::Create<MockAnalyticsAdapter>()) {}

void MockAnalyticsAdapter::Start() {
  m_isReady = true;
  Log().Debug("Mock Analytics starting");
}

std::any MockAnalyticsAdapter::CreateServerRevenueEvent(int amount, const AnalyticsEventData&) {
  Log().Debug("Creating Server Revenue Event: {0}", amount);
  // An empty std::any, since no event object is built; a caller has to test has_value before
  // casting it.
  return {};
}

void MockAnalyticsAdapter::TrackRevenue(int amount, const AnalyticsEventData&) {
  Log().Debug("Tracking Revenue: {0}", amount);
}

void MockAnalyticsAdapter::TrackEvent(const std::string& eventName, const AnalyticsEventData&) {
  Log().Debug("Tracking Event: {0}", eventName);
}

// The value is left unnamed and unused: the log shows which key was set, not what it was set to.
void MockAnalyticsAdapter::AddConfigFromContext(const std::string& key, AnalyticsContextValue) {
  Log().Debug("Adding config from context: {0}", key);
}

void MockAnalyticsAdapter::RemoveConfigFromContext(const std::string& key) {
  Log().Debug("Removing config from context: {0}", key);
}

void MockAnalyticsAdapter::DestroyAnalyticsData() { Log().Debug("Destroy Analytics Data called..."); }

void MockAnalyticsAdapter::Enable(bool isEnabled) {
  Log().Debug("Enable called with parameter: {0}", isEnabled ? "True" : "False");
}

void MockAnalyticsAdapter::Destroy() { Log().Debug("Mock Analytics destroying"); }

}  // namespace ashvale
