/*
 * Declares the calls to the report service as an interface, with a REST adapter that implements
 * it. The settings give the adapter its addresses, its environment and a source for the account
 * token, and are read when the adapter is built. Each call takes a request record, a success
 * handler, an error handler and a validation choice, and returns nothing, so results and errors
 * reach the caller through the handlers.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "backend/PictovellRecords.h"
#include "net/AbstractApiAdapter.h"
#include "net/Environment.h"
#include "net/IHttpAdapter.h"

namespace ashvale {

// The report service without any HTTP detail in its signatures. Users and groups each have a
// report, a state and an informed call, while messages have only a report. No argument has a
// default, so every caller has to choose skipValidation openly. A new call added here must also be
// given a body in PictovellApiAdapter, or that class becomes abstract.
class IPictovellApiAdapter {
 public:
  // Lets an adapter be deleted through a pointer to this interface.
  virtual ~IPictovellApiAdapter() = default;
  // The handlers are taken by value here and in the other calls, so an implementation can move
  // them onward and keep them after the call returns. The request is only borrowed by reference.
  virtual void SubmitUserReport(const Pictovell::ReportUserRequest& request,
                                InternalSuccessHandler<Pictovell::ReportUserResponse> successHandler,
                                InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void GetUserState(const Pictovell::UserStateRequest& request,
                            InternalSuccessHandler<Pictovell::UserStateResponse> successHandler,
                            InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  // Separate from GetUserState, so fetching the state and confirming that the user was informed
  // are two steps for the caller.
  virtual void SetUserInformed(const Pictovell::UserInformedRequest& request,
                               InternalSuccessHandler<Pictovell::UserInformedResponse> successHandler,
                               InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void SubmitGroupReport(const Pictovell::ReportGroupRequest& request,
                                 InternalSuccessHandler<Pictovell::ReportGroupResponse> successHandler,
                                 InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void GetGroupState(const Pictovell::GroupStateRequest& request,
                             InternalSuccessHandler<Pictovell::GroupStateResponse> successHandler,
                             InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  // The group counterpart of SetUserInformed, and likewise a step of its own after GetGroupState.
  virtual void SetGroupInformed(const Pictovell::GroupInformedRequest& request,
                                InternalSuccessHandler<Pictovell::GroupInformedResponse> successHandler,
                                InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void SubmitMessageReport(const Pictovell::ReportMessageRequest& request,
                                   InternalSuccessHandler<Pictovell::ReportMessageResponse> successHandler,
                                   InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
};

// Where the report service is: its base address per environment.
struct PictovellServiceSettings {
  // Holds at most one address per environment. AdapterData copies only those that pass its address
  // check, so an entry here is not yet a promise that the adapter will use it. Editing the map
  // after construction does not affect an existing adapter.
  std::map<Environment, std::string> urlMappings;
  // Copied unchanged into the adapter data, beside the filtered addresses.
  EnvironmentSource environment;
  // The account token to send in the Authorization header; empty: no header.
  std::function<std::string()> accountToken;
};

// The report service's REST adapter: module "PICTOVELL-API", SDK "4.4.0", an empty secret; each
// call a POST of its record to its path, with the account token when one is held.
class PictovellApiAdapter final : public AbstractApiAdapter, public IPictovellApiAdapter {
 public:
  // Over the engine's web requests, with the configured time-out (10 s by default).
  explicit PictovellApiAdapter(const PictovellServiceSettings& settings);
  // Over a caller's HTTP adapter (tests).
  PictovellApiAdapter(const PictovellServiceSettings& settings, std::unique_ptr<IHttpAdapter> http);

  // This and the overrides below hand their arguments to Send with a path of their own and do
  // nothing more, so the account token is treated alike in all of them.
  void SubmitUserReport(const Pictovell::ReportUserRequest& request,
                        InternalSuccessHandler<Pictovell::ReportUserResponse> successHandler,
                        InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  // Goes out as a POST like the others, although it only asks for information.
  void GetUserState(const Pictovell::UserStateRequest& request,
                    InternalSuccessHandler<Pictovell::UserStateResponse> successHandler,
                    InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void SetUserInformed(const Pictovell::UserInformedRequest& request,
                       InternalSuccessHandler<Pictovell::UserInformedResponse> successHandler,
                       InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void SubmitGroupReport(const Pictovell::ReportGroupRequest& request,
                         InternalSuccessHandler<Pictovell::ReportGroupResponse> successHandler,
                         InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void GetGroupState(const Pictovell::GroupStateRequest& request,
                     InternalSuccessHandler<Pictovell::GroupStateResponse> successHandler,
                     InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void SetGroupInformed(const Pictovell::GroupInformedRequest& request,
                        InternalSuccessHandler<Pictovell::GroupInformedResponse> successHandler,
                        InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  // The one call for messages; it shares Send with the user and group calls.
  void SubmitMessageReport(const Pictovell::ReportMessageRequest& request,
                           InternalSuccessHandler<Pictovell::ReportMessageResponse> successHandler,
                           InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;

  // Static because the constructor calls it before the object exists. Being public, it also lets
  // the resulting data be examined without building an adapter.
  static RestAdapterData AdapterData(const PictovellServiceSettings& settings);

 private:
  // The shared path of all seven calls. Its body is in the source file, so a new call that uses it
  // has to be defined there and not inline in this class.
  template <class TRequest, class TResponse>
  void Send(const TRequest& request, const char* path, InternalSuccessHandler<TResponse> successHandler,
            InternalErrorHandler errorHandler, ResponseValidation skipValidation);

  // Called inside each Send, on the thread that makes the request, so whatever it captures must
  // stay valid as long as the adapter is in use. Both an unset function and an empty result mean
  // that the request carries no Authorization header.
  std::function<std::string()> m_accountToken;
};

}  // namespace ashvale
