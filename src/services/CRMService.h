#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ICRMService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "core/ISubContextDef.h"
#include "services/CRMServiceConsts.h"
#include "services/QuorCRMServiceApiAdapter.h"

namespace ashvale {

class Logger;
struct RedeemedCodeData;

// The CRM service's configuration check: "ctx/crmservice" exists and holds a code handler map under
// "redeemcodeimpl".
class CRMServiceContextDef final : public ISubContextDef {
 public:
  void Init() override {}
  bool Validate(std::string& message) override;
};

// What the CRM service and its partner variant share: the REST adapter for gifts, their
// confirmation and the server's attributes, the user service, and the attributes switch.
class CRMServiceBase : public AbstractService, public ICRMService {
 public:
  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IUserService>(m_userService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RedeemGift(SuccessAction onSuccess, ErrorAction onError) override;
  void ValidateRedeemGift(const std::vector<std::string>& ids) override;
  // The same, telling `onAnswered` whether the server accepted the confirmation (false for an
  // error answer, no answer or nothing to confirm).
  void ValidateRedeemGift(const std::vector<std::string>& ids, std::function<void(bool accepted)> onAnswered);
  void GetServerUserAttributes(AttributesAction onSuccess, ErrorAction onError) override;
  void SetUserAttributesEnabled(bool enabled) override { m_userAttributesEnabled = enabled; }
  bool IsUserAttributesEnabled() const override { return m_userAttributesEnabled; }

  // The code handler registered under the product in "ctx/crmservice" (none when the map or the
  // product's entry is missing or empty).
  static std::shared_ptr<ICRMServiceRedeemCode> FindCodeHandler(const std::string& product);

 protected:
  CRMServiceBase(const CRMServiceSettings& settings, std::unique_ptr<ICRMServiceApiAdapter> adapter);

  // Throws 60400001 "<method> method cannot be executed! errorCallback cannot be found! [source:
  // <this service's type>]" when the error action is missing.
  void RequireErrorAction(const ErrorAction& onError, const char* method) const;
  // Runs the adapter call; one that throws before anything is sent reaches the error action.
  void Send(const std::function<void()>& onError, const std::function<void()>& send);
  template <class TRequest>
  TRequest NewRequest() {
    return TRequest(m_settings.appId, m_settings.appVersion, m_userService ? m_userService->GetUserId() : std::string(),
                    m_settings.platform, CRMServiceConsts::SdkVersion);
  }

  CRMServiceSettings m_settings;
  std::unique_ptr<ICRMServiceApiAdapter> m_adapter;
  IUserService* m_userService = nullptr;
  Logger& m_logger;

 private:
  bool m_userAttributesEnabled = false;
};

// Where a code's redemption is kept so that a lost answer or a kill never loses its grant: the code
// is written as pending before its request goes; the code handler drops it in the save set of the
// grant; the service drops it when the answer says the code grants nothing. A code still pending
// at a later start is sent again (ResumeRedeemPromoCode), and the service answers it with the first
// redemption's grant.
class ICRMRedeemCodeJournal {
 public:
  virtual ~ICRMRedeemCodeJournal() = default;
  // Keeps the code as pending; `written` runs once: true once that is written, false when it could
  // not be (the request then does not go).
  virtual void Begin(const std::string& code, std::function<void(bool written)> written) = 0;
  // The code grants nothing (unknown to the service, or its grant refused): no longer pending, saved.
  virtual void Refused(const std::string& code) = 0;
};

// The CRM service over the CRM web service: promo codes are redeemed there and granted by the code
// handler of the answer's product, through the code journal when one is set.
class CRMService final : public CRMServiceBase {
 public:
  // The server's error codes of a code that grants nothing however often it is sent.
  static constexpr std::int32_t kUnknownCodeError = 20000001;
  static constexpr std::int32_t kCodeUsedError = 20000002;

  explicit CRMService(const CRMServiceSettings& settings);
  CRMService(const CRMServiceSettings& settings, std::unique_ptr<ICRMServiceApiAdapter> adapter);

  void RedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) override;
  // Sends a code the journal holds as pending again, without writing it first.
  void ResumeRedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError);

  // The game's journal (none: a code is sent at once and kept nowhere).
  static void SetCodeJournal(std::shared_ptr<ICRMRedeemCodeJournal> journal);
  static std::shared_ptr<ICRMRedeemCodeJournal> CodeJournal();

 private:
  void SendRedeem(const std::string& code, SuccessAction onSuccess, ErrorAction onError);

  // Journal answers that arrive after the service is gone are dropped.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale
