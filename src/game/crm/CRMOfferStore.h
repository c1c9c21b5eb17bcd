#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AVCRMOffer.h"
#include "app/HistoricOffer.h"

namespace ashvale {

class IPersistencyService;

// The collections of the offer service: the running offers, the past offers by id, the offer groups
// (experiments) seen with the time of their first show, and the offers bought.
struct CRMOfferCollections {
  std::vector<std::shared_ptr<AVCRMOffer>> ActiveOffers;
  std::map<std::string, HistoricOffer> HistoricOffers;
  std::vector<std::pair<std::string, std::string>> HistoricSeenOfferGroups;
  std::vector<std::string> PurchasedOffers;
};

// Where the offer service keeps its collections: the one part of it that differs between the
// local service (a save record) and the preference-backed one (a preference per collection).
class CRMOfferStore {
 public:
  virtual ~CRMOfferStore() = default;
  // The stored collections; empty ones when nothing is stored. What does not read is reported and
  // left out.
  virtual CRMOfferCollections Read(IPersistencyService* preferences) = 0;
  // Writes all the collections (a store whose state did not read may keep it and write nothing).
  virtual void Write(const CRMOfferCollections& data, IPersistencyService* preferences) = 0;
};

}  // namespace ashvale
