/*
 * Keeps the installation record and routes attribution events to the providers. The dependencies
 * must be filled in before Awake, which reads the configuration and the first-session flag; Start
 * relies on both to choose the providers and to create or load the record. The providers are
 * awakened and started last, when the record is already set and the install time can be asked for.
 * Destroy drops the record and then shuts the providers down.
 */
#include "services/analytics/NMBRAttributionService.h"

#include <exception>

#include "app/Context.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "services/analytics/AdjustAttributionProvider.h"
#include "services/analytics/AppleSKANAttributionProvider.h"
#include "services/analytics/NMBRAttributionServiceAnalyticsHelper.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<NMBRAttributionService>();
  return logger;
}

}  // namespace

NMBRAttributionService::NMBRAttributionService(NMBRAttributionServiceSetup setup) : m_setup(std::move(setup)) {}

NMBRAttributionService::~NMBRAttributionService() = default;

std::int64_t NMBRAttributionService::Now() const {
  return m_setup.now ? m_setup.now() : DateTimeUtils::GetCurrentEpochSeconds();
}

void NMBRAttributionService::Awake() {
  const auto* managedBy =
      Context::GetInstance().GetDataAs<IOS14SKANManagedByProvider>(ContextName, "core-attribution/ios14skanmanagedby");
  // Without a configured value the core manages the conversion value itself, so on iOS the
  // ad-network provider is created.
  ios14SKANAttributionManagedBy = managedBy ? *managedBy : IOS14SKANManagedByProvider::QV_CUSTOM;
  // With no user service the session counts as a later one, and Start looks for a stored record.
  _isFirstInstallSession = _userService && _userService->IsFirstInstall();
}

void NMBRAttributionService::Start() {
  AddAttributionProviders();
  // A first session at 1700000000 stores that time with version 2, without looking at an earlier
  // record. A later session reads it back, or, finding nothing readable, stores 1451606400 with
  // version 1.
  if (_isFirstInstallSession) {
    _appAttributionData =
        NMBRAppAttributionData{Now(), static_cast<int>(NMBRAttributionSystemVersion::Version2)};
    (void)PersistAppAttributionData();
  } else {
    _appAttributionData = ReadAppAttributionData();
    if (!_appAttributionData) {
      // Storing the fallback also overwrites an unreadable text, so once the write succeeds the
      // error is not reported again at the next start.
      _appAttributionData = NMBRAppAttributionData{NMBRAppAttributionData::OldInstallationTimestamp,
                                                   static_cast<int>(NMBRAttributionSystemVersion::Version1)};
      (void)PersistAppAttributionData();
    }
  }
  NMBRAttributionServiceAnalyticsHelper::Init(_analyticsService);
  StartAttributionProviders();
}

void NMBRAttributionService::AddAttributionProviders() {
  // The list keeps the order of adding, so where this provider exists it is started and sent
  // events before the Adjust one.
  if (m_setup.platform == Platform::Ios && ios14SKANAttributionManagedBy == IOS14SKANManagedByProvider::QV_CUSTOM)
    AddProvider(std::make_unique<AppleSKANAttributionProvider>(*this, _persistencyService, _analyticsService,
                                                               m_setup.skanNative));
  AddProvider(std::make_unique<AdjustAttributionProvider>(*this, _persistencyService, _analyticsService));
}

void NMBRAttributionService::AddProvider(std::unique_ptr<IAttributionProvider> provider) {
  provider->AddOnAttributionProviderSignalSent(
      AttributionProviderSignalHandler::Bind<&NMBRAttributionService::OnProviderSignalSent>(this));
  std::string id = provider->GetProviderId();
  // A provider whose id is already listed takes over that place in the order, which keeps the ids
  // unique for Provider.
  for (auto& [existing, slot] : _attributionProviders) {
    if (existing == id) {
      slot = std::move(provider);
      return;
    }
  }
  _attributionProviders.emplace_back(std::move(id), std::move(provider));
}

void NMBRAttributionService::StartAttributionProviders() {
  for (const auto& [id, provider] : _attributionProviders) {
    // Each provider is started before the next is awakened, so an Awake can build on earlier
    // providers but not on later ones.
    provider->Awake();
    provider->Start();
  }
}

std::optional<NMBRAppAttributionData> NMBRAttributionService::ReadAppAttributionData() const {
  if (!_persistencyService) return std::nullopt;
  const std::string stored = _persistencyService->GetString(NMBRAppAttributionData::PreferenceKey, "");
  if (stored.empty()) return std::nullopt;
  std::optional<NMBRAppAttributionData> data = NMBRAppAttributionData::FromJson(stored);
  // A missing service or an empty preference returned quietly above as a plain absence; only a
  // text that is there but does not parse is reported.
  if (!data) {
    Log().Error("The stored app attribution data cannot be read; the installation is taken as an old one.");
    ErrorReporting::RecordException("AttributionDataUnreadable",
                                    std::string("The preference '") + NMBRAppAttributionData::PreferenceKey +
                                        "' is not an attribution record.");
  }
  return data;
}

// False when there is no record, no persistence service or the write throws. Start ignores the
// result: the record in memory serves this session either way.
bool NMBRAttributionService::PersistAppAttributionData() {
  if (!_appAttributionData || !_persistencyService) return false;
  try {
    _persistencyService->SetString(NMBRAppAttributionData::PreferenceKey, _appAttributionData->ToJson(),
                                   PreferenceFlush::Now);
    return true;
  } catch (const std::exception& error) {
    Log().Error("Cannot persist app attribution data to disk, exception: {0}", error.what());
    return false;
  }
}

std::int64_t NMBRAttributionService::GetFirstInstallTimestamp() const {
  // Gives -1 before Start has set the record and again after Destroy.
  return _appAttributionData ? _appAttributionData->FirstInstallTimestamp : -1;
}

void NMBRAttributionService::RegisterAttributionEvent(const std::string& providerId, const std::string& eventKey,
                                                      const std::any& defaultValue) {
  // An empty value or key is dropped without a message, and so is an unknown provider id.
  if (!defaultValue.has_value() || eventKey.empty()) return;
  if (IAttributionProvider* provider = Provider(providerId))
    provider->RegisterAttributionProviderEvent(eventKey, defaultValue);
}

void NMBRAttributionService::SendAttributionEvent(const std::string& eventKey, const AttributionParameters& parameters) {
  // Goes to every provider in turn; the results are discarded, so one that returns false does not
  // keep the event from the others.
  for (const auto& [id, provider] : _attributionProviders)
    (void)provider->SendAttributionProviderEvent(eventKey, parameters);
}

void NMBRAttributionService::Destroy() {
  // Cleared first, so a provider that asks for the install time during its Destroy gets -1. All
  // providers are told to shut down before the first is deleted.
  _appAttributionData.reset();
  for (const auto& [id, provider] : _attributionProviders) provider->Destroy();
  _attributionProviders.clear();
}

std::vector<std::string> NMBRAttributionService::ProviderIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, provider] : _attributionProviders) ids.push_back(id);
  return ids;
}

// The service keeps ownership: the pointer holds until Destroy, or until a provider with the same
// id replaces this one.
IAttributionProvider* NMBRAttributionService::Provider(const std::string& providerId) const {
  for (const auto& [id, provider] : _attributionProviders)
    if (id == providerId) return provider.get();
  return nullptr;
}

}  // namespace ashvale
