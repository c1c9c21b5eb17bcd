#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/creatures/DragonBreed.h"

namespace ashvale {

class ExcelTextDataObject;

// Reads the dragon book's breeds from the sheet "_Data_Breeds", one breed a row in sheet order.
class DragonBreedLoader {
 public:
  static constexpr std::string_view k_DragonDataResourceFileName = "_Data_Breeds";
  // The sheet's columns by position.
  enum _Data_Breeds : std::int32_t {
    Breed_Chain_ID = 0,
    Type = 1,
    Rarity = 2,
    Sort_Order = 3,
    Short_Name_Key = 4,
    Attributes = 5,
  };

  struct Result {
    std::vector<DragonBreed> breeds;
    std::string error;  // empty when every row read
    bool Ok() const { return error.empty(); }
  };

  // The breeds of the sheet; a row whose type, rarity or attributes are missing or name no member
  // of their enumeration (matched exactly) fails the whole load, naming the row and column.
  [[nodiscard]] static Result Load();
  [[nodiscard]] static Result Load(const ExcelTextDataObject& sheet);
};

}  // namespace ashvale
