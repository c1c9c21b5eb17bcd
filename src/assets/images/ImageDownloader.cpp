/*
 * Delivers pictures by URL from the memory cache, then from the image folder, then from the web
 * with retries. Pictures from disk or the web pass through AddToCache, which stamps their last
 * use, and the constructor uses those stamps to delete files that have gone unused for too long.
 * Memory and disk hits call back before GetImage returns, while downloads finish later from a
 * routine that uses this object, so the destructor stops those still running.
 */
#include "assets/images/ImageDownloader.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "assets/images/ImageLastUsages.h"
#include "core/ErrorReporting.h"
#include "core/SceneAttachment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/web/WebRequest.h"

namespace ashvale {
namespace {

std::string LowerExtension(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(fileName.substr(dot + 1));
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

platform::ImageFormat FormatOfExtension(std::string_view extension) {
  if (extension == "png") return platform::ImageFormat::Png;
  if (extension == "jpg" || extension == "jpeg") return platform::ImageFormat::Jpg;
  return platform::ImageFormat::None;
}

void ReportFileFailure(const std::string& message) {
  ErrorReporting::RecordException(std::runtime_error(message), "[ImageDownloader] " + message);
}

// Data the engine could not decode comes out at its stand-in size.
bool IsUndecoded(const platform::Texture2D& texture) {
  return texture.width() == platform::Texture2D::kUndecodedSize &&
         texture.height() == platform::Texture2D::kUndecodedSize;
}

}  // namespace

ImageDownloader::ImageDownloader(IPersistencyService& persistencyService, ImageDownloaderOptions options)
    : m_persistencyService(persistencyService), m_options(std::move(options)) {
  if (m_options.persistentDataPath.empty()) {
    if (platform::Engine* engine = platform::Engine::Current())
      m_options.persistentDataPath = engine->application().persistentDataPath;
  }
  // The usage table and the data path must both be in place before the clean-up below, which reads
  // them.
  m_lastUsages = ImageLastUsages::For(m_persistencyService);
  DeleteUnusedTextures();
}

ImageDownloader::~ImageDownloader() {
  // A download still running would call back into this downloader.
  for (const platform::RoutineHandle& download : m_downloads) {
    if (download.IsRunning()) SceneAttachment::KillRoutine(download);
  }
}

// The clock from the options comes first, then the engine's. With neither, the time is 0, at which
// stamps from a real clock do not count as expired.
double ImageDownloader::UtcNow() const {
  if (m_options.utcNowSeconds) return m_options.utcNowSeconds();
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().UtcNowSeconds() : 0.0;
}

void ImageDownloader::Log(std::string_view text) {
  platform::EngineLog::Log("[ImageDownloader] " + std::string(text));
}

// The whole URL is hashed, so equal file names under different URLs stay apart. The result is 64
// hex digits plus a known extension in lower case: a URL ending in "/cat.PNG" gives the digits and
// ".png". Any other ending gives no extension, and SaveImageToDisk then writes no file.
std::string ImageDownloader::GetImageNameFromURL(std::string_view url) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(url.data()), url.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  // Two digits for each hash byte, plus 5 for the longest ending, ".jpeg".
  name.reserve(2 * SHA256_DIGEST_LENGTH + 5);
  for (const unsigned char byte : digest) {
    name += kHex[byte >> 4];
    name += kHex[byte & 0x0F];
  }
  const auto slash = url.rfind('/');
  // Only the last path segment is searched, so a dot in the host or a folder is not taken for an
  // extension.
  const std::string extension = LowerExtension(slash == std::string_view::npos ? url : url.substr(slash + 1));
  if (FormatOfExtension(extension) != platform::ImageFormat::None) name += "." + extension;
  return name;
}

std::filesystem::path ImageDownloader::GetImageFolder() const {
  // IMAGE_FOLDER_PATH without its slashes, under the data folder.
  return m_options.persistentDataPath / "CRMImages";
}

std::filesystem::path ImageDownloader::GetImagePath(std::string_view fileName) const {
  return GetImageFolder() / std::string(fileName);
}

platform::ImageFormat ImageDownloader::GetExtensionOfImage(const std::filesystem::path& path) {
  return FormatOfExtension(LowerExtension(path.filename().string()));
}

int ImageDownloader::DownloadAttempts(std::string_view fileName) const {
  const auto it = m_downloadAttempts.find(fileName);
  return it == m_downloadAttempts.end() ? 0 : it->second;
}

void ImageDownloader::DeleteUnusedTextures() {
  const double now = UtcNow();
  // Collected first, because erasing entries while walking the table could invalidate the
  // iteration.
  std::vector<std::string> expired;
  for (const auto& [url, lastUse] : m_lastUsages->Entries()) {
    if ((now - lastUse) / 3600.0 > IMAGE_COOLDOWN_HOURS) expired.push_back(url);
  }
  for (const std::string& url : expired) DeleteImageFromDisk(GetImagePath(GetImageNameFromURL(url)));
  for (const std::string& url : expired) m_lastUsages->Erase(url);
}

// On failure the callback gets the file path if a cached file could not be read, but the URL if
// the download failed. An unreadable file is not downloaded again; one that reads but does not
// decode is.
void ImageDownloader::GetImage(const std::string& url, SuccessCallback onSuccess, FailureCallback onFailure) {
  if (const auto it = m_textureCache.find(url); it != m_textureCache.end()) {
    if (onSuccess) onSuccess(it->second);
    return;
  }
  const std::string fileName = GetImageNameFromURL(url);
  const std::filesystem::path path = GetImagePath(fileName);
  // Each request not served from memory starts with a fresh count of attempts.
  m_downloadAttempts[fileName] = 0;

  std::error_code ec;
  // The status of the path itself is taken, so a symbolic link does not count as a cached picture.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
    Texture texture = LoadImageFromDisk(path);
    if (!texture) {
      if (onFailure) onFailure(path.string());
      return;
    }
    if (!IsUndecoded(*texture)) {
      texture = AddToCache(url, std::move(texture));
      if (onSuccess) onSuccess(texture);
      return;
    }
    // A damaged cached file would be shown as the stand-in picture on every use; fetch it again.
    Log("Cached image is damaged, downloading it again: " + url);
    DeleteImageFromDisk(path);
  }

  auto completion = [this, url, path, onSuccess = std::move(onSuccess),
                     onFailure = std::move(onFailure)](Texture texture) {
    if (!texture) {
      if (onFailure) onFailure(url);
      return;
    }
    // Saved before AddToCache, which destroys this texture if another one for the URL is already
    // cached; encoding needs it alive.
    SaveImageToDisk(path, texture);
    texture = AddToCache(url, std::move(texture));
    if (onSuccess) onSuccess(texture);
  };
  // Finished downloads are dropped here, so the list does not grow with each picture.
  std::erase_if(m_downloads, [](const platform::RoutineHandle& download) { return !download.IsRunning(); });
  m_downloads.push_back(SceneAttachment::AttachRoutine(DownloadImage(url, std::move(completion))));
}

// The parameters are taken by value because the routine outlives the call that starts it. Failed
// or timed-out requests are repeated, but a picture that arrives and does not decode ends the
// download at once.
platform::Routine ImageDownloader::DownloadImage(std::string url, std::function<void(Texture)> completion) {
  const std::string fileName = GetImageNameFromURL(url);
  while (true) {
    const int attempt = ++m_downloadAttempts[fileName];
    auto request = platform::WebRequest::Get(url);
    request->SetMaxDownloadBytes(kMaxImageBytes);
    request->SendWebRequest();
    co_await platform::NextFrame{};

    bool timedOut = false;
    double waited = 0.0;
    while (!request->isDone()) {
      if (waited > kDownloadTimeoutSeconds) {
        timedOut = true;
        break;
      }
      co_await platform::NextFrame{};
      if (const platform::Engine* engine = platform::Engine::Current()) waited += engine->clock().deltaTime();
    }

    if (!timedOut && request->result() == platform::WebRequestResult::Success) {
      auto texture = std::make_shared<platform::Texture2D>(1, 1, platform::TextureFormat::ARGB32, false);
      const auto& bytes = request->downloadBytes();
      (void)texture->LoadImage(bytes);
      if (IsUndecoded(*texture)) {
        platform::EngineLog::LogError("[ImageDownloader] Invalid image found at path " + url);
        completion(nullptr);
      } else {
        completion(std::move(texture));
      }
      co_return;
    }

    std::string reason = timedOut ? "Timeout" : request->error();
    // A request without an error text is reported by its status, such as "HTTP 404".
    if (reason.empty()) reason = "HTTP " + std::to_string(request->responseCode());
    Log("Cannot download image " + url + "! Reason: " + reason);
    // Released after its error has been read and before the wait, so the old request is not held
    // through the pause.
    request.reset();
    // The test follows the attempt, so a count that is not reset meanwhile allows MAX_ATTEMPT + 1
    // requests.
    if (attempt > MAX_ATTEMPT) {
      completion(nullptr);
      co_return;
    }
    // The pause grows with the square: 4 seconds after the first attempt, 9 after the second, 16
    // after the third.
    co_await platform::WaitForSeconds{static_cast<double>((attempt + 1) * (attempt + 1))};
  }
}

// Null means the file could not be opened or read. Undecodable data still yields a texture, which
// GetImage recognises by its size.
ImageDownloader::Texture ImageDownloader::LoadImageFromDisk(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  auto texture = std::make_shared<platform::Texture2D>(1, 1, platform::TextureFormat::ARGB32, false);
  (void)texture->LoadImage(bytes);
  return texture;
}

void ImageDownloader::SaveImageToDisk(const std::filesystem::path& path, const Texture& texture) {
  // The format follows the file name, not the data received, so the picture is encoded anew to
  // match its extension.
  const platform::ImageFormat format = GetExtensionOfImage(path);
  if (format == platform::ImageFormat::None || !texture) return;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    ReportFileFailure("Cannot create the image folder " + path.parent_path().string() + ": " + ec.message());
    return;
  }
  const std::vector<std::uint8_t> bytes =
      format == platform::ImageFormat::Png ? texture->EncodeToPNG() : texture->EncodeToJPG();
  if (bytes.empty()) {
    Log("Cannot encode the image for " + path.filename().string());
    return;
  }
  // Written beside the file and renamed over it, so a cut-short write never leaves a damaged picture.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers them
    // together with the flush.
    if (!out.flush()) {
      ReportFileFailure("Cannot write the image " + path.string());
      out.close();
      std::filesystem::remove(temporary, ec);
      return;
    }
  }
  // The block above has closed the stream by now; some platforms refuse to rename an open file.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    ReportFileFailure("Cannot write the image " + path.string() + ": " + ec.message());
    std::filesystem::remove(temporary, ec);
  }
}

void ImageDownloader::DeleteImageFromDisk(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  // A missing file, a folder or a link is left alone without a report.
  if (ec || !std::filesystem::is_regular_file(status)) return;
  // Only a file directly inside the picture folder.
  if (path.parent_path().lexically_normal() != GetImageFolder().lexically_normal()) return;
  if (!std::filesystem::remove(path, ec) && ec) ReportFileFailure("Cannot delete the image " + path.string() + ": " + ec.message());
}

ImageDownloader::Texture ImageDownloader::AddToCache(const std::string& url, Texture texture) {
  m_lastUsages->Stamp(url, UtcNow());
  auto [it, inserted] = m_textureCache.try_emplace(url, texture);
  // Two downloads of one URL can both finish. The first texture stays and the later one is
  // destroyed, so callers must go on with the returned texture.
  if (!inserted && texture && texture != it->second) texture->Destroy();
  return it->second;
}

void ImageDownloader::RemoveFromCache(const std::string& url) {
  const auto it = m_textureCache.find(url);
  if (it == m_textureCache.end()) return;
  // Destroys the texture even for callers that still share it. The file on disk stays, and its
  // unused time counts from the stamp below.
  if (it->second) it->second->Destroy();
  m_textureCache.erase(it);
  m_lastUsages->Stamp(url, UtcNow());
  PersistLastUsageDictionary();
}

void ImageDownloader::PersistLastUsageDictionary() {
  m_lastUsages->Persist();
}

}  // namespace ashvale
