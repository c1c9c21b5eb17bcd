#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/AnalyticsEventData.h"
#include "app/AnalyticsImplementationEvent.h"
#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"
#include "platform/support/AttributionSdk.h"

namespace ashvale {

class AppsFlyerAdapter;

// The attribution SDK's callback receiver on the adapter's holder object, which it keeps across
// scene loads. When it starts (the frame after it was added) it raises OnInitialize once and then
// clears it. The SDK calls its receiver on the SDK's own thread or on the main thread; each callback
// moves itself to the main thread through the in-house SDK's dispatcher, turns its text into a
// payload and publishes it to the adapter's analytics service with the analytics event that goes
// with it. The receiver stays alive while a call runs and reads as gone to the SDK once the
// component is destroyed.
class AppsFlyerSceneComponent final : public platform::Component {
 public:
  static constexpr const char* ConversionEventName = "appsflyer_conversion_event";
  static constexpr const char* AppOpenAttributionEventName = "appsflyer_appopenttribution";
  // How long the SDK's thread waits for the main thread to run a callback handed over to it.
  static constexpr std::chrono::milliseconds DefaultOwnerThreadWait{5000};

  AppsFlyerSceneComponent();
  ~AppsFlyerSceneComponent() override;

  static EventHandlerList<>& OnInitialize();
  static AppsFlyerAdapter* Adapter();
  static void SetAdapter(AppsFlyerAdapter* adapter);

  // What the SDK is handed as its receiver.
  std::weak_ptr<platform::IAttributionSdkReceiver> Receiver() const { return m_receiver; }

  // True when the action was handed to the main thread (and has run there, or the wait for it
  // timed out): the caller must stop. False without a dispatcher or on the main thread.
  static bool RunOnOwnerThreadIfNeeded(const std::string& sender, std::function<void()> action);
  // The SDK thread's wait for the main thread (a test shortens it).
  static void SetOwnerThreadWait(std::chrono::milliseconds wait);

  // A callback text read as a payload: none when it is not a JSON object.
  static std::optional<AnalyticsPayload> ParsePayload(const std::string& text);
  // A payload value as text: a string itself, null none, true and false "True" and "False", any
  // other value its compact JSON.
  static std::optional<std::string> ValueText(const nlohmann::json& value);
  // The payload as analytics parameters, entry by entry.
  static AnalyticsEventData ToParameters(const AnalyticsPayload& payload);

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::shared_ptr<platform::IAttributionSdkReceiver> m_receiver;
};

}  // namespace ashvale
