/*
 * Sends texts to the server and fetches them back by id through two remote calls on the current
 * session. Both build a JSON request, await the call and accept the reply only if it parses with
 * the success status. A missing session or a thrown exception becomes false or an empty optional,
 * so callers need no catch.
 */
#include "backend/QVNakamaStorageApi.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/RpcResponse.h"

namespace ashvale {

std::string QVNakamaStorageApi::UploadRequest::ToJson() const {
  // The ordered JSON type keeps members as inserted; the plain one would sort them by key and lose
  // the caller's order.
  nlohmann::ordered_json files = nlohmann::ordered_json::object();
  for (const auto& [id, text] : data) files[id] = text;
  nlohmann::ordered_json request;
  request["data"] = std::move(files);
  return request.dump();
}

std::string QVNakamaStorageApi::DownloadRequest::ToJson() const {
  return nlohmann::json{{"keys", keys}}.dump();
}

platform::Task<bool> QVNakamaStorageApi::Upload(Files data, std::vector<std::string> order) {
  try {
    if (!_sessionApi || !_sessionApi->session()) co_return false;
    UploadRequest request;
    // Ids in order that data lacks are skipped, and the rest follow sorted. Data a, b, c with
    // order c, x is sent as c, a, b.
    for (const std::string& id : order) {
      if (const auto it = data.find(id); it != data.end()) request.data.emplace_back(id, std::move(it->second));
    }
    for (auto& [id, text] : data) {
      if (std::find(order.begin(), order.end(), id) == order.end()) request.data.emplace_back(id, std::move(text));
    }
    const platform::nakama::RpcResult result =
        co_await _sessionApi->client().RpcAsync(*_sessionApi->session(), kUploadRpc, request.ToJson());
    const std::optional<RpcResponse> reply = RpcResponse::Parse(result.Payload);
    co_return reply && reply->status_code == static_cast<std::int32_t>(RpcResponseCode::Success);
  } catch (const std::exception&) {
    co_return false;
  }
}

platform::Task<std::optional<QVNakamaStorageApi::Files>> QVNakamaStorageApi::Download(std::vector<std::string> keys) {
  try {
    if (!_sessionApi || !_sessionApi->session()) co_return std::nullopt;
    const DownloadRequest request{std::move(keys)};
    const platform::nakama::RpcResult result =
        co_await _sessionApi->client().RpcAsync(*_sessionApi->session(), kDownloadRpc, request.ToJson());
    const std::optional<RpcResponse> reply = RpcResponse::Parse(result.Payload);
    if (!reply || reply->status_code != static_cast<std::int32_t>(RpcResponseCode::Success)) co_return std::nullopt;
    if (!reply->payload.is_object()) co_return std::nullopt;
    Files files;
    for (const auto& [id, text] : reply->payload.items()) {
      // One member that is not text rejects the whole answer. An empty object still yields an
      // empty map, distinct from none.
      if (!text.is_string()) co_return std::nullopt;
      files.emplace(id, text.get<std::string>());
    }
    co_return files;
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

}  // namespace ashvale
