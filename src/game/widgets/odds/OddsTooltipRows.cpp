/*
 * Supplies the texts and colours that the row templates in the header write into either toolkit's
 * labels.
 */
#include "game/widgets/odds/OddsTooltipRows.h"

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::map<RarityID, platform::Color> OddsTooltipRows::MakeColorMap() {
  return {
      {RarityID::Common, {0.382f, 0.285f, 0.242f, 1.0f}},    {RarityID::Uncommon, {0.195f, 0.699f, 0.324f, 1.0f}},
      {RarityID::Rare, {0.132f, 0.0f, 0.863f, 1.0f}},        {RarityID::Epic, {0.925f, 0.488f, 0.078f, 1.0f}},
      {RarityID::Legendary, {0.851f, 0.691f, 0.003f, 1.0f}}, {RarityID::Mythical, {0.867f, 0.421f, 0.64f, 1.0f}},
  };
}

std::string OddsTooltipRows::ProbabilityText(float probability) {
  return TextFormat::Format("{0:0.0}%", probability * 100.0f);
}

std::string OddsTooltipRows::RewardText(const MatchObjectDefinition* reward) {
  // A row without a reward still shows its chance, next to an empty label.
  if (!reward) return std::string();
  return reward->Name() + " " + reward->GetVisibleLevelTextShortParenthetical();
}

std::optional<platform::Color> OddsTooltipRows::RewardColor(const std::map<RarityID, platform::Color>& colors,
                                                            const MatchObjectDefinition* reward) {
  // With no colour to give, Fill leaves the label in the colour it already has.
  if (!reward || !reward->Rarity) return std::nullopt;
  const auto found = colors.find(reward->Rarity->Rareness);
  if (found == colors.end()) return std::nullopt;
  return found->second;
}

std::string OddsTooltipRows::ItemCountText(const std::string& value) {
  std::string text = ScriptLocalization::Script::LootDropRates_GachaItems_Header();
  // The search resumes behind the inserted value, so a value that itself contains {0} is not
  // replaced again without end. For "{0} items" and "12", the text becomes "12 items" and the
  // search goes on from position 2.
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

}  // namespace ashvale
