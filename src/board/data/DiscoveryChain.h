#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/UberDictionary.h"

namespace ashvale {

class ChainSetDefinition;
class MatchObjectDefinition;

// One merge chain: the definitions that share a chain term, by chain position. Filled while the
// definition sheets load; the chains and their definitions live for the process.
class DiscoveryChain {
 public:
  static constexpr std::int32_t k_MAX_CHAIN_PLANNED_FOR = 18;

  // Chain term -> chain.
  static UberDictionary<std::string, std::shared_ptr<DiscoveryChain>> DiscoveryChains;
  // Set id -> chain set, in the order of the set sheet.
  static UberDictionary<std::string, std::shared_ptr<ChainSetDefinition>> DiscoveryChainSets;

  // Slot p - 1 holds the definition at chain position p.
  std::array<std::shared_ptr<MatchObjectDefinition>, k_MAX_CHAIN_PLANNED_FOR> Chain{};
  std::int32_t ChainSize = 0;
  std::string ChainId;
  std::shared_ptr<ChainSetDefinition> ChainSet;

  explicit DiscoveryChain(std::string chainId) : ChainId(std::move(chainId)) {}

  // The chain of the definition's term, made at position 1, with the definition in its slot (a slot
  // already taken keeps its first definition). None for a definition without a chain term; none,
  // reported naming the sheet, for a position outside 1 to 18 or a later position of a term whose
  // chain has not started. A second position 1 of a term is reported and keeps the first chain.
  static DiscoveryChain* AddToChain(const std::shared_ptr<MatchObjectDefinition>& definition,
                                    std::string_view sheetName = {});

  // Stores the definition in the slot of its position when that slot is free.
  void Add(const std::shared_ptr<MatchObjectDefinition>& definition);
  // The definition at the next chain position, or none.
  MatchObjectDefinition* GetNextAfter(const MatchObjectDefinition& definition) const;

  // The definition at the 1-based position of the definition's chain, or none.
  static MatchObjectDefinition* GetChainSiblingAtIndex(const MatchObjectDefinition* definition, std::int32_t position);
  // The sets whose tags contain the tag, in set-table order.
  static std::vector<std::shared_ptr<ChainSetDefinition>> FindChainSetsWithTag(std::string_view tag);
  static std::vector<DiscoveryChain*> FindChainsWithSet(const ChainSetDefinition& set);
  // The chains whose set has the id, in chain-table order.
  static std::vector<DiscoveryChain*> FindChainsWithSetId(std::string_view setId);

  // Some member is just discovered, or discovered and not an egg.
  static bool IsDiscoveredBreed(std::string_view chainTerm);
  // Some member is just discovered or discovered.
  static bool HasDiscoveredChain(std::string_view chainTerm);

  // Forgets every chain and chain set (tests, reloads).
  static void ClearAll();
};

}  // namespace ashvale
