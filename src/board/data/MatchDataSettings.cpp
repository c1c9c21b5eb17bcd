/*
 * Keeps one process-wide settings object, built empty on first use.
 */
#include "board/data/MatchDataSettings.h"

#include <utility>

namespace ashvale {
namespace {

MatchDataSettings& Installed() {
  static MatchDataSettings settings;
  return settings;
}

}  // namespace

const MatchDataSettings& MatchDataSettings::Current() {
  return Installed();
}

void MatchDataSettings::Install(MatchDataSettings settings) {
  // Assigns in place, so references from Current() stay valid and see the new settings.
  Installed() = std::move(settings);
}

void MatchDataSettings::Reset() {
  Installed() = MatchDataSettings{};
}

}  // namespace ashvale
