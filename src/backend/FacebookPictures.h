#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/IFacebookService.h"
#include "net/Logger.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture.h"
#include "platform/support/FacebookSdk.h"

namespace ashvale {

// Profile pictures of Facebook users as textures, downloaded by the engine with a one-hour cache
// per user. The access token travels in an "Authorization" header, never in the address.
class PictureImplementation {
 public:
  static constexpr std::int64_t PictureCacheExpirationDuration = 3600;
  static constexpr int PicSize = 200;
  static constexpr std::size_t kMaxCacheEntries = 500;
  static constexpr const char* kDefaultGraphBaseAddress = "https://graph.facebook.com/";
  using Texture = std::shared_ptr<platform::Texture2D>;
  using Clock = std::function<std::int64_t()>;  // Unix seconds

  PictureImplementation(IFacebookService& service, std::shared_ptr<platform::FacebookSdk> sdk);
  ~PictureImplementation() { *m_alive = false; }

  IFacebookService& Service() const { return m_service; }
  void WarmupCache(const std::vector<std::string>& facebookUserIds);
  void GetPicture(const std::string& facebookUserId, std::function<void(Texture)> successCallback,
                  std::function<void()> failureCallback);
  void GetMyPicture(std::function<void(Texture)> successCallback, std::function<void()> failureCallback);

  void SetClock(Clock clock) { m_now = std::move(clock); }
  void SetGraphBaseAddress(std::string address) { m_graphBase = std::move(address); }
  std::size_t CacheSize() const { return m_pictureCache.size(); }

 private:
  struct TextureCache {
    Texture texture;
    std::int64_t Timestamp = 0;
  };
  void Store(const std::string& userId, Texture texture);

  IFacebookService& m_service;
  std::shared_ptr<platform::FacebookSdk> m_sdk;
  std::map<std::string, TextureCache> m_pictureCache;
  std::string m_graphBase = kDefaultGraphBaseAddress;
  Clock m_now;
  Logger& m_logger;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale
