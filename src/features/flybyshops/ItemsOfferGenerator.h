#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "features/flybyshops/GeneratorTimeSlice.h"

namespace ashvale {

class FlyByShopItemsOffer;
class FlyByShopsSetAndItemsOfferExperimentData;
class IFlyBySetOfferBoard;
class MatchObjectDefinition;
struct FlyByShopMiscData;

// Picks up to three single objects for the items offer: at most one free item (kept in the save until
// it is taken), then paid items, never two from one chain. Like the set-offer generator it runs on the
// main thread in slices of 5000 ticks with a 50 ms wait after each, continued by Pump once a frame;
// the weighing containers are allocated once and reused.
class ItemsOfferGenerator {
 public:
  static constexpr std::int64_t kMaxTicksAllowedPerFrame = GeneratorTimeSlice::kMaxTicksAllowedPerFrame;
  static constexpr std::int64_t kWaitTicks = GeneratorTimeSlice::kWaitTicks;
  static constexpr std::int32_t kMaxChainCount = 5;

  struct Services {
    std::function<IFlyBySetOfferBoard*()> board;
    std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;  // both ends included
    std::function<std::int64_t()> ticks;
    std::function<const FlyByShopMiscData*()> misc;
    std::function<const FlyByShopsSetAndItemsOfferExperimentData*()> experiment;
    std::function<std::shared_ptr<const MatchObjectDefinition>(const std::string& name)> definition;
  };
  using Done = std::function<void(bool)>;

  ItemsOfferGenerator();
  void SetServices(Services services) { m_services = std::move(services); }

  const char* GeneratorName() const { return "ItemsOfferGenerator"; }
  void AddItem(const std::shared_ptr<const MatchObjectDefinition>& definition);
  // Starts a generation for the offer unless one is in flight (then done only joins it). The offer's
  // Offers are filled before a true answer.
  void GenerateOffer(FlyByShopItemsOffer& offer, Done done);
  void Pump();
  bool InFlight() const { return m_offer != nullptr; }
  void SetResult(bool result);

  std::size_t ItemCount() const { return _allItems.size(); }

 private:
  struct Weighed {
    std::shared_ptr<const MatchObjectDefinition> Definition;
    std::int32_t Weight = 0;
    bool Removed = false;
  };
  enum class Stage { Free, Paid };
  enum class Phase { Weigh, Roll };

  static std::int32_t ItemsOffer_Count();
  std::int64_t Now() const;
  bool SliceOver() { return m_slice.Over(Now()); }
  void StartPick(Stage stage, std::int32_t number);
  // The pick of the current stage has ended: go on to the paid pick or answer.
  void EndPick();
  void Weigh(const std::shared_ptr<const MatchObjectDefinition>& definition);
  std::int32_t ChainCount(const MatchObjectDefinition& definition);
  void Finish(bool result);

  Services m_services;
  std::vector<std::shared_ptr<const MatchObjectDefinition>> _allItems;
  std::set<const MatchObjectDefinition*> m_known;
  std::vector<Weighed> _itemToWeight;
  std::size_t m_weighedCount = 0;
  std::unordered_map<std::string, std::int32_t> _tmpChainIdCounts;
  std::vector<Done> m_waiting;

  FlyByShopItemsOffer* m_offer = nullptr;
  Stage m_stage = Stage::Free;
  Phase m_phase = Phase::Weigh;
  std::int32_t m_toPick = 0;
  std::shared_ptr<const MatchObjectDefinition> m_excluded;
  std::size_t m_cursor = 0;
  std::size_t m_rollIndex = 0;
  std::int64_t m_total = 0;
  std::int64_t m_roll = 0;
  GeneratorTimeSlice m_slice;
};

}  // namespace ashvale
