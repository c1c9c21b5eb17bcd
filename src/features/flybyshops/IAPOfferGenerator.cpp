#include "features/flybyshops/IAPOfferGenerator.h"

#include <algorithm>

#include "features/flybyshops/FlyByShopIAPOffer.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"

namespace ashvale {

IAPOfferGenerator::IAPOfferGenerator() { _scratchIap.reserve(4); }

void IAPOfferGenerator::AddItem(const Pack& pack) {
  if (!pack) return;
  _idToDef[pack->UnityID] = pack;
  if (!pack->Tags) return;
  for (const std::string& tag : *pack->Tags) {
    std::vector<Pack>& list = _allItemsByTag[tag];
    if (list.empty()) list.reserve(4);
    list.push_back(pack);
  }
}

bool IAPOfferGenerator::TryGetItem(const std::string& id, Pack& pack) const {
  const auto it = _idToDef.find(id);
  if (it == _idToDef.end()) return false;
  pack = it->second;
  return true;
}

bool IAPOfferGenerator::GenerateOffer(FlyByShopIAPOffer& offer) {
  _scratchIap.clear();
  const std::vector<std::string> tags = m_services.validTags ? m_services.validTags() : std::vector<std::string>();
  if (tags.empty()) return false;
  const std::string last = m_services.lastOfferId ? m_services.lastOfferId() : std::string();
  Pack remembered;
  for (const std::string& tag : tags) {
    const auto packs = _allItemsByTag.find(tag);
    if (packs == _allItemsByTag.end()) continue;
    for (const Pack& pack : packs->second) {
      // A pack whose store data has not arrived has no price to show.
      if (!pack->updatedWithRemote || std::find(_scratchIap.begin(), _scratchIap.end(), pack) != _scratchIap.end()) continue;
      if (!last.empty() && pack->SaveID == last) remembered = pack;
      _scratchIap.push_back(pack);
    }
  }
  if (remembered && _scratchIap.size() >= 2) _scratchIap.erase(std::find(_scratchIap.begin(), _scratchIap.end(), remembered));
  if (_scratchIap.empty()) return false;
  const std::int32_t lastIndex = static_cast<std::int32_t>(_scratchIap.size()) - 1;
  const std::int32_t pick = std::clamp(m_services.randomInt ? m_services.randomInt(0, lastIndex) : 0, 0, lastIndex);
  offer.SetupOffer(_scratchIap[static_cast<std::size_t>(pick)]);
  _scratchIap.clear();
  return true;
}

}  // namespace ashvale
