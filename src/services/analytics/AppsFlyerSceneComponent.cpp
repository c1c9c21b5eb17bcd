/*
 * Turns the attribution SDK's callbacks into analytics events. A callback checks on the calling
 * thread what it needs, then passes itself to RunOnOwnerThreadIfNeeded; off the main thread that
 * call queues the same callback and the first pass stops, while the second pass, on the main
 * thread, parses the text and publishes. The adapter pointer and the wait time are shared by the
 * whole process and atomic, because the SDK's thread reads them too. Nothing is published until
 * SetAdapter has supplied an adapter with a service, and OnInitialize subscribers must be in place
 * before Start raises and clears them.
 */
#include "services/analytics/AppsFlyerSceneComponent.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "app/IAnalyticsService.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "services/analytics/AppsFlyerAdapter.h"
#include "services/analytics/sdk/GA.h"
#include "services/analytics/sdk/ThreadDispatcher.h"

namespace ashvale {
namespace {

using Text = platform::IAttributionSdkReceiver::Text;

// Not owned: nothing here deletes the adapter, so the pointer has to be replaced through
// SetAdapter before that adapter is destroyed.
std::atomic<AppsFlyerAdapter*> s_adapter{nullptr};
// Kept as a bare millisecond count. RunOnOwnerThreadIfNeeded reads it once per hand-over, so a
// change affects later calls and not a wait already running.
std::atomic<std::chrono::milliseconds::rep> s_ownerThreadWait{AppsFlyerSceneComponent::DefaultOwnerThreadWait.count()};

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<AppsFlyerSceneComponent>();
  return logger;
}

const char* Presence(bool exists) {
  return exists ? "Exists" : "Null";
}

// The five things every callback needs, read on the calling thread; a missing one gives the
// diagnostic text (with the callback's own label for its text).
std::optional<std::string> MissingForCallback(const char* label, const Text& text) {
  const bool dispatcher = GA::GetThreadDispatcher() != nullptr;
  // Loaded once, so that the null test and GetService work on the same pointer even if SetAdapter
  // runs in between.
  AppsFlyerAdapter* adapter = AppsFlyerSceneComponent::Adapter();
  const bool service = adapter && adapter->GetService() != nullptr;
  if (dispatcher && text && adapter && service) return std::nullopt;
  // When just the conversion text is absent this reads "[AppsFlyerSceneComponent] Logger=Exists
  // TD=Exists CD=Null AP=Exists SV=Exists". A null adapter shows both AP and SV as Null.
  return std::string("[AppsFlyerSceneComponent] Logger=") + Presence(true) + " TD=" + Presence(dispatcher) + label +
         Presence(text.has_value()) + " AP=" + Presence(adapter != nullptr) + " SV=" + Presence(service);
}

// The SDK's callbacks. Each runs its readiness check where it is called, then moves to the main
// thread, where the rest of its work happens.
class SdkCallbacks final : public platform::IAttributionSdkReceiver, public std::enable_shared_from_this<SdkCallbacks> {
 public:
  void OnConversionDataSuccess(const Text& conversionData) override {
    if (const auto missing = MissingForCallback(" CD=", conversionData)) {
      platform::EngineLog::LogException("Exception", *missing);
      return;
    }
    // Off the main thread the first pass ends here. The second pass starts again from the top,
    // readiness check included, because the adapter may have changed while the call was queued.
    if (HandOver("onConversionDataSuccess", &SdkCallbacks::OnConversionDataSuccess, conversionData)) return;
    // Names the stage in progress for the exception text: a text that is not a JSON object fails
    // in step 1, a failure while the parameters are built in step 4.
    int step = 0;
    try {
      Log().Debug("onConversionDataSuccess {0}", *conversionData);
      step = 1;
      const std::optional<AnalyticsPayload> payload = AppsFlyerSceneComponent::ParsePayload(*conversionData);
      if (!payload) throw std::invalid_argument("the conversion data is not a JSON object");
      step = 2;
      IAnalyticsService& service = Service();
      const std::string implementation = AppsFlyerSceneComponent::Adapter()->GetImplementationId();
      // This event goes out before the parameters exist, so a failure in step 4 leaves it
      // published without the tracked event that belongs to it.
      service.PublishEvent(TrackingProviderConversionEvent(implementation, *payload));
      step = 3;
      Log().Debug("Sending appsflyer_conversion_event");
      step = 4;
      AnalyticsEventData parameters = AppsFlyerSceneComponent::ToParameters(*payload);
      step = 5;
      service.PublishEvent(
          TrackEventRequest(implementation, AppsFlyerSceneComponent::ConversionEventName, std::move(parameters), true));
    } catch (const std::exception& error) {
      platform::EngineLog::LogException(
          "Exception", "Exception occured during execution in step: " + std::to_string(step) + " ---> " + error.what());
    }
  }

  void OnConversionDataFail(const Text& error) override {
    if (const auto missing = MissingForCallback(" ER=", error)) {
      platform::EngineLog::LogException("Exception", *missing);
      return;
    }
    if (HandOver("onConversionDataFail", &SdkCallbacks::OnConversionDataFail, error)) return;
    // The text can be dereferenced untested because the check above returns when it is absent; the
    // app-open callbacks go on after that check and use value_or instead.
    Log().Debug("onConversionDataFail {0}", *error);
  }

  void OnAppOpenAttribution(const Text& attributionData) override {
    // Unlike in the conversion callbacks, a missing part is logged and the call goes on. Without a
    // dispatcher HandOver gives false and the rest runs on the calling thread, which is why
    // adapter and service are tested one by one below.
    if (const auto missing = MissingForCallback(" AD=", attributionData)) platform::EngineLog::LogError(*missing);
    if (HandOver("onAppOpenAttribution", &SdkCallbacks::OnAppOpenAttribution, attributionData)) return;
    Log().Debug("onAppOpenAttribution {0}", attributionData.value_or("null"));
    const std::optional<AnalyticsPayload> payload =
        attributionData ? AppsFlyerSceneComponent::ParsePayload(*attributionData) : std::nullopt;
    // Reached for an absent text and also for one that is present but not a JSON object.
    if (!payload) {
      Log().Warn("AppOpenAttributionData is null. May be a SDK internal error?");
      return;
    }
    AppsFlyerAdapter* adapter = AppsFlyerSceneComponent::Adapter();
    if (!adapter) {
      Log().Error("AppsFlyer Adapter cannot be null at this point. Please contact with the infra team.");
      return;
    }
    IAnalyticsService* service = adapter->GetService();
    if (!service) {
      Log().Error(
          "Analytics Service that registered to Adapter cannot be null at this point. Please contact with the infra "
          "team.");
      return;
    }
    const std::string implementation = adapter->GetImplementationId();
    service->PublishEvent(TrackingProviderAppOpenAttributionEvent(implementation, *payload));
    service->PublishEvent(TrackEventRequest(implementation, AppsFlyerSceneComponent::AppOpenAttributionEventName,
                                            AppsFlyerSceneComponent::ToParameters(*payload), false));
  }

  void OnAppOpenAttributionFailure(const Text& error) override {
    if (const auto missing = MissingForCallback(" ER=", error)) platform::EngineLog::LogError(*missing);
    if (HandOver("onAppOpenAttributionFailure", &SdkCallbacks::OnAppOpenAttributionFailure, error)) return;
    Log().Debug("onAppOpenAttributionFailure {0}", error.value_or("null"));
  }

 private:
  // The same callback again on the main thread, with its own copy of the text; true when handed over.
  bool HandOver(const char* sender, void (SdkCallbacks::*callback)(const Text&), const Text& text) {
    // The captured shared pointer keeps the receiver alive until the queued action has run, even
    // when the component is destroyed meanwhile. The text is captured by value because after a
    // timeout the SDK's call returns before the action runs.
    return AppsFlyerSceneComponent::RunOnOwnerThreadIfNeeded(
        sender, [self = shared_from_this(), callback, text] { ((*self).*callback)(text); });
  }

  static IAnalyticsService& Service() {
    AppsFlyerAdapter* adapter = AppsFlyerSceneComponent::Adapter();
    IAnalyticsService* service = adapter ? adapter->GetService() : nullptr;
    // Thrown rather than returned as null, so that OnConversionDataSuccess reports it with its
    // step number like its other failures.
    if (!service) throw std::logic_error("the attribution adapter has no analytics service");
    return *service;
  }
};

}  // namespace

// The receiver must be owned by a shared_ptr from the start: HandOver calls shared_from_this,
// which throws on an object without such an owner.
AppsFlyerSceneComponent::AppsFlyerSceneComponent()
    : platform::Component(platform::Ticks::None), m_receiver(std::make_shared<SdkCallbacks>()) {}

AppsFlyerSceneComponent::~AppsFlyerSceneComponent() = default;

EventHandlerList<>& AppsFlyerSceneComponent::OnInitialize() {
  // Never destroyed: an adapter left to the program's exit unsubscribes after the statics are gone.
  static EventHandlerList<>* s_onInitialize = new EventHandlerList<>();
  return *s_onInitialize;
}

AppsFlyerAdapter* AppsFlyerSceneComponent::Adapter() {
  return s_adapter.load();
}

void AppsFlyerSceneComponent::SetAdapter(AppsFlyerAdapter* adapter) {
  s_adapter.store(adapter);
}

void AppsFlyerSceneComponent::SetOwnerThreadWait(std::chrono::milliseconds wait) {
  s_ownerThreadWait.store(wait.count());
}

bool AppsFlyerSceneComponent::RunOnOwnerThreadIfNeeded(const std::string& sender, std::function<void()> action) {
  ThreadDispatcher* dispatcher = GA::GetThreadDispatcher();
  // False on the main thread is what lets a callback's second pass get on with its work instead of
  // being queued again.
  if (!dispatcher || dispatcher->IsOnOwnerThread()) return false;
  Log().Debug("{0} is called on separate thread. Calling on main thread.", sender);
  const std::chrono::milliseconds wait(s_ownerThreadWait.load());
  try {
    dispatcher->RunOnOwnerThread(std::move(action), wait);
  } catch (const OwnerThreadTimeoutError&) {
    // The SDK's thread is not held up for good by a main thread that stopped; the callback still
    // runs once, when the main thread next drains its queue.
    Log().Warn("{0} waited {1} ms for the main thread in vain; it runs when the main thread gets to it.", sender,
               static_cast<long long>(wait.count()));
  } catch (const OwnerThreadTerminatedError&) {
    Log().Warn("{0} came after the main thread stopped taking work; it is dropped.", sender);
  }
  // True even when the action was dropped, so the caller never continues the main-thread work on
  // the SDK's thread.
  return true;
}

std::optional<AnalyticsPayload> AppsFlyerSceneComponent::ParsePayload(const std::string& text) {
  // The false argument turns parse exceptions off, so malformed text comes back as a discarded
  // value. Valid JSON of another kind, such as [1], is refused by the object test.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  AnalyticsPayload payload;
  for (const auto& [key, value] : parsed.items()) payload.emplace(key, value);
  return payload;
}

std::optional<std::string> AppsFlyerSceneComponent::ValueText(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  // Strings are taken out before dump, which would put quotes around them. A number such as 12
  // does reach dump and becomes "12".
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  return value.dump();
}

AnalyticsEventData AppsFlyerSceneComponent::ToParameters(const AnalyticsPayload& payload) {
  AnalyticsEventData parameters;
  // A JSON null is not skipped: its key is inserted with an absent text.
  for (const auto& [key, value] : payload) parameters.Insert(key, ValueText(value));
  return parameters;
}

void AppsFlyerSceneComponent::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  Log().Debug("QVAppsFlyerSceneComponent Initialized!");
}

void AppsFlyerSceneComponent::Start() {
  Log().Debug("QVAppsFlyerSceneComponent STARTED!");
  // Raised once: the subscribers are dropped after the call, also when one of them throws.
  struct ClearAfter {
    ~ClearAfter() { OnInitialize().Clear(); }
  } clear;
  OnInitialize().Invoke();
}

}  // namespace ashvale
