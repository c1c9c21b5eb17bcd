#include "services/compliance/NMBRPersonalDataAccessService.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/Context.h"
#include "app/PersonalDataAccessException.h"
#include "net/Logger.h"
#include "services/compliance/PersonalDataAccessProviders.h"

namespace ashvale {

NMBRPersonalDataAccessService::NMBRPersonalDataAccessService()
    : m_logger(Logger::Factory::Create<NMBRPersonalDataAccessService>()) {}

void NMBRPersonalDataAccessService::Start() {
  if (ValidateConfiguration()) ReadConfigurationFromContext();
  AddDataAccessProvider(std::make_shared<DeviceIdAccessProvider>());
  AddDataAccessProvider(std::make_shared<PlatformAdvertisingIdAccessProvider>());
  AddDataAccessProvider(std::make_shared<PlatformVendorIdAccessProvider>(m_useAppSetIDForVendorID));
  InitializeDataAccessProviders();
}

bool NMBRPersonalDataAccessService::ValidateConfiguration() {
  if (Context::GetInstance().HasContext(ContextName)) return true;
  m_logger.Fatal("The context 'NMBRCoreComplianceService' is not defined. NMBRCoreCompliance will not be initialized.");
  return false;
}

void NMBRPersonalDataAccessService::ReadConfigurationFromContext() {
  try {
    const Context& context = Context::GetInstance();
    const bool* configured = context.GetDataAs<bool>(ContextName, UseAppSetIDForVendorIDKey);
    // A value that is not a switch cannot be read: the flag stays off.
    if (!configured && context.ContainsData(ContextName, UseAppSetIDForVendorIDKey)) return;
    m_useAppSetIDForVendorID = configured ? *configured : true;
    if (m_useAppSetIDForVendorID && !IsValidPlatform()) {
      m_logger.Warn("Cannot use App Set ID for this platform. Because it is not Play Store platform.");
      m_useAppSetIDForVendorID = false;
    }
  } catch (const std::exception&) {
    // A configuration that cannot be read leaves the secure-settings id in use.
    m_useAppSetIDForVendorID = false;
  }
}

void NMBRPersonalDataAccessService::AddDataAccessProvider(std::shared_ptr<IPersonalDataAccessProvider> provider) {
  if (!provider) return;
  const std::string key = provider->Key();
  if (key.empty() || m_providers.count(key)) return;
  const bool hasInitializer = provider->HasInitializer();
  m_providers.emplace(key, std::move(provider));
  if (!hasInitializer) return;
  m_logger.Debug("Adding DataAccessProvider to queue to initialize it: {0}", key);
  m_initializingKeys.push_back(key);
}

void NMBRPersonalDataAccessService::InitializeDataAccessProviders() {
  if (m_initializingKeys.empty()) {
    m_logger.Debug("No DataAccessProvider needed to initialize. Service is ready.");
    m_onServiceInitialized.Invoke();
    return;
  }
  m_logger.Debug("Initializing DataAccessProviders.");
  const std::vector<std::string> keys = m_initializingKeys;
  for (const std::string& key : keys) {
    m_logger.Debug("Initializing DataAccessProvider: {0}", key);
    const auto found = m_providers.find(key);
    if (found == m_providers.end()) continue;
    found->second->Initialize(
        [this, key](bool success, const std::string& error) { OnProviderInitialized(key, success, error); });
  }
}

void NMBRPersonalDataAccessService::OnProviderInitialized(const std::string& key, bool success,
                                                          const std::string& error) {
  m_logger.Debug("Initialization of DataAccessProvider completed {0}, with status: {1} {2}", key,
                 success ? "Success" : "Failure", error);
  const auto found = std::find(m_initializingKeys.begin(), m_initializingKeys.end(), key);
  // A provider that reports twice counts once.
  if (found == m_initializingKeys.end()) return;
  m_initializingKeys.erase(found);
  if (!m_initializingKeys.empty()) return;
  m_logger.Debug("All DataAccessProvider has been initialized. Service is ready.");
  m_onServiceInitialized.Invoke();
}

std::optional<std::string> NMBRPersonalDataAccessService::GetData(const std::string& dataKey) {
  if (dataKey.empty()) return std::nullopt;
  const auto found = m_providers.find(dataKey);
  if (found == m_providers.end()) return std::nullopt;
  const AccessAuthorizationResult access = found->second->IsAccessAuthorized();
  if (!access.Authorized) {
    // The identifier stays unread; the caller gets the stand-in id and the log names the rule.
    m_logger.Warn(PersonalDataAccessNotAuthorizedException::MessageFor(dataKey, access.NotAuthorizedBy));
    return DefaultIdFor(dataKey);
  }
  return found->second->Data();
}

std::string NMBRPersonalDataAccessService::DefaultIdFor(const std::string& key) const {
  if (key == DataAccessLinks::PlatformAdvertisingIdKey) return m_dataLinks.DefaultPlatformAdvertisingId;
  if (key == DataAccessLinks::PlatformVendorIdKey) return m_dataLinks.DefaultPlatformVendorId;
  if (key == DataAccessLinks::DeviceIdKey) return m_dataLinks.DefaultDeviceId;
  return DataAccessLinks::DefaultId;
}

std::shared_ptr<IPersonalDataAccessProvider> NMBRPersonalDataAccessService::GetDataAccessProvider(
    const std::string& key) const {
  if (key.empty()) return nullptr;
  const auto found = m_providers.find(key);
  return found == m_providers.end() ? nullptr : found->second;
}

void NMBRPersonalDataAccessService::RemoveDataAccessProvider(const std::string& dataKey) {
  if (dataKey.empty()) return;
  std::lock_guard lock(m_lock);
  m_providers.erase(dataKey);
}

bool NMBRPersonalDataAccessService::HasDataAccessProvider(const std::string& dataKey) const {
  return !dataKey.empty() && m_providers.count(dataKey) > 0;
}

}  // namespace ashvale
