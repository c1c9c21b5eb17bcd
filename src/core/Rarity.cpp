/*
 * Holds the table of rarity levels, turns names into ids and applies a level's colours to a label.
 * A name parsed by ParseRarityID can serve as the key into Rarities, and the entry found there
 * styles the label.
 */
#include "core/Rarity.h"

#include <utility>

#include "platform/ui/UILabel.h"

namespace ashvale {

void Rarity::FormatRarityLabel(platform::UILabel& label) const {
  label.SetColor(TextColor);
  label.SetEffectColor(TextShadowColor);
}

void Rarity::FormatRarityLabel(platform::UILabel& label, std::string text) const {
  label.SetText(std::move(text));
  // The one-argument overload sets both colours, so the two ways of styling a label can't drift
  // apart.
  FormatRarityLabel(label);
}

RarityID ParseRarityID(std::string_view text) {
  static constexpr std::pair<std::string_view, RarityID> kNames[] = {
      {"NONE", RarityID::NONE},         {"Common", RarityID::Common},   {"Uncommon", RarityID::Uncommon},
      {"Rare", RarityID::Rare},         {"Epic", RarityID::Epic},       {"Legendary", RarityID::Legendary},
      {"Mythical", RarityID::Mythical}, {"Premium", RarityID::Premium}, {"Event", RarityID::Event},
  };
  // The match is case-sensitive: "Epic" gives Epic, while "epic" falls through to NONE.
  for (const auto& [name, id] : kNames)
    if (name == text) return id;
  return RarityID::NONE;
}

const UberDictionary<RarityID, std::shared_ptr<const Rarity>>& Rarity::Rarities() {
  // Built on the first call and shared from then on; the entries are const, so callers can't alter
  // a level for one another.
  static const auto rarities = [] {
    UberDictionary<RarityID, std::shared_ptr<const Rarity>> table("Rarities", "Rarity.cs");
    const auto add = [&table](RarityID id, const char* key, platform::Color text, platform::Color shadow) {
      table.Add(id, std::make_shared<const Rarity>(id, key, text, shadow));
    };
    add(RarityID::Common, "Script/Rarity_Common", Color_RareGray, Color_RareBlackBG);
    add(RarityID::Uncommon, "Script/Rarity_Uncommon", Color_RareGreen, Color_RareBlackBG);
    // Rare is the one level with the light shadow colour; the other five use the dark one.
    add(RarityID::Rare, "Script/Rarity_Rare", Color_RareBlue, Color_RareWhiteBG);
    add(RarityID::Epic, "Script/Rarity_Epic", Color_RareOrange, Color_RareBlackBG);
    add(RarityID::Legendary, "Script/Rarity_Legendary", Color_RareYellow, Color_RareBlackBG);
    add(RarityID::Mythical, "Script/Rarity_Mythical", Color_RarePink, Color_RareBlackBG);
    return table;
  }();
  return rarities;
}

}  // namespace ashvale
