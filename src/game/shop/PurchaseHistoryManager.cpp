/*
 * Counts purchases per name in the instance currently in use and exposes those counts to the save
 * record through a store adapter. Both increment calls end in the same read and write of the
 * dictionary, the definition one after choosing its key with KeyOf. Names must therefore be formed
 * by the same rule when counting and when asking.
 */
#include "game/shop/PurchaseHistoryManager.h"

#include <limits>
#include <memory>

#include "board/data/MatchObjectDefinition.h"
#include "save/records/SaveData_Purchase.h"

namespace ashvale {
namespace {

// Holds no counts itself. Each call looks up the current instance, so one installed store keeps
// working when the context changes.
class ManagerStore final : public IPurchaseHistoryStore {
 public:
  int Count() const override { return PurchaseHistoryManager::Count(); }
  std::vector<std::string> Names() const override { return PurchaseHistoryManager::GetPurchasedItemsNames(); }
  std::int32_t GetPurchaseCount(const std::string& name) const override {
    return PurchaseHistoryManager::GetPurchaseCount(name);
  }
  void SetPurchaseCount(const std::string& name, std::int32_t count) override {
    PurchaseHistoryManager::SetPurchaseCount(name, count);
  }
};

}  // namespace

PurchaseHistoryManager::PurchaseHistoryManager() : m_history("PurchaseHistory", "PurchaseHistoryManager") {}

std::string PurchaseHistoryManager::KeyOf(const MatchObjectDefinition& definition, KeyRule rule) {
  if (rule == KeyRule::TemplateName) return definition.PrefabName;
  std::string name = definition.Name();
  // With the display-name rule, a definition named "Oak" is counted under "Oak", and one with an
  // empty name under its PrefabName.
  return name.empty() ? definition.PrefabName : name;
}

int PurchaseHistoryManager::Count() {
  return Current().m_history.Count();
}

std::vector<std::string> PurchaseHistoryManager::GetPurchasedItemsNames() {
  std::vector<std::string> names;
  for (const auto& [name, count] : Current().m_history) names.push_back(name);
  return names;
}

std::int32_t PurchaseHistoryManager::GetPurchaseCount(const std::string& name) {
  const std::int32_t* count = Current().m_history.Find(name);
  return count ? *count : 0;
}

// Replaces the count as given, without a range check.
void PurchaseHistoryManager::SetPurchaseCount(const std::string& name, std::int32_t count) {
  Current().m_history.Set(name, count);
}

void PurchaseHistoryManager::IncPurchaseCount(const std::string& name) {
  const std::int32_t count = GetPurchaseCount(name);
  // At the int32 maximum the count stays put, since adding one would overflow; a new name goes
  // from 0 to 1.
  Current().m_history.Set(name, count == std::numeric_limits<std::int32_t>::max() ? count : count + 1);
}

void PurchaseHistoryManager::IncPurchaseCount(const MatchObjectDefinition& definition, KeyRule rule) {
  IncPurchaseCount(KeyOf(definition, rule));
}

void PurchaseHistoryManager::InstallStore() {
  PurchaseHistoryStore::Install(std::make_shared<ManagerStore>());
}

}  // namespace ashvale
