#include "services/analytics/AppsFlyerSceneComponent.h"

#include <atomic>

#include "net/Logger.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

std::atomic<AppsFlyerAdapter*> s_adapter{nullptr};

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<AppsFlyerSceneComponent>();
  return logger;
}

// The SDK's callbacks. The conversion and app-open data are not passed on to the analytics
// service yet: each arrival is only logged.
class SdkCallbacks final : public platform::IAttributionSdkReceiver {
 public:
  void OnConversionDataSuccess(const std::string&) override { Log().Debug("Conversion data received."); }
  void OnConversionDataFail(const std::string& error) override {
    Log().Warn("Conversion data could not be received: {0}", error);
  }
  void OnAppOpenAttribution(const std::string&) override { Log().Debug("App open attribution received."); }
  void OnAppOpenAttributionFailure(const std::string& error) override {
    Log().Warn("App open attribution could not be received: {0}", error);
  }
};

}  // namespace

AppsFlyerSceneComponent::AppsFlyerSceneComponent()
    : platform::Component(platform::Ticks::None), m_receiver(std::make_shared<SdkCallbacks>()) {}

AppsFlyerSceneComponent::~AppsFlyerSceneComponent() = default;

EventHandlerList<>& AppsFlyerSceneComponent::OnInitialize() {
  // Never destroyed: an adapter left to the program's exit unsubscribes after the statics are gone.
  static EventHandlerList<>* s_onInitialize = new EventHandlerList<>();
  return *s_onInitialize;
}

AppsFlyerAdapter* AppsFlyerSceneComponent::Adapter() { return s_adapter.load(); }

void AppsFlyerSceneComponent::SetAdapter(AppsFlyerAdapter* adapter) { s_adapter.store(adapter); }

void AppsFlyerSceneComponent::Awake() { engine().DontDestroyOnLoad(&gameObject()); }

void AppsFlyerSceneComponent::Start() {
  // Raised once: the subscribers are dropped after the call, also when one of them throws.
  struct ClearAfter {
    ~ClearAfter() { OnInitialize().Clear(); }
  } clear;
  OnInitialize().Invoke();
}

}  // namespace ashvale
