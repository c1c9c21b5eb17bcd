#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/ICRMAttributeManagementService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The player's CRM attributes kept on the device: a map of texts read once from the preference
// "crm_attributes" (a JSON object) and written back whole, flushed, on every change. A stored value
// that does not read starts an empty map (reported) and is replaced by the next change.
class CRMAttributeManagementService final : public AbstractService, public ICRMAttributeManagementService {
 public:
  static constexpr const char* CRM_ATTRIBUTES = "crm_attributes";

  // Reads the stored attributes at once (none without a store).
  explicit CRMAttributeManagementService(IPersistencyService* store);

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void SetAttribute(const std::string& key, const std::string& value) override;
  const std::map<std::string, std::string>& Attributes() const { return m_attributes; }

 private:
  IPersistencyService* m_store;
  std::map<std::string, std::string> m_attributes;
};

}  // namespace ashvale
