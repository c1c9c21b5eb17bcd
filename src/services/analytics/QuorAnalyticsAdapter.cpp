#include "services/analytics/QuorAnalyticsAdapter.h"

#include <utility>

#include "app/Context.h"

namespace ashvale {

QuorAnalyticsAdapter::QuorAnalyticsAdapter(IPersistencyService*, IUserService*, INMBRCoreComplianceService*)
    : AbstractAnalyticsAdapter(Logger::Factory::Create<QuorAnalyticsAdapter>()) {}

void QuorAnalyticsAdapter::Start() {
  m_isReady = Context::GetInstance().HasContext("AnalyticsService");
  if (!m_isReady)
    Log().Fatal("The context 'AnalyticsService' is not defined. Analytics Service will not be initialized.");
}

void QuorAnalyticsAdapter::AddConfigFromContext(const std::string& key, AnalyticsContextValue value) {
  m_payloadAdditions[key] = std::move(value);
}

void QuorAnalyticsAdapter::Enable(bool isEnabled) {
  Log().Info("Enable is called with parameter: {0}", isEnabled ? "True" : "False");
}

}  // namespace ashvale
