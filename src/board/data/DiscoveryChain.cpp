/*
 * Builds the merge chains and answers questions about them. A chain is an array of shared
 * definitions, indexed by chain position less one, and is kept in a dictionary under its term.
 * AddToChain checks the position, finds or creates the chain and passes the definition to Add.
 * Only position 1 creates a chain, so it has to arrive before the later positions. The static
 * queries start from a term and treat an unknown one as no result.
 */
#include "board/data/DiscoveryChain.h"

#include <algorithm>

#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"

namespace ashvale {
namespace {

// An empty sheet name is reported as the default object sheet.
void ReportChainLink(const MatchObjectDefinition& definition, std::string_view sheetName, const std::string& problem) {
  const std::string sheet =
      sheetName.empty() ? std::string(MatchObjectDefinition::k_DataResourceFileName) : std::string(sheetName);
  ErrorReporting::RecordException(
      "SheetDataError", "Sheet '" + sheet + "' definition [" + definition.PrefabName + "] Chain_Order: " + problem,
      ErrorKeys{{"sheet", sheet}, {"row", definition.PrefabName}, {"column", "Chain_Order"}});
}

// The dictionary is keyed by std::string, hence the copy of the term. The pointer returned is
// borrowed from the dictionary.
const DiscoveryChain* ChainOfTerm(std::string_view chainTerm) {
  const auto* chain = DiscoveryChain::DiscoveryChains.Find(std::string(chainTerm));
  return chain != nullptr ? chain->get() : nullptr;
}

}  // namespace

UberDictionary<std::string, std::shared_ptr<DiscoveryChain>> DiscoveryChain::DiscoveryChains{"Discovery Chains",
                                                                                             "DiscoveryChain.cpp"};
UberDictionary<std::string, std::shared_ptr<ChainSetDefinition>> DiscoveryChain::DiscoveryChainSets{
    "Discovery Chain Sets", "DiscoveryChain.cpp"};

DiscoveryChain* DiscoveryChain::AddToChain(const std::shared_ptr<MatchObjectDefinition>& shared,
                                           std::string_view sheetName) {
  if (!shared || !shared->HasChain) return nullptr;
  MatchObjectDefinition& definition = *shared;
  const std::int32_t position = definition.ChainPosition;
  if (position < 1 || position > k_MAX_CHAIN_PLANNED_FOR) {
    ReportChainLink(definition, sheetName,
                    "chain position " + std::to_string(position) + " of chain '" + definition.m_locKey_Chain +
                        "' is outside 1 to " + std::to_string(k_MAX_CHAIN_PLANNED_FOR) + "; the object has no chain");
    return nullptr;
  }
  std::shared_ptr<DiscoveryChain>* existing = DiscoveryChains.Find(definition.m_locKey_Chain);
  DiscoveryChain* chain = nullptr;
  if (position == 1) {
    // The second definition still gets the existing chain back, but Add finds slot 0 taken and
    // does not store it.
    if (existing != nullptr) {
      ReportChainLink(definition, sheetName,
                      "chain '" + definition.m_locKey_Chain + "' starts a second time; the first start holds");
      chain = existing->get();
    } else {
      auto created = std::make_shared<DiscoveryChain>(definition.m_locKey_Chain);
      chain = created.get();
      DiscoveryChains.Add(definition.m_locKey_Chain, std::move(created));
    }
  } else {
    if (existing == nullptr) {
      ReportChainLink(definition, sheetName,
                      "chain '" + definition.m_locKey_Chain + "' has no position 1 before position " +
                          std::to_string(position) + "; the object has no chain");
      return nullptr;
    }
    chain = existing->get();
  }
  chain->Add(shared);
  return chain;
}

void DiscoveryChain::Add(const std::shared_ptr<MatchObjectDefinition>& definition) {
  if (!definition) return;
  const std::int32_t position = definition->ChainPosition;
  if (position < 1 || position > k_MAX_CHAIN_PLANNED_FOR) return;
  // Position 3 goes to index 2. The first definition in a slot stays, and a repeat does not raise
  // ChainSize, which therefore counts filled slots. The readers below use it as the highest
  // position, which holds while positions have no gaps.
  std::shared_ptr<MatchObjectDefinition>& slot = Chain[static_cast<std::size_t>(position - 1)];
  if (slot) return;
  slot = definition;
  ++ChainSize;
}

// Positions start at 1 and indexes at 0, so the definition's own position is the index of its
// successor. In a chain of 5, position 2 reads index 2, which holds position 3; position 5 fails
// the size test and gives nullptr.
MatchObjectDefinition* DiscoveryChain::GetNextAfter(const MatchObjectDefinition& definition) const {
  const std::int32_t position = definition.ChainPosition;
  if (position < 0 || position >= ChainSize || position >= k_MAX_CHAIN_PLANNED_FOR) return nullptr;
  return Chain[static_cast<std::size_t>(position)].get();
}

// Finds the chain by the definition's own term, so the definition need not be stored in it. The
// position starts at 1 despite the method's name: 1 reads index 0, and 0 gives nullptr.
MatchObjectDefinition* DiscoveryChain::GetChainSiblingAtIndex(const MatchObjectDefinition* definition,
                                                              std::int32_t position) {
  if (definition == nullptr) return nullptr;
  const DiscoveryChain* chain = ChainOfTerm(definition->m_locKey_Chain);
  if (chain == nullptr) return nullptr;
  if (position < 1 || position > chain->ChainSize || position > k_MAX_CHAIN_PLANNED_FOR) return nullptr;
  return chain->Chain[static_cast<std::size_t>(position - 1)].get();
}

bool DiscoveryChain::IsDiscoveredBreed(std::string_view chainTerm) {
  const DiscoveryChain* chain = ChainOfTerm(chainTerm);
  if (chain == nullptr) return false;
  for (std::int32_t i = 0; i < chain->ChainSize && i < k_MAX_CHAIN_PLANNED_FOR; ++i) {
    const MatchObjectDefinition* member = chain->Chain[static_cast<std::size_t>(i)].get();
    if (member == nullptr) continue;
    const DiscoveryItemStateID state = member->DiscoveryState();
    // This state counts for an egg too, while plain Discovered counts only for a member that is
    // not an egg. A chain with nothing but its egg Discovered gives false here and true in
    // HasDiscoveredChain.
    if (state == DiscoveryItemStateID::JustDiscoveredAndUnlockable) return true;
    if (state == DiscoveryItemStateID::Discovered && !member->IsEgg) return true;
  }
  return false;
}

// Looser than IsDiscoveredBreed: either state on one member is enough, egg or not.
bool DiscoveryChain::HasDiscoveredChain(std::string_view chainTerm) {
  const DiscoveryChain* chain = ChainOfTerm(chainTerm);
  if (chain == nullptr) return false;
  for (std::int32_t i = 0; i < chain->ChainSize && i < k_MAX_CHAIN_PLANNED_FOR; ++i) {
    const MatchObjectDefinition* member = chain->Chain[static_cast<std::size_t>(i)].get();
    if (member == nullptr) continue;
    const DiscoveryItemStateID state = member->DiscoveryState();
    if (state == DiscoveryItemStateID::JustDiscoveredAndUnlockable || state == DiscoveryItemStateID::Discovered) {
      return true;
    }
  }
  return false;
}

// Drops the dictionaries' ownership of chains and sets. Raw chain pointers from AddToChain or the
// set look-ups must not be used afterwards unless something else still shares the chain.
void DiscoveryChain::ClearAll() {
  DiscoveryChains.Clear();
  DiscoveryChainSets.Clear();
}

}  // namespace ashvale
