#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QVNakamaSessionApi.h"
#include "platform/async/Task.h"

namespace ashvale {

// The two game functions of the camp copy for visitors: "save_upload" and "save_download". They
// call the client directly (not SendRpcAsync), so a failed session is not renewed here.
class QVNakamaStorageApi {
 public:
  using Files = std::map<std::string, std::string>;

  static constexpr const char* kUploadRpc = "save_upload";
  static constexpr const char* kDownloadRpc = "save_download";

  // {"data": {id: packed text, ...}}; members in the order given.
  struct UploadRequest {
    std::vector<std::pair<std::string, std::string>> data;
    std::string ToJson() const;
  };
  // {"keys": [id, ...]}
  struct DownloadRequest {
    std::vector<std::string> keys;
    std::string ToJson() const;
  };

  explicit QVNakamaStorageApi(std::shared_ptr<QVNakamaSessionApi> sessionApi) : _sessionApi(std::move(sessionApi)) {}

  // True when the server answered status 1; false on any other answer or failure. The request's
  // members keep the order of `order` first, then the rest by id.
  platform::Task<bool> Upload(Files data, std::vector<std::string> order = {});
  // The "payload" of a status-1 answer as id to text; none for any other answer, a payload that is
  // not an object of texts, or a failure.
  platform::Task<std::optional<Files>> Download(std::vector<std::string> keys);

 private:
  std::shared_ptr<QVNakamaSessionApi> _sessionApi;
};

}  // namespace ashvale
