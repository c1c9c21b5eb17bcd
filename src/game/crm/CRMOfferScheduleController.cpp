/*
 * Builds offers on the device in two independent ways. RequestOffer reads the experiments'
 * key-value data, compares the dragon power with their threshold and raises OnNewOffer with what
 * OfferFromExperiment builds. TryCreateScheduledOffer works from the schedule passed to it and the
 * timer service's clock, and returns its offer without raising the event. The small readers at the
 * top check each key's presence and kind and end in Fail, so a malformed experiment throws before
 * an offer is made from it.
 */
#include "game/crm/CRMOfferScheduleController.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

#include "board/DrawnObject.h"
#include "core/DateTimeUtils.h"
#include "core/ITimerService.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using Json = KvStoreManager::Json;
using Type = KvStoreManager::ExperimentType;

// The reason stands between the experiment and the key: "has no" with the key "price" reads: The
// key-value experiment X has no "price". Being noreturn, it lets Number end without a return
// value.
[[noreturn]] void Fail(const std::string& experiment, const char* key, const std::string& why) {
  throw CRMOfferScheduleException("The key-value experiment " + experiment + " " + why + " \"" + key + "\"");
}

// The reference points into data, so it is valid only as long as data lives and is not changed.
const Json& Field(const Json& data, const std::string& experiment, const char* key) {
  const auto it = data.find(key);
  if (it == data.end()) Fail(experiment, key, "has no");
  return *it;
}

std::string Text(const Json& data, const std::string& experiment, const char* key) {
  const Json& value = Field(data, experiment, key);
  if (!value.is_string()) Fail(experiment, key, "holds no text in");
  return value.get<std::string>();
}

// A number, or a text that is one number and nothing else.
double Number(const Json& data, const std::string& experiment, const char* key) {
  const Json& value = Field(data, experiment, key);
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "12" passes while "12 " and "12abc" fail. from_chars also
    // accepts "inf" and "nan", which the finite test turns away.
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return number;
  }
  Fail(experiment, key, "holds no number in");
}

std::int32_t Integer(const Json& data, const std::string& experiment, const char* key) {
  const double number = Number(data, experiment, key);
  // The range is tested on the double, since converting a value that does not fit is undefined
  // behaviour. Within the range a fraction is cut off: 4.9 gives 4.
  if (number < -2147483648.0 || number > 2147483647.0) Fail(experiment, key, "holds a number out of range in");
  return static_cast<std::int32_t>(number);
}

// The UTC day as day_month_year with padding, so 5 March 2024 gives "05_03_2024". The text becomes
// part of offer ids, so another format would give a running offer a new id.
std::string DateText(UtcDateTime date) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(date)};
  char text[16];
  std::snprintf(text, sizeof text, "%02u_%02u_%04d", static_cast<unsigned>(day.day()), static_cast<unsigned>(day.month()),
                static_cast<int>(day.year()));
  return text;
}

}  // namespace

CRMOfferScheduleController::CRMOfferScheduleController(ITimerService& timerService, Sources sources)
    : _timerService(timerService),
      m_sources(std::move(sources)),
      m_logger(Logger::Factory::Create<CRMOfferScheduleController>()) {
  // Filling the empty members once here lets the other methods call both functions without a test.
  if (!m_sources.experimentData) m_sources.experimentData = &KvStoreManager::TryGetExperimentData;
  // The board is captured by value, so the function does not depend on this controller's address.
  if (!m_sources.dragonPower)
    m_sources.dragonPower = [board = m_sources.board] { return DrawnObject::GetCampDragonPower(board.Context()); };
}

void CRMOfferScheduleController::RegisterScheduledOffer(const std::string& offerSchedulerId,
                                                        const std::string& offerSetId) {
  // Registering a set id again replaces its entry, including a schedule or offer sets stored in
  // it.
  _scheduledOffers.insert_or_assign(offerSetId, CRMScheduledOffer{offerSchedulerId, offerSetId, std::nullopt, {}});
}

CRMOffer CRMOfferScheduleController::OfferFromExperiment(const Json& data, const std::string& experimentName) {
  const std::string& e = experimentName;
  CRMOffer offer;
  offer.ExperimentId = Text(data, e, "experiment_id");
  offer.Id = Text(data, e, "id");
  offer.OfferType = Text(data, e, "offer_type");
  offer.BundleId = Text(data, e, "bundle_id");
  offer.Name = Text(data, e, "name");
  const Json& oneTime = Field(data, e, "is_one_time");
  // Only a JSON boolean is taken; the text "true" or the number 1 throws.
  if (!oneTime.is_boolean()) Fail(e, "is_one_time", "holds no boolean in");
  offer.IsOneTime = oneTime.get<bool>();
  offer.Duration = DateTimeUtils::FromSeconds(Number(data, e, "duration"));
  offer.OfferedItems = Text(data, e, "items");
  offer.Price = Integer(data, e, "price");
  // Savings must be stored as text, unlike price and duration, which may be a number or a text.
  const std::string savings = Text(data, e, "savings");
  float saved = 0.0f;
  const auto [end, error] = std::from_chars(savings.data(), savings.data() + savings.size(), saved);
  if (error != std::errc() || end != savings.data() + savings.size()) Fail(e, "savings", "holds no number text in");
  offer.Savings = saved;
  offer.Description = Text(data, e, "description");
  offer.ImageLink = Text(data, e, "image_link");
  offer.Currency = Text(data, e, "currency");
  offer.Data = Text(data, e, "data");
  return offer;
}

void CRMOfferScheduleController::RequestOffer(const std::string& offerSetId) {
  m_logger.Debug("RequestOffer " + offerSetId);
  // The id serves only as a gate: it has to be registered, but it does not choose which experiment
  // is read.
  if (!_scheduledOffers.contains(offerSetId)) {
    m_logger.Debug("Offer schedule not registered! " + offerSetId);
    return;
  }
  for (const Type type : {Type::ExclusiveStarterPack, Type::BabyDragonsPack}) {
    Json data;
    if (!m_sources.experimentData(type, data)) continue;
    const std::string name = KvStoreManager::TypeName(type);
    if (!data.is_object() || !data.contains("dp_threshold")) {
      m_logger.Warn("KVStore does not have {0} data. Aborting...", name);
      return;
    }
    // Power equal to the threshold is enough: 500 against a threshold of 500 goes on. The
    // threshold may be a number or a text holding one.
    if (m_sources.dragonPower() < Integer(data, name, "dp_threshold")) return;
    // Built before the listeners are counted, so bad data throws even when nobody listens.
    const CRMOffer offer = OfferFromExperiment(data, name);
    if (OnNewOffer.GetListenerCount() > 0) OnNewOffer.Invoke(offer);
  }
}

std::optional<CRMOffer> CRMOfferScheduleController::TryCreateScheduledOffer(const CRMScheduledOffer& scheduledOffer) {
  if (!scheduledOffer.Schedule) return std::nullopt;
  const CRMOfferSchedule& schedule = *scheduledOffer.Schedule;
  // The 64-bit start value makes the sum 64-bit too; a plain 0 would add up in int.
  const std::int64_t cycle = std::accumulate(schedule.OfferIntervals.begin(), schedule.OfferIntervals.end(), std::int64_t{0});
  // A schedule without intervals or offer sets has no current offer (and nothing to divide by).
  if (cycle <= 0 || schedule.OfferOrder.empty()) {
    m_logger.Warn("Offer schedule {0} has no intervals or no offer order", schedule.Id);
    return std::nullopt;
  }
  const UtcDateTime now = _timerService.UtcNow();
  // From here elapsed shrinks to the seconds since the current interval began, while passed counts
  // the intervals completed. With intervals of 100 and 200 seconds and 750 elapsed, two whole
  // cycles give passed 4 and leave 150; the loop takes off the first 100, ending with passed 5 and
  // elapsed 50.
  std::int64_t elapsed = DateTimeExtensions::ToEpochSeconds(now) - schedule.StartTimestamp;
  std::int64_t passed = 0;
  // Exactly one cycle needs no division: the loop below then uses up all the intervals and ends
  // with elapsed 0.
  if (elapsed > cycle) {
    passed = static_cast<std::int64_t>(schedule.OfferIntervals.size()) * (elapsed / cycle);
    elapsed %= cycle;
  }
  for (const std::int64_t interval : schedule.OfferIntervals) {
    if (elapsed < interval) break;
    elapsed -= interval;
    ++passed;
  }
  // Taking the remainder off the clock gives the start of the interval, so calls at different
  // moments of one interval get the same date and thus the same offer id.
  const std::string date = DateText(now - std::chrono::seconds(elapsed));
  const std::size_t index =
      passed == 0 ? 0 : static_cast<std::size_t>((passed - 1) % static_cast<std::int64_t>(schedule.OfferOrder.size()));
  m_logger.Debug("Time Passed From Last Offer : " + std::to_string(elapsed) + " \nPassed Cycles : " +
                 std::to_string(passed) + " \nOffer Index : " + std::to_string(index) + " \nOffer Interval Start : " + date);
  const auto set = scheduledOffer.OfferSets.find(schedule.OfferOrder[index]);
  if (set == scheduledOffer.OfferSets.end()) {
    m_logger.Warn("Offer schedule {0} has no offer set {1}", schedule.Id, schedule.OfferOrder[index]);
    return std::nullopt;
  }
  // Id and ExperimentId are rewritten below, so the work is done on a copy and the schedule's own
  // set keeps its plain id.
  CRMOffer offer = QVCRMOfferHelper::DeepCopy(set->second);
  // A set with id "gems" in an interval that began on 5 March 2024 becomes "05_03_2024_gems"; for
  // a schedule "weekly" the experiment id becomes "weekly_05_03_2024".
  offer.Id = date + "_" + offer.Id;
  offer.ExperimentId = schedule.Id + "_" + date;
  m_logger.Debug("Create offer " + offer.Id);
  return offer;
}

}  // namespace ashvale
