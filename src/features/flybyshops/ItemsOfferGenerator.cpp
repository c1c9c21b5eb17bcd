#include "features/flybyshops/ItemsOfferGenerator.h"

#include <algorithm>
#include <cmath>

#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/flybyshops/FlyByShopItemsOffer.h"
#include "features/flybyshops/FlyByShopsData.h"
#include "features/flybyshops/SetOfferGenerator.h"
#include "save/records/SaveData_FlyByShops.h"

namespace ashvale {
namespace {

std::int32_t RoundHalfEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// The key a chain's board count is kept under: the chain term, or the template name of an object
// without a chain (objects without a chain do not share a count).
const std::string& ChainKey(const MatchObjectDefinition& definition) {
  return definition.ChainObj && !definition.m_locKey_Chain.empty() ? definition.m_locKey_Chain : definition.PrefabName;
}

bool SameChain(const MatchObjectDefinition& a, const MatchObjectDefinition& b) {
  return &a == &b || (a.ChainObj && a.ChainObj == b.ChainObj);
}

}  // namespace

ItemsOfferGenerator::ItemsOfferGenerator() {
  _itemToWeight.resize(64);
  _tmpChainIdCounts.reserve(64);
  m_waiting.reserve(2);
}

void ItemsOfferGenerator::AddItem(const std::shared_ptr<const MatchObjectDefinition>& definition) {
  if (definition && m_known.insert(definition.get()).second) _allItems.push_back(definition);
}

void ItemsOfferGenerator::GenerateOffer(FlyByShopItemsOffer& offer, Done done) {
  m_waiting.push_back(std::move(done));
  if (m_offer) return;  // the generation in flight answers this call too
  m_offer = &offer;
  offer.Offers.clear();
  m_excluded.reset();
  m_slice.Begin(Now());
  const auto& save = offer.SaveData();
  if (!save) {
    Finish(false);
    return;
  }
  // The free item found earlier is offered again until the first free item has been taken.
  const std::string remembered = save->ActiveFreeOfferPrefab.value_or(std::string());
  const auto free = !save->HasUsedFirstFree && !remembered.empty() && m_services.definition
                        ? m_services.definition(remembered)
                        : nullptr;
  if (free) {
    offer.Offers.push_back({free, false, true});
    m_excluded = free;
    StartPick(Stage::Paid, ItemsOffer_Count() - static_cast<std::int32_t>(offer.Offers.size()));
    return;
  }
  save->ActiveFreeOfferPrefab = std::string();
  const std::int32_t freeCooldown = offer.Config() ? offer.Config()->FreeItemCooldown : 0;
  if (save->HasUsedFirstFree && save->PurchasesSinceLastFree < freeCooldown) {
    StartPick(Stage::Paid, ItemsOffer_Count());
    return;
  }
  StartPick(Stage::Free, 1);
}

std::int32_t ItemsOfferGenerator::ItemsOffer_Count() { return FlyByShopItemsOffer::NUM_ITEMS_IN_OFFER; }

void ItemsOfferGenerator::StartPick(Stage stage, std::int32_t number) {
  m_stage = stage;
  m_toPick = number;
  m_phase = Phase::Weigh;
  m_cursor = 0;
  m_total = 0;
  m_roll = 0;
  m_rollIndex = 0;
  for (std::size_t i = 0; i < m_weighedCount; ++i) _itemToWeight[i].Definition.reset();
  m_weighedCount = 0;
  _tmpChainIdCounts.clear();
  if (m_toPick < 1 || _allItems.empty()) {
    EndPick();
    return;
  }
  Pump();
}

void ItemsOfferGenerator::EndPick() {
  FlyByShopItemsOffer& offer = *m_offer;
  if (m_stage == Stage::Free) {
    if (!offer.Offers.empty() && offer.SaveData()) {
      m_excluded = offer.Offers.front().OfferItem;
      offer.SaveData()->ActiveFreeOfferPrefab = m_excluded->PrefabName;
      offer.SaveData()->PurchasesSinceLastFree = 0;
    }
    StartPick(Stage::Paid, ItemsOffer_Count() - static_cast<std::int32_t>(offer.Offers.size()));
    return;
  }
  Finish(!offer.Offers.empty());
}

std::int64_t ItemsOfferGenerator::Now() const { return m_services.ticks ? m_services.ticks() : 0; }

void ItemsOfferGenerator::Pump() {
  if (!m_offer) return;
  if (m_slice.Waiting(Now())) return;
  if (m_phase == Phase::Weigh) {
    while (m_cursor < _allItems.size()) {
      if (SliceOver()) return;
      Weigh(_allItems[m_cursor++]);
    }
    if (m_total < 1) {
      EndPick();
      return;
    }
    m_phase = Phase::Roll;
  }
  FlyByShopItemsOffer& offer = *m_offer;
  while (m_toPick > 0 && m_total >= 1) {
    if (m_roll == 0) {
      m_roll = m_services.randomInt ? m_services.randomInt(1, static_cast<std::int32_t>(m_total)) : 1;
      m_rollIndex = 0;
    }
    bool picked = false;
    while (m_rollIndex < m_weighedCount) {
      if (SliceOver()) return;
      const Weighed& entry = _itemToWeight[m_rollIndex++];
      if (entry.Removed) continue;
      m_roll -= entry.Weight;
      if (m_roll > 0) continue;
      const auto definition = entry.Definition;
      offer.Offers.push_back({definition, false, m_stage == Stage::Free});
      // The whole chain leaves the pick, so no two items come from one chain.
      for (std::size_t i = 0; i < m_weighedCount; ++i) {
        Weighed& other = _itemToWeight[i];
        if (other.Removed || !SameChain(*other.Definition, *definition)) continue;
        other.Removed = true;
        m_total -= other.Weight;
      }
      picked = true;
      break;
    }
    m_roll = 0;
    --m_toPick;
    if (!picked) break;
  }
  EndPick();
}

std::int32_t ItemsOfferGenerator::ChainCount(const MatchObjectDefinition& definition) {
  const std::string& key = ChainKey(definition);
  if (const auto it = _tmpChainIdCounts.find(key); it != _tmpChainIdCounts.end()) return it->second;
  IFlyBySetOfferBoard* board = m_services.board ? m_services.board() : nullptr;
  std::int32_t count = 0;
  // From the chain's first member on.
  const MatchObjectDefinition* member =
      definition.ChainObj && definition.ChainObj->ChainSize > 0 && definition.ChainObj->Chain[0] ? definition.ChainObj->Chain[0].get()
                                                                                                : &definition;
  while (board && member && count < kMaxChainCount) {
    count += board->CountPlaced(*member, kMaxChainCount - count);
    member = definition.ChainObj ? definition.ChainObj->GetNextAfter(*member) : nullptr;
  }
  count = std::min(count, kMaxChainCount);
  _tmpChainIdCounts.emplace(key, count);
  return count;
}

void ItemsOfferGenerator::Weigh(const std::shared_ptr<const MatchObjectDefinition>& definition) {
  if (!definition) return;
  const SaveData_FlyByShop_ItemsOffer& save = *m_offer->SaveData();
  if (save.FlaggedItems.Dictionary.ContainsKey(definition->PrefabName)) return;
  if (definition->DiscoveryState() == DiscoveryItemStateID::Undiscovered) return;
  if (m_excluded && SameChain(*definition, *m_excluded)) return;
  if (m_stage == Stage::Free && m_offer->Config() && definition->FlyBy_ItemOffer_GemCost() > m_offer->Config()->MaxGemCostFreeItem)
    return;
  const std::int32_t count = ChainCount(*definition);
  float factor = 1.0f;
  if (const FlyByShopsSetAndItemsOfferExperimentData* record = m_services.experiment ? m_services.experiment() : nullptr) {
    for (const std::string& tag : definition->FlyByTags) {
      float weight = 1.0f;
      if (record->ItemsOfferWeightsByTag.TryGetValue(tag, weight)) factor *= weight;
    }
  }
  if (factor == 0.0f) return;
  const FlyByShopMiscData* misc = m_services.misc ? m_services.misc() : nullptr;
  if (!misc) return;
  const auto& multipliers = misc->ItemOffersCountWeightMultipliers;
  const std::size_t index = static_cast<std::size_t>(std::clamp<std::int32_t>(count - 1, 0, static_cast<std::int32_t>(multipliers.size()) - 1));
  if (m_weighedCount == _itemToWeight.size()) _itemToWeight.resize(_itemToWeight.size() * 2);
  Weighed& entry = _itemToWeight[m_weighedCount++];
  entry.Definition = definition;
  entry.Weight = RoundHalfEven(factor * static_cast<float>(definition->FlyBy_ItemOffer_Weight) * multipliers[index]);
  entry.Removed = false;
  m_total += entry.Weight;
}

void ItemsOfferGenerator::SetResult(bool result) {
  if (m_offer) Finish(result);
}

void ItemsOfferGenerator::Finish(bool result) {
  for (std::size_t i = 0; i < m_weighedCount; ++i) _itemToWeight[i].Definition.reset();
  m_weighedCount = 0;
  m_excluded.reset();
  m_offer = nullptr;
  m_slice.Stop();
  std::vector<Done> waiting;
  waiting.swap(m_waiting);
  for (Done& done : waiting)
    if (done) done(result);
  if (m_waiting.empty()) {
    waiting.clear();
    m_waiting.swap(waiting);  // keep the capacity
  }
}

}  // namespace ashvale
