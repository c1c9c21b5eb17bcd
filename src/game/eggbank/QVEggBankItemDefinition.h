#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// One position of the bank: the template name of its egg ("JeweledEggNormal" while unopened).
class QVEggBankItemDefinition {
 public:
  static constexpr const char* Unopened = "JeweledEggNormal";
  static constexpr const char* Decision = "JeweledEggDecision";
  static constexpr const char* SeasonDecision = "Season_Egg";

  std::string Name = Unopened;

  static bool IsUnopened(std::string_view name) { return name == Unopened; }
  static bool IsDecision(std::string_view name) { return name == Decision || name == SeasonDecision; }
};

}  // namespace ashvale
