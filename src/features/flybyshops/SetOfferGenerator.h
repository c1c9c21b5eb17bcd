#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "features/flybyshops/FlyBySetOfferBoard.h"
#include "features/flybyshops/FlyByShopPositions.h"
#include "features/flybyshops/GeneratorTimeSlice.h"

namespace ashvale {

class FlyByShopSetOffer;
class FlyByShopsSetAndItemsOfferExperimentData;
class MatchObjectDefinition;
struct FlyByShopMiscData;

// Picks the kind of board object and the cell of a set offer. One generation at a time; it runs on
// the main thread in slices of 5000 ticks (0.5 ms), each followed by a 50 ms wait, continued by Pump
// once a frame. The scratch containers are allocated once and reused.
class SetOfferGenerator {
 public:
  static constexpr std::int64_t kMaxTicksAllowedPerFrame = GeneratorTimeSlice::kMaxTicksAllowedPerFrame;
  static constexpr std::int64_t kWaitTicks = GeneratorTimeSlice::kWaitTicks;

  struct Services {
    std::function<IFlyBySetOfferBoard*()> board;
    std::function<bool()> isInCamp;
    std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;  // both ends included
    std::function<std::int64_t()> ticks;
    std::function<const FlyByShopMiscData*()> misc;
    std::function<const FlyByShopsSetAndItemsOfferExperimentData*()> experiment;
  };
  using Done = std::function<void(bool)>;

  SetOfferGenerator();
  void SetServices(Services services) { m_services = std::move(services); }

  const char* GeneratorName() const { return "SetOfferGenerator"; }
  void AddCampItem(const std::shared_ptr<const MatchObjectDefinition>& definition);
  void AddEventItem(const std::shared_ptr<const MatchObjectDefinition>& definition);
  // Starts a generation for the offer unless one is in flight (then done only joins it). done is
  // called once with the answer; the offer is filled through its SetupOffer before a true answer.
  void GenerateOffer(FlyByShopSetOffer& offer, Done done);
  // Continues the generation in flight, at most one slice; nothing while it waits.
  void Pump();
  bool InFlight() const { return m_offer != nullptr; }
  // The answer of the generation in flight; the first answer wins.
  void SetResult(bool result);

  std::size_t CampItemCount() const { return _allCampItems.size(); }
  std::size_t EventItemCount() const { return _allEventItems.size(); }

 private:
  struct MatchObjectContext {
    std::shared_ptr<const MatchObjectDefinition> Definition;
    std::int32_t Weight = 0;
    FlyByGridCell SelectedCell;
  };
  enum class Phase { Weigh, Roll };

  std::int64_t Now() const;
  bool SliceOver() { return m_slice.Over(Now()); }
  // One candidate weighed; false when the board went away.
  bool Weigh(const std::shared_ptr<const MatchObjectDefinition>& definition);
  void Finish(bool result);

  Services m_services;
  std::set<std::shared_ptr<const MatchObjectDefinition>> _allCampItems;
  std::set<std::shared_ptr<const MatchObjectDefinition>> _allEventItems;
  std::vector<MatchObjectContext> _tmpContexts;
  std::size_t m_contextCount = 0;
  std::vector<FlyByGridCell> _tmpMaxCells;
  std::vector<Done> m_waiting;

  FlyByShopSetOffer* m_offer = nullptr;
  bool m_campGeneration = false;
  Phase m_phase = Phase::Weigh;
  std::set<std::shared_ptr<const MatchObjectDefinition>>::const_iterator m_cursor;
  std::size_t m_rollIndex = 0;
  std::int64_t m_total = 0;
  std::int64_t m_roll = 0;
  GeneratorTimeSlice m_slice;
};

}  // namespace ashvale
