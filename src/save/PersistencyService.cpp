#include "save/PersistencyService.h"

#include <utility>

namespace ashvale {

PersistencyService::PersistencyService(std::vector<std::shared_ptr<IDataStoreAdapter>> adapters) {
  for (auto& adapter : adapters)
    if (adapter) m_adapters.push_back(std::move(adapter));
}

bool PersistencyService::GetBool(std::string_view key, bool defaultValue) const {
  return GetInt(key, defaultValue ? 1 : 0) != 0;
}

int PersistencyService::GetInt(std::string_view key, int defaultValue) const {
  for (const auto& adapter : m_adapters)
    if (const auto value = adapter->GetInt(key)) return *value;
  return defaultValue;
}

std::string PersistencyService::GetString(std::string_view key, std::string_view defaultValue) const {
  for (const auto& adapter : m_adapters)
    if (auto value = adapter->GetString(key)) return std::move(*value);
  return std::string(defaultValue);
}

void PersistencyService::SetBool(std::string_view key, bool value, PreferenceFlush flush) {
  SetInt(key, value ? 1 : 0, flush);
}

void PersistencyService::SetInt(std::string_view key, int value, PreferenceFlush flush) {
  for (const auto& adapter : m_adapters) adapter->SetInt(key, value);
  Flush(flush);
}

void PersistencyService::SetString(std::string_view key, std::string_view value, PreferenceFlush flush) {
  for (const auto& adapter : m_adapters) adapter->SetString(key, value);
  Flush(flush);
}

bool PersistencyService::HasKey(std::string_view key) const {
  for (const auto& adapter : m_adapters)
    if (adapter->HasKey(key)) return true;
  return false;
}

void PersistencyService::DeleteAll() {
  for (const auto& adapter : m_adapters) adapter->DeleteAll();
  Flush(PreferenceFlush::Now);
}

void PersistencyService::Flush(PreferenceFlush flush) {
  if (flush != PreferenceFlush::Now) return;
  for (const auto& adapter : m_adapters) adapter->Flush();
}

}  // namespace ashvale
