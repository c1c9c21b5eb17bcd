#pragma once

#include <memory>

#include "board/data/MatchDataSettings.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchOutputServices.h"

namespace ashvale {

// What the sheet definitions and merge outputs ask of the game: the settings and localisation, the
// loot rolls and event overrides, and the area, preferences and discovery event. One context is
// filled by the game (it travels in the board's context, BoardContext::data) and handed to the
// loaders, which give it to every definition and output they make; a record made without one
// answers the defaults.
struct MatchDataContext {
  MatchDataSettings settings;
  MatchOutputServices outputs;
  MatchGameContext game;

  // The context of a record made without one: every entry at its default.
  static const std::shared_ptr<const MatchDataContext>& Defaults();
  // The context, or the defaults for none.
  static const MatchDataContext& Or(const std::shared_ptr<const MatchDataContext>& context) {
    return context ? *context : *Defaults();
  }
};

}  // namespace ashvale
