/*
 * Sends the account calls through the shared REST adapter and gives their errors the HTTP status
 * of the answer. Each public call goes to Send, which leaves a fresh status cell in a shared slot
 * and then posts. The HTTP wrapper beneath the base class takes that cell, and fills it when the
 * answer comes, before the answer goes on up. The error handler made in Send then reads it. The
 * slot holds one cell at a time, so the pairing rests on the request reaching the wrapper before
 * Post returns.
 */
#include "backend/QuorQVAccountApiAdapter.h"

#include <string>
#include <utility>

#include "backend/QVAccountServiceConsts.h"
#include "core/RoutineController.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

// Static and built from the settings alone, because the constructor calls it for the base class's
// argument, before any member of this object exists.
RestAdapterData QuorQVAccountApiAdapter::AdapterData(const QVAccountServiceSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = QVAccountServiceConsts::ServiceModuleName;
  data.SdkVersion = QVAccountServiceConsts::SdkVersion;
  data.SharedSecretKey = settings.sharedSecret;
  data.DisableResponseValidation = false;
  data.RefuseEmptyStatus = true;
  // Register and login retry time-outs and network failures only.
  data.KeepFailureKind = true;
  // A refused address never reaches the adapter; its environment then has no address (60400018).
  for (const auto& [environment, url] : settings.urlMappings)
    if (IsSecureOrLoopbackUrl(url)) data.urlMapping[environment] = url;
  data.environment = settings.environment;
  return data;
}

namespace {

// The default transport, used when the caller supplies no HTTP adapter. The adapter takes
// ownership of its own routine controller.
std::unique_ptr<IHttpAdapter> WebRequests() {
  auto web = std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(),
                                                     QVAccountServiceConsts::Api::HttpTimeout);
  // Set before the adapter is handed on, so no request can go out without the size limit.
  web->SetMaxResponseBytes(QVAccountServiceConsts::kMaxAnswerBytes);
  return web;
}

// Hands every answer on as it came, first noting its HTTP status in the slot the call that sent it
// left for it (a call that left none is passed through).
class StatusNotingHttp final : public IHttpAdapter {
 public:
  // The slot is shared with the account adapter, which fills it while this object empties it; both
  // must hold the same one.
  StatusNotingHttp(std::unique_ptr<IHttpAdapter> inner, std::shared_ptr<QuorQVAccountApiAdapter::StatusSlot> slot)
      : m_inner(std::move(inner)), m_slot(std::move(slot)) {}

  // As in the four methods below, only the callback is replaced; the other arguments are forwarded
  // as they came.
  void Get(const std::string& url, HttpResponseHandler callback, ResponseBodyMode onlyBytes,
           ResponseHeadersMode includeHeaders, std::optional<HttpHeaders> headers) override {
    m_inner->Get(url, Noting(std::move(callback)), onlyBytes, includeHeaders, std::move(headers));
  }
  void Post(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
            ResponseHeadersMode includeHeaders, std::optional<HttpHeaders> headers) override {
    m_inner->Post(url, std::move(payload), Noting(std::move(callback)), includeHeaders, std::move(headers));
  }
  void Post(const std::string& url, std::string_view payload, HttpResponseHandler callback,
            ResponseHeadersMode includeHeaders, std::optional<HttpHeaders> headers) override {
    m_inner->Post(url, payload, Noting(std::move(callback)), includeHeaders, std::move(headers));
  }
  void Put(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
           ResponseHeadersMode includeHeaders, std::optional<HttpHeaders> headers) override {
    m_inner->Put(url, std::move(payload), Noting(std::move(callback)), includeHeaders, std::move(headers));
  }
  void Put(const std::string& url, std::string_view payload, HttpResponseHandler callback,
           ResponseHeadersMode includeHeaders, std::optional<HttpHeaders> headers) override {
    m_inner->Put(url, payload, Noting(std::move(callback)), includeHeaders, std::move(headers));
  }

 private:
  // Takes the cell and empties the slot in one step, so a cell serves one request. A second
  // request sent during the same Send would find null and keep its own callback.
  HttpResponseHandler Noting(HttpResponseHandler callback) const {
    std::shared_ptr<std::int64_t> status = std::exchange(m_slot->next, nullptr);
    // An empty callback stays empty: wrapping it would make the inner adapter see a callable one,
    // and calling the empty function inside would throw.
    if (!status || !callback) return callback;
    // The lambda shares ownership of the cell, which therefore outlives Send and is still there
    // when the answer arrives.
    return [status, callback = std::move(callback)](const ResponseData& answer) {
      *status = answer.StatusCode;
      // Must follow the write of the status, since this call is what passes a failure up towards
      // the handler that reads the cell.
      callback(answer);
    };
  }

  std::unique_ptr<IHttpAdapter> m_inner;
  std::shared_ptr<QuorQVAccountApiAdapter::StatusSlot> m_slot;
};

}  // namespace

QuorQVAccountApiAdapter::QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings)
    : QuorQVAccountApiAdapter(settings, WebRequests()) {}

// The slot is made here, one step before the private constructor, because both the base class's
// argument and the member need the same object.
QuorQVAccountApiAdapter::QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings,
                                                 std::unique_ptr<IHttpAdapter> http)
    : QuorQVAccountApiAdapter(settings, std::move(http), std::make_shared<StatusSlot>()) {}

// The base class is initialised before the member, so the wrapper gets a copy of the pointer and
// only the member moves from it. Moving it in the first place would leave m_statusSlot null, and
// Send would dereference that.
QuorQVAccountApiAdapter::QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings,
                                                 std::unique_ptr<IHttpAdapter> http,
                                                 std::shared_ptr<StatusSlot> statusSlot)
    : AbstractApiAdapter(TypeKey::Of<QuorQVAccountApiAdapter>(), AdapterData(settings),
                         std::make_unique<StatusNotingHttp>(std::move(http), statusSlot)),
      m_statusSlot(std::move(statusSlot)) {}

// Posts the record and, on failure, adds the status to the error. For a refused token the cell
// goes from 0 to 401 and the caller's handler sees resolvedResponseCode "401"; with no answer the
// cell stays 0 and the error passes unchanged.
template <class TRequest, class TResponse>
void QuorQVAccountApiAdapter::Send(const TRequest& request, const char* path,
                                   InternalSuccessHandler<TResponse> successHandler, InternalErrorHandler errorHandler,
                                   ResponseValidation skipValidation) {
  // The slot is this call's alone: the HTTP layer takes it when the request goes out, and one left
  // unused (the request never went) is dropped below.
  auto status = std::make_shared<std::int64_t>(0);
  // Has to be in place before Post, as the wrapper looks for it while the request is being sent.
  m_statusSlot->next = status;
  // Stays empty when the caller gave no handler, so the base class sees that there is none.
  InternalErrorHandler onError;
  if (errorHandler) {
    onError = [status, errorHandler = std::move(errorHandler)](const RestErrorResponse& error) {
      if (*status == 0) {
        errorHandler(error);
        return;
      }
      // The error arrives as a const reference, so a copy is changed; its other fields stay as the
      // base class set them.
      RestErrorResponse answered = error;
      answered.resolvedResponseCode = std::to_string(*status);
      errorHandler(answered);
    };
  }
  Post<TRequest, TResponse>(request, path, std::move(successHandler), std::move(onError), skipValidation);
  // A request that reaches the HTTP layer after this, outside any Send, finds no cell, and a
  // failure of it keeps the code the base class gave.
  m_statusSlot->next.reset();
}

// This and the three calls below differ only in record types and path. A new call has to go
// through Send as well, or its errors will lack the status.
void QuorQVAccountApiAdapter::Register(const QVAccount::RegisterRequest& request,
                                       InternalSuccessHandler<QVAccount::RegisterResponse> successHandler,
                                       InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send<QVAccount::RegisterRequest, QVAccount::RegisterResponse>(request, QVAccountServiceConsts::Api::EndpointRegister,
                                                                std::move(successHandler), std::move(errorHandler),
                                                                skipValidation);
}

void QuorQVAccountApiAdapter::Login(const QVAccount::LoginRequest& request,
                                    InternalSuccessHandler<QVAccount::LoginResponse> successHandler,
                                    InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send<QVAccount::LoginRequest, QVAccount::LoginResponse>(request, QVAccountServiceConsts::Api::EndpointLogin,
                                                          std::move(successHandler), std::move(errorHandler),
                                                          skipValidation);
}

void QuorQVAccountApiAdapter::LinkGlobalAccount(
    const QVAccount::LinkGlobalAccountRequest& request,
    InternalSuccessHandler<QVAccount::LinkGlobalAccountResponse> successHandler, InternalErrorHandler errorHandler,
    ResponseValidation skipValidation) {
  Send<QVAccount::LinkGlobalAccountRequest, QVAccount::LinkGlobalAccountResponse>(
      request, QVAccountServiceConsts::Api::EndpointLinkGlobalAccount, std::move(successHandler),
      std::move(errorHandler), skipValidation);
}

void QuorQVAccountApiAdapter::LinkLocalAuthIds(
    const QVAccount::LinkLocalAuthIdsRequest& request,
    InternalSuccessHandler<QVAccount::LinkLocalAuthIdsResponse> successHandler, InternalErrorHandler errorHandler,
    ResponseValidation skipValidation) {
  Send<QVAccount::LinkLocalAuthIdsRequest, QVAccount::LinkLocalAuthIdsResponse>(
      request, QVAccountServiceConsts::Api::EndpointLinkLocalAuthIds, std::move(successHandler),
      std::move(errorHandler), skipValidation);
}

}  // namespace ashvale
