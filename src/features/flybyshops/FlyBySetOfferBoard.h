#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "features/flybyshops/FlyByShopPositions.h"

namespace ashvale {

class MatchObjectDefinition;

// The board as the set-offer and items-offer generators read it: the eligible definitions with live objects, and a
// copy of one definition's objects with, for each, its valid cell and the count of distinct objects of
// the same definition around it (dead, fogged and empty cells left out).
class IFlyBySetOfferBoard {
 public:
  using DefinitionPtr = std::shared_ptr<const MatchObjectDefinition>;
  virtual ~IFlyBySetOfferBoard() = default;
  virtual bool Exists() const = 0;
  virtual const std::set<DefinitionPtr>& EligibleItems() const = 0;
  virtual void SetEligibleItemsLocked(bool locked) = 0;
  // Copies the definition's object list: its length, or none when the board has no list for it.
  virtual std::optional<std::int32_t> CopyObjects(const MatchObjectDefinition& definition) = 0;
  // Of the copied object at the index: the cell it validly occupies (none when it lies on a dead or
  // fogged cell, has no meta cell or another object holds the cell).
  virtual std::optional<FlyByGridCell> CellOf(std::size_t index) = 0;
  virtual std::int32_t SameNeighbours(std::size_t index) = 0;
  // Applies the pending eligibility changes unless the eligible set is locked or nothing is pending:
  // an appeared definition joins when eligible, a vanished one leaves.
  virtual void ApplyPendingEligibleItems(const std::function<bool(const MatchObjectDefinition&)>& eligible) = 0;
  // For the items offer: how many objects of the definition are on the board with a meta cell on no
  // dead or fogged cell, counted up to the limit.
  virtual std::int32_t CountPlaced(const MatchObjectDefinition& definition, std::int32_t limit) = 0;
};

}  // namespace ashvale
