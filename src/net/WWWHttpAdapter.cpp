#include "net/WWWHttpAdapter.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace ashvale {

platform::Routine WWWHttpAdapter::ProcessRequest(RequestData request) {
  if (request.Method == HttpMethod::PUT) {
    auto web = platform::WebRequest::Put(
        request.Url, request.Body ? std::span<const std::uint8_t>(*request.Body) : std::span<const std::uint8_t>());
    if (request.Headers) {
      for (const auto& [name, value] : *request.Headers) web->SetRequestHeader(name, value);
    }
    web->SetTimeout(WholeSecondsTimeout(request.Timeout));
    web->SetMaxDownloadBytes(m_maxResponseBytes);
    web->SendWebRequest();
    return PutExchange(std::move(web), std::move(request));
  }
  // With a body a form POST, without one a GET; given headers come after the form label.
  auto www = std::make_unique<platform::WWW>(request.Url, request.Body, request.Headers.value_or(HttpHeaders{}),
                                             m_maxResponseBytes);
  return Exchange(std::move(www), std::move(request));
}

platform::Routine WWWHttpAdapter::Exchange(std::unique_ptr<platform::WWW> www, RequestData request) {
  // The first test runs in the routine's first step, inside Start, so a time-out fires in the frame
  // in which the timer passes it.
  float timer = 0.0f;
  ResponseData response;
  bool timedOut = false;
  bool firstStep = true;
  while (!www->isDone()) {
    if (timer > request.Timeout) {
      timedOut = true;
      break;
    }
    timer += platform::Engine::Get().clock().deltaTime();
    firstStep = false;
    co_await platform::NextFrame{};
  }
  // A request that ends in that first step still calls back in a later frame, never inside the
  // caller's Get or Post.
  if (firstStep) co_await platform::NextFrame{};
  if (timedOut) {
    response = ResponseData::TimeoutResponse();
  } else {
    response.Body = www->text();
    response.RawBody = www->bytes();
    response.Headers = www->responseHeaders();
    const std::string error = www->error();
    if (!error.empty()) {
      response.ErrorType = HttpError::Client;
      response.ErrorMessage = error;
    }
  }
  www.reset();  // aborts a request that timed out
  ProcessResponse(request, response);
}

platform::Routine WWWHttpAdapter::PutExchange(std::unique_ptr<platform::WebRequest> web, RequestData request) {
  do {
    co_await platform::NextFrame{};
  } while (!web->isDone());

  ResponseData response;
  response.RawBody = web->downloadBytes();
  if (!request.IgnoreResponseHeaders) response.Headers = web->GetResponseHeaders();
  if (web->isNetworkError() || web->isHttpError()) {
    response.Body = web->downloadText();
    response.ErrorType = HttpError::Client;
    response.ErrorMessage = web->error();
  } else if (!request.BinaryResponseOnly) {
    response.Body = web->downloadText();
  }
  web.reset();
  ProcessResponse(request, response);
}

}  // namespace ashvale
