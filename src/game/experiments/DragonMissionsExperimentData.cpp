/*
 * Reads the world multipliers by cutting views of the raw text at commas and colons, copying only
 * the world names that are kept.
 */
#include "game/experiments/DragonMissionsExperimentData.h"

#include <string_view>

#include "core/SheetTextUtils.h"

namespace ashvale {

void DragonMissionsExperimentData::ParseWorldTimerModifiers() {
  if (!_timerModifierRaw || _timerModifierRaw->empty()) return;
  std::string_view rest = *_timerModifierRaw;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    const std::size_t colon = pair.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view world = pair.substr(0, colon);
      std::string_view value = pair.substr(colon + 1);
      // Text after a second colon is dropped: "w1:1.5:x" gives 1.5.
      value = value.substr(0, value.find(':'));
      if (const std::optional<float> multiplier = SheetTextUtils::ParseFloat(value))
        WorldTimerModifiers[std::string(world)] = *multiplier;
    }
    // After a trailing comma one empty pair follows; it has no colon and adds nothing.
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
}

}  // namespace ashvale
