#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ashvale {

class FlyByShopIAPOffer;
class PremiumCurrencyPackDefinition;

// Picks the gem pack of the IAP offer among the registered packs of the experiment's tags, avoiding
// the pack offered last while another one is there. Answers at once.
class IAPOfferGenerator {
 public:
  using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;
  struct Services {
    std::function<std::int32_t(std::int32_t min, std::int32_t max)> randomInt;  // both ends included
    std::function<std::vector<std::string>()> validTags;
    std::function<std::string()> lastOfferId;
  };

  IAPOfferGenerator();
  void SetServices(Services services) { m_services = std::move(services); }

  const char* GeneratorName() const { return "IAPOfferGenerator"; }
  // Registers the pack under its id (a later pack of the id replaces it) and under each of its tags.
  void AddItem(const Pack& pack);
  bool TryGetItem(const std::string& id, Pack& pack) const;
  // True when a pack was handed to the offer's SetupOffer.
  bool GenerateOffer(FlyByShopIAPOffer& offer);

  const std::map<std::string, Pack>& IdToDef() const { return _idToDef; }

 private:
  Services m_services;
  std::map<std::string, std::vector<Pack>> _allItemsByTag;
  std::map<std::string, Pack> _idToDef;
  std::vector<Pack> _scratchIap;
};

}  // namespace ashvale
