/*
 * Keeps a registry of personal-data providers, looked up by the key that each provider reports.
 * AddDataAccessProvider is the only way in and lets no null pointer through, so the lookups can
 * use a found entry without checking it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/EventHandlerList.h"
#include "app/INMBRPersonalDataAccessService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The personal-data access sub-service of the core compliance service.
class NMBRPersonalDataAccessService final : public AbstractService, public INMBRPersonalDataAccessService {
 public:
  NMBRPersonalDataAccessService() = default;

  void Awake() override {}
  void Start() override { m_onServiceInitialized.Invoke(); }
  void Destroy() override {}

  void AddOnServiceInitialized(const PersonalDataInitializedHandler& handler) override {
    m_onServiceInitialized.Add(handler);
  }
  void RemoveOnServiceInitialized(const PersonalDataInitializedHandler& handler) override {
    m_onServiceInitialized.Remove(handler);
  }
  const DataAccessLinks& DataLinks() const override { return m_links; }
  // No value means that no provider has this key. Otherwise the provider is asked at each call,
  // and nothing is cached here.
  std::optional<std::string> GetData(const std::string& dataKey) override {
    const auto found = m_providers.find(dataKey);
    if (found == m_providers.end()) return std::nullopt;
    return found->second->Data();
  }
  std::shared_ptr<IPersonalDataAccessProvider> GetDataAccessProvider(const std::string& key) const override {
    const auto found = m_providers.find(key);
    return found == m_providers.end() ? nullptr : found->second;
  }
  // Null providers and empty keys are ignored without a message. For a key already present emplace
  // keeps the first provider, so replacing one takes RemoveDataAccessProvider first.
  void AddDataAccessProvider(std::shared_ptr<IPersonalDataAccessProvider> provider) override {
    if (provider && !provider->Key().empty()) m_providers.emplace(provider->Key(), std::move(provider));
  }
  // Erasing an unknown key does nothing. A caller that still holds the shared pointer keeps its
  // provider alive.
  void RemoveDataAccessProvider(const std::string& dataKey) override { m_providers.erase(dataKey); }
  bool HasDataAccessProvider(const std::string& dataKey) const override { return m_providers.count(dataKey) > 0; }

 private:
  EventHandlerList<> m_onServiceInitialized;
  DataAccessLinks m_links;
  std::map<std::string, std::shared_ptr<IPersonalDataAccessProvider>> m_providers;
};

}  // namespace ashvale
