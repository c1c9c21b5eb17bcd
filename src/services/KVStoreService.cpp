/*
 * Fetches an experiment's values from the key-value store and reports the outcome through one of
 * two callbacks. A call builds the request, posts it through the adapter with the answer check on,
 * and reduces the answer to the values or to no data. An answer without usable data still ends in
 * the success callback; the error callback gets only an error code.
 */
#include "services/KVStoreService.h"

#include <exception>
#include <utility>

#include "core/ErrorReporting.h"
#include "net/RestUtils.h"

namespace ashvale {

KVStoreService::KVStoreService(ChinaRemoteService::Config config, KVStoreServiceSettings settings, float timeoutSeconds)
    : m_config(std::move(config)), m_adapter(std::make_unique<KVStoreApiAdapter>(settings, timeoutSeconds)) {}

KVStoreService::KVStoreService(ChinaRemoteService::Config config, KVStoreServiceSettings settings,
                               std::unique_ptr<IHttpAdapter> http)
    : m_config(std::move(config)), m_adapter(std::make_unique<KVStoreApiAdapter>(settings, std::move(http))) {}

GetNamespaceKeyPairRequest KVStoreService::NewRequest(const std::string& contextNamespace,
                                                      const std::string& variantKey, const std::string& key) const {
  // The user service's id wins; the configured id stands in when there is no service or its id is
  // empty.
  std::string userId = m_userService ? m_userService->GetUserId() : std::string();
  if (userId.empty()) userId = m_config.UserId;
  GetNamespaceKeyPairRequest request(m_config.AppId, m_config.AppVersion, userId, m_config.Platform,
                                     KVStoreServiceConsts::SdkVersion, "");
  request.contextNamespace = contextNamespace;
  request.variantKey = variantKey;
  request.key = key;
  return request;
}

// With {"data": {"a": 1}} the result holds {"a": 1}. With {"data": null} or {} it stays empty and
// nothing is reported. With a missing value, a list or {"data": 5} it stays empty and a report is
// made.
KVStoreData KVStoreService::GetKeyPairData(const GetNamespaceKeyPairResponse& response, const std::string& key) {
  KVStoreData result;
  const bool isRecord = response.value && response.value->is_object();
  // Stays null when the member is missing, which keeps that case apart from a member of the wrong
  // type.
  const OrderedJson* data = nullptr;
  if (isRecord) {
    const auto found = response.value->find("data");
    if (found != response.value->end()) data = &*found;
  }
  if (!isRecord || (data && !data->is_null() && !data->is_object())) {
    ErrorReporting::RecordException(
        "KVStoreAnswerInvalid",
        "the key-value store's answer for " + key + " is not {\"value\": {\"data\": object}}; it counts as no data",
        {{"key", key}});
    return result;
  }
  if (data && data->is_object()) result.data = *data;
  return result;
}

void KVStoreService::GetValueForNamespaceKeyPair(const std::string& contextNamespace, const std::string& variantKey,
                                                 const std::string& key, SuccessCallback successCallback,
                                                 ErrorCallback errorCallback) {
  // The closures own copies of the key and the callbacks and do not capture the service, so they
  // do not depend on the caller's arguments still existing when the answer comes.
  auto onSuccess = [key, success = successCallback](const GetNamespaceKeyPairResponse& response) {
    const KVStoreData data = GetKeyPairData(response, key);
    if (success) success(data);
  };
  auto onError = [error = errorCallback](const RestErrorResponse& failure) {
    if (error) error(failure.errorCode);
  };
  try {
    m_adapter->GetValueForNamespaceKeyPair(NewRequest(contextNamespace, variantKey, key), std::move(onSuccess),
                                           std::move(onError), ResponseValidation::Check);
  } catch (const std::exception& exception) {
    // No address for the environment, or a bad path: nothing was sent.
    const RestErrorResponse failure =
        RestUtils::CreateGenericResponseParseError(std::string("Exception: ") + exception.what());
    // The handler above has been moved from by now, so the untouched parameter is called; this is
    // why it was copied into that closure.
    if (errorCallback) errorCallback(failure.errorCode);
  }
}

}  // namespace ashvale
