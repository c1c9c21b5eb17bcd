#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Texture.h"

namespace ashvale {

class IPersistencyService;
class ImageLastUsages;

// Where a downloader keeps its files and which clock tells it the time; unset members use the
// engine's persistent data folder and the engine's UTC clock.
struct ImageDownloaderOptions {
  std::filesystem::path persistentDataPath;
  std::function<double()> utcNowSeconds;
};

// Pictures named by a web address in server data: fetched once, kept as a texture in memory and as
// a file in the data folder's picture cache so later runs need no download, and deleted from there
// once unused for 96 hours. A cached file is named by a hash of its address plus the picture's
// extension (png, jpg or jpeg): an address is never a path, and two addresses never share a file.
// Every downloader of a preference store shares one last-use table. Downloads run as routines on
// the scene-independent host and wait in frame time (retries after 4, 9 and 16 s, a 15 s time-out).
// Main thread only.
class ImageDownloader {
 public:
  using Texture = std::shared_ptr<platform::Texture2D>;
  using SuccessCallback = std::function<void(Texture)>;
  using FailureCallback = std::function<void(const std::string&)>;

  static constexpr const char* PERSISTENCY_KEY__LAST_USAGE = "crm_images_last_usages";
  static constexpr int MAX_ATTEMPT = 3;
  static constexpr const char* IMAGE_FOLDER_PATH = "/CRMImages/";
  static constexpr int IMAGE_COOLDOWN_HOURS = 96;
  static constexpr double kDownloadTimeoutSeconds = 15.0;
  // An event picture is a PNG or JPG of a few hundred KiB; a longer download is refused as it arrives.
  static constexpr std::size_t kMaxImageBytes = 8 * 1024 * 1024;

  // Loads the shared last-use table and deletes the cached pictures unused for longer than 96 hours.
  explicit ImageDownloader(IPersistencyService& persistencyService, ImageDownloaderOptions options = {});
  ~ImageDownloader();
  ImageDownloader(const ImageDownloader&) = delete;
  ImageDownloader& operator=(const ImageDownloader&) = delete;

  // Delivers the picture through one of the callbacks (either may be missing): from memory at once,
  // from the cached file at once, or when its download ends. A failed download calls the failure
  // callback with the address, an unreadable cached file with its path.
  void GetImage(const std::string& url, SuccessCallback onSuccess, FailureCallback onFailure);
  // Drops the texture from memory, stamps the address as used now and stores the last-use table.
  void RemoveFromCache(const std::string& url);

  // The cached file's name: the SHA-256 of the address in hex, plus "." and the extension of the
  // address's last segment when that is png, jpg or jpeg (in lower case); without an allowed
  // extension the picture is never written to disk.
  static std::string GetImageNameFromURL(std::string_view url);
  std::filesystem::path GetImagePath(std::string_view fileName) const;
  std::filesystem::path GetImageFolder() const;
  static platform::ImageFormat GetExtensionOfImage(const std::filesystem::path& path);

  // The texture of a cached file, or none when the file cannot be read.
  Texture LoadImageFromDisk(const std::filesystem::path& path);
  // Writes the texture encoded by the path's extension; other extensions write nothing.
  void SaveImageToDisk(const std::filesystem::path& path, const Texture& texture);
  // Deletes a regular file inside the picture folder; anything else is left alone.
  void DeleteImageFromDisk(const std::filesystem::path& path);
  // Keeps the texture (a second one for the same address is destroyed; the first stays) and stamps
  // the address as used now; answers the texture kept.
  Texture AddToCache(const std::string& url, Texture texture);
  void PersistLastUsageDictionary();
  void DeleteUnusedTextures();

  std::size_t CachedTextureCount() const { return m_textureCache.size(); }
  int DownloadAttempts(std::string_view fileName) const;
  // Writes "[ImageDownloader] " and the text to the engine log.
  static void Log(std::string_view text);

 private:
  platform::Routine DownloadImage(std::string url, std::function<void(Texture)> completion);
  double UtcNow() const;

  IPersistencyService& m_persistencyService;
  ImageDownloaderOptions m_options;
  std::shared_ptr<ImageLastUsages> m_lastUsages;
  std::map<std::string, Texture, std::less<>> m_textureCache;
  std::map<std::string, int, std::less<>> m_downloadAttempts;
  std::vector<platform::RoutineHandle> m_downloads;
};

}  // namespace ashvale
