#pragma once

#include <functional>
#include <optional>

#include "features/flybyshops/FlyByShopsData.h"

namespace ashvale {

class FlyByShopIAPOffer;
class FlyByShopItemsOffer;
class FlyByShopSetOffer;
struct FlyByShopsServices;

// What an offer asks of the shops that own it: the game's services, the misc tuning, saving the
// fly-by record, whether IAP may show, and a generation by the owner's generator for that offer.
class FlyByShopOfferHost {
 public:
  using Done = std::function<void(bool)>;

  virtual ~FlyByShopOfferHost() = default;

  virtual const FlyByShopsServices& Services() const = 0;
  virtual const std::optional<FlyByShopMiscData>& TuningMisc() const = 0;
  virtual void Save() = 0;
  virtual bool CanShowIAP() const = 0;
  // The IAP generator's answer for the offer, given at once.
  virtual bool GenerateIAPOffer(FlyByShopIAPOffer& offer) = 0;
  // A generation for the offer (or joining the one in flight); done is called once with the answer.
  virtual void GenerateItemsOffer(FlyByShopItemsOffer& offer, Done done) = 0;
  virtual void GenerateSetOffer(FlyByShopSetOffer& offer, Done done) = 0;
};

}  // namespace ashvale
