#include "backend/FacebookPictures.h"

#include <algorithm>

#include "core/DateTimeUtils.h"
#include "core/SceneAttachment.h"
#include "platform/web/WebRequest.h"

namespace ashvale {

namespace {

constexpr const char* kPictureError = "An error occurred while fetching picture: {0}";
constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;

platform::Routine DownloadRoutine(std::string url, std::string token,
                                  std::function<void(PictureImplementation::Texture)> success,
                                  std::function<void()> failure, std::weak_ptr<bool> alive) {
  std::unique_ptr<platform::WebRequest> request = platform::WebRequest::Get(std::move(url));
  if (!token.empty()) request->SetRequestHeader("Authorization", "Bearer " + token);
  request->SetMaxDownloadBytes(kMaxPictureBytes);
  request->SendWebRequest();
  platform::WebRequest* pending = request.get();
  co_await platform::WaitUntil{[pending] { return pending->isDone(); }};
  if (!alive.lock()) co_return;
  if (request->result() != platform::WebRequestResult::Success) {
    failure();
    co_return;
  }
  auto texture = std::make_shared<platform::Texture2D>(platform::Texture2D::kUndecodedSize,
                                                       platform::Texture2D::kUndecodedSize,
                                                       platform::TextureFormat::RGBA32, false);
  (void)texture->LoadImage(request->downloadBytes());
  // The engine's stand-in for data that is not a picture.
  if (texture->name.empty() && texture->width() == platform::Texture2D::kUndecodedSize &&
      texture->height() == platform::Texture2D::kUndecodedSize) {
    failure();
    co_return;
  }
  success(std::move(texture));
}

}  // namespace

PictureImplementation::PictureImplementation(IFacebookService& service, std::shared_ptr<platform::FacebookSdk> sdk)
    : m_service(service),
      m_sdk(std::move(sdk)),
      m_now([] { return DateTimeUtils::GetCurrentEpochSeconds(); }),
      m_logger(Logger::Factory::Create<PictureImplementation>()) {}

void PictureImplementation::Store(const std::string& userId, Texture texture) {
  const std::int64_t now = m_now();
  std::erase_if(m_pictureCache,
                [now](const auto& entry) { return now - entry.second.Timestamp >= PictureCacheExpirationDuration; });
  if (m_pictureCache.size() >= kMaxCacheEntries && !m_pictureCache.count(userId)) {
    const auto oldest = std::min_element(m_pictureCache.begin(), m_pictureCache.end(),
                                         [](const auto& a, const auto& b) { return a.second.Timestamp < b.second.Timestamp; });
    m_pictureCache.erase(oldest);
  }
  m_pictureCache[userId] = TextureCache{std::move(texture), now};
}

void PictureImplementation::GetPicture(const std::string& facebookUserId, std::function<void(Texture)> successCallback,
                                       std::function<void()> failureCallback) {
  const auto cached = m_pictureCache.find(facebookUserId);
  if (cached != m_pictureCache.end() && m_now() - cached->second.Timestamp < PictureCacheExpirationDuration) {
    successCallback(cached->second.texture);
    return;
  }
  const std::weak_ptr<bool> alive = m_alive;
  auto success = [this, alive, facebookUserId, successCallback = std::move(successCallback)](Texture texture) {
    if (!alive.lock()) return;
    Store(facebookUserId, texture);
    successCallback(std::move(texture));
  };
  std::string url;
  std::string token;
  if (m_service.IsLimitedLoginActive()) {
    // The player's own limited-login picture, whatever id was asked for.
    const std::shared_ptr<const platform::FacebookProfile> profile = m_sdk->CurrentProfile();
    if (!profile || profile->imageUrl.empty()) {
      m_logger.Error(kPictureError, "Cannot make the Graph call due the Limited Login active");
      failureCallback();
      return;
    }
    url = profile->imageUrl;
  } else {
    url = m_graphBase + facebookUserId + "/picture?width=" + std::to_string(PicSize) +
          "&height=" + std::to_string(PicSize);
    if (m_sdk->IsLoggedIn()) {
      if (const std::shared_ptr<const platform::FacebookAccessToken> access = m_sdk->CurrentAccessToken())
        token = access->tokenString;
    }
  }
  SceneAttachment::AttachRoutine(
      DownloadRoutine(std::move(url), std::move(token), std::move(success), std::move(failureCallback), alive));
}

void PictureImplementation::GetMyPicture(std::function<void(Texture)> successCallback,
                                         std::function<void()> failureCallback) {
  GetPicture(m_service.GetUserId().value_or(""), std::move(successCallback), std::move(failureCallback));
}

void PictureImplementation::WarmupCache(const std::vector<std::string>& facebookUserIds) {
  for (const std::string& id : facebookUserIds) GetPicture(id, [](Texture) {}, [] {});
}

}  // namespace ashvale
