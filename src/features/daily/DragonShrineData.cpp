/*
 * Turns the store's JSON entry into typed shrine data and answers questions about the result.
 * Import looks up each key on its own and passes its value through a converter that yields nothing
 * when the value does not fit, so one bad key costs only itself and adds a line to the problems.
 * WhyNotUsable then judges whether the imported pieces suffice, and Progress places a wish count
 * on one tier's track. Nothing is kept between calls.
 */
#include "features/daily/DragonShrineData.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "core/JsonInteger.h"

namespace ashvale {
namespace {

using Json = nlohmann::ordered_json;

const Json* Member(const Json& entry, std::string_view name) {
  return entry.is_object() ? FindMemberIgnoringCase(entry, name) : nullptr;
}

// Integers count as true unless zero, but a string must spell true, false, 1 or 0 in any letter
// case: 2 gives true, while "2" and 1.0 give nothing.
std::optional<bool> BoolOf(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return value != 0;  // compares unsigned numbers past 2^63 too
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
  }
  return std::nullopt;
}

std::optional<std::int32_t> IntOf(const Json& value) {
  if (value.is_number()) return JsonIntegerOf<std::int32_t>(value);
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    std::int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be the number: from_chars stops at the first foreign character, so "12a"
    // parses 12 but fails the end check. A leading space or plus sign and a value out of range are
    // refused too.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return parsed;
  }
  return std::nullopt;
}

// A JSON object given as text (as the store sends it) or as an object.
template <class Record>
std::optional<Record> RecordOf(const Json& value, std::string_view key, std::vector<std::string>& problems) {
  if (value.is_null()) return std::nullopt;
  try {
    const Json parsed = value.is_string() ? Json::parse(value.get<std::string>()) : value;
    // The text "null" counts as absent without a problem, just as a JSON null does.
    if (parsed.is_null()) return std::nullopt;
    return parsed.template get<Record>();
  } catch (const std::exception& error) {
    problems.push_back("\"" + std::string(key) + "\": " + JsonFailureText(error));
    return std::nullopt;
  }
}

}  // namespace

// A missing key reports no problem and keeps its default, so an entry that is not an object comes
// out as a disabled shrine.
DragonShrineData::Imported DragonShrineData::Import(const Json& entry) {
  Imported out;
  if (const Json* enabled = Member(entry, "enabled")) {
    if (const auto value = BoolOf(*enabled))
      out.data.IsFeatureEnabled = *value;
    else
      out.problems.push_back("\"enabled\" is not a boolean");
  }
  if (const Json* rewards = Member(entry, "rewards"))
    out.data.Rewards = RecordOf<DragonShrineRewards>(*rewards, "rewards", out.problems);
  if (const Json* bonuses = Member(entry, "completion_bonus"))
    out.data.CompletionBonuses = RecordOf<DragonShrineCompletionBonuses>(*bonuses, "completion_bonus", out.problems);
  if (const Json* resources = Member(entry, "external_resources"))
    out.data.ExternalResources = RecordOf<DragonShrineExternalResources>(*resources, "external_resources", out.problems);
  if (const Json* price = Member(entry, "chest_price")) {
    if (const auto value = IntOf(*price); value && *value >= 0)
      out.data.ChestPrice = *value;
    else
      out.problems.push_back("\"chest_price\" is not a gem count");
  }
  return out;
}

std::string DragonShrineData::WhyNotUsable(const DragonShrineExperimentData& data) {
  if (!data.IsFeatureEnabled) return "the shrine is disabled";
  if (!data.Rewards || !data.Rewards->TierData) return "no reward tiers";
  if (!data.CompletionBonuses || !data.CompletionBonuses->BonusData) return "no completion bonuses";
  const auto& tiers = *data.Rewards->TierData;
  if (tiers.empty()) return "no reward tiers";
  for (std::size_t tier = 0; tier < tiers.size(); ++tier) {
    const auto& track = tiers[tier].RewardData;
    if (track.size() < kRewardCount)
      return "tier " + std::to_string(tier) + " has " + std::to_string(track.size()) + " rewards, fewer than nine";
    for (std::size_t i = 1; i < track.size(); ++i) {
      // Equal neighbours pass; only a drop is refused.
      if (track[i].UnlockThresholds < track[i - 1].UnlockThresholds)
        return "tier " + std::to_string(tier) + " reward " + std::to_string(i) + " has a threshold below the one before it";
    }
  }
  return {};
}

std::optional<DragonShrineRewardProgress> DragonShrineData::Progress(const std::vector<DragonShrineRewardData>& track,
                                                                     std::int32_t wishes) {
  const std::size_t n = track.size();
  // Also keeps the unsigned n - 2 below from wrapping.
  if (n < 2) return std::nullopt;
  std::int64_t previous = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::int64_t threshold = track[i].UnlockThresholds;
    // A count equal to a threshold moves on to the next span. The span ending at the
    // second-to-last reward takes all higher counts, so the level stops at n - 1.
    if (i == n - 2 || wishes < threshold) {
      // With thresholds 10, 30, 60, 15 wishes give level 1 with 5 of 20, and 45 give level 2 with
      // 20 of 20.
      const std::int64_t required = threshold - previous;
      const std::int64_t within = static_cast<std::int64_t>(wishes) - previous;
      const auto level = static_cast<std::int32_t>(within >= required ? i + 1 : i);
      return DragonShrineRewardProgress(level, static_cast<std::int32_t>(required),
                                        static_cast<std::int32_t>(std::min(within, required)));
    }
    previous = threshold;
  }
  return std::nullopt;
}

}  // namespace ashvale
