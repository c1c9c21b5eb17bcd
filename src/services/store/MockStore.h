#pragma once

#include <map>
#include <optional>
#include <string>

namespace ashvale {

// One product of the China edition's fixed price list; the price is in yuan.
struct MockProduct {
  std::string Title;
  float Price = 0.0f;
};

// The China edition's fixed price list by store product id, filled on first use and never changed.
class MockStore {
 public:
  static constexpr const char* kIdPrefix = "com.quorvane.ashvale.";

  static std::optional<MockProduct> GetProduct(const std::string& id);
  static const std::map<std::string, MockProduct>& Products();
};

}  // namespace ashvale
