#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CRMOffer.h"
#include "core/QuorEvent.h"
#include "game/PlayedBoard.h"
#include "game/experiments/KvStoreManager.h"

namespace ashvale {

class ITimerService;
class Logger;

// A timed rotation of offer sets: from its start, cycles of intervals, each interval showing the
// next offer set of the order.
struct CRMOfferSchedule {
  std::string Id;
  std::int64_t StartTimestamp = 0;
  std::vector<std::string> OfferOrder;
  std::vector<std::int64_t> OfferIntervals;
};

struct CRMScheduledOffer {
  std::string OfferSchedulerId;
  std::string OfferSetId;
  std::optional<CRMOfferSchedule> Schedule;
  std::map<std::string, CRMOffer> OfferSets;
};

// A key-value experiment that lacks a key its offer needs, or holds it in another kind.
class CRMOfferScheduleException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Offers made on the device from the key-value experiments of the exclusive starter pack and the
// baby-dragons pack, each once the player's dragon power reaches the experiment's threshold, and
// the rotation of timed offer schedules. Main thread only.
class CRMOfferScheduleController {
 public:
  // Where the experiments and the dragon power come from; empty members read the key-value store
  // manager and the dragon power of the camp on the board.
  struct Sources {
    std::function<bool(KvStoreManager::ExperimentType, KvStoreManager::Json&)> experimentData;
    std::function<std::int32_t()> dragonPower;
    // The board whose camp the dragon power is read from [the game's board in play].
    PlayedBoard board;
  };

  QuorEvent<const CRMOffer&> OnNewOffer;

  explicit CRMOfferScheduleController(ITimerService& timerService, Sources sources = {});

  void RegisterScheduledOffer(const std::string& offerSchedulerId, const std::string& offerSetId);
  // Raises the offers of the experiments whose threshold is met. A met experiment whose data lacks a
  // key or holds one in another kind throws CRMOfferScheduleException (an offer already raised stays).
  void RequestOffer(const std::string& offerSetId);
  // The offer of the schedule's current interval, with the interval's date in its id and experiment
  // id; none when the schedule or the interval's offer set is missing.
  std::optional<CRMOffer> TryCreateScheduledOffer(const CRMScheduledOffer& scheduledOffer);

  // The offer an experiment's data describes; throws CRMOfferScheduleException naming the key.
  static CRMOffer OfferFromExperiment(const KvStoreManager::Json& data, const std::string& experimentName);

  const std::map<std::string, CRMScheduledOffer>& ScheduledOffers() const { return _scheduledOffers; }

 private:
  ITimerService& _timerService;
  Sources m_sources;
  Logger& m_logger;
  std::map<std::string, CRMScheduledOffer> _scheduledOffers;
};

}  // namespace ashvale
