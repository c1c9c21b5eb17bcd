#include "services/CRMService.h"

#include <exception>
#include <utility>

#include "app/CRMRedeemData.h"
#include "app/Context.h"
#include "core/QVExceptionHelper.h"
#include "net/Logger.h"

namespace ashvale {

bool CRMServiceContextDef::Validate(std::string& message) {
  const char* name = CRMServiceConsts::Config::ContextName;
  if (!Context::GetInstance().HasContext(name)) {
    message = std::string("Context ") + name + "is missing.";
    return false;
  }
  if (!Context::GetInstance().GetDataAs<RedeemCodeImplMap>(name, CRMServiceConsts::Config::RedeemCodeImpl)) {
    message = std::string("Problem on context parameters : [") + name +
              "]: " + "[Missing:" + CRMServiceConsts::Config::RedeemCodeImpl + "],";
    return false;
  }
  return true;
}

CRMServiceBase::CRMServiceBase(const CRMServiceSettings& settings, std::unique_ptr<ICRMServiceApiAdapter> adapter)
    : AbstractService(std::make_unique<CRMServiceContextDef>()),
      m_settings(settings),
      m_adapter(std::move(adapter)),
      m_logger(Logger::Factory::Create<CRMServiceBase>()) {}

void CRMServiceBase::RequireErrorAction(const ErrorAction& onError, const char* method) const {
  if (onError) return;
  throw QVExceptionHelper::CreateException(
      QVCoreErrors::GenericException,
      std::string(method) +
          " method cannot be executed! errorCallback cannot be found! [source:" + TypeFullNameOf(*this) + "]");
}

void CRMServiceBase::Send(const std::function<void()>& onError, const std::function<void()>& send) {
  try {
    send();
  } catch (const std::exception& error) {
    // No address for the environment, or a request that could not be made: nothing was sent.
    m_logger.Error("{0}", std::string("The CRM service request was not sent: ") + error.what());
    if (onError) onError();
  }
}

std::shared_ptr<ICRMServiceRedeemCode> CRMServiceBase::FindCodeHandler(const std::string& product) {
  const RedeemCodeImplMap* handlers = Context::GetInstance().GetDataAs<RedeemCodeImplMap>(
      CRMServiceConsts::Config::ContextName, CRMServiceConsts::Config::RedeemCodeImpl);
  if (!handlers || handlers->Count() == 0) return nullptr;
  const std::shared_ptr<ICRMServiceRedeemCode>* found = handlers->Find(product);
  return found ? *found : nullptr;
}

void CRMServiceBase::RedeemGift(SuccessAction onSuccess, ErrorAction onError) {
  RequireErrorAction(onError, "CRMService.RedeemGift");
  if (!onSuccess) {
    onError();
    return;
  }
  Send(onError, [&] {
    m_adapter->RedeemGift(
        NewRequest<CRM::RedeemGiftRequest>(),
        [onSuccess, onError](const CRM::RedeemGiftResponse& response) {
          const RedeemGiftImpl* handler = Context::GetInstance().GetDataAs<RedeemGiftImpl>(
              CRMServiceConsts::Config::ContextName, CRMServiceConsts::Config::RedeemGiftImpl);
          const bool handled =
              handler && *handler && (*handler)->CompleteRedeem(response.gifts.value_or(std::vector<RedeemGiftData>()));
          if (handled) {
            onSuccess();
          } else {
            onError();
          }
        },
        [onError](const RestErrorResponse&) { onError(); }, ResponseValidation::Check);
  });
}

void CRMServiceBase::ValidateRedeemGift(const std::vector<std::string>& ids) {
  ValidateRedeemGift(ids, nullptr);
}

void CRMServiceBase::ValidateRedeemGift(const std::vector<std::string>& ids,
                                        std::function<void(bool accepted)> onAnswered) {
  if (ids.empty()) {
    m_logger.Error("There is no item to be validated!");
    if (onAnswered) onAnswered(false);
    return;
  }
  CRM::RedeemGiftValidationRequest request = NewRequest<CRM::RedeemGiftValidationRequest>();
  request.ids = ids;
  Logger* logger = &m_logger;
  Send(
      [onAnswered] {
        if (onAnswered) onAnswered(false);
      },
      [&] {
        m_adapter->ValidateRedeemGift(
            request,
            [logger, onAnswered](const CRM::RedeemGiftValidationResponse&) {
              logger->Info("Redeemed items are validated");
              if (onAnswered) onAnswered(true);
            },
            [logger, onAnswered](const RestErrorResponse&) {
              logger->Error("Redeemed items are not validated!");
              if (onAnswered) onAnswered(false);
            },
            ResponseValidation::Check);
      });
}

void CRMServiceBase::GetServerUserAttributes(AttributesAction onSuccess, ErrorAction onError) {
  RequireErrorAction(onError, "CRMService.GetServerUserAttributes");
  if (!onSuccess) {
    onError();
    return;
  }
  CRM::GetUserAttributesRequest request = NewRequest<CRM::GetUserAttributesRequest>();
  for (const auto& [name, value] : CRMServiceConsts::Config::Payload()) request.payload[name] = value;
  Logger* logger = &m_logger;
  Send(onError, [&] {
    m_adapter->GetUserAttributes(
        request,
        [logger, onSuccess, onError](const CRM::GetUserAttributesResponse& response) {
          if (response.status.empty()) {
            onError();
            return;
          }
          std::map<std::string, std::string> attributes;
          try {
            if (!response.data || !response.data->is_object()) throw std::runtime_error("the answer has no data");
            for (const auto& [name, value] : response.data->items())
              attributes[name] = value.is_string() ? value.get<std::string>() : value.dump();
          } catch (const std::exception& error) {
            logger->Error("Could not parse response data. Error details: {0}", std::string(error.what()));
            attributes.clear();
          }
          onSuccess(attributes);
        },
        [logger, onError](const RestErrorResponse& error) {
          logger->Error("Could not get the data from server. Error response: {0}", error.rawResponse);
          onError();
        },
        ResponseValidation::Check);
  });
}

namespace {

std::unique_ptr<ICRMServiceApiAdapter> WebAdapter(const CRMServiceSettings& settings) {
  return std::make_unique<QuorCRMServiceApiAdapter>(settings);
}

}  // namespace

CRMService::CRMService(const CRMServiceSettings& settings) : CRMService(settings, WebAdapter(settings)) {}

CRMService::CRMService(const CRMServiceSettings& settings, std::unique_ptr<ICRMServiceApiAdapter> adapter)
    : CRMServiceBase(settings, std::move(adapter)) {}

namespace {

std::shared_ptr<ICRMRedeemCodeJournal>& JournalSlot() {
  static std::shared_ptr<ICRMRedeemCodeJournal> journal;
  return journal;
}

}  // namespace

void CRMService::SetCodeJournal(std::shared_ptr<ICRMRedeemCodeJournal> journal) {
  JournalSlot() = std::move(journal);
}

std::shared_ptr<ICRMRedeemCodeJournal> CRMService::CodeJournal() {
  return JournalSlot();
}

void CRMService::RedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) {
  RequireErrorAction(onError, "CRMService.RedeemPromoCode");
  if (!onSuccess || code.empty()) {
    onError();
    return;
  }
  const std::shared_ptr<ICRMRedeemCodeJournal> journal = CodeJournal();
  if (!journal) {
    SendRedeem(code, std::move(onSuccess), std::move(onError));
    return;
  }
  // The request goes only once the pending code is written.
  journal->Begin(code, [this, alive = std::weak_ptr<bool>(m_alive), code, onSuccess, onError](bool written) {
    if (alive.expired()) return;
    if (!written) {
      m_logger.Error("{0}", std::string("The code to redeem could not be saved; it is not sent"));
      onError();
      return;
    }
    SendRedeem(code, onSuccess, onError);
  });
}

void CRMService::ResumeRedeemPromoCode(const std::string& code, SuccessAction onSuccess, ErrorAction onError) {
  if (code.empty()) return;
  SendRedeem(code, onSuccess ? std::move(onSuccess) : SuccessAction([] {}),
             onError ? std::move(onError) : ErrorAction([] {}));
}

void CRMService::SendRedeem(const std::string& code, SuccessAction onSuccess, ErrorAction onError) {
  CRM::RedeemCodeRequest request = NewRequest<CRM::RedeemCodeRequest>();
  request.code = code;
  Send(onError, [&] {
    m_adapter->RedeemCode(
        request,
        [code, onSuccess, onError](const CRM::RedeemCodeResponse& response) {
          const std::shared_ptr<ICRMRedeemCodeJournal> journal = CodeJournal();
          const std::shared_ptr<ICRMServiceRedeemCode> handler =
              response.redeemedCode ? FindCodeHandler(response.redeemedCode->product) : nullptr;
          // The handler drops the pending code with its grant; a code it refuses grants nothing.
          if (handler && handler->CompleteRedeem(*response.redeemedCode)) {
            if (journal && response.redeemedCode->code != code) journal->Refused(code);
            onSuccess();
          } else {
            if (journal) journal->Refused(code);
            onError();
          }
        },
        [code, onError](const RestErrorResponse& error) {
          // Only the service's word that the code grants nothing ends it; any other failure (no
          // answer, an answer that does not check, a refused token) leaves it pending for a retry.
          const std::shared_ptr<ICRMRedeemCodeJournal> journal = CodeJournal();
          if (journal && (error.errorCode == kUnknownCodeError || error.errorCode == kCodeUsedError))
            journal->Refused(code);
          onError();
        },
        ResponseValidation::Check);
  });
}

}  // namespace ashvale
