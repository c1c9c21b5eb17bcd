/*
 * Holds the arithmetic and the outward calls behind the offers made after an event. The first
 * group of functions works out tiers, prices and the random choice of doubled rewards from its
 * arguments alone. The second group reaches the game through installed services, each tested
 * before use because it may be absent. LiveRecord links the two: it finds the event manager's own
 * record, which a dialog must change instead of its copy.
 */
#include "features/liveevents/ui/EndOfEventOffers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/liveevents/QVEventManager.h"
#include "game/hud/HudText.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

// Expects cumulative thresholds in ascending order. With 10, 30 and 60, 35 points give tier 2 with
// 5 gained of a span of 30; exactly 30 points also give tier 2, with 0 gained, since a threshold
// counts as reached when met.
EndOfEventTier EndOfEventOffers::TierOf(const std::vector<std::int32_t>& thresholds, std::int32_t points) {
  for (std::size_t t = 0; t < thresholds.size(); ++t) {
    if (points >= thresholds[t]) continue;
    const std::int32_t previous = t == 0 ? 0 : thresholds[t - 1];
    return {static_cast<std::int32_t>(t), points - previous, thresholds[t] - previous, false};
  }
  return {static_cast<std::int32_t>(thresholds.size()), 0, 0, true};
}

std::int32_t EndOfEventOffers::SpinCost(const SaveData_Event& record, std::int32_t spinCount) {
  // An empty list counts as no list, which also keeps count - 1 from wrapping below zero.
  const bool own = record.m_DoubleSpinCosts && !record.m_DoubleSpinCosts->empty();
  const std::size_t count = own ? record.m_DoubleSpinCosts->size() : EVENT_DOUBLE_SPIN_COSTS.size();
  // Holds the index inside the list: with the built-in prices, spin count 0 costs 170, 5 and above
  // cost 320, and a negative count is read as 0.
  const std::size_t index = std::min(count - 1, static_cast<std::size_t>(std::max(0, spinCount)));
  return own ? (*record.m_DoubleSpinCosts)[index] : EVENT_DOUBLE_SPIN_COSTS[index];
}

std::int32_t EndOfEventOffers::UpsellCost(std::int32_t pointsToNextItem) {
  // Any fraction costs a whole gem: 7 missing points come to 1.05 and cost 2.
  return static_cast<std::int32_t>(std::ceil(static_cast<float>(pointsToNextItem) * kUpsellGemsPerPoint));
}

std::vector<bool> EndOfEventOffers::GenerateDoublingVector(std::int32_t levelReached, std::int32_t doubled,
                                                           std::mt19937& random) {
  const std::size_t count = static_cast<std::size_t>(std::max(0, levelReached));
  std::vector<std::int32_t> indices(count);
  std::iota(indices.begin(), indices.end(), 0);
  // Fisher-Yates, from the back.
  for (std::size_t i = count; i > 1; --i) {
    // The range includes i - 1, so an entry may stay where it is; leaving that out would make some
    // orders impossible.
    std::uniform_int_distribution<std::size_t> pick(0, i - 1);
    std::swap(indices[i - 1], indices[pick(random)]);
  }
  std::vector<bool> vector(count, false);
  // With 2 tiers reached and 3 to double, both are doubled, and the loop never reads past the
  // indices. If 5 indices are shuffled to 4, 1, 3, 0, 2 and 3 are taken, entries 1, 3 and 4 become
  // true.
  const std::size_t take = std::min(count, static_cast<std::size_t>(std::max(0, doubled)));
  for (std::size_t i = 0; i < take; ++i) vector[static_cast<std::size_t>(indices[i])] = true;
  return vector;
}

std::vector<std::int32_t> EndOfEventOffers::DoubledIndices(const std::vector<bool>& vector) {
  std::vector<std::int32_t> indices;
  for (std::size_t i = 0; i < vector.size(); ++i)
    if (vector[i]) indices.push_back(static_cast<std::int32_t>(i));
  return indices;
}

// The result points into the event manager's records, so writing through it changes the live one.
// Callers must handle null, which covers both an absent id and an id with no record.
SaveData_Event* EndOfEventOffers::LiveRecord(const std::optional<std::string>& eventId) {
  if (!eventId) return nullptr;
  for (SaveData_Event& record : QVEventManager::MutableEventRecords())
    if (record.m_eventId == eventId) return &record;
  return nullptr;
}

std::vector<SaveData_DrawnObject> EndOfEventOffers::MakeObjects(const std::vector<std::string>& names,
                                                                const std::string& eventId) {
  // Nothing to make is not an error, so this comes before the service check and its log entry.
  if (names.empty()) return {};
  if (!GetServices().makeObjects) {
    platform::EngineLog::LogError("[EndOfEvent] No objects can be made for the rewards of " + eventId);
    return {};
  }
  return GetServices().makeObjects(names, eventId);
}

void EndOfEventOffers::SaveGrant(std::vector<SaveData_DrawnObject> carriedHome, LootOrbSourceID source) {
  if (GetServices().saveGrant) {
    // This service does the whole save, so the function returns without also running the
    // player-file save below.
    GetServices().saveGrant(std::move(carriedHome), source);
    return;
  }
  if (!carriedHome.empty())
    platform::EngineLog::LogError("[EndOfEvent] The rewards carried home cannot be saved without the game");
  // Runs even after the error above, so the player file is still saved when the carried rewards
  // cannot be.
  if (const auto& save = QVEventManager::GetServices().savePlayerFile) save();
}

void EndOfEventOffers::SendSpend(EnumEconSpendType spendType, std::int64_t gems, const std::string& level,
                                 const std::string& object, std::int64_t itemId) {
  const auto& send = Currencies::Services().sendEconSpendEvent;
  // Without a sender the event is dropped silently; the spending itself does not happen here.
  if (!send) return;
  EconSpendEvent event;
  event.currency = CurrencyID::Premium;
  event.spendType = spendType;
  event.levelId = level;
  event.objectDefinition = object;
  event.itemId = itemId;
  event.amount = gems;
  send(event);
}

// Only onConfirm is passed on as an action, so declining runs nothing from here.
void EndOfEventOffers::ShowCloseConfirmation(std::function<void()> onConfirm) {
  PopupManager::Show(
      ModalGeneric2ButtonDefinition::Presets::Simple2Button(
          std::string(), HudText("Script/Thanksgiving_End_of_Event_Offer2_Confirm_Exit"), HudText("Script/Button_Okay"),
          HudText("Script/Button_Cancel"), std::move(onConfirm), nullptr, nullptr, true, true),
      PopupAdditionMode::STACK);
}

std::string EndOfEventOffers::RewardBody(const std::string& templateName, std::int32_t count, bool sentToArcadia) {
  std::shared_ptr<MatchObjectDefinition> definition;
  MatchObjectDefinition::Definitions.TryGetValue(templateName, definition);
  // An unknown template shows its raw name instead of failing. Counts of 0 and 1 take the
  // singular.
  const std::string name = definition ? (count < 2 ? definition->Name() : definition->NamePlural()) : templateName;
  return TextFormat::Format(
      HudText(sentToArcadia ? "Script/Event_Reward_Description_Arcadia" : "Script/Event_Reward_Description"), count,
      name);
}

}  // namespace ashvale
