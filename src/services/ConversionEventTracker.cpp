/*
 * Keeps two running totals, level starts and revenue, and maps each new total to a row of a fixed
 * threshold table. OnLevelStart and OnRevenue both read the stored total, add to it, store it, and
 * then pass it through SendFor to FindEvent and TrySend. The tables are built on first use and
 * live until the program ends, so the spans handed out stay valid.
 */
#include "services/ConversionEventTracker.h"

#include <array>

#include "app/INMBRAttributionService.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

// Must stay ascending, as FindEvent searches from the end. The position also fixes the conversion
// value, 5 + index: 100 is at index 15 and gets 20, so inserting a threshold renumbers all those
// after it.
constexpr std::array<std::int32_t, 59> kRevenueThresholds = {
    0,    5,    10,   15,   20,   25,   30,   35,   40,   45,   50,   60,   70,   80,   90,
    100,  110,  120,  130,  140,  150,  175,  200,  225,  250,  275,  300,  325,  350,  375,
    400,  425,  450,  475,  500,  600,  650,  700,  750,  800,  850,  900,  950,  1000, 1100,
    1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2250, 2500, 2750, 3000, 3250};

const std::vector<ConversionEventTracker::ConversionEvent>& LevelTable() {
  static const std::vector<ConversionEventTracker::ConversionEvent> table = {
      {"levels_start_1", 1, 1}, {"levels_start_6", 2, 6}, {"levels_start_11", 3, 11}, {"levels_start_21", 4, 21}};
  return table;
}

const std::vector<ConversionEventTracker::ConversionEvent>& RevenueTable() {
  static const std::vector<ConversionEventTracker::ConversionEvent> table = [] {
    std::vector<ConversionEventTracker::ConversionEvent> rows;
    // Starts at 5 because the level rows use 1 to 4; the 59 thresholds take 5 to 63.
    std::int32_t value = 5;
    for (const std::int32_t threshold : kRevenueThresholds)
      rows.push_back({"revenue_threshold_" + std::to_string(threshold), value++, threshold});
    return rows;
  }();
  return table;
}

void LogAdhoc(const std::string& message) { platform::EngineLog::Log("[ConversionEvent] " + message); }

// Sends the table's row for the value, or records that there is none.
void SendFor(float value, std::span<const ConversionEventTracker::ConversionEvent> table) {
  const auto found = ConversionEventTracker::FindEvent(value, table);
  // Happens for a negative or NaN revenue total, or a level count below 1. The exception is only
  // recorded, not thrown, so the level start or purchase goes on.
  if (!found) {
    ErrorReporting::RecordException(ConversionEventTracker::MissingConversionEventException());
    return;
  }
  ConversionEventTracker::TrySend(*found);
}

}  // namespace

std::span<const ConversionEventTracker::ConversionEvent> ConversionEventTracker::LevelEvents() { return LevelTable(); }

std::span<const ConversionEventTracker::ConversionEvent> ConversionEventTracker::RevenueEvents() {
  return RevenueTable();
}

// One fixed entry with value 0, then 4 level rows and 59 revenue rows. In this order each entry's
// position equals its value, which holds only while the tables number their rows without gaps.
const std::vector<std::pair<std::string, std::int32_t>>& ConversionEventTracker::EventMap() {
  static const std::vector<std::pair<std::string, std::int32_t>> map = [] {
    std::vector<std::pair<std::string, std::int32_t>> entries = {{"f6e0c134-47f3-4b02-b86b-2070fbb126f3", 0}};
    for (const ConversionEvent& row : LevelTable()) entries.emplace_back(row.Id, row.Value);
    for (const ConversionEvent& row : RevenueTable()) entries.emplace_back(row.Id, row.Value);
    return entries;
  }();
  return map;
}

// With 5 starts stored the count becomes 6 and "levels_start_6" is sent; starts 7 to 10 send that
// same row again, as nothing remembers what was sent.
void ConversionEventTracker::OnLevelStart() {
  const std::int32_t count = GetPlayedLevelCount() + 1;
  SetPlayedLevelCount(count);
  SendFor(static_cast<float>(count), LevelEvents());
}

// With 48 stored, an amount of 5 makes 53 and sends "revenue_threshold_50" with value 15. A
// purchase that passes several thresholds sends only the highest.
void ConversionEventTracker::OnRevenue(float amount) {
  const float total = GetRevenue() + amount;
  SetRevenue(total);
  SendFor(total, RevenueEvents());
}

// Without an engine this reads 0 and the setter stores nothing, so each level start then counts as
// the first.
std::int32_t ConversionEventTracker::GetPlayedLevelCount() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->preferences().GetInt(_PlayedLevelCountKey, 0) : 0;
}

void ConversionEventTracker::SetPlayedLevelCount(std::int32_t count) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  engine->preferences().SetInt(_PlayedLevelCountKey, count);
  if (!engine->preferences().Save()) platform::EngineLog::LogWarning("The played level count could not be saved");
}

float ConversionEventTracker::GetRevenue() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->preferences().GetFloat(_RevenueKey, 0.0f) : 0.0f;
}

void ConversionEventTracker::SetRevenue(float revenue) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  engine->preferences().SetFloat(_RevenueKey, revenue);
  // A failed save is only logged; OnRevenue still sends the event for the new total.
  if (!engine->preferences().Save()) platform::EngineLog::LogWarning("The purchase revenue could not be saved");
}

std::optional<ConversionEventTracker::ConversionEvent> ConversionEventTracker::FindEvent(
    float value, std::span<const ConversionEvent> events) {
  // Walks down from the highest threshold, so the first match is the answer: for 53 it passes 60
  // and stops at 50. NaN fails every comparison and falls through to none.
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (static_cast<float>(it->Threshold) <= value) return *it;
  return std::nullopt;
}

void ConversionEventTracker::TrySend(const ConversionEvent& conversionEvent) {
  LogAdhoc(conversionEvent.Id);
  ServiceLocator& locator = ServiceLocator::Instance();
  // The id is logged before this check, so a log line alone does not show that the attribution
  // service received it.
  if (!locator.HasService<INMBRAttributionService>()) return;
  locator.GetService<INMBRAttributionService>().SendAttributionEvent(conversionEvent.Id, {});
}

}  // namespace ashvale
