#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/CRMOffer.h"
#include "app/CRMRequestTypes.h"
#include "core/IService.h"
#include "core/QuorEvent.h"

namespace ashvale {

// The answer to one offer request: its id and the offers found (none when the answer held none).
struct OfferRequestSuccessEventArgs {
  std::string RequestId;
  std::optional<std::vector<CRMOffer>> Offers;
};

// A failed offer request: its id and the error code (empty when the failure carries none).
struct OfferRequestFailEventArgs {
  std::string RequestId;
  std::string ErrorCode;
};

// The CRM offer service: asks for the offer of an experiment, or for the game-wide offers filtered
// by one, and answers through its two events on the main thread.
class ICRMOfferService : public IService {
 public:
  QuorEvent<const OfferRequestSuccessEventArgs&> OfferRequestSuccess;
  QuorEvent<const OfferRequestFailEventArgs&> OfferRequestFail;

  virtual void RequestOffer(const std::string& requestId, const CRMAttributeMap& attributes,
                            const CRMAssignmentList& assignments) = 0;
  virtual void RequestGameWideOffer(const std::string& requestId, const std::string& experimentFilterId,
                                    const CRMAttributeMap& attributes, const CRMAssignmentList& assignments) = 0;
};

}  // namespace ashvale
