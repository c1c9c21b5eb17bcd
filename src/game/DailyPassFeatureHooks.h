#pragma once

#include <functional>

namespace ashvale {

class GameRoot;

// How the game root meets the daily gem pass, which lives in a feature library above the game (a
// member of the root's feature hooks): once the root is made the pass takes its services from it.
// Unset: a game without the pass.
struct DailyPassFeatureHooks {
  std::function<void(GameRoot& root)> attach;
  // The CRM gift of a 30-day gem pack: answers whether its days were added (or a pass started).
  std::function<bool()> creditCrmGemPack;
};

}  // namespace ashvale
