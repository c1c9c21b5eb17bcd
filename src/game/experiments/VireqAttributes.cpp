/*
 * Turns live readings of the game and the saved experiment state into the flat key and value map
 * that describes the player to the assignment service. Build is the fuller path: the game part
 * runs first, then the client rows, a group of four spending and age values, the user id and the
 * saved variants, so a standard exception in the game part costs only the keys that part had not
 * yet written. GetAttributes takes a shorter path from live readings and an assignment record,
 * without looking at the saved state. The functions keep nothing between calls except the logger.
 */
#include "game/experiments/VireqAttributes.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "net/Logger.h"
#include "save/records/SaveData_Experiment.h"

namespace ashvale {

namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.VireqManager");
  return logger;
}

// The saved state is searched with these same strings, so changing a spelling also stops
// attributes stored under the old one from being found.
constexpr const char* kDragonPower = "request.custom.dragon_power";
constexpr const char* kCampScore = "request.custom.camp_score";
constexpr const char* kLastPaidTimestamp = "request.custom.last_paid_timestamp";
constexpr const char* kLastPaid = "request.custom.last_paid";
constexpr const char* kTotalPurchases = "request.custom.total_purchases";
constexpr const char* kTotalGemsPurchased = "request.custom.total_gems_purchased";
constexpr const char* kTotalGemsSpent = "request.custom.total_gems_spent";
constexpr const char* kUserAge = "request.custom.user_age";
constexpr const char* kIsPayer = "request.custom.is_payer_user";
constexpr const char* kMostRecentSpend = "request.custom.most_recent_spend";
constexpr const char* kDollarsSpent = "request.custom.dollars_spent";
// A prefix, hence the trailing dot: the experiment's id is appended to it.
constexpr const char* kAssignments = "request.custom.assignments.";

// Calling an empty std::function throws, so the reader is tested first. T is deduced from both
// arguments, which is why the fallbacks are spelled as full types: a bare std::nullopt would not
// compile against a reader that returns an optional.
template <class T>
T Read(const std::function<T()>& reader, T fallback) {
  return reader ? reader() : fallback;
}

void AddClientRows(const VireqAttributeSources& sources, VireqAttributes::Map& map) {
  map["request.client.appversion"] = sources.appVersion;
  map["request.custom.platform"] = sources.platform;
  map["request.custom.osversion"] = sources.osVersion;
}

}  // namespace

// Rounds down to the whole UTC day: 86399 gives "1970-01-01" and 86400 gives "1970-01-02". Zero,
// which stands for no purchase, therefore comes out as "1970-01-01" and not as an empty text.
std::string VireqAttributes::Date(std::uint64_t unixSeconds) {
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(unixSeconds))));
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof(text), "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

void VireqAttributes::TryAddAttributeFromState(Map& map, const SaveData_ExperimentState& state, const std::string& key,
                                               const nlohmann::json& defaultValue) {
  const auto saved = state.Attributes.is_object() ? state.Attributes.find(key) : state.Attributes.end();
  // Attributes may be something other than a JSON object, and then the default is used. The key is
  // written either way, replacing an earlier value.
  map[key] = state.Attributes.is_object() && saved != state.Attributes.end() ? *saved : defaultValue;
}

// Writes straight into the caller's map, so when a reader throws, the keys already written stay
// and the later ones are missing, their saved fallbacks included.
void VireqAttributes::BuildGameAttributes(const VireqAttributeSources& sources, const SaveData_ExperimentState& state,
                                          Map& map) {
  // An unset reader and one with nothing to report both give an empty optional and lead to the
  // saved value. A live 0 is a value and is sent as 0.
  const std::optional<std::int32_t> power = Read(sources.dragonPower, std::optional<std::int32_t>());
  if (power) {
    map[kDragonPower] = *power;
  } else {
    TryAddAttributeFromState(map, state, kDragonPower, 0);
  }
  map["request.custom.days_last_quit"] = Read(sources.daysSinceLastSession, std::int32_t{0});
  // This reader takes the land number as an argument, so it cannot go through Read and is tested
  // here.
  for (int land = 1; land <= 3; ++land)
    map["request.custom.did_purchase_pl" + std::to_string(land)] =
        sources.didPurchasePremiumLand ? sources.didPurchasePremiumLand(land) : false;
  map["request.custom.gem_count"] = Read(sources.gemCount, std::int32_t{0});
  const std::optional<std::int32_t> score = Read(sources.campScore, std::optional<std::int32_t>());
  if (score) {
    map[kCampScore] = *score;
  } else {
    TryAddAttributeFromState(map, state, kCampScore, 0);
  }
  const std::optional<VireqAttributeSources::PurchaseMetrics> metrics =
      Read(sources.purchaseMetrics, std::optional<VireqAttributeSources::PurchaseMetrics>());
  // The metrics are live or saved as a group, but each saved one falls back to its own default, so
  // a state holding only some of them still supplies those.
  if (metrics) {
    map[kLastPaidTimestamp] = metrics->lastPaidTimestamp;
    map[kLastPaid] = Date(metrics->lastPaidTimestamp);
    map[kTotalPurchases] = metrics->totalPurchases;
    map[kTotalGemsPurchased] = metrics->totalGemsPurchased;
    map[kTotalGemsSpent] = metrics->totalGemsSpent;
  } else {
    TryAddAttributeFromState(map, state, kLastPaidTimestamp, 0);
    // Date(0) matches what the live branch writes for a player without a purchase.
    TryAddAttributeFromState(map, state, kLastPaid, Date(0));
    TryAddAttributeFromState(map, state, kTotalPurchases, 0);
    TryAddAttributeFromState(map, state, kTotalGemsPurchased, 0);
    TryAddAttributeFromState(map, state, kTotalGemsSpent, 0);
  }
}

VireqAttributes::Map VireqAttributes::Build(const VireqAttributeSources& sources,
                                            const SaveData_ExperimentState& state) {
  Map map;
  try {
    BuildGameAttributes(sources, state, map);
  } catch (const std::exception& error) {
    Log().Error("Exception when building Vireq Game Attributes: {0}", std::string(error.what()));
  }
  // Outside the try block, so these rows are present even after the game part failed.
  AddClientRows(sources, map);
  // Read together: a read that throws leaves the ones before it and the initial values after it.
  nlohmann::json userAge = 0;
  nlohmann::json isPayer = false;
  nlohmann::json mostRecentSpend = -1;
  nlohmann::json dollarsSpent = 0;
  // With a mostRecentSpend reader that throws, user_age and is_payer_user keep their live values,
  // most_recent_spend stays -1 and dollars_spent stays 0.
  try {
    userAge = Read(sources.userAge, std::int32_t{0});
    isPayer = Read(sources.isPayerUser, false);
    mostRecentSpend = Read(sources.mostRecentSpend, std::int32_t{-1});
    dollarsSpent = Read(sources.dollarsSpent, std::int32_t{0});
  } catch (const std::exception&) {
  }
  map[kUserAge] = userAge;
  map[kIsPayer] = isPayer;
  map[kMostRecentSpend] = mostRecentSpend;
  map[kDollarsSpent] = dollarsSpent;
  // The precedence is the reverse of the game part: for these four keys a saved attribute replaces
  // the live value, even one that was read successfully.
  for (const char* key : {kUserAge, kIsPayer, kMostRecentSpend, kDollarsSpent})
    if (state.Attributes.is_object() && state.Attributes.contains(key)) map[key] = state.Attributes.at(key);
  map["request.custom.nimbrel-id"] = sources.userId ? sources.userId() : std::string();
  // Keyed by the full id and not by the base id, so several full ids merged into one experiment
  // each keep a row of their own.
  for (const auto& [baseId, experiment] : state.Experiments)
    for (const auto& [fullId, variant] : experiment.FullNameToVariant) map[kAssignments + fullId] = variant;
  return map;
}

// Nothing is caught here: a reader that throws ends the call and the caller gets no map.
VireqAttributes::Map VireqAttributes::GetAttributes(const VireqAttributeSources& sources,
                                                    const SaveData_Assignment& record) {
  Map map;
  AddClientRows(sources, map);
  map[kDragonPower] = Read(sources.dragonPower, std::optional<std::int32_t>()).value_or(0);
  map[kUserAge] = Read(sources.userAge, std::int32_t{0});
  map["request.custom.days_last_quit"] = Read(sources.daysSinceLastSession, std::int32_t{0});
  // Absent metrics become a zeroed struct, so the five purchase keys are written in both cases.
  const VireqAttributeSources::PurchaseMetrics metrics =
      Read(sources.purchaseMetrics, std::optional<VireqAttributeSources::PurchaseMetrics>())
          .value_or(VireqAttributeSources::PurchaseMetrics{});
  map[kLastPaidTimestamp] = metrics.lastPaidTimestamp;
  map[kLastPaid] = Date(metrics.lastPaidTimestamp);
  map[kTotalPurchases] = metrics.totalPurchases;
  map[kTotalGemsPurchased] = metrics.totalGemsPurchased;
  map[kTotalGemsSpent] = metrics.totalGemsSpent;
  map["request.custom.gem_count"] = Read(sources.gemCount, std::int32_t{0});
  for (const std::string& id : record.GetData().GetKeys()) {
    const std::optional<std::string> variant = record.GetEntry(id);
    // An id without a variant gets no row at all, rather than an empty one.
    if (variant) map[kAssignments + id] = *variant;
  }
  return map;
}

}  // namespace ashvale
