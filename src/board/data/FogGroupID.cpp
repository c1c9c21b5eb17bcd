/*
 * Converts fog groups to and from their member names. Both directions read one table, built on
 * first use by walking the letter runs in enum order, so run order and lengths must match the
 * enum's numbering.
 */
#include "board/data/FogGroupID.h"

#include <array>
#include <charconv>
#include <unordered_map>

namespace ashvale {

// Pins the ends of two runs: 78 + 15 = 93 for Key_O, and 249 for the last member.
static_assert(static_cast<int>(FogGroupID::Key_O) == 93 && static_cast<int>(FogGroupID::Relic_Fog_Z3) == 249);

namespace {

// Runs of 26 letters with a prefix and a suffix, in value order after NONE.
struct Run {
  std::string_view prefix;
  std::string_view suffix;
  int letters;
};
// The letters add up to 249, which with NONE fills the 250 names exactly; a longer run would write
// past the array.
constexpr std::array<Run, 10> kRuns{{
    {"", "", 26},
    {"", "2", 26},
    {"", "3", 26},
    {"Key_", "", 15},
    {"Arcane_Fog_", "", 26},
    {"Arcane_Fog_", "2", 26},
    {"Arcane_Fog_", "3", 26},
    {"Relic_Fog_", "", 26},
    {"Relic_Fog_", "2", 26},
    {"Relic_Fog_", "3", 26},
}};

struct NameTable {
  std::array<std::string, kFogGroupIDCount> names;
  // The keys are views into names, so names must not change once this is filled, nor the table be
  // copied or moved.
  std::unordered_map<std::string_view, FogGroupID> byName;

  NameTable() {
    names[0] = "NONE";
    std::size_t value = 1;
    for (const Run& run : kRuns) {
      for (int i = 0; i < run.letters; ++i) {
        std::string name(run.prefix);
        name.push_back(static_cast<char>('A' + i));
        name.append(run.suffix);
        // Key_A follows three runs of 26, so it lands at 1 + 78 = 79.
        names[value++] = std::move(name);
      }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
      byName.emplace(names[i], static_cast<FogGroupID>(static_cast<std::int32_t>(i)));
  }
};

const NameTable& Table() {
  static const NameTable table;
  return table;
}

}  // namespace

std::string FogGroupIDName(FogGroupID group) {
  const auto value = static_cast<std::int32_t>(group);
  if (value < 0 || value >= kFogGroupIDCount) return std::to_string(value);
  return Table().names[static_cast<std::size_t>(value)];
}

std::optional<FogGroupID> TryParseFogGroupID(std::string_view text) {
  const auto& table = Table();
  if (const auto it = table.byName.find(text); it != table.byName.end()) return it->second;
  if (text.empty()) return std::nullopt;
  // A decimal number parses only when it is the number of a member: a saved or authored group never
  // becomes a value outside the enumeration.
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be digits in range: "93" gives Key_O, while "93x" and "250" give nothing.
  if (ec != std::errc() || ptr != end || value < 0 || value >= kFogGroupIDCount) return std::nullopt;
  return static_cast<FogGroupID>(value);
}

FogGroupID ParseFogGroupID(std::string_view text) {
  // Unknown text and "NONE" look alike here; TryParseFogGroupID tells them apart.
  return TryParseFogGroupID(text).value_or(FogGroupID::NONE);
}

}  // namespace ashvale
