/*
 * Holds the event SDK's settings and works out from them where an event is posted. The setters
 * change the object and hand it back, so calls can be chained. Payload additions sit in a vector
 * of key and function pairs whose keys stay unique, because both ways of adding look the key up
 * first. GetEventEndPoint sorts an event by type and name, then the environment decides which base
 * address is used.
 */
#include "services/analytics/sdk/GAConfig.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/DateTimeUtils.h"
#include "services/analytics/sdk/AppSystemInfo.h"
#include "services/analytics/sdk/AnalyticsUtils.h"
#include "services/analytics/sdk/Event.h"

namespace ashvale {

GAConfig::GAConfig(const SdkSettings& settings, bool setEnvironmentAutomatically)
    : m_fileCipher(settings.fileCipher), m_analyticsUrlProd(settings.productionUrl), m_analyticsUrlSandbox(settings.sandboxUrl) {
  if (setEnvironmentAutomatically) SetEnvironmentAutomatically();
}

GAConfig& GAConfig::SetApplicationId(std::string value) {
  m_applicationId = std::move(value);
  return *this;
}
GAConfig& GAConfig::SetUserId(std::string value) {
  m_userUniqueId = std::move(value);
  return *this;
}
GAConfig& GAConfig::SetIDFA(std::string value) {
  m_idfa = std::move(value);
  return *this;
}
GAConfig& GAConfig::SetIDFV(std::string value) {
  m_idfv = std::move(value);
  return *this;
}
GAConfig& GAConfig::SetApplicationVersion(std::string value) {
  m_applicationVersion = std::move(value);
  return *this;
}
GAConfig& GAConfig::SetEnvironment(Environment value) {
  m_env = value;
  return *this;
}
GAConfig& GAConfig::SetBufferType(BufferType value) {
  m_bufferType = value;
  return *this;
}
// An existing key keeps its place in the list and only its function changes: with a, b stored,
// setting a again leaves a, b. Removing a first and then setting it gives b, a.
GAConfig& GAConfig::SetPayloadAddition(const std::string& key, PayloadFunction function) {
  for (auto& [name, existing] : m_payloadAdditions) {
    if (name == key) {
      existing = std::move(function);
      return *this;
    }
  }
  m_payloadAdditions.emplace_back(key, std::move(function));
  return *this;
}

GAConfig& GAConfig::RemovePayloadAddition(const std::string& key) {
  std::erase_if(m_payloadAdditions, [&](const auto& entry) { return entry.first == key; });
  return *this;
}

GAConfig& GAConfig::SetEnvironmentAutomatically() {
  m_env = Environment::Production;
  return *this;
}

GAConfig& GAConfig::AddToPayload(const std::string& key, PayloadFunction function) {
  // The search runs before the insertion, so a throw leaves the list as it was.
  for (const auto& entry : m_payloadAdditions)
    if (entry.first == key) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
  m_payloadAdditions.emplace_back(key, std::move(function));
  return *this;
}

std::string GAConfig::AnalyticsEndpoint() const {
  return m_env != Environment::Sandbox ? m_analyticsUrlProd : m_analyticsUrlSandbox;
}

std::string GAConfig::AttributionEndPoint() const {
  std::string base = AnalyticsEndpoint();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/id-mapping";
}

bool GAConfig::IsAttributionEvent(const Event& event) {
  // The test of d has to come before Find, which is called through it.
  if (event.e != "c" || !event.d) return false;
  const std::string* name = event.d->Find("ev");
  return name != nullptr && *name == "id_mapping";
}

std::string GAConfig::GetEventEndPoint(const Event& event) const {
  return IsAttributionEvent(event) ? AttributionEndPoint() : AnalyticsEndpoint();
}

std::string GAConfig::Device() { return AppSystemInfo::Current().DeviceModel(); }
std::string GAConfig::OS() { return AppSystemInfo::Current().OperatingSystem(); }

std::string GAConfig::Timezone() {
  // The offset lookup takes local seconds, not epoch seconds, hence the sum: at epoch 10000 with
  // an offset of 7200 it is asked about 17200, and an answer of 7200 reads 02:00:00.
  const std::int64_t local = DateTimeUtils::GetCurrentEpochSeconds() + DateTimeUtils::DeviceUtcOffsetSeconds();
  return AnalyticsUtils::FormatUtcOffset(DateTimeUtils::DeviceUtcOffsetSecondsAtLocal(local));
}

}  // namespace ashvale
