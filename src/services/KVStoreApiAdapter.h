#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "net/AbstractApiAdapter.h"
#include "net/IHttpAdapter.h"
#include "net/RestBaseRequest.h"
#include "net/RestBaseResponse.h"
#include "services/KVStoreServiceConsts.h"

namespace ashvale {

// The request of one experiment's values: the envelope, then the namespace, variant key and key.
class GetNamespaceKeyPairRequest : public QVRecord<GetNamespaceKeyPairRequest, RestBaseRequest> {
 public:
  using QVRecord::QVRecord;
  std::string contextNamespace;
  std::string variantKey;
  std::string key;

  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseRequest::JsonFields(),
                          std::tuple{JsonField{"namespace", &GetNamespaceKeyPairRequest::contextNamespace},
                                     JsonField{"variantKey", &GetNamespaceKeyPairRequest::variantKey},
                                     JsonField{"key", &GetNamespaceKeyPairRequest::key}});
  }
};

// The answer: the envelope and "value" {"data": the experiment's values}. Its signature covers the
// response timestamp.
class GetNamespaceKeyPairResponse : public QVRecord<GetNamespaceKeyPairResponse, RestBaseResponse> {
 public:
  std::optional<OrderedJson> value;

  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    return ValidationText().Add(responseTimestamp).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"value", &GetNamespaceKeyPairResponse::value}});
  }
};

class IKVStoreApiAdapter {
 public:
  virtual ~IKVStoreApiAdapter() = default;
  virtual void GetValueForNamespaceKeyPair(const GetNamespaceKeyPairRequest& request,
                                           InternalSuccessHandler<GetNamespaceKeyPairResponse> successHandler,
                                           InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
};

// The REST adapter of the key-value store: module "CHINA-KVSTORE-SERVICE-SDK", SDK "1.0.0", answer
// check on; a POST of the request record to "/get".
class KVStoreApiAdapter final : public AbstractApiAdapter, public IKVStoreApiAdapter {
 public:
  // Over the engine's web requests with the time-out (seconds).
  KVStoreApiAdapter(const KVStoreServiceSettings& settings, float timeoutSeconds);
  // Over a caller's HTTP adapter (tests).
  KVStoreApiAdapter(const KVStoreServiceSettings& settings, std::unique_ptr<IHttpAdapter> http);

  void GetValueForNamespaceKeyPair(const GetNamespaceKeyPairRequest& request,
                                   InternalSuccessHandler<GetNamespaceKeyPairResponse> successHandler,
                                   InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;

  static RestAdapterData AdapterData(const KVStoreServiceSettings& settings);
};

}  // namespace ashvale
