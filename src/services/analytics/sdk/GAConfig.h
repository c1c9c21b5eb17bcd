#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ContextValueTypes.h"
#include "services/analytics/sdk/SdkSettings.h"

namespace ashvale {

struct Event;


// The event SDK's configuration; the builder operations return the same configuration.
class GAConfig {
 public:
  // Which of the two analytics services events go to.
  enum class Environment : std::int32_t { Sandbox = 0, Production = 1 };

  static constexpr const char* InternalSDKVersion = "4.3.1";
  static constexpr const char* AnalyticsEventPayloadKeyEventCreateIsClientOnline = "o";
  static constexpr const char* AnalyticsEventPayloadValueClientOffline = "0";
  static constexpr const char* AnalyticsEventPayloadValueClientOnline = "1";
  static constexpr const char* AnalyticsEventPayloadKeyEventCreateTimestamp = "t";

  // A payload addition's value at the time an event is built; none writes the field as null.
  using PayloadFunction = std::function<std::optional<std::string>()>;

  // The base addresses come from the settings; the environment is Production either way.
  explicit GAConfig(const SdkSettings& settings, bool setEnvironmentAutomatically = false);

  GAConfig& SetApplicationId(std::string value);
  GAConfig& SetUserId(std::string value);
  GAConfig& SetIDFA(std::string value);
  GAConfig& SetIDFV(std::string value);
  GAConfig& SetApplicationVersion(std::string value);
  GAConfig& SetEnvironment(Environment value);
  GAConfig& SetBufferType(BufferType value);
  // Adds a payload field computed for every event; a key already present raises
  // std::invalid_argument and the first function stays.
  GAConfig& AddToPayload(const std::string& key, PayloadFunction function);
  // Sets the payload field of the key, replacing one that is there; removing an absent key does nothing.
  GAConfig& SetPayloadAddition(const std::string& key, PayloadFunction function);
  GAConfig& RemovePayloadAddition(const std::string& key);
  GAConfig& SetEnvironmentAutomatically();
  void SetSDKOnline() { m_isSDKOnline = AnalyticsEventPayloadValueClientOnline; }
  void SetSDKOffline() { m_isSDKOnline = AnalyticsEventPayloadValueClientOffline; }

  Environment Env() const { return m_env; }
  // The cipher of the SDK's files, from the settings the configuration was made with.
  const SdkFileCipher& FileCipher() const { return m_fileCipher; }
  const std::string& IsSDKOnline() const { return m_isSDKOnline; }
  static std::string SDKVersion() { return InternalSDKVersion; }
  BufferType GetBufferType() const { return m_bufferType; }
  const std::optional<std::string>& IDFA() const { return m_idfa; }
  const std::optional<std::string>& IDFV() const { return m_idfv; }
  const std::optional<std::string>& UserUniqueId() const { return m_userUniqueId; }
  const std::optional<std::string>& ApplicationId() const { return m_applicationId; }
  const std::optional<std::string>& ApplicationVersion() const { return m_applicationVersion; }
  const std::vector<std::pair<std::string, PayloadFunction>>& PayloadAdditions() const { return m_payloadAdditions; }

  // The production base address unless the environment is Sandbox.
  std::string AnalyticsEndpoint() const;
  // That base address without its trailing "/" characters, then "/id-mapping".
  std::string AttributionEndPoint() const;
  // AttributionEndPoint for an id-mapping event (type "c" named "id_mapping"), else AnalyticsEndpoint.
  std::string GetEventEndPoint(const Event& event) const;
  static bool IsAttributionEvent(const Event& event);

  // The current system information's device model and operating system.
  static std::string Device();
  static std::string OS();
  // The device's offset from UTC at the current local time, as [-]hh:mm:ss.
  static std::string Timezone();

 private:
  SdkFileCipher m_fileCipher;
  std::string m_analyticsUrlProd;
  std::string m_analyticsUrlSandbox;
  std::optional<std::string> m_idfa;
  std::optional<std::string> m_idfv;
  std::optional<std::string> m_userUniqueId;
  std::optional<std::string> m_applicationId;
  std::optional<std::string> m_applicationVersion;
  std::vector<std::pair<std::string, PayloadFunction>> m_payloadAdditions;  // in the order added
  Environment m_env = Environment::Production;
  std::string m_isSDKOnline = AnalyticsEventPayloadValueClientOnline;
  BufferType m_bufferType = BufferType::Sync;
};

}  // namespace ashvale
