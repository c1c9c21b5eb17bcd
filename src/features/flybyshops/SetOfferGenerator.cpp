/*
 * Runs a weighted draw over the items the board holds as eligible, spread across frames.
 * GenerateOffer fixes the candidate set, locks the board's set and enters the Weigh phase; Pump
 * carries it on until each item is weighed, then rolls once and walks the contexts to the winner.
 * Every ending goes through Finish, which unlocks the board, clears the state and answers all
 * waiting callers with the same result. State between frames lives in m_cursor, m_rollIndex,
 * m_total and m_roll, so the phases must run in that order.
 */
#include "features/flybyshops/SetOfferGenerator.h"

#include <algorithm>
#include <cmath>

#include "board/data/MatchObjectDefinition.h"
#include "features/flybyshops/FlyByShopSetOffer.h"
#include "features/flybyshops/FlyByShopsData.h"
#include "save/records/SaveData_FlyByShops.h"

namespace ashvale {
namespace {

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundHalfEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// An index past either end reads the nearest entry: with four values, index 6 reads the fourth and
// index -1 the first.
template <std::size_t N>
float Clamped(const std::array<float, N>& values, std::int64_t index) {
  return values[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(N) - 1))];
}

}  // namespace

SetOfferGenerator::SetOfferGenerator() {
  // Resized, not reserved, because Weigh assigns entries by index; m_contextCount tells how many
  // are live.
  _tmpContexts.resize(64);
  _tmpMaxCells.reserve(4);
  m_waiting.reserve(2);
}

void SetOfferGenerator::AddCampItem(const std::shared_ptr<const MatchObjectDefinition>& definition) {
  if (definition) _allCampItems.insert(definition);
}

void SetOfferGenerator::AddEventItem(const std::shared_ptr<const MatchObjectDefinition>& definition) {
  if (definition) _allEventItems.insert(definition);
}

void SetOfferGenerator::GenerateOffer(FlyByShopSetOffer& offer, Done done) {
  m_waiting.push_back(std::move(done));
  if (m_offer) return;  // the generation in flight answers this call too
  m_offer = &offer;
  // Read once per generation, so a change of place between two slices can't switch the candidate
  // set halfway.
  m_campGeneration = m_services.isInCamp && m_services.isInCamp();
  const auto& candidates = m_campGeneration ? _allCampItems : _allEventItems;
  IFlyBySetOfferBoard* board = m_services.board ? m_services.board() : nullptr;
  // This failure answers at once, so done can run before GenerateOffer returns.
  if (!offer.SaveData() || candidates.empty() || !board) {
    Finish(false);
    return;
  }
  m_total = 0;
  m_contextCount = 0;
  // The cursor stays in the board's own set between frames, so the set is locked before the cursor
  // is taken and released only when the walk or the generation ends.
  board->SetEligibleItemsLocked(true);
  m_cursor = board->EligibleItems().begin();
  m_phase = Phase::Weigh;
  m_slice.Begin(Now());
  Pump();
}

std::int64_t SetOfferGenerator::Now() const { return m_services.ticks ? m_services.ticks() : 0; }

void SetOfferGenerator::Pump() {
  if (!m_offer) return;
  if (m_slice.Waiting(Now())) return;
  // Fetched again at each call, since the board can go away while the generation waits.
  IFlyBySetOfferBoard* board = m_services.board ? m_services.board() : nullptr;
  if (!board || !board->Exists()) {
    Finish(false);
    return;
  }
  if (m_phase == Phase::Weigh) {
    while (m_cursor != board->EligibleItems().end()) {
      if (SliceOver()) return;
      const auto definition = *m_cursor;
      ++m_cursor;
      if (!Weigh(definition)) {
        Finish(false);
        return;
      }
    }
    board->SetEligibleItemsLocked(false);
    if (m_total <= 0) {
      Finish(false);
      return;
    }
    // The roll lies in 1..m_total, and each context takes its weight off until the roll drops
    // below 1. With weights 3, 5 and 2 a roll of 4 becomes 1, then -4, so the second wins; it owns
    // the rolls 4 to 8. A weight of 0 can't win.
    m_roll = m_services.randomInt ? m_services.randomInt(1, static_cast<std::int32_t>(m_total)) : 1;
    m_rollIndex = 0;
    m_phase = Phase::Roll;
  }
  while (m_rollIndex < m_contextCount) {
    if (SliceOver()) return;
    const MatchObjectContext& context = _tmpContexts[m_rollIndex++];
    m_roll -= context.Weight;
    if (m_roll < 1) {
      // Set up before Finish, which drops the definitions and clears m_offer.
      m_offer->SetupOffer(context.Definition, context.SelectedCell);
      Finish(true);
      return;
    }
  }
  Finish(false);
}

bool SetOfferGenerator::Weigh(const std::shared_ptr<const MatchObjectDefinition>& definition) {
  // Returning true without adding a context only leaves this item out; the walk goes on with the
  // next one.
  if (!definition) return true;
  const SaveData_FlyByShop_SetOffer& save = *m_offer->SaveData();
  if (save.FlaggedItems.Dictionary.ContainsKey(definition->PrefabName)) return true;
  float factor = 1.0f;
  if (const FlyByShopsSetAndItemsOfferExperimentData* record = m_services.experiment ? m_services.experiment() : nullptr) {
    const auto& table = m_offer->Location() == FlyBySetOfferLocation::Event ? record->SetOfferEventWeightsByTag
                                                                             : record->SetOfferWeightsByTag;
    // Tag weights multiply and an unlisted tag counts as 1, so a single weight of 0 shuts the item
    // out.
    for (const std::string& tag : definition->FlyByTags) {
      float weight = 1.0f;
      if (table.TryGetValue(tag, weight)) factor *= weight;
    }
  }
  const auto& candidates = m_campGeneration ? _allCampItems : _allEventItems;
  // The sets compare shared pointers, so the same definition object must have been added, not just
  // one of the same name.
  if (factor == 0.0f || candidates.count(definition) == 0) return true;
  IFlyBySetOfferBoard& board = *m_services.board();
  const std::optional<std::int32_t> count = board.CopyObjects(*definition);
  if (!count || *count < 1 || *count > 4) return true;
  // Until the first free offer is used, an item dearer than the limit is left out; a cost equal to
  // it still qualifies.
  if (!save.HasUsedFirstFree && m_offer->Config()) {
    const std::int32_t cost =
        m_campGeneration ? definition->FlyBy_SetOffer_CampGemCost() : definition->FlyBy_SetOffer_EventGemCost();
    if (cost > m_offer->Config()->MaxGemCostFreeItem) return true;
  }
  // Collects the cells of the copies with the most equal neighbours. A higher count restarts the
  // list and a tie extends it; -1 at the end means that no copy had a cell.
  std::int32_t best = -1;
  _tmpMaxCells.clear();
  for (std::size_t i = 0; i < static_cast<std::size_t>(*count); ++i) {
    const std::optional<FlyByGridCell> cell = board.CellOf(i);
    if (!cell) continue;
    if (!board.Exists()) return false;
    const std::int32_t neighbours = board.SameNeighbours(i);
    if (neighbours > best) {
      best = neighbours;
      _tmpMaxCells.clear();
      _tmpMaxCells.push_back(*cell);
    } else if (neighbours == best) {
      _tmpMaxCells.push_back(*cell);
    }
  }
  if (best < 0) return true;
  const FlyByShopMiscData* misc = m_services.misc ? m_services.misc() : nullptr;
  if (!misc) return true;
  const float baseWeight = static_cast<float>(definition->FlyBy_SetOffer_Weight);
  // The tag factor scales the count part only. Base 10, factor 2, count multiplier 1.5 and
  // adjacency multiplier 0.5 give 30 + 5 = 35.
  float weight = factor * baseWeight * Clamped(misc->SetOfferCountWeightMultipliers, *count - 1);
  if (best > 0) weight += Clamped(misc->SetOfferAdjacentWeightMultipliers, best - 1) * baseWeight;
  // Grown before the reference below is taken, as resizing would leave it dangling.
  if (m_contextCount == _tmpContexts.size()) _tmpContexts.resize(_tmpContexts.size() * 2);
  MatchObjectContext& context = _tmpContexts[m_contextCount++];
  context.Definition = definition;
  context.Weight = RoundHalfEven(weight);
  const std::int32_t last = static_cast<std::int32_t>(_tmpMaxCells.size()) - 1;
  const std::int32_t pick = m_services.randomInt ? m_services.randomInt(0, last) : 0;
  context.SelectedCell = _tmpMaxCells[static_cast<std::size_t>(std::clamp(pick, 0, last))];
  m_total += context.Weight;
  return true;
}

void SetOfferGenerator::SetResult(bool result) {
  if (m_offer) Finish(result);
}

void SetOfferGenerator::Finish(bool result) {
  if (IFlyBySetOfferBoard* board = m_services.board ? m_services.board() : nullptr) board->SetEligibleItemsLocked(false);
  // Lets go of the definitions while the entries stay allocated for the next generation.
  for (std::size_t i = 0; i < m_contextCount; ++i) _tmpContexts[i].Definition.reset();
  m_contextCount = 0;
  // Cleared before the answers go out, so that a callback calling GenerateOffer starts a new
  // generation and doesn't join the finished one.
  m_offer = nullptr;
  m_slice.Stop();
  // Answers taken out first: an answer may start the next generation.
  std::vector<Done> waiting;
  waiting.swap(m_waiting);
  for (Done& done : waiting)
    if (done) done(result);
  // Not empty when an answer has already started another generation; its callbacks must then stay.
  if (m_waiting.empty()) {
    waiting.clear();
    m_waiting.swap(waiting);  // keep the capacity
  }
}

}  // namespace ashvale
