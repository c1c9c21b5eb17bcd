#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ashvale {

class GameRoot;

// The boutique's answers to the game, installed by the boutique above the game. Unset: no boutique
// (inactive, no tags, nothing queued).
struct BoutiqueHooks {
  // Called once per game root when it is created: the root's events and player-data part.
  std::function<void(GameRoot& root)> attach;
  std::function<bool()> isActive;
  std::function<std::vector<std::string>()> shopTags;
  std::function<std::int64_t()> secondsUntilExpires;
  // The seller's first line (a localisation key).
  std::function<std::string()> speechKey1;
  // Queues the promo when a new boutique runs (or it was asked for again); whether it did.
  std::function<bool()> tryEnqueueTeaser;
  // Whether the promo asked for the boutique tab once the camp is loaded; clears the request.
  std::function<bool()> takeOpenRequest;
  // The running boutique's id; none without one.
  std::function<std::optional<std::string>()> activeId;
};

}  // namespace ashvale
