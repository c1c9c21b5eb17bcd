#include "net/RestUtils.h"

#include <exception>

#include "core/Base64.h"
#include "core/CryptoExtensions.h"
#include "core/JsonRecord.h"
#include "net/RestConsts.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

RestErrorResponse RestUtils::CreateGenericResponseParseError(const std::string& errorMessage) {
  RestErrorResponse error;
  error.status = RestConsts::PayloadKeyResponseStatusError;
  error.errorCode = RestConsts::RemoteCoreErrorCodes::Unknown;
  error.errorType = HttpError::Unknown;
  error.errorMessage = errorMessage.empty() ? "Cannot parse error response" : errorMessage;
  return error;
}

std::optional<RestErrorResponse> RestUtils::ParseErrorResponse(const std::string& errorMessage, HttpError httpError,
                                                               const std::string& responseBody) {
  if (httpError == HttpError::None) return std::nullopt;
  if (responseBody.empty()) return CreateGenericResponseParseError(errorMessage);
  RestErrorResponse parsed;
  try {
    const OrderedJson json = platform::ParseJson<OrderedJson>(responseBody);
    if (json.is_null()) {
      parsed = CreateGenericResponseParseError(errorMessage);
    } else {
      parsed.ReadJsonObject(json);
    }
  } catch (const std::exception&) {
    return CreateGenericResponseParseError(errorMessage);
  }
  parsed.rawResponse = responseBody;
  parsed.errorType = httpError;
  return parsed;
}

std::string RestUtils::SignatureOf(const std::string& text) {
  return Base64::Encode(CryptoExtensions::ToMD5(text));
}

std::optional<std::string> RestUtils::CreateHeaderHash(const std::string& sharedSecret,
                                                       std::span<const std::string> args) {
  if (args.empty()) return std::nullopt;
  std::string text;
  for (const std::string& arg : args) {
    text += arg;
    text += '-';
  }
  text += sharedSecret;
  return SignatureOf(text);
}

bool RestUtils::ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference =
        static_cast<unsigned char>(difference | (static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i])));
  }
  return difference == 0;
}

std::string RestUtils::CreateCallLogString(const std::string& serviceName, const std::string& httpMethod,
                                           const std::string& apiEndpoint, const std::string& endpointUrl,
                                           const std::string& sdkVersion) {
  return "Calling service " + serviceName + " endpoint path \"" + apiEndpoint + "\"" +
         "\n\t-- URL Path     : " + apiEndpoint + "\n\t-- URL          : " + endpointUrl +
         "\n\t-- HTTP Method  :  " + httpMethod + "\n\t-- SDKVersion   : " + sdkVersion;
}

std::string RestUtils::CreateResponseLogString(const std::string& serviceName, const std::string& apiEndpoint,
                                               const std::string& endpointUrl, HttpError httpError,
                                               const std::string& errorPayload) {
  return "Response to service " + serviceName + " endpoint path \"" + apiEndpoint + "\"" +
         "\n\t-- URL Path     : " + apiEndpoint + "\n\t-- URL          : " + endpointUrl +
         "\n\t-- HTTPError    : " + HttpErrorName(httpError) + "\n\t-- ErrorPayload : " + errorPayload;
}

}  // namespace ashvale
