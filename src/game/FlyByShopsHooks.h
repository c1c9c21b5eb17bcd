#pragma once

#include <functional>
#include <memory>

namespace ashvale {

class GameRoot;
class MatchObjectDefinition;
enum class FlyByGemCost;
enum class FlyByOfferID;

// The game root's view of the fly-by shops, which live in a feature library above the game: the
// start-up step, the per-frame step, and what the board's objects, definitions and tap calls ask.
class IFlyByShopsManager {
 public:
  virtual ~IFlyByShopsManager() = default;
  virtual void Init() = 0;
  virtual void Update(float deltaTime) = 0;
  virtual bool AnyFlyByShopEnabled() const = 0;
  virtual bool IsFlyByEligible(const MatchObjectDefinition& definition) const = 0;
  virtual bool IsFlyByOfferEnabled(FlyByOfferID offer) const = 0;
  virtual bool IsFlyByOfferActive(FlyByOfferID offer) const = 0;
  // The experiment's factor of a cost (0: none).
  virtual double GemCostFactor(FlyByGemCost cost) const = 0;
  // Opens the offer's dialog through the popup queue.
  virtual void EnqueueOfferDialog(FlyByOfferID offer) = 0;
  // The misc sheet's multiplier of eggs' rising shop prices (none before it is loaded).
  virtual double ShopCostMultiplierPermaIncreaseItems() const = 0;
};

// How the game root makes its fly-by shops; until the feature installs it the root has none and the
// fly-by load step only logs that they are not in this build.
struct FlyByShopsHooks {
  std::function<std::unique_ptr<IFlyByShopsManager>(GameRoot& root)> create;
};

}  // namespace ashvale
