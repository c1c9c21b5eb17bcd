#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/UberDictionary.h"
#include "save/records/SaveData_Purchase.h"
#include "support/OwnSlot.h"

namespace save_test {

// A purchase-count store for the record's own tests (the game installs the shops' manager): the
// counts in the order first given.
class KeptPurchaseCounts final : public ashvale::IPurchaseHistoryStore {
 public:
  int Count() const override { return m_counts.Count(); }
  std::vector<std::string> Names() const override {
    std::vector<std::string> names;
    for (const auto& [name, count] : m_counts) names.push_back(name);
    return names;
  }
  std::int32_t GetPurchaseCount(const std::string& name) const override {
    const std::int32_t* count = m_counts.Find(name);
    return count ? *count : 0;
  }
  void SetPurchaseCount(const std::string& name, std::int32_t count) override { m_counts.Set(name, count); }

 private:
  ashvale::UberDictionary<std::string, std::int32_t> m_counts;
};

// A purchase history of the test's own, in use while it lives: a new, empty KeptPurchaseCounts.
class OwnPurchaseCounts {
 public:
  OwnPurchaseCounts() : m_history(std::make_shared<KeptPurchaseCounts>()) {}

 private:
  testing_support::OwnSlot<ashvale::PurchaseHistoryStore> m_history;
};

}  // namespace save_test
