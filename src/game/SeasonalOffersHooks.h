#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/notifications/NotificationSources.h"
#include "game/shop/ShopV2Services.h"
#include "game/shop/ShopV2Types.h"

namespace ashvale {

class GameRoot;

// The game root's view of the seasonal offers, which live in a feature library above the game: the
// start-up step, the per-frame step, the camp entry, and what the shops ask of them.
class ISeasonalOffersManager {
 public:
  virtual ~ISeasonalOffersManager() = default;
  virtual void Init() = 0;
  virtual void Update(float deltaTime) = 0;
  virtual void OnEnterCamp() = 0;
  virtual bool Enabled() const = 0;
  // Seasonal by the tags ("Seasonal_Offer") or by a build item's save id ("Seasonal_").
  virtual bool IsSeasonalOffer(const std::vector<std::string>& tagsOrSaveId) const = 0;
  // The running offer of the first tag that has one, else of a save id.
  virtual std::optional<SeasonalOffer> ActiveOffer(const std::vector<std::string>& tagsOrSaveId) const = 0;
  virtual std::vector<std::string> ActiveOfferTags() = 0;
  virtual std::int64_t SecondsLeft(const SeasonalOffer& offer) const = 0;
  virtual bool ShouldBadgeTab(ShopV2_Tab_Behavior tab) const = 0;
  virtual void MarkTabSeen(ShopV2_Tab_Behavior tab) = 0;
  // A seasonal row of the tabbed shop was bought (by its save id).
  virtual void OnItemPurchased(const std::string& saveId) = 0;
  // What its reminder is built from; none without offers.
  virtual std::optional<SeasonalOffersState> NotificationState() { return std::nullopt; }
};

// How the game root makes its seasonal offers; until the feature installs it the root has none and
// the seasonal load step only logs that they are not in this build.
struct SeasonalOffersHooks {
  std::function<std::unique_ptr<ISeasonalOffersManager>(GameRoot& root)> create;
};

}  // namespace ashvale
