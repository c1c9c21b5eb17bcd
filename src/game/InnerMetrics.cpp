#include "game/InnerMetrics.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ashvale {

void InnerMetrics::Init(std::shared_ptr<SaveData_InnerMetrics> record) {
  s_record = record ? std::move(record) : std::make_shared<SaveData_InnerMetrics>();
  if (!s_record->AnalyticsEvents) s_record->AnalyticsEvents = std::make_shared<SaveData_InnerMetrics::AnalyticsEventsLookup>();
}

void InnerMetrics::AddGemsSpent(std::int64_t gems) {
  if (!s_record || gems <= 0) return;
  const std::int64_t total =
      std::min<std::int64_t>(static_cast<std::int64_t>(s_record->GemsSpent) + gems, std::numeric_limits<std::int32_t>::max());
  s_record->GemsSpent = static_cast<std::int32_t>(total);
}

}  // namespace ashvale
