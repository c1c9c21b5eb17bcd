/*
 * Turns a RequestData into one engine web request and the finished transfer back into a
 * ResponseData. ProcessRequest builds and sends the request at once, then moves both objects into
 * the Exchange routine. That routine polls once a frame until the transfer is done and hands the
 * answer to ProcessResponse.
 */
#include "net/WebRequestHttpAdapter.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace ashvale {

platform::Routine WebRequestHttpAdapter::ProcessRequest(RequestData request) {
  std::unique_ptr<platform::WebRequest> web;
  switch (request.Method) {
    case HttpMethod::GET:
      web = platform::WebRequest::Get(request.Url);
      break;
    case HttpMethod::POST:
      web = std::make_unique<platform::WebRequest>(request.Url, "POST");
      web->SetUploadData(request.Body ? std::span<const std::uint8_t>(*request.Body) : std::span<const std::uint8_t>());
      break;
    case HttpMethod::PUT:
      web = platform::WebRequest::Put(
          request.Url, request.Body ? std::span<const std::uint8_t>(*request.Body) : std::span<const std::uint8_t>());
      break;
  }
  // A method outside the three cases leaves web null. ProcessRequest is not a coroutine itself, so
  // this throw reaches its caller directly.
  if (!web) throw std::invalid_argument(std::string("Method not supported: ") + HttpMethodName(request.Method));
  if (request.Headers) {
    for (const auto& [name, value] : *request.Headers) web->SetRequestHeader(name, value);
  }
  web->SetTimeout(WholeSecondsTimeout(request.Timeout));
  web->SetMaxDownloadBytes(m_maxResponseBytes);
  web->SendWebRequest();
  return Exchange(std::move(web), std::move(request));
}

platform::Routine WebRequestHttpAdapter::Exchange(std::unique_ptr<platform::WebRequest> web, RequestData request) {
  // The answer always comes in a later frame than the call, however fast the transport is.
  do {
    co_await platform::NextFrame{};
  } while (!web->isDone());

  ResponseData response;
  response.RawBody = web->downloadBytes();
  if (!request.IgnoreResponseHeaders) response.Headers = web->GetResponseHeaders();
  response.StatusCode = web->responseCode();
  // If both flags were set, Network would win over Client. The text is filled in here even when
  // BinaryResponseOnly is set, so a failure keeps its readable body.
  if (web->isNetworkError() || web->isHttpError()) {
    response.Body = web->downloadText();
    response.ErrorType = web->isNetworkError() ? HttpError::Network : HttpError::Client;
    response.ErrorMessage = web->error();
  } else {
    if (!request.BinaryResponseOnly) response.Body = web->downloadText();
    response.ErrorType = HttpError::None;
  }
  web.reset();
  ProcessResponse(request, response);
}

}  // namespace ashvale
