#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/IService.h"

namespace ashvale {

// The CRM service: promo codes, waiting gifts and their confirmation, and the server's player
// attributes. Every call with callbacks needs its error action (without one it throws 60400001);
// exactly one of the two actions runs per call that reached the service.
class ICRMService : public IService {
 public:
  using SuccessAction = std::function<void()>;
  using ErrorAction = std::function<void()>;
  using AttributesAction = std::function<void(const std::map<std::string, std::string>&)>;

  virtual void RedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) = 0;
  virtual void RedeemGift(SuccessAction onSuccess, ErrorAction onError) = 0;
  // Confirms granted gifts to the server; nothing is reported back.
  virtual void ValidateRedeemGift(const std::vector<std::string>& ids) = 0;
  virtual void GetServerUserAttributes(AttributesAction onSuccess, ErrorAction onError) = 0;
  // Whether the server's user attributes are used.
  virtual void SetUserAttributesEnabled(bool enabled) = 0;
  virtual bool IsUserAttributesEnabled() const = 0;
};

}  // namespace ashvale
