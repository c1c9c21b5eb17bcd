/*
 * Holds one shared, immutable default context, created on first call and kept until exit.
 */
#include "board/data/MatchDataContext.h"

namespace ashvale {

const std::shared_ptr<const MatchDataContext>& MatchDataContext::Defaults() {
  static const std::shared_ptr<const MatchDataContext> defaults = std::make_shared<const MatchDataContext>();
  return defaults;
}

}  // namespace ashvale
