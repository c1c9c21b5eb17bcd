/*
 * Answers questions about one kind of board object after its sheet row has been loaded: whether it
 * sells and for how much, its duplicate chance, its texts, templates, loot tables and gem costs.
 * The answers combine the stored fields with the context from Data(), whose settings supply
 * localisation and whose game part supplies area queries and optional callbacks. Those callbacks
 * are tested before each call, so an unset one leaves the plain stored value. References are kept
 * as names and resolved when asked for; found template names are cached in the definition, while
 * loot tables are looked up on each call.
 */
#include "board/data/MatchObjectDefinition.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/MatchDataContext.h"
#include "board/data/SheetOverrideData.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/SheetTextUtils.h"
#include "core/TextFormat.h"
#include "economy/LootTable.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// value rounded to the nearest integer, halves to even, kept inside the 32-bit range.
std::int32_t MatchObjectDefinition::RoundHalfToEven(float value) {
  // NaN has to leave here: it would pass both range checks below, and converting it to an integer
  // is undefined.
  if (std::isnan(value)) return 0;
  const int previousMode = std::fegetround();
  // nearbyint follows the thread's current rounding mode, so the mode is set for this one call and
  // put back afterwards. 2.5 gives 2 and 3.5 gives 4.
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(static_cast<double>(value));
  std::fesetround(previousMode);
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // The limits are tested before the cast because converting an out-of-range double is undefined;
  // infinities end up at the limits too.
  if (rounded <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (rounded >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

std::vector<std::shared_ptr<MatchObjectDefinition>> MatchObjectDefinition::GetDefinitionsForCategories(
    std::span<const std::string> categories) {
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
  for (const std::string& text : categories) {
    // A text without a list adds nothing. Duplicates stay: a definition listed under two of the
    // given categories appears twice in the result.
    if (const auto* list = CategoryObjects.Find(text))
      definitions.insert(definitions.end(), list->begin(), list->end());
  }
  return definitions;
}

void MatchObjectDefinition::SetDiscoveryState(DiscoveryItemStateID state) {
  // Setting the same state again raises no event. The new state is stored before the callback
  // runs, so a listener that reads the definition already sees it.
  if (state == m_discoveryState) return;
  m_discoveryState = state;
  const MatchGameContext& game = Data().game;
  if (game.itemDiscovered) game.itemDiscovered(*this);
}

bool MatchObjectDefinition::GetIsSellable() const {
  const MatchGameContext& game = Data().game;
  if (IsDeadThing && game.CurrentLevelIsALevel()) return false;
  // Outside a dragon house area a value of 0 still counts as sellable and only a negative one,
  // such as the default -1, refuses the sale. In a house area the value must be above 0, and the
  // object must have mood points or the case name.
  if (!game.InADragonHouseArea()) {
    const std::int32_t value = game.InAnEventArea() ? m_eventBaseSellValue : SellValue;
    return value >= 0;
  }
  const bool houseKind = HasMoodPoints() || PrefabName.find("ProgressionDupe_Case") != std::string::npos;
  return houseKind && SellValue > 0;
}

std::int32_t MatchObjectDefinition::GetSellValue() const {
  if (!GetIsSellable()) return 0;
  return Data().game.InAnEventArea() ? m_eventBaseSellValue : SellValue;
}

float MatchObjectDefinition::GetDupeChance(bool isEvent) const {
  const float chance = isEvent ? m_eventDupeChance : m_dupeChance;
  // A kind with no chance of its own gets no first-time bonus. Otherwise an undiscovered kind
  // gains 0.1, capped at 1: 0.25 becomes 0.35 and 0.95 becomes 1.
  if (chance <= 0.0f) return 0.0f;
  if (m_discoveryState == DiscoveryItemStateID::Undiscovered) {
    return std::min(chance + k_firstTimeDupeChanceBonus, 1.0f);
  }
  return chance;
}

std::optional<std::vector<std::string>> MatchObjectDefinition::GetMatchOutputList() const {
  if (!MatchRecipe) return std::nullopt;
  return MatchRecipe->GetPrefabsOfOutputs();
}

bool MatchObjectDefinition::HasCategory(CategoryID category) const {
  if (!Categories) return false;
  for (const CategoryID member : *Categories) {
    if (member == category) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Texts

namespace {

constexpr std::string_view kLevelLabelTerm = "ObjectLevelLabel";
constexpr std::string_view kLevelLabelWithNumberTerm = "ObjectLevelLabel_WithNumber";
constexpr std::string_view kLevelLabelWithNumberShortTerm = "ObjectLevelLabel_WithNumber_Short";
constexpr std::string_view kMonsterHouseDescription = "Desc/MonsterHouse_";
constexpr std::string_view kWakeTestDescription = "Script/Home_Description_WakeTest";

std::string Localize(const MatchObjectDefinition& definition, std::string_view term) {
  return definition.Data().settings.Localize(term);
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // An empty pattern matches at every position, so the loop would never end. The search resumes
  // behind the inserted text, which keeps a replacement that contains the pattern from being
  // replaced again.
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string LevelText(const MatchObjectDefinition& definition, std::string_view term, std::int32_t visibleLevel) {
  // Levels below 1, including the default -1, mean that there is no visible level, so no label is
  // built.
  if (visibleLevel < 1) return {};
  std::string text = Localize(definition, term);
  ReplaceAll(text, "{0}", std::to_string(visibleLevel));
  return text;
}

// Only a hit is cached. A name the engine does not know yet is asked for again at the next call,
// so a template that becomes available later is still found.
std::optional<std::string> FindTemplate(std::optional<std::string>& cache, const std::string& name) {
  if (cache) return cache;
  if (name.empty() || !GlobalsSceneUtils::HasEngineTemplate(name)) return std::nullopt;
  cache = name;
  return cache;
}

// The null for an empty name is what lets IsDecayObject tell a missing reference from a real one.
std::shared_ptr<LootTable> TableOf(const std::string& name) {
  return name.empty() ? nullptr : LootTable::GetLoot_CreateIfNecessary(name);
}

}  // namespace

std::string MatchObjectDefinition::Name() const {
  return Localize(*this, m_locKey_Name);
}

std::string MatchObjectDefinition::NamePlural() const {
  return m_locKey_NamePlural.empty() ? Name() : Localize(*this, m_locKey_NamePlural);
}

std::string MatchObjectDefinition::NameShort() const {
  return Localize(*this, m_locKey_NameShort);
}

std::string MatchObjectDefinition::NameShortPlural() const {
  return m_locKey_NameShortPlural.empty() ? Name() : Localize(*this, m_locKey_NameShortPlural);
}

std::string MatchObjectDefinition::ChainName() const {
  return Localize(*this, m_locKey_Chain);
}

std::string MatchObjectDefinition::Text2() const {
  return Localize(*this, m_locKey_Text2);
}

std::string MatchObjectDefinition::ActionText() const {
  return Localize(*this, m_locKey_Action);
}

std::string MatchObjectDefinition::DisplayCategory() const {
  return Localize(*this, m_locKey_DisplayCategory);
}

std::string MatchObjectDefinition::EnglishName() const {
  if (m_locKey_Name.empty()) return {};
  return Data().settings.GetEnglish(m_locKey_Name);
}

std::string MatchObjectDefinition::InfoPanelHeadlineText() const {
  if (VisibleLevel < 1) return Name();
  return Name() + " \u2014\u2014 " + Localize(*this, kLevelLabelTerm) + " " + std::to_string(VisibleLevel);
}

std::string MatchObjectDefinition::GetVisibleLevelText() const {
  return LevelText(*this, kLevelLabelWithNumberTerm, VisibleLevel);
}

std::string MatchObjectDefinition::GetVisibleLevelTextShortParenthetical() const {
  return LevelText(*this, kLevelLabelWithNumberShortTerm, VisibleLevel);
}

std::string MatchObjectDefinition::DescriptionShort_Base() const {
  if (m_locKey_Description.empty()) return {};
  const MatchDataSettings& settings = Data().settings;
  std::string_view term = m_locKey_Description;
  // The replacement happens on the term, before localisation, so the reward substitution below
  // works on whichever text was chosen.
  if (settings.MANUAL_WAKE_SLEEP_ENABLED() && term.find(kMonsterHouseDescription) != std::string_view::npos)
    term = kWakeTestDescription;
  std::string text = settings.Localize(term);

  const MatchGameContext& context = Data().game;
  if (!context.eventActivateRewardValue) return text;
  const std::optional<std::int32_t> reward = context.eventActivateRewardValue(*this);
  // No reward, or one below 1, leaves the written strength in place.
  if (!reward || *reward < 1) return text;
  // The strength as the text writes it: plain, then with group spaces, then with a group point.
  const std::string written[] = {TextFormat::Format("{0}", Strength), TextFormat::Format("{0:# ##0}", Strength),
                                 TextFormat::Format("{0:#.##0}", Strength)};
  // The first form found in the text wins and all its occurrences are replaced; the later forms
  // are then not tried. With strength 50 and reward 80, "50" becomes "80".
  for (const std::string& strength : written) {
    if (strength.empty() || text.find(strength) == std::string::npos) continue;
    ReplaceAll(text, strength, std::to_string(*reward));
    return text;
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Templates and loot tables

std::optional<std::string> MatchObjectDefinition::Prefab() const {
  return FindTemplate(_prefab, PrefabName);
}

std::optional<std::string> MatchObjectDefinition::VideoBoothUguiVfxPrefab() const {
  return FindTemplate(_videoBoothUguiVfxPrefab, VideoBoothUguiVfxPrefabName);
}

std::optional<std::string> MatchObjectDefinition::WinProxyPrefab() const {
  return FindTemplate(_winProxyPrefab, _winProxyPrefabRef);
}

std::shared_ptr<LootTable> MatchObjectDefinition::BreaksInto() const {
  return TableOf(_breaksIntoRef);
}

std::shared_ptr<LootTable> MatchObjectDefinition::HarvestLoot() const {
  return TableOf(_harvestLootRef);
}

std::shared_ptr<LootTable> MatchObjectDefinition::DeathLootTable() const {
  return TableOf(_deathLootTableRef);
}

std::shared_ptr<LootTable> MatchObjectDefinition::TransformOnLevelWinLootTable() const {
  return TableOf(_transformOnLevelWinLootTableRef);
}

std::shared_ptr<LootTable> MatchObjectDefinition::ChainBonusLootTable() const {
  return TableOf(_chainBonusLootTableRef);
}

std::shared_ptr<LootTable> MatchObjectDefinition::OnDefeated_Loot1() const {
  return TableOf(_onDefeated_Loot1Ref);
}

std::shared_ptr<LootTable> MatchObjectDefinition::OnDefeated_Loot2() const {
  return TableOf(_onDefeated_Loot2Ref);
}

// ---------------------------------------------------------------------------------------------
// Fly-by gem costs

std::int32_t MatchObjectDefinition::FlyByGemCostOf(FlyByGemCost kind, std::int32_t baseCost) const {
  // Both the shop price and the scaled cost pass through float, which holds whole numbers exactly
  // up to 16,777,216.
  const auto round = [](double value) { return RoundHalfToEven(static_cast<float>(value)); };
  std::int32_t cost = baseCost;
  const MatchGameContext& context = Data().game;
  // The shop's price replaces the base cost instead of adding to it, and the factor then applies
  // to that price. If the callback has no price for this egg, the base cost stays.
  if (IsEgg && context.flyByPermaIncreaseCost) {
    if (const std::optional<double> shopCost = context.flyByPermaIncreaseCost(*this)) cost = round(*shopCost);
  }
  const double factor = context.flyByGemCostFactor ? context.flyByGemCostFactor(kind) : 0.0;
  // A factor of 0 or less means no scaling, not a free offer. A cost of 5 with factor 0.5 is 2.5
  // and rounds to 2; with factor 1.5 it is 7.5 and rounds to 8.
  return factor > 0.0 ? round(factor * cost) : cost;
}

std::int32_t MatchObjectDefinition::FlyBy_SetOffer_CampGemCost() const {
  return FlyByGemCostOf(FlyByGemCost::SetOfferCamp, m_flyBy_SetOffer_CampGemCost);
}

std::int32_t MatchObjectDefinition::FlyBy_SetOffer_EventGemCost() const {
  return FlyByGemCostOf(FlyByGemCost::SetOfferEvent, m_flyBy_SetOffer_EventGemCost);
}

std::int32_t MatchObjectDefinition::FlyBy_ItemOffer_GemCost() const {
  return FlyByGemCostOf(FlyByGemCost::ItemOffer, m_flyBy_ItemOffer_GemCost);
}

}  // namespace ashvale
