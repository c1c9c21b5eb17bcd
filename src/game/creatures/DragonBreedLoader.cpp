/*
 * Turns the rows of the breeds sheet into DragonBreed records, all or nothing. Load() fetches the
 * sheet and hands it to Load(sheet), which reads each row by column position and matches the
 * enumeration texts against name tables. The first text that matches no member ends the load with
 * an error and an empty breed list. Nothing is stored here: the caller gets the breeds or the
 * error in the Result.
 */
#include "game/creatures/DragonBreedLoader.h"

#include <charconv>
#include <optional>

#include "assets/PrefabDB.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "core/Rarity.h"

namespace ashvale {
namespace {

// Sheet texts are matched against these names, so a rarity left out here makes each row that uses
// it fail the load.
constexpr EnumMember<RarityID> kRarities[] = {
    {"NONE", RarityID::NONE},         {"Common", RarityID::Common},   {"Uncommon", RarityID::Uncommon},
    {"Rare", RarityID::Rare},         {"Epic", RarityID::Epic},       {"Legendary", RarityID::Legendary},
    {"Mythical", RarityID::Mythical}, {"Premium", RarityID::Premium}, {"Event", RarityID::Event},
};
constexpr EnumMember<DragonMissionDragonAttribute> kAttributes[] = {
    {"Unset", DragonMissionDragonAttribute::Unset},     {"Any", DragonMissionDragonAttribute::Any},
    {"Fire", DragonMissionDragonAttribute::Fire},       {"Plant", DragonMissionDragonAttribute::Plant},
    {"Water", DragonMissionDragonAttribute::Water},     {"Earth", DragonMissionDragonAttribute::Earth},
    {"Fairy", DragonMissionDragonAttribute::Fairy},     {"Crystal", DragonMissionDragonAttribute::Crystal},
    {"Toxic", DragonMissionDragonAttribute::Toxic},     {"Light", DragonMissionDragonAttribute::Light},
    {"Cosmic", DragonMissionDragonAttribute::Cosmic},
};

// Compares case and spaces too: "Fire" matches, "fire" and "Fire " do not. Callers that accept
// spaces around a name trim it first.
template <class E, class Members>
std::optional<E> Exactly(std::string_view text, const Members& members) {
  for (const auto& member : members)
    if (member.name == text) return member.value;
  return std::nullopt;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Without this, text made only of blanks would reach substr with npos as its start, which
  // throws.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A column the row lacks reads as empty text, the same as an empty cell.
std::string Cell(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.HasColumn(column) ? row[column] : nullptr;
  return cell ? cell->ToString() : std::string();
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12a", an empty text and a value
// too large for 32 bits give 0.
std::int32_t IntOr0(const std::string& text) {
  const std::string_view trimmed = Trim(text);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  return error == std::errc() && end == trimmed.data() + trimmed.size() ? value : 0;
}

}  // namespace

DragonBreedLoader::Result DragonBreedLoader::Load() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DragonDataResourceFileName);
  if (!sheet) return {{}, "The data sheet " + std::string(k_DragonDataResourceFileName) + " is missing"};
  return Load(*sheet);
}

DragonBreedLoader::Result DragonBreedLoader::Load(const ExcelTextDataObject& sheet) {
  Result result;
  for (std::size_t index = 0; index < sheet.Rows.size(); ++index) {
    const ExcelRowData& row = sheet.Rows[index];
    // Drops the breeds read so far, so a failed Result never carries part of the sheet. Rows count
    // from 1 in the message: index 0 is row 1.
    const auto fail = [&](const char* column, const std::string& text) {
      result.error = std::string(k_DragonDataResourceFileName) + " row " + std::to_string(index + 1) + ", column " +
                     column + ": '" + text + "' is not a member of its enumeration";
      result.breeds.clear();
      return result;
    };
    DragonBreed breed;
    breed.id = Cell(row, Breed_Chain_ID);
    const std::string type = Cell(row, Type);
    const std::optional<MonsterTypeID> parsedType = Exactly<MonsterTypeID>(type, EnumMembers(MonsterTypeID{}));
    if (!parsedType) return fail("Type", type);
    breed.type = *parsedType;
    const std::string rarity = Cell(row, Rarity);
    const std::optional<RarityID> parsedRarity = Exactly<RarityID>(rarity, kRarities);
    if (!parsedRarity) return fail("Rarity", rarity);
    breed.rarity = *parsedRarity;
    // The sort order, like the id and the name key, cannot fail the load: unreadable text counts
    // as 0.
    breed.sortOrder = IntOr0(Cell(row, Sort_Order));
    breed.shortNameKey = Cell(row, Short_Name_Key);
    const std::string attributes = Cell(row, Attributes);
    if (Trim(attributes).empty()) return fail("Attributes", attributes);
    std::string_view rest = attributes;
    // Splits at commas and trims each part: "Fire, Water" gives Fire, then Water. A trailing
    // comma, as in "Fire,", leaves an empty last part, which matches no attribute and fails the
    // load.
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::string part(Trim(rest.substr(0, comma)));
      const auto attribute = Exactly<DragonMissionDragonAttribute>(part, kAttributes);
      if (!attribute) return fail("Attributes", part);
      breed.attributes.push_back(*attribute);
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
    result.breeds.push_back(std::move(breed));
  }
  return result;
}

}  // namespace ashvale
