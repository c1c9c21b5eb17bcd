#include "services/analytics/sdk/EventFactory.h"

#include <stdexcept>

#include "net/Logger.h"
#include "services/analytics/sdk/AnalyticsUtils.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/Session.h"

namespace ashvale {

namespace {

Logger& FactoryLog() {
  static Logger& logger = Logger::Factory::Create<EventFactory>();
  return logger;
}

std::string OrNullText(const std::optional<std::string>& text) { return text.value_or(""); }

EventMap DetailsFor(EventType type, const std::optional<std::string>& eventName, std::int32_t amount,
                    const GAConfig& config) {
  const std::string version = OrNullText(config.ApplicationVersion());
  switch (type) {
    case EventType::Install:
      return {{"idfa_gaid", OrNullText(config.IDFA())}, {"idfv", OrNullText(config.IDFV())},
              {"device", GAConfig::Device()},           {"os", GAConfig::OS()},
              {"app_version", version},                 {"tz", GAConfig::Timezone()}};
    case EventType::Login:
      return {{"app_version", version}, {"sdk_version", GAConfig::InternalSDKVersion}};
    case EventType::Event:
      return {{"ev", eventName.value_or("")}, {"app_version", version}};
    case EventType::Revenue:
    case EventType::ServerRevenue:
      return {{"amount", std::to_string(amount)}, {"app_version", version}};
  }
  throw std::invalid_argument("Event type not implemented.");
}

}  // namespace

Event EventFactory::CreateEvent(const Session& session, EventType type, std::optional<EventMap> payload,
                                const std::optional<std::string>& eventName, std::int32_t amount,
                                const GAConfig& config) {
  Event event;
  event.t = AnalyticsUtils::GetTime();
  event.u = config.UserUniqueId();
  event.a = config.ApplicationId();
  event.e = EventTypeCode(type);
  event.s = EventMap{{"i", std::to_string(session.GetIndex())}, {"st", std::to_string(session.GetSessionTime())}};
  event.d = DetailsFor(type, eventName, amount, config);
  if (payload) {
    for (const char* reserved : {GAConfig::AnalyticsEventPayloadKeyEventCreateIsClientOnline,
                                 GAConfig::AnalyticsEventPayloadKeyEventCreateTimestamp}) {
      if (payload->Contains(reserved))
        throw std::invalid_argument(std::string("The payload key \"") + reserved + "\" is the SDK's own.");
    }
    for (const auto& [key, function] : config.PayloadAdditions()) {
      if (payload->Contains(key)) {
        FactoryLog().Warn("Key collusion on key: " + key + ". Ignoring payload addition, continue with parameter provided.");
        continue;
      }
      payload->Set(key, function());
    }
    payload->Set(GAConfig::AnalyticsEventPayloadKeyEventCreateIsClientOnline, config.IsSDKOnline());
    payload->Set(GAConfig::AnalyticsEventPayloadKeyEventCreateTimestamp, std::to_string(event.t));
  }
  event.p = std::move(payload);
  return event;
}

void EventUtils::AddEventCreateClientTimestampToPayload(Event& event) {
  if (event.p) event.p->Set(GAConfig::AnalyticsEventPayloadKeyEventCreateTimestamp, std::to_string(event.t));
}

void EventUtils::AddOnlineStatusToPayload(Event& event, const std::string& status) {
  if (event.p) event.p->Set(GAConfig::AnalyticsEventPayloadKeyEventCreateIsClientOnline, status);
}

}  // namespace ashvale
