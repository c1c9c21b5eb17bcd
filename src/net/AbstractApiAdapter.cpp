/*
 * Holds the parts of the REST adapter base that do not depend on a request or answer type:
 * construction, the path check, logging and the signature check. The templates in the header call
 * these around each transfer. LogResponseWith and ValidateWith take the Shared record instead of
 * using the adapter, because an answer may arrive after the adapter is gone.
 */
#include "net/AbstractApiAdapter.h"

#include <stdexcept>

#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"

namespace ashvale {

namespace {
const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

// The type's own name without its namespaces ("GetPublicIpResponse").
std::string ShortTypeName(const std::type_info& type) {
  // The name is cut after its last dot; one without a dot is returned whole.
  const std::string full = TypeFullName(type);
  const std::size_t dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}
}  // namespace

AbstractApiAdapter::AbstractApiAdapter(TypeKey adapterType, RestAdapterData data,
                                       std::unique_ptr<IHttpAdapter> httpAdapterValue)
    : m_httpAdapter(std::move(httpAdapterValue)) {
  if (!m_httpAdapter) throw std::invalid_argument("A REST adapter needs an HTTP adapter");
  auto shared = std::make_shared<Shared>();
  shared->adapterType = adapterType;
  shared->logger = &Logger::Factory::Create(adapterType);
  shared->adapterData = std::move(data);
  // Filled in first, then published as a pointer to const: from here on, calls in flight share it
  // unchanged. logger() reads m_shared, so the message below has to come after this.
  m_shared = std::move(shared);
  if (m_shared->adapterData.DisableResponseValidation) {
    logger().Error("{0}",
                   "disableResponseValidationForAdapterFlag flag is SET so adapter will skip response validation...");
  }
}

void AbstractApiAdapter::EnsurePathIsValid(const std::string& path) const {
  if (path.empty()) {
    throw QVExceptionHelper::CreateException(QVCoreErrors::RestApiInvalidPathError, m_shared->adapterType);
  }
}

void AbstractApiAdapter::LogRequest(const std::string& httpMethod, const std::string& apiEndpointUrl,
                                    const std::string& sdkVersion) const {
  if (!logger().IsLoggable(LogLevel::Info)) return;
  // The text goes in as an argument of "{0}" rather than as the format, so braces in a URL are not
  // taken for placeholders. Get passes the URL before it appends the query.
  logger().Info("{0}", "Calling service " + adapterData().ServiceModuleName + " url '" + apiEndpointUrl + "'" +
                           "\n\t-- URL          : " + apiEndpointUrl + "\n\t-- HTTP Method  : " + httpMethod +
                           "\n\t-- SDKVersion   : " + sdkVersion);
}

void AbstractApiAdapter::LogResponseWith(const Shared& shared, const std::string& apiEndpointUrl, HttpError httpError,
                                         const std::string& errorPayload) {
  if (!shared.logger->IsLoggable(LogLevel::Info)) return;
  shared.logger->Info("{0}", "Response received from service " + shared.adapterData.ServiceModuleName + " url '" +
                                 apiEndpointUrl + "'" + "\n\t-- URL          : " + apiEndpointUrl +
                                 "\n\t-- HTTPError    : " + HttpErrorName(httpError) +
                                 "\n\t-- ErrorPayload : " + errorPayload);
}

bool AbstractApiAdapter::ValidateWith(const Shared& shared, const RestBaseResponse* response,
                                      ResponseValidation skipValidation) {
  const bool skip = skipValidation == ResponseValidation::Skip;
  const RestAdapterData& data = shared.adapterData;
  // Either switch accepts the answer before the response is looked at, even a null one.
  if (data.DisableResponseValidation || skip) {
    shared.logger->Debug("Response validation disabled: DisableResponseValidation: {0}, skipValidation: {1}",
                         TrueFalse(data.DisableResponseValidation), TrueFalse(skip));
    return true;
  }
  if (response && response->Validate() && !response->header.empty()) {
    const std::optional<std::string> text = response->CreateValidationString(data.SharedSecretKey);
    // Without a text to sign there is nothing to compare, so the answer fails here, without the
    // warning below.
    if (!text || text->empty()) return false;
    return RestUtils::ConstantTimeEquals(RestUtils::SignatureOf(*text), response->header);
  }
  const std::string typeName = response ? ShortTypeName(typeid(*response)) : std::string();
  const std::string validated = response ? TrueFalse(response->Validate()) : "";
  // The three parts tell which condition failed: "GetPublicIpResponse-True-False" is a valid
  // record with an empty signature field, and a null response gives "--False".
  shared.logger->Warn("Response validation failed ({0}-{1}-{2})", typeName, validated,
                      TrueFalse(response && !response->header.empty()));
  return false;
}

}  // namespace ashvale
