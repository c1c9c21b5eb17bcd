/*
 * Connects the analytics service to the attribution SDK. Start reads the context and creates a
 * holder object whose scene component raises the initialize event; that event leads to
 * StartAppsFlyer, which starts the SDK or accepts an early start and then sets the user id.
 * OnServiceReady publishes the device id and leaves retries to the ticker on the same holder.
 * Events and revenue end in SendEventToAppsFlyer. The consent check in IsSdkAllowed stands before
 * each of these uses of the SDK, and its first refusal holds for the life of the adapter.
 */
#include "services/analytics/AppsFlyerAdapter.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/AnalyticsImplementationEvent.h"
#include "app/ContextInitializer.h"
#include "app/IAnalyticsService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IUserService.h"
#include "app/QVPDRepository.h"
#include "app/ServiceLocator.h"
#include "platform/android/AndroidDeviceIdClasses.h"
#include "platform/android/JavaBridge.h"
#include "platform/engine/Engine.h"
#include "platform/support/AttributionSdk.h"
#include "services/analytics/AppsFlyerAndroidJavaExtensions.h"
#include "services/analytics/AppsFlyerSceneComponent.h"
#include "services/analytics/sdk/FrameControlledTaskTickerComponent.h"
#include "services/analytics/sdk/GAnalytics.h"

namespace ashvale {
namespace {

using StartHandler = platform::Delegate<void()>;

// Statuses of the China Android start-up code's early start of the SDK.
constexpr int kEarlyStartInternalError = 0;
constexpr int kEarlyStartInProgress = 1;
constexpr int kEarlyStartCompleted = 2;
// The value 3 has no constant here; it takes the default branch of the status switch, and the
// adapter starts the SDK itself.
constexpr int kEarlyStartFailed = 4;

}  // namespace

AppsFlyerAdapter::AppsFlyerAdapter(AppsFlyerAdapterSetup setup)
    : AbstractAnalyticsAdapter(Logger::Factory::Create<AppsFlyerAdapter>()), m_setup(std::move(setup)) {}

AppsFlyerAdapter::~AppsFlyerAdapter() {
  // The flag is still set only if the holder was made and StartAppsFlyer has not run since.
  // Removing the handler keeps the static event from calling a destroyed adapter.
  if (m_subscribedToInitialize)
    AppsFlyerSceneComponent::OnInitialize().Remove(StartHandler::Bind<&AppsFlyerAdapter::StartAppsFlyer>(this));
  // The static pointer is cleared only if it still points here, so an adapter that has taken over
  // the scene component stays registered.
  if (AppsFlyerSceneComponent::Adapter() == this) AppsFlyerSceneComponent::SetAdapter(nullptr);
  // The ticker's tasks call back into this adapter: they go with it, and so does the holder. With no
  // engine running the holder went with its engine, and its handles may not be read.
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  if (FrameControlledTaskTickerComponent* ticker = m_taskManager.Get()) ticker->Clear();
  if (platform::GameObject* holder = _gameObject.Get()) engine->Destroy(holder);
}

// An SDK given in the setup wins over the process-wide one. The result can be null, so callers
// test it before use.
platform::AttributionSdk* AppsFlyerAdapter::Sdk() const {
  return m_setup.sdk ? m_setup.sdk : platform::AttributionSdk::Current();
}

// --- Start ------------------------------------------------------------------------------------

void AppsFlyerAdapter::Start() {
  // If the configuration fails, no holder is made and the SDK is not started from here.
  m_isReady = SetConfigFromContext();
  if (m_isReady) InitializeAppsFlyer();
}

bool AppsFlyerAdapter::SetConfigFromContext() {
  const Context& context = Context::GetInstance();
  if (!context.HasContext(ContextName)) {
    Log().Fatal("The context 'AnalyticsService' is not defined. AppsFlyerAdapter will not be initialized.");
    return false;
  }
  // The base class name is spelled out because this class's own SetConfigFromContext, which takes
  // no arguments, hides the base overload. Without a developer key the whole configuration fails.
  if (!AbstractAnalyticsAdapter::SetConfigFromContext(_devKey, "AppsFlyerDevKey", Mandatory, "String")) return false;
  if (context.ContainsData(ContextName, "AppsFlyerAppId")) {
    const auto* appId = context.GetDataAs<std::string>(ContextName, "AppsFlyerAppId");
    // An entry that is present but is not a string clears the app id; an absent entry leaves it as
    // it was.
    _appId = appId ? std::optional<std::string>(*appId) : std::nullopt;
  }
  if (context.ContainsData(ContextName, "AppsFlyerCustomEventTokenMap")) {
    // Null, or a value that is no map, is taken as no map: nothing is forwarded.
    _customEventTokenMap.reset();
    if (const auto* map = context.GetDataAs<StringMap>(ContextName, "AppsFlyerCustomEventTokenMap")) {
      _customEventTokenMap.emplace();
      for (const auto& [key, value] : *map) _customEventTokenMap->emplace(key, value);
    } else if (const auto* plain =
                   context.GetDataAs<std::map<std::string, std::string>>(ContextName, "AppsFlyerCustomEventTokenMap")) {
      _customEventTokenMap = *plain;
    }
  }
  // The last setting also decides the result: if it is refused, the adapter is not ready, although
  // the fields above are already filled.
  return SetConfigBoolFromContext(_skipiOSNotificationRegistration, "SkipiOSNotificationRegistration", NullAccepted);
}

void AppsFlyerAdapter::InitializeAppsFlyer() {
  Log().Debug("STARTING APPSFLYER ADAPTER!");
  GAnalytics::SetAttributionIdField("afid");
  CreateAppsFlyerSceneComponentGO();
}

void AppsFlyerAdapter::CreateAppsFlyerSceneComponentGO() {
  // A second start reuses the living holder and goes straight to the SDK start, so no second
  // holder or subscription is made.
  if (_gameObject) {
    StartAppsFlyer();
    return;
  }
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    Log().Error("AppsFlyer couldn't be initialized: there is no running engine for its callback holder.");
    return;
  }
  platform::GameObject* holder = engine->CreateGameObject(HolderName);
  // The handler and the adapter pointer are set before the component is added, so they are in
  // place whenever the component begins to use them.
  AppsFlyerSceneComponent::OnInitialize().Add(StartHandler::Bind<&AppsFlyerAdapter::StartAppsFlyer>(this));
  m_subscribedToInitialize = true;
  AppsFlyerSceneComponent::SetAdapter(this);
  _gameObject = holder;
  _appsFlyerSceneComponent = holder->AddComponent<AppsFlyerSceneComponent>();
  m_taskManager = holder->AddComponent<FrameControlledTaskTickerComponent>();
}

void AppsFlyerAdapter::StartAppsFlyer() {
  m_subscribedToInitialize = false;
  // Consent is checked before anything touches the SDK, so a refusal also leaves the customer user
  // id unset.
  if (!IsSdkAllowed()) return;
  platform::AttributionSdk* sdk = Sdk();
  // Skipping leaves out only Init and StartSdk. The customer user id below is set in both cases,
  // since the early start does not go through this code.
  if (!CanSkipAppsFlyerInitialization()) {
    Log().Debug("Starting AppsFlyer SDK...");
    try {
      // The throw sends a missing SDK through the same error log as a failing Init; the null test
      // after the block then ends the method.
      if (!sdk) throw std::runtime_error("there is no attribution SDK on this platform");
      AppsFlyerSceneComponent* receiver = _appsFlyerSceneComponent.Get();
      // The SDK is handed a weak reference, so it does not keep the receiver alive. If the
      // component is already gone, the reference is empty.
      sdk->Init(_devKey, _appId, receiver ? receiver->Receiver() : std::weak_ptr<platform::IAttributionSdkReceiver>());
      sdk->StartSdk();
    } catch (const std::exception& error) {
      Log().Error("AppsFlyer couldn't be initialized due to an exception.", error);
    }
  }
  if (!sdk) return;
  IUserService* user = m_setup.userService;
  if (!user && ServiceLocator::Instance().HasService<IUserService>())
    user = &ServiceLocator::Instance().GetService<IUserService>();
  // Without a user service the SDK is given no id at all. This step also runs after a caught start
  // failure, provided that an SDK exists.
  sdk->SetCustomerUserId(user ? std::optional<std::string>(user->GetUserId()) : std::nullopt);
}

// True means that the early start is running or done and the adapter must not start the SDK again.
// Each doubtful case, such as a missing package, an unknown status or a Java exception, answers
// false, so that the adapter does the start.
bool AppsFlyerAdapter::CanSkipAppsFlyerInitialization() {
  const bool installed = m_setup.isPackageInstalled ? m_setup.isPackageInstalled(ChinaAnalyticsPackage)
                                                    : QVPDRepository::IsInstalled(ChinaAnalyticsPackage);
  if (!installed) {
    Log().Debug(
        "This build is China Android but quorvane/analytics-china-android package is not installed. This may be a "
        "problem for analytics side.");
    return false;
  }
  Log().Debug(
      "Analytics China Android extension package is installed. AppsFlyer will be initialized early. We are just "
      "unsubscribing the events.");
  try {
    const platform::JavaObjectPtr activity =
        platform::JavaBridge::GetStatic(platform::AndroidDeviceIdClasses::kPlayerClass,
                                        platform::AndroidDeviceIdClasses::kCurrentActivityField)
            .AsObject();
    const platform::JavaObjectPtr application = platform::JavaBridge::Call(activity, "getApplication").AsObject();
    const platform::JavaObjectPtr chinaApplication =
        AppsFlyerAndroidJavaExtensions::Cast(application, ChinaApplicationClass);
    // The early start code is unsubscribed before its status is read, so this happens whatever the
    // status turns out to be, including those where the adapter starts the SDK again.
    platform::JavaBridge::Call(chinaApplication, "unsubscribeActivityChanges");
    const int status = platform::JavaBridge::Call(chinaApplication, "getAppsFlyerStatus").AsInt();
    switch (status) {
      case kEarlyStartInternalError:
        Log().Debug("AppsFlyer early start had an internal error. AppsFlyer will be started by the adapter.");
        return false;
      case kEarlyStartInProgress:
        Log().Debug("AppsFlyer start is still in progress.");
        return true;
      case kEarlyStartCompleted:
        Log().Debug("AppsFlyer start completed in early init successful.");
        return true;
      case kEarlyStartFailed:
        Log().Debug("AppsFlyer early start failed for an unknown reason. AppsFlyer will be restarted by the adapter.");
        return false;
      default:
        return false;
    }
  } catch (const std::exception& error) {
    // A failed cast or Java call ends here, and the normal start follows.
    Log().Fatal("Cannot subscribe from activity changes", error);
    return false;
  }
}

// --- Service ready ------------------------------------------------------------------------------

void AppsFlyerAdapter::OnServiceReady() {
  (void)SendAttributionId();
  // The id was already tried once above. The ticker repeats a task that returns false and drops
  // one that returns true, so the id task ends on its first run if that attempt succeeded. The
  // push token task returns true at once.
  if (FrameControlledTaskTickerComponent* ticker = m_taskManager.Get()) {
    ticker->Push("Sending Push Notification Token", [this] { return SendPushNotificationToken(); });
    ticker->Push("Sending Attribution ID", [this] { return SendAttributionId(); });
  }
  Log().Debug("STARTED APPSFLYER ADAPTER!");
}

// The return value tells the ticker whether the task is finished, not whether something was
// published: a refused consent also gives true.
bool AppsFlyerAdapter::SendAttributionId() {
  if (_isAttributionIdSent) return true;
  // A refused SDK publishes nothing; the task is over.
  if (!IsSdkAllowed()) return true;
  platform::AttributionSdk* sdk = Sdk();
  const std::string id = sdk ? sdk->DeviceId() : std::string();
  // The SDK may not know its id yet, or there may be no SDK; false asks for another try. A missing
  // service is handled the same way.
  if (id.empty()) return false;
  if (!m_service) return false;
  Log().Debug("Sending appsflyer_id_mapping");
  m_service->PublishEvent(TrackEventRequest(ImplementationId, IdMappingEventName, {{"appsflyer_id", id}}, true));
  Log().Debug("Sending Attribution ID");
  m_service->PublishEvent(TrackingProviderAttributionEvent(ImplementationId, id));
  // Set after both events are published, so later calls return at the top and the pair is not sent
  // twice.
  _isAttributionIdSent = true;
  return true;
}

// --- Events -------------------------------------------------------------------------------------

void AppsFlyerAdapter::TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
  // The map works as a filter on event names: an event goes out only if its name is a key, and it
  // keeps its own name. The mapped token is not used here. No map means nothing is forwarded,
  // without a log line.
  if (!_customEventTokenMap) return;
  if (!_customEventTokenMap->contains(eventName)) {
    Log().Debug("Event '" + eventName + "' is not defined for this adapter.");
    return;
  }
  QVAppsFlyerEvent event;
  event.EventName = eventName;
  // Parameters without a value are left out, so the SDK does not receive empty entries for them.
  for (const auto& [key, value] : eventData)
    if (value) event.EventValues.emplace_back(key, *value);
  SendEventToAppsFlyer(event);
}

// The amount is in hundredths: 1999 gives "19.99" and 5 gives "0.05". The buffer is ample for the
// range of an int.
std::string AppsFlyerAdapter::FormatRevenue(int amount) {
  const float revenue = static_cast<float>(amount) / 100.0f;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(revenue));
  return text;
}

// Shared by TrackRevenue and CreateServerRevenueEvent so that both describe a purchase
// identically. The quantity is fixed at one, and of the parameters only the currency is used.
QVAppsFlyerEvent AppsFlyerAdapter::RevenueEvent(int amount, const AnalyticsEventData& parameters) const {
  QVAppsFlyerEvent event;
  event.EventName = PurchaseEventName;
  event.EventValues = {{"af_currency", GetIsoCurrencyCode(&parameters)},
                       {"af_revenue", FormatRevenue(amount)},
                       {"af_quantity", "1"}};
  return event;
}

void AppsFlyerAdapter::TrackRevenue(int amount, const AnalyticsEventData& parameters) {
  SendEventToAppsFlyer(RevenueEvent(amount, parameters));
}

// Builds the event without sending it. The caller gets it inside a std::any and must cast it back
// to exactly QVAppsFlyerEvent.
std::any AppsFlyerAdapter::CreateServerRevenueEvent(int amount, const AnalyticsEventData& parameters) {
  return RevenueEvent(amount, parameters);
}

// Consent is asked again for each event, so a refusal after the start stops further events. With
// no SDK the event is dropped silently.
void AppsFlyerAdapter::SendEventToAppsFlyer(const QVAppsFlyerEvent& event) {
  if (!IsSdkAllowed()) return;
  if (platform::AttributionSdk* sdk = Sdk()) sdk->SendEvent(event.EventName, event.EventValues);
}

void AppsFlyerAdapter::Enable(bool) {
  Log().Debug("AppsFlyer is fully iOS 14 compliant. So no need for enabling or disabling.");
}

// A grant is not remembered and is asked for again at the next call, while a refusal is kept in
// m_disabled. Later calls then stop at the first line, which is why the warning appears once.
bool AppsFlyerAdapter::IsSdkAllowed() {
  if (m_disabled) return false;
  INMBRCoreComplianceService* compliance = m_setup.coreComplianceService;
  if (!compliance && ServiceLocator::Instance().HasService<INMBRCoreComplianceService>())
    compliance = &ServiceLocator::Instance().GetService<INMBRCoreComplianceService>();
  // A compliance service that cannot be found counts as a refusal. The lookup happens at each
  // call, so the service must be registered before the first use of the SDK, or the adapter stays
  // disabled.
  if (compliance && compliance->IsAnalyticsMMPSDKLoadAuthorized()) return true;
  m_disabled = true;
  Log().Warn("The tracking consent does not allow the attribution SDK: AppsFlyerAdapter is disabled for this run.");
  return false;
}

}  // namespace ashvale
