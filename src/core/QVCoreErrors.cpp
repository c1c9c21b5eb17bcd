/*
 * Supplies the framework's table of error codes and message templates, which QVErrorRepository
 * copies into its own map when it starts and when it is reset. A placeholder such as {0} is filled
 * only when a message is requested with arguments.
 */
#include "core/QVCoreErrors.h"

namespace ashvale {

const QVErrorMap& QVCoreErrors::ErrorMessageMap() {
  // Built once, on the first call, which C++ makes safe across threads. Building on demand also
  // lets code that runs during static initialisation use the table. Each code should appear once:
  // the repository assigns entries in order, so a later duplicate would replace the earlier text.
  static const QVErrorMap kMap = {
      {GenericException, "An error occured! Details: {0}"},
      {ServiceParametersAreNotSetInContext, "Context parameters are not configured properly for service \"{0}\"."},
      {ServiceNotInitializedOrNotFound,
       "Somebody is trying to access \"{0}\" but service key not found or service is not ready yet."},
      {ServiceDependencyNotInitializedOrNotFound,
       "Service has dependency to \"{0}\" but cannot dependent service is null or not initialized."},
      {SdkNotConfiguredProperlyToRun,
       "Service SDK \"{0}\" is not properly configured. Breaking the service initialization."},
      {SdkSubContextCannotBeValidated, "Service SDK sub context cannot be validated. Details: {0}"},
      {ParametersNullOrCannotBeValidated, "Cannot validate parameters passed. Details: {0}"},
      {ResponseNullOrCannotBeValidated, "Cannot validate response received."},
      {ServiceSdkCommAdapterIsNotReady, "Service communication adapter is not ready yet for service \"{0}\""},
      {ServiceSdkCommAdapterError, "An error occured during service adapter call. (details: \"{0}\")"},
      {ServiceSdkCommAdapterRemoteError, "An error occured during service adapter remote call. (details: \"{0}\")"},
      {HttpAdapterException, "Error occured during http adapter remote call. (details: \"{0}\")"},
      {ServiceInternalError, "An internal error occured in the service execution."},
      {JsonParseError, "Error trying to parse JSON data"},
      {RestApiUrlUndefinedError, "API url is not available for the current environment"},
      {RestApiInvalidPathError, "API path is null or empty"},
  };
  // The reference stays valid until static objects are destroyed at program exit.
  return kMap;
}

}  // namespace ashvale
