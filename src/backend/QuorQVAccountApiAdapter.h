#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend/QVAccountRecords.h"
#include "backend/QVAccountServiceSettings.h"
#include "net/AbstractApiAdapter.h"
#include "net/IHttpAdapter.h"

namespace ashvale {

class IQVAccountApiAdapter {
 public:
  virtual ~IQVAccountApiAdapter() = default;
  virtual void Register(const QVAccount::RegisterRequest& request,
                        InternalSuccessHandler<QVAccount::RegisterResponse> successHandler,
                        InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void Login(const QVAccount::LoginRequest& request,
                     InternalSuccessHandler<QVAccount::LoginResponse> successHandler, InternalErrorHandler errorHandler,
                     ResponseValidation skipValidation) = 0;
  virtual void LinkGlobalAccount(const QVAccount::LinkGlobalAccountRequest& request,
                                 InternalSuccessHandler<QVAccount::LinkGlobalAccountResponse> successHandler,
                                 InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void LinkLocalAuthIds(const QVAccount::LinkLocalAuthIdsRequest& request,
                                InternalSuccessHandler<QVAccount::LinkLocalAuthIdsResponse> successHandler,
                                InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
};

// The account service's REST adapter: module "QVACCOUNT-API", SDK "4.1.0", the answer check on and
// an answer without a status refused; each call a POST of its record to its path. A failed call's
// error carries the HTTP status of its answer, in decimal, as its resolvedResponseCode (empty when
// no answer came), so that the account service can tell a refused token (401) from other failures.
class QuorQVAccountApiAdapter final : public AbstractApiAdapter, public IQVAccountApiAdapter {
 public:
  // Over the engine's web requests with the 15 s time-out.
  explicit QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings);
  // Over a caller's HTTP adapter (tests).
  QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings, std::unique_ptr<IHttpAdapter> http);

  void Register(const QVAccount::RegisterRequest& request,
                InternalSuccessHandler<QVAccount::RegisterResponse> successHandler, InternalErrorHandler errorHandler,
                ResponseValidation skipValidation) override;
  void Login(const QVAccount::LoginRequest& request, InternalSuccessHandler<QVAccount::LoginResponse> successHandler,
             InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void LinkGlobalAccount(const QVAccount::LinkGlobalAccountRequest& request,
                         InternalSuccessHandler<QVAccount::LinkGlobalAccountResponse> successHandler,
                         InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void LinkLocalAuthIds(const QVAccount::LinkLocalAuthIdsRequest& request,
                        InternalSuccessHandler<QVAccount::LinkLocalAuthIdsResponse> successHandler,
                        InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;

  static RestAdapterData AdapterData(const QVAccountServiceSettings& settings);

  // Where the next call's answer status goes; shared with the HTTP layer that notes it.
  struct StatusSlot {
    std::shared_ptr<std::int64_t> next;
  };

 private:
  QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings, std::unique_ptr<IHttpAdapter> http,
                          std::shared_ptr<StatusSlot> statusSlot);

  template <class TRequest, class TResponse>
  void Send(const TRequest& request, const char* path, InternalSuccessHandler<TResponse> successHandler,
            InternalErrorHandler errorHandler, ResponseValidation skipValidation);

  std::shared_ptr<StatusSlot> m_statusSlot;
};

}  // namespace ashvale
