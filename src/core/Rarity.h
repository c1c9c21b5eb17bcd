#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/UberDictionary.h"
#include "platform/engine/Math.h"

namespace platform {
class UILabel;
}

namespace ashvale {

enum class RarityID {
  NONE = 0,
  Common = 1,
  Uncommon = 2,
  Rare = 3,
  Epic = 4,
  Legendary = 5,
  Mythical = 6,
  Premium = 7,
  Event = 8
};

// The rarity of that exact name; NONE for any other text.
RarityID ParseRarityID(std::string_view text);

// A rarity level with the localisation key of its name and its label colours.
class Rarity {
 public:
  static constexpr platform::Color Color_RareGray{0.867f, 0.867f, 0.867f, 1.0f};
  static constexpr platform::Color Color_RareGreen{0.486f, 1.0f, 0.745f, 1.0f};
  static constexpr platform::Color Color_RareBlue{0.09f, 0.0f, 1.0f, 1.0f};
  static constexpr platform::Color Color_RareOrange{1.0f, 0.473f, 0.0f, 1.0f};
  static constexpr platform::Color Color_RareYellow{1.0f, 0.89f, 0.0f, 1.0f};
  static constexpr platform::Color Color_RarePink{1.0f, 0.375f, 0.79f, 1.0f};
  static constexpr platform::Color Color_RareWhiteBG{0.863f, 0.863f, 0.863f, 0.557f};
  static constexpr platform::Color Color_RareBlackBG{0.0f, 0.0f, 0.0f, 0.554f};

  RarityID Rareness = RarityID::NONE;
  std::string m_locKey_Name;
  platform::Color TextColor;
  platform::Color TextShadowColor;

  Rarity(RarityID id, std::string name_locID, platform::Color textColor, platform::Color textShadowColor)
      : Rareness(id), m_locKey_Name(std::move(name_locID)), TextColor(textColor), TextShadowColor(textShadowColor) {}

  // The rarity's label style: the text colour and the effect (shadow) colour.
  void FormatRarityLabel(platform::UILabel& label) const;
  // Sets the label's text, then the style.
  void FormatRarityLabel(platform::UILabel& label, std::string text) const;

  // The rarities Common to Mythical; Premium, Event and NONE have no entry (a read answers nullptr).
  static const UberDictionary<RarityID, std::shared_ptr<const Rarity>>& Rarities();

  friend bool operator<(const Rarity& a, const Rarity& b) { return a.Rareness < b.Rareness; }
  friend bool operator>(const Rarity& a, const Rarity& b) { return a.Rareness > b.Rareness; }
  friend bool operator<=(const Rarity& a, const Rarity& b) { return a.Rareness <= b.Rareness; }
  friend bool operator>=(const Rarity& a, const Rarity& b) { return a.Rareness >= b.Rareness; }
  friend bool operator==(const Rarity& a, const Rarity& b) { return a.Rareness == b.Rareness; }
  // Equality of possibly absent rarities: two absent ones are equal, an absent and a present one not.
  static bool Equals(const Rarity* a, const Rarity* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return *a == *b;
  }
};

}  // namespace ashvale
