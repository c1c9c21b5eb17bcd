/*
 * Collects player facts through two installed callbacks, turns them into a metadata map and passes
 * that to the help-desk SDK when the FAQ screen opens. The callbacks are static and shared, so
 * install them before the first request; without them the facts keep their default values. Facts
 * are gathered anew on each request, not cached.
 */
#include "net/QVHelpshiftUtils.h"

#include <utility>

#include "core/DateTimeUtils.h"
#include "core/TextFormat.h"

namespace ashvale {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// A negative clock value becomes 0, since the cast would turn it into a huge unsigned number.
std::uint64_t NowUnixSeconds() {
  const std::int64_t now = DateTimeUtils::GetCurrentEpochSeconds();
  return now > 0 ? static_cast<std::uint64_t>(now) : 0;
}

// Converts before subtracting, because unsigned subtraction would wrap for a stamp later than now.
// The result keeps its fraction and sign: 129600 seconds apart gives 1.5, a stamp 43200 seconds
// ahead gives -0.5.
double DaysSince(std::uint64_t now, std::uint64_t stamp) {
  return (static_cast<double>(now) - static_cast<double>(stamp)) / kSecondsPerDay;
}

std::string OrNone(const std::string& text) {
  return text.empty() ? std::string("none") : text;
}

}  // namespace

void QVHelpshiftUtils::SetPlayerFactsSource(PlayerFactsSource source) {
  s_source = std::move(source);
}

void QVHelpshiftUtils::SetCloudFactsSource(CloudFactsSource source) {
  s_cloudSource = std::move(source);
}

// The cloud source runs second and receives the player source's facts, so it can overwrite them;
// when it is not set they are returned as they are.
HelpDeskPlayerFacts QVHelpshiftUtils::CurrentFacts() {
  HelpDeskPlayerFacts facts = s_source ? s_source() : HelpDeskPlayerFacts{};
  return s_cloudSource ? s_cloudSource(std::move(facts)) : facts;
}

void QVHelpshiftUtils::ShowHelpshift() {
  const HelpDeskPlayerFacts facts = CurrentFacts();
  // One sign of payment is enough: one purchase with a dollar amount of 0 still counts as paid.
  const bool everPaid = facts.iapSpentAmountDollars > 0 || facts.gemsPurchased > 0 || facts.numPurchasesMade > 0;
  platform::HelpDeskConfig config = platform::HelpDeskConfig::object();
  config["hs-custom-metadata"] = GetMetadataMap(facts, NowUnixSeconds());
  config["enableContactUs"] = everPaid ? "always" : "after_viewing_faqs";
  platform::HelpDeskSdk::ShowFAQs(std::move(config));
}

platform::HelpDeskConfig QVHelpshiftUtils::GetMetadataMap() {
  return GetMetadataMap(CurrentFacts(), NowUnixSeconds());
}

// Taking the time as an argument measures both day counts from the same moment and makes the
// result depend on the arguments alone.
platform::HelpDeskConfig QVHelpshiftUtils::GetMetadataMap(const HelpDeskPlayerFacts& facts,
                                                          std::uint64_t nowUnixSeconds) {
  platform::HelpDeskConfig map = platform::HelpDeskConfig::object();
  map["iap_spent_amount_dollars"] = facts.iapSpentAmountDollars;
  map["iap_num_purchase_made"] = facts.numPurchasesMade;
  // The key is left out when there is no stamp, as a 0 would read as a purchase made just now.
  if (facts.mostRecentSpend) map["iap_most_recent_purchase"] = DaysSince(nowUnixSeconds, *facts.mostRecentSpend);
  map["gems_spent"] = facts.gemsSpent;
  map["gems_purchased"] = facts.gemsPurchased;
  map["gems_amount"] = facts.gemsAmount;
  if (facts.firstSession) map["engage_days_played"] = DaysSince(nowUnixSeconds, *facts.firstSession);
  map["engage_dragon_power"] = facts.dragonPower;
  map["engage_mood_points"] = facts.moodPoints;
  map["engage_total_stars"] = facts.totalStars;
  map["cloud_save_active"] = facts.cloudSaveActive;
  map["facebook_id"] = "";
  map["nimbrel_id"] = facts.userId;
  map["app_version"] = facts.appVersion;
  map["app_build"] = facts.appBuild;
  map["cloud_id"] = facts.cloudId;
  // Sent as text, unlike cloud_save_active, which is passed as a bool.
  map["sync_connected"] = facts.syncConnected ? "True" : "False";
  map["sync_error_code"] = OrNone(facts.syncErrorCode);
  map["sync_error_message"] = OrNone(facts.syncErrorMessage);
  // Source L with map version 12 gives "L_12".
  map["bundle_version"] = TextFormat::Format("{0}_{1}", facts.assetSource, facts.assetMapVersion);
  return map;
}

}  // namespace ashvale
