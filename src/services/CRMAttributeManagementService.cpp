#include "services/CRMAttributeManagementService.h"

#include <nlohmann/json.hpp>

#include "platform/engine/EngineLog.h"

namespace ashvale {

CRMAttributeManagementService::CRMAttributeManagementService(IPersistencyService* store) : m_store(store) {
  if (!m_store) return;
  const std::string text = m_store->GetString(CRM_ATTRIBUTES, "");
  if (text.empty()) return;
  const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
  if (!stored.is_object()) {
    platform::EngineLog::LogWarning(std::string("[CRMAttributeManagementService] The stored ") + CRM_ATTRIBUTES +
                                    " is no JSON object; the attributes start empty");
    return;
  }
  for (const auto& [key, value] : stored.items())
    if (value.is_string()) m_attributes[key] = value.get<std::string>();
}

void CRMAttributeManagementService::SetAttribute(const std::string& key, const std::string& value) {
  m_attributes[key] = value;
  if (m_store) m_store->SetString(CRM_ATTRIBUTES, nlohmann::json(m_attributes).dump(), PreferenceFlush::Now);
}

}  // namespace ashvale
