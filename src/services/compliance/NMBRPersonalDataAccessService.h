#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/INMBRPersonalDataAccessService.h"
#include "core/AbstractService.h"

namespace ashvale {

class Logger;

// The device identifiers, one provider per key. Its start reads the configuration, registers the
// three providers of this platform and initialises those that need it; OnServiceInitialized is
// raised once the last of them has reported (within the start when none needs it, so subscribe
// before the service starts). A read the provider's compliance rule refuses gives the default id.
class NMBRPersonalDataAccessService final : public AbstractService, public INMBRPersonalDataAccessService {
 public:
  static constexpr const char* ContextName = "NMBRCoreComplianceService";
  static constexpr const char* UseAppSetIDForVendorIDKey = "UseAppSetIDForVendorID";

  NMBRPersonalDataAccessService();

  void Awake() override {}
  void Start() override;
  void Destroy() override {}

  void AddOnServiceInitialized(const PersonalDataInitializedHandler& handler) override {
    m_onServiceInitialized.Add(handler);
  }
  void RemoveOnServiceInitialized(const PersonalDataInitializedHandler& handler) override {
    m_onServiceInitialized.Remove(handler);
  }
  const DataAccessLinks& DataLinks() const override { return m_dataLinks; }
  std::optional<std::string> GetData(const std::string& dataKey) override;
  std::shared_ptr<IPersonalDataAccessProvider> GetDataAccessProvider(const std::string& key) const override;
  void AddDataAccessProvider(std::shared_ptr<IPersonalDataAccessProvider> provider) override;
  void RemoveDataAccessProvider(const std::string& dataKey) override;
  bool HasDataAccessProvider(const std::string& dataKey) const override;

  // No platform of this build has the App Set ID.
  static bool IsValidPlatform() { return false; }

 private:
  bool ValidateConfiguration();
  void ReadConfigurationFromContext();
  void InitializeDataAccessProviders();
  void OnProviderInitialized(const std::string& key, bool success, const std::string& error);
  // What a caller reads in place of an identifier it may not read.
  std::string DefaultIdFor(const std::string& key) const;

  std::map<std::string, std::shared_ptr<IPersonalDataAccessProvider>> m_providers;
  std::mutex m_lock;
  DataAccessLinks m_dataLinks;
  bool m_useAppSetIDForVendorID = false;
  Logger& m_logger;
  std::vector<std::string> m_initializingKeys;
  EventHandlerList<> m_onServiceInitialized;
};

}  // namespace ashvale
